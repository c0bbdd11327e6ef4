// 'fgrn' FilmGrain: graphics-card program.
#include "core/tools/fgrn_FilmGrain.h"

#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace Algorithm {

namespace {

// Tap positions along a pass's axis: seven pairs beside the centre.
constexpr float kTapOffsets[14] = {-1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6, 6, -7, 7};
// The noise's mean, taken out of the taps before weighting.
constexpr double kNoiseMean = 0.5;
// Rounds of wide grain at most: two passes over the whole image each.
constexpr int kMaxRounds = 16;

}  // namespace

// Seeded noise softened per channel by pairs of tap passes, then turned into an exposure change of the
// image kept on unit 1, weaker in the shadows and highlights.
void FilmGrain::BuildGpuProgram(Pipeline& p) {
    LowLevelShader& b = *p.ProgramBuilder();
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    p.FlushPass(true);
    p.BindNoiseTexture(0);
    // Without colour every channel takes the noise's first channel.
    const char* swizzle = Value(0) == 0.0 ? "rrrr" : nullptr;
    int32_t w = 0, h = 0;
    p.GetImageSize(&w, &h);
    double size[3];
    for (int c = 0; c < 3; ++c) size[c] = Value(6 + c) / 100.0 * 6.0 + 1.0;
    const double largest = std::max({size[0], size[1], size[2]});
    // Wider grain than one pass holds takes rounds of seven pairs, each narrowing what is left by
    // three. Softness comes from looks and hosts: a huge (or NaN) value must not loop without end.
    const double excess = std::ceil((std::ceil(largest) - 7.0) / 7.0);
    const int rounds = excess > 0.0 ? static_cast<int>(std::min(excess, static_cast<double>(kMaxRounds))) : 0;
    auto pair = [&](double r, double g, double bl, const char* first) {
        b.EmitGrainTaps(true, r, g, bl, first, kNoiseMean);
        p.DrawPassWithOffsets(0, 0, w, h, 0, 0, kTapOffsets, nullptr, true);
        p.FlushPass(true);
        b.EmitGrainTaps(false, r, g, bl, nullptr, kNoiseMean);
        p.DrawPassWithOffsets(0, 0, w, h, 0, 0, nullptr, kTapOffsets, true);
        p.FlushPass(true);
    };
    for (int i = 0; i < rounds; ++i) {
        pair(std::min(size[0], 7.0), std::min(size[1], 7.0), std::min(size[2], 7.0), swizzle);
        for (double& s : size) s = std::max(0.0, s - 3.0);
        swizzle = nullptr;
    }
    pair(size[0], size[1], size[2], swizzle);
    const double scale = p.previewScale;
    if (scale != 1.0) {
        // The grain shrinks with the preview, so it keeps its size on the picture.
        b.EmitDecimatedBlur(false, scale, w, h, 2);
        p.DrawPass(0, 0, w, h, 0, 0, nullptr, true);
        p.FlushPass(false);
        b.EmitDecimatedBlur(true, scale, w, h, 2);
        p.DrawPass(0, 0, w, h, 0, 0, nullptr, true);
        p.FlushPass(true);
    }
    const double amount = Value(1) / 100.0 * 20.0;
    b.EmitFilmGrain(Value(9) * amount, Value(10) * amount, Value(11) * amount, Value(2) / 100.0, Value(3),
                    Value(4) / 100.0, Value(5));
}

}  // namespace Algorithm
