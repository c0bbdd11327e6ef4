// The graphics-card blur in octaves and the single decimation, built from the blur pass programs.
#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace {

// Blur lengths at which each further octave of decimation starts: 16 (2^k - 1).
constexpr int kOctaveStart[11] = {0, 16, 48, 112, 240, 496, 1008, 2032, 4080, 8176, 16368};

// Tap coordinate sets 0 to 3: (-k, k + 1) along the axis.
constexpr int kHorizontalTaps[16] = {0, 0, 1, 0, -1, 0, 2, 0, -2, 0, 3, 0, -3, 0, 4, 0};
constexpr int kVerticalTaps[16] = {0, 0, 0, 1, 0, -1, 0, 2, 0, -2, 0, 3, 0, -3, 0, 4};

int TapsOfDigit(int digit) { return digit == 1 ? 3 : digit == 2 ? 5 : digit == 3 ? 7 : 0; }

int Padded(double size) { return static_cast<int>(std::ceil(size)) + 5; }

}  // namespace

void Pipeline::GpuBlur(double radius, bool skipVertical, bool skipHorizontal) {
    int32_t W = 0, H = 0;
    GetImageSize(&W, &H);
    // A radius of 0 or below (or none at all) is the smallest blur; an enormous one the largest.
    const double length = 1.5 * radius * W + 0.5;
    const int r = length > 0.0 ? static_cast<int>(std::min(length, 1.0e9)) : 0;
    int m = 0;
    for (int k = 1; k <= 10; ++k)
        if (r >= kOctaveStart[k]) m = k;
    const uint32_t q = static_cast<uint32_t>(r - kOctaveStart[m]);
    int digit[11] = {};
    for (int i = 0; i <= m; ++i) {
        const int shift = ((2 * i + 2 - m) % 32 + 32) % 32;
        digit[i] = static_cast<int>((q >> shift) & 3u);
    }

    double s = previewScale;
    double curW = W, curH = H, factor = 4.0;
    int taps = 9;
    if (s != 1.0 && renderWidth == previewWidth) {
        curW = W / s;
        curH = H / s;
        factor = 2.0;
        taps = 5;
    } else {
        s = 1.0;
    }
    int padW = Padded(curW), padH = Padded(curH);
    LowLevelShader& shader = *shader_;

    // Each pass: the open program (if any) drawn and the targets swapped, a new one drawn w x h.
    auto pass = [&](bool fetch, auto&& emit, int w, int h, const int* table) {
        FlushPass(fetch);
        emit();
        DrawPass(0, 0, w, h, 0, 0, table, false);
    };
    // The tap blurs read up to four texels past the image's right and bottom edges (the targets
    // are larger than a small image, and each level's image smaller than the last): that margin
    // would hold whatever an earlier draw left there. It is filled with the edge texels first (a
    // clamped copy in each blurred direction).
    auto tapBlur = [&](int n) {
        if (!skipHorizontal)
            pass(false, [&] { shader.EmitDecimatedBlur(true, 1.0, curW, curH, 1); }, padW, padH, nullptr);
        if (!skipVertical)
            pass(false, [&] { shader.EmitDecimatedBlur(false, 1.0, curW, curH, 1); }, padW, padH, nullptr);
        if (!skipHorizontal)
            pass(true, [&] { shader.EmitBlurTaps(n); }, padW, padH, kHorizontalTaps);
        if (!skipVertical)
            pass(true, [&] { shader.EmitBlurTaps(n); }, padW, padH, kVerticalTaps);
    };

    for (int k = 0; k < m; ++k) {
        if (k == 0 && s == 4.0) continue;  // the reduced copy stands for the first factor-4 level
        if (!skipVertical) {
            const double limitW = curW, limitH = curH;
            curH /= factor;
            padH = Padded(curH);
            pass(false, [&] { shader.EmitDecimatedBlur(false, factor, limitW, limitH, taps); }, padW, padH, nullptr);
        }
        if (!skipHorizontal) {
            const double limitW = curW, limitH = curH;
            curW /= factor;
            padW = Padded(curW);
            pass(false, [&] { shader.EmitDecimatedBlur(true, factor, limitW, limitH, taps); }, padW, padH, nullptr);
        }
        factor = 2.0;
        taps = 5;
    }

    if (m == 0) {
        tapBlur(digit[0] == 0 ? 3 : TapsOfDigit(digit[0]));
    } else {
        for (int j = m; j >= 1; --j) {
            double K = 2.0;
            if (j == 1) {
                if (s == 4.0) break;  // the skipped first level is not undone
                K = s == 1.0 ? 4.0 : 2.0;
            } else if ((j == 3 && m > 4) || (j == 5 && m > 6) || (j == 7 && m > 8)) {
                K = 4.0;
                --j;  // one pass undoes two levels
            }
            if (j > m - 2 && digit[j] > 0) tapBlur(TapsOfDigit(digit[j]));
            if (!skipHorizontal) {
                const double limitW = curW, limitH = curH;
                curW *= K;
                padW = j == 1 ? W : Padded(curW);
                pass(false, [&] { shader.EmitBSplineUpsample(true, K, true, limitW, limitH); }, padW, padH, nullptr);
            }
            if (!skipVertical) {
                const double limitW = curW, limitH = curH;
                curH *= K;
                padH = j == 1 ? H : Padded(curH);
                pass(false, [&] { shader.EmitBSplineUpsample(false, K, true, limitW, limitH); }, padW, padH, nullptr);
            }
        }
    }
    FlushPass(true);
}

void Pipeline::GpuDecimate(double factor, bool skipVertical, bool skipHorizontal) {
    double curW = renderWidth, curH = renderHeight;
    const double wanted = 2.0 * factor + 1.0;
    const int taps = wanted >= 9.0 ? 9 : wanted > 0.0 ? static_cast<int>(wanted) : 0;
    LowLevelShader& shader = *shader_;
    if (!skipVertical) {
        FlushPass(false);
        shader.EmitDecimatedBlur(false, factor, curW, curH, taps);
        curH /= factor;
        DrawPass(0, 0, std::max(1, static_cast<int32_t>(curW)), std::max(1, static_cast<int32_t>(curH)), 0, 0, nullptr, false);
    }
    if (!skipHorizontal) {
        FlushPass(false);
        shader.EmitDecimatedBlur(true, factor, curW, curH, taps);
        curW /= factor;
        DrawPass(0, 0, std::max(1, static_cast<int32_t>(curW)), std::max(1, static_cast<int32_t>(curH)), 0, 0, nullptr, false);
    }
    FlushPass(true);
}
