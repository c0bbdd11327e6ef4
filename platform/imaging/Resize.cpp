/*
 * Scales a whole interleaved image of 8-bit, 16-bit or float samples to any destination size,
 * either bilinearly or by area averaging. The public overloads all forward to ResizeAny, which
 * checks the arguments and then runs ResizeLinear or ResizeArea. Each kernel builds per-axis tap
 * tables once, then ParallelRows runs over ranges of destination rows that only read those tables.
 * Every sample is computed in float and written through Store.
 */
#include "platform/imaging/Resize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/imaging/ParallelRows.h"
#include "platform/imaging/RowOps.h"

namespace Imaging {
namespace {

// Float results pass through unchanged. Integer results go through RoundToCode with the type's own
// maximum, so 255.6 becomes 255 in uint8_t and -3 becomes 0.
template <class T>
T Store(float v) {
    if constexpr (std::is_floating_point_v<T>) {
        return v;
    } else {
        constexpr float kMax = static_cast<float>(std::numeric_limits<T>::max());
        return RoundToCode<T>(v, kMax);
    }
}

template <class T>
const T* RowOf(const T* image, int step, int y) {
    // Steps are in bytes, so the offset is applied to a byte pointer. Widening to ptrdiff_t keeps
    // step times y from overflowing int.
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(image) + static_cast<ptrdiff_t>(step) * y);
}
template <class T>
T* RowOf(T* image, int step, int y) {
    return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(image) + static_cast<ptrdiff_t>(step) * y);
}

// One axis of a linear resize: the two source indices and the weight of the second, per target index.
struct LinearTaps {
    std::vector<int> first, second;
    std::vector<float> weight;

    // Example: from 4 to 2 gives scale 2. Target 0 lands on source 0.5 (taps 0 and 1, weight 0.5),
    // and target 1 lands on 2.5 (taps 2 and 3, weight 0.5).
    LinearTaps(int from, int to) : first(static_cast<size_t>(to)), second(static_cast<size_t>(to)), weight(static_cast<size_t>(to)) {
        const double scale = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            // Pixel centres line up: target centre i + 0.5 sits at source (i + 0.5) x scale.
            const double s = std::clamp((i + 0.5) * scale - 0.5, 0.0, from - 1.0);
            // Because s is clamped to [0, from - 1], truncation acts as floor. Upscaling 2 to 4,
            // targets 0 and 3 map to -0.25 and 1.25, which clamp to 0 and 1 with weight 0.
            const int a = static_cast<int>(s);
            first[static_cast<size_t>(i)] = a;
            // Keeps the second tap inside the axis; on a one-pixel axis both taps are 0.
            second[static_cast<size_t>(i)] = std::min(a + 1, from - 1);
            weight[static_cast<size_t>(i)] = static_cast<float>(s - a);
        }
    }
};

// One axis of a super-sampling resize: target index i averages the source cells that cover
// [i, i + 1) x from / to, each weighted by the length it covers.
struct AreaTaps {
    std::vector<int> begin, count;
    std::vector<float> weights;  // count[i] weights from offset[i]
    std::vector<size_t> offset;

    // Example: from 5 to 2 gives scale 2.5. Target 0 covers [0, 2.5) with cells 0, 1, 2 weighted
    // 0.4, 0.4, 0.2; target 1 covers [2.5, 5) with 0.2, 0.4, 0.4. Each target's weights are
    // appended in order, and offset[i] records where they start.
    AreaTaps(int from, int to) : begin(static_cast<size_t>(to)), count(static_cast<size_t>(to)), offset(static_cast<size_t>(to)) {
        const double scale = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            const double lo = i * scale, hi = std::min((i + 1) * scale, static_cast<double>(from));
            const int a = std::min(static_cast<int>(lo), from - 1);
            // b is at least a + 1 and at most from, so every target has at least one tap and no
            // tap lies past the edge.
            const int b = std::max(a + 1, std::min(static_cast<int>(std::ceil(hi)), from));
            offset[static_cast<size_t>(i)] = weights.size();
            begin[static_cast<size_t>(i)] = a;
            count[static_cast<size_t>(i)] = b - a;
            const double total = hi - lo;
            for (int k = a; k < b; ++k) {
                const double covered = std::min(hi, k + 1.0) - std::max(lo, static_cast<double>(k));
                // Each weight is the covered length divided by the range length, floored at 0. The
                // equal split is used only when the range is empty.
                weights.push_back(static_cast<float>(total > 0 ? std::max(covered, 0.0) / total : 1.0 / (b - a)));
            }
        }
    }
};

template <class T>
void ResizeLinear(const T* src, int srcStep, int sw, int sh, T* dst, int dstStep, int dw, int dh, int channels) {
    const LinearTaps xs(sw, dw), ys(sh, dh);
    ParallelRows(0, dh, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const T* r0 = RowOf(src, srcStep, ys.first[static_cast<size_t>(y)]);
            const T* r1 = RowOf(src, srcStep, ys.second[static_cast<size_t>(y)]);
            const float wy = ys.weight[static_cast<size_t>(y)];
            T* out = RowOf(dst, dstStep, y);
            for (int x = 0; x < dw; ++x) {
                const int a = xs.first[static_cast<size_t>(x)] * channels, b = xs.second[static_cast<size_t>(x)] * channels;
                const float wx = xs.weight[static_cast<size_t>(x)];
                for (int c = 0; c < channels; ++c) {
                    // Interpolates along x in both source rows, then between those results along
                    // y. With wx 0.5 and samples 10 and 20, top is 15.
                    const float top = static_cast<float>(r0[a + c]) + (static_cast<float>(r0[b + c]) - static_cast<float>(r0[a + c])) * wx;
                    const float bottom = static_cast<float>(r1[a + c]) + (static_cast<float>(r1[b + c]) - static_cast<float>(r1[a + c])) * wx;
                    out[x * channels + c] = Store<T>(top + (bottom - top) * wy);
                }
            }
        }
    });
}

template <class T>
void ResizeArea(const T* src, int srcStep, int sw, int sh, T* dst, int dstStep, int dw, int dh, int channels) {
    const AreaTaps xs(sw, dw), ys(sh, dh);
    ParallelRows(0, dh, [&](int y0, int y1) {
        // Each chunk gets its own accumulation row of sw x channels floats, so no scratch space is
        // shared. The row is cleared and reused for every destination row in the chunk.
        std::vector<float> column(static_cast<size_t>(sw) * static_cast<size_t>(channels));
        for (int y = y0; y < y1; ++y) {
            // The rows this target row covers, summed by weight; then the columns the same way.
            std::fill(column.begin(), column.end(), 0.0f);
            const size_t yi = static_cast<size_t>(y);
            for (int k = 0; k < ys.count[yi]; ++k) {
                const T* row = RowOf(src, srcStep, ys.begin[yi] + k);
                const float w = ys.weights[ys.offset[yi] + static_cast<size_t>(k)];
                // Reads exactly sw x channels samples, which the step check in ResizeAny keeps
                // inside the source row.
                for (size_t i = 0; i < column.size(); ++i) column[i] += static_cast<float>(row[i]) * w;
            }
            T* out = RowOf(dst, dstStep, y);
            for (int x = 0; x < dw; ++x) {
                const size_t xi = static_cast<size_t>(x);
                for (int c = 0; c < channels; ++c) {
                    float sum = 0.0f;
                    // The horizontal pass weights the same channel of consecutive covered pixels,
                    // stepping by channels through the summed row.
                    for (int k = 0; k < xs.count[xi]; ++k)
                        sum += column[static_cast<size_t>((xs.begin[xi] + k) * channels + c)] * xs.weights[xs.offset[xi] + static_cast<size_t>(k)];
                    out[x * channels + c] = Store<T>(sum);
                }
            }
        }
    });
}

template <class T>
Status ResizeAny(const T* src, int srcStep, int sw, int sh, T* dst, int dstStep, int dw, int dh, int channels, ResizeMode mode) {
    // Every refusal returns before any table is built or any destination sample is written.
    if (!src || !dst || sw < 1 || sh < 1 || dw < 1 || dh < 1) return kSizeError;
    if (channels != 1 && channels != 3 && channels != 4) return kSizeError;
    const int64_t pixelBytes = int64_t{channels} * static_cast<int64_t>(sizeof(T));
    // pixelBytes is 64-bit, so the products cannot overflow int. For 3-channel uint16_t,
    // pixelBytes is 6 and a 100-pixel row needs a step of at least 600 bytes.
    if (srcStep < sw * pixelBytes || dstStep < dw * pixelBytes) return kSizeError;
    try {
        if (mode == ResizeMode::SuperSample)
            ResizeArea(src, srcStep, sw, sh, dst, dstStep, dw, dh, channels);
        else
            ResizeLinear(src, srcStep, sw, sh, dst, dstStep, dw, dh, channels);
    } catch (...) {
        // An exception from building taps or scratch rows, such as a failed allocation, becomes
        // kMemoryError instead of propagating.
        return kMemoryError;
    }
    return kOk;
}

}  // namespace

Status Resize(const uint8_t* src, int srcStep, int sw, int sh, uint8_t* dst, int dstStep, int dw, int dh, int channels,
              ResizeMode mode) {
    return ResizeAny(src, srcStep, sw, sh, dst, dstStep, dw, dh, channels, mode);
}
Status Resize(const uint16_t* src, int srcStep, int sw, int sh, uint16_t* dst, int dstStep, int dw, int dh, int channels,
              ResizeMode mode) {
    return ResizeAny(src, srcStep, sw, sh, dst, dstStep, dw, dh, channels, mode);
}
Status Resize(const float* src, int srcStep, int sw, int sh, float* dst, int dstStep, int dw, int dh, int channels,
              ResizeMode mode) {
    return ResizeAny(src, srcStep, sw, sh, dst, dstStep, dw, dh, channels, mode);
}

}  // namespace Imaging
