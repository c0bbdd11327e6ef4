/*
 * Rebuilds a curve tool's three channel tables only when one of its 36 values has changed. A
 * rebuild derives four control sets, bends each colour set by the master, records each channel's
 * end value and end slope, allocates the tables when none are held, and samples every channel's
 * spline at each entry. Any rebuild marks the card table out of date.
 */
#include "core/tools/CurveTableCache.h"

#include "core/tools/CurveControlPoints.h"

void CurveTableCache::BuildCurveLut(const double* values) {
    if (Usable()) {
        bool same = true;
        for (int j = 0; j < kSourceValueCount && same; ++j) same = values[j] == sourceValues[j];
        if (same) return;
    }

    double controls[4][6];
    // Curve g reads values g × 9 through g × 9 + 8: contrast, shadows, midtones and highlights,
    // then its five offsets starting at g × 9 + 4; g 0 is the master, then red, green and blue.
    for (int g = 0; g < 4; ++g) CurveControlPoints(values[g * 9], values[g * 9 + 1], values[g * 9 + 2], values[g * 9 + 3], values + g * 9 + 4, controls[g]);
    CurveShape shapes[3];
    for (int c = 0; c < 3; ++c) {
        BendByMaster(controls[0], controls[c + 1]);
        shapes[c] = CurveShape::FromControls(controls[c + 1]);
        lookupParams[c] = static_cast<float>(shapes[c].c[5]);
        lookupParams[4 + c] = static_cast<float>(shapes[c].EndSlope());
    }

    if (!Usable()) {
        // All three arrays or none: a half-made cache would be read through a missing table.
        Release();
        std::unique_ptr<float[]> fresh[3];
        for (auto& t : fresh) t = std::make_unique_for_overwrite<float[]>(kEntries);
        for (int c = 0; c < 3; ++c) tables[c] = std::move(fresh[c]);
        entryCount = kEntries;
    }
    for (int j = 0; j < kSourceValueCount; ++j) sourceValues[j] = values[j];
    cardTableCurrent = false;

    // u advances by the double nearest 6 / 262143, accumulated, as the tables have always been sampled.
    constexpr double kStep = 6.0 / (kEntries - 1);
    float* red = tables[0].get();
    float* green = tables[1].get();
    float* blue = tables[2].get();
    double u = 0.0;
    for (int32_t i = 0; i < kEntries; ++i, u += kStep) {
        red[i] = static_cast<float>(shapes[0].At(u));
        green[i] = static_cast<float>(shapes[1].At(u));
        blue[i] = static_cast<float>(shapes[2].At(u));
    }
}
