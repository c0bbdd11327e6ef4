#pragma once
// The process-wide per-hue table of the ranged hue, saturation and lightness change, shared by the
// processor kernel and the graphics-card program of the same tool. 262144 floats, seen as 8 rows of
// 8192 texels of four floats (row r, hue step i: texel r * 8192 + i):
//   green, rows 0..7: the weight of hue band r at hue i / 8192;
//   blue, rows 0..2: the remapped hue, the saturation change and the lightness change of step i;
//   alpha, every texel j: acos(-1 + 2 j / 65535) / 2 pi, within 0..0.5;
//   red, every texel k: cos(2 pi x / 3) / cos(pi / 3 - 2 pi x / 3), x = k / 65535 (-1 where not defined).
// Built on first use, under a lock, and kept until the process ends. The spread of one tool's values
// (blue, rows 0..2) is written here only for the graphics card, one render at a time; the processor's
// bands render side by side, so each takes its spread into memory of its own (Spread).
class HslRangeTable {
public:
    static constexpr int kSteps = 8192;
    static constexpr int kRows = 8;
    static constexpr int kFloats = kSteps * kRows * 4;

    // The table, building it when it does not exist yet; null when its memory cannot be had.
    static float* Build();
    // The table, or null when it was never built.
    static float* Data();
    // Frees the table, as the process does at exit; the next use builds it again.
    static void Release();
    // Spreads per-band hue shifts, saturation and lightness changes (8 doubles each, bands red,
    // orange, yellow, green, cyan, blue, purple, magenta) over the hue steps. A missing array only
    // builds the table.
    static void Update(const double* hueShifts, const double* saturations, const double* lightnesses);
    // The same spread into steps (3 x kSteps floats: the remapped hue, the saturation change and the
    // lightness change of each hue step), the table left as it is; false when the table cannot be built.
    static bool Spread(const double* hueShifts, const double* saturations, const double* lightnesses, float* steps);
    // Flattens the stretches where one component of a row runs backwards around the hue circle; false
    // when the row has no fold at all.
    static bool MakeMonotonic(int component, int row);
    // The band edges after their one-time widening: 8 bands x (rise start, rise end, fall start, fall end).
    static const double* WidenedEdges();
    // The hue shift of band 0..7 for an amount in -1..1 (clamped; NaN stays NaN): at +-1 the centre
    // of the band's widened flat top moves to its widened outer edge.
    static double HueShift(int band, double amount);
};
