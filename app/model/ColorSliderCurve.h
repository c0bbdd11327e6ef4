#pragma once

// The colour slider's curve: a piecewise-linear map between positions i/11 (i = 0 .. 11) and the
// linear values 0, 1/64, 1/32, 1/16, 1/8, 1/4, 1/2, 1, 2, 4, 10 and 999.9, so the low values get most
// of the travel and 1.0 sits at 7/11. Both clamp their input into the curve's domain and their result
// into its range.
double SliderToLinearValue(double position);
double LinearValueToSlider(double value);
