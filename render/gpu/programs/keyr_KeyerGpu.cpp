// 'keyr' Keyer: graphics-card program.
#include "core/tools/keyr_Keyer.h"

#include <algorithm>

#include "core/pipeline/Pipeline.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace Algorithm {

namespace {

// The matte's arguments: the hue, saturation and lightness model (0), which converts in the program
// and reads no table; the table arguments are what the ranged HSL tool uploads, for the intensity
// model only. The key image is on unit 2.
constexpr int32_t kLookupUnit = 3, kLookupWidth = 256, kLookupHeight = 256, kKeyUnit = 2, kHslModel = 0;
// Intermediate images stored by the intermediate tool.
constexpr int kFirstStoreSlot = 9, kSecondStoreSlot = 7;
// Blur lengths from which the matte is softened by the octave blur instead of tap passes.
constexpr double kLongSoften = 16.0;

float Clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

struct KeyRecord {
    float edge[4];
};

// A window of centre c reaching `below` and `above`, soft parts fractions of each reach.
KeyRecord Window(float c, float below, float above, float softBelow, float softAbove) {
    const float lo = Clamp01(c - below), hi = Clamp01(c + above);
    return {{lo, lo + softBelow * (c - lo), hi - softAbove * (hi - c), hi}};
}

// A switched-off criterion: every value from 0 to 1 weighs 1 (hard steps at both ends). The record
// {1, 1, 1, 1} would be a hard step at 1, weighing every hue, saturation or lightness below 1 as 0:
// switching a criterion off would clear the whole key.
constexpr KeyRecord kWhole{{0.0f, 0.0f, 1.0f, 1.0f}};

// Softens the matte in t0's alpha: tap passes while the blur is short, else the octave blur of the
// matte moved into the colour (the colour kept on unit 1 first when `keep` is set).
void Soften(Pipeline& p, double length, double pixels, bool keep) {
    LowLevelShader& s = *p.ProgramBuilder();
    if (pixels < kLongSoften) {
        p.FlushPass(true);
        s.EmitMatteSoften(false, pixels);
        p.FlushPass(true);
        s.EmitMatteSoften(true, pixels);
        return;
    }
    if (keep) {
        p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
        p.SnapshotToTexture(1);
    }
    p.FlushPass(true);
    s.Append("MOV t0, t0.a;\n", 2);
    p.GpuBlur(length, false, false);
    s.Append("MOV t0.a, t0.r;\n", 2);
}

}  // namespace

// The key of the chosen source by hue, saturation and lightness windows into t5 (and t0's alpha),
// the pass colour kept; "Show Key:" puts the key in its place.
void Keyer::BuildGpuProgram(Pipeline& p) {
    auto f = [this](int i) { return static_cast<float>(Value(i)); };
    using ToolValues::Rounded;

    // The hue window moves round the circle until it no longer crosses 0; the matte moves every
    // pixel's hue by the same offset.
    const float c = f(0), lo = c - f(1), hi = c + f(2);
    const float m = std::max(0.0f, (1.0f + lo - hi) / 2.0f) + f(1);
    const float e = m - c;
    KeyRecord hue{{Clamp01(lo + e), Clamp01(lo + f(3) * (c - lo) + e), Clamp01(hi - f(4) * (hi - c) + e),
                   Clamp01(hi + e)}};
    const float hueOffset = std::min(1.0f, std::max(0.0f, m)) - c;
    KeyRecord sat = Window(f(5), f(6), f(7), f(8), f(9));
    KeyRecord lum = Window(f(10), f(11), f(12), f(13), f(14));
    if (Rounded(Value(21)) == 1) hue = kWhole;
    if (Rounded(Value(22)) == 1) sat = kWhole;
    if (Rounded(Value(23)) == 1) lum = kWhole;

    int32_t imageWidth = 0, imageHeight = 0;
    p.GetImageSize(&imageWidth, &imageHeight);
    double width = imageWidth;
    if (p.previewScale != 1.0 && p.previewScale != 0.0) width /= p.previewScale;
    p.FlushPass(true);

    // The key image: an intermediate image, or the render's source (its reduced copy in slot 1 while
    // the preview is reduced) in the order and gain it was uploaded with.
    OGLContext& gl = *p.GraphicsContext();
    int slot = p.previewScale > 1.0 ? 1 : 0;
    int32_t order = p.sourceChannelOrder;
    double gain = p.sourceGain;
    const int source = Rounded(Value(15));
    if (source == 1 || source == 2) {
        slot = source == 1 ? kFirstStoreSlot : kSecondStoreSlot;
        order = 0;
        gain = 1.0;
    }
    gl.BindTexture(kKeyUnit, slot, GL_TEXTURE_RECTANGLE_ARB);
    LowLevelShader& s = *p.ProgramBuilder();
    s.EmitKeyerMatte(hueOffset, hue.edge, sat.edge, lum.edge, kLookupUnit, kLookupWidth, kLookupHeight, kKeyUnit,
                     order, gain, kHslModel, false);

    // Blur length l (fraction of the width) and p = 0.7 l pixels of the width.
    const double length = Value(18) * 0.0025;
    const double pixels = width * 0.7 * length;
    if (length != 0.0) Soften(p, length, pixels, true);
    if (Value(16) != 0.0 || Value(17) != 1.0) s.EmitMatteLevels(Value(16), Value(17));
    if (length != 0.0) {
        Soften(p, length, pixels, false);
        if (pixels >= kLongSoften) {
            // The colour back from the copy kept before the first softening.
            gl.BindTexture(1, Pipeline::kSnapshotSlot, GL_TEXTURE_RECTANGLE_ARB);
            s.EmitTex(0, 1, 0, "rgb");
        }
        p.FlushPass(true);
    }

    while (s.TempsDeclared() < 6) s.NewTemp();
    s.Append("MOV_SAT t5, t0.a;\n", 2);
    if (Rounded(Value(24)) == 1) s.Append("SUB t5, 1.0, t5;\n", 2);
    if (Value(19) == 1.0) s.Append("MOV t0, t5;\n", 2);
}

}  // namespace Algorithm
