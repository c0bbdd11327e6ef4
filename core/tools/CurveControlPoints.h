#pragma once
// The tone curve shared by the curve tools ('curv', 'shfl', 'ssfl') and by both of their renders:
// six control values from four shaping sliders and five point offsets, and the smooth curve through
// them. The processor table (CurveTableCache) and the graphics-card table sample the same curve.

// Control values q0..q5 for the curve inputs 1/6, 2/6, .., 5/6 and 1. q0..q4 are clamped to 0..1
// (a NaN slider or offset stays NaN), q5 is always 1. All five inputs at 0 give the straight line.
void CurveControlPoints(double contrast, double shadows, double midtones, double highlights, const double offsets[5],
                        double q[6]);

// The curve of one channel: control values c0..c5 and the knots m0..m5 between them. In the input
// x = u / 6 it is the uniform quadratic B-spline through 0, c0, .., c4, 1 at the sixths, closed by a
// straight piece from (0, 0) to (1/12, m0) and one from (11/12, m5) to (1, 1).
struct CurveShape {
    double c[6];
    double m[6];

    // Knots from the control values (c5 is taken as it stands).
    static CurveShape FromControls(const double controls[6]);
    // The curve at u in 0..6 (u = 6 x).
    double At(double u) const;
    // The slope of the last straight piece, which continues the curve above input 1.
    double EndSlope() const { return (c[5] - m[5]) / 0.083333333333333329; }
};

// Each colour curve's control value scaled by the master curve's gain at that input (the master value
// over the straight line's), cut at 1; the last value is set back to 1.
void BendByMaster(const double master[6], double colour[6]);
