#pragma once
#include <cstdint>

// The geometry of the band loops that run whole images too large to hold at once.

// Pixels one band may hold: the editor's budget unless the render engine sets its own at start-up.
inline constexpr int64_t kEditorBandBudget = int64_t{1} << 21;
inline constexpr int64_t kEngineBandBudget = int64_t{1} << 22;
int64_t BandPixelBudget();
void SetBandPixelBudget(int64_t pixels);

struct BandLayout {
    int32_t bandHeight = 0;
    int32_t bandCount = 0;
};
// Full-width bands of a power-of-two height near H / ceil(W x H / budget), halved once when such a
// band would exceed the budget; the last band ends at the image's bottom.
BandLayout ComputeBandLayout(int32_t width, int32_t height, int64_t budget);

// The reduction that brings both sides to 2048 or less, by halving both (integer division).
int32_t DownsampleFactorFor(int32_t width, int32_t height);

// A band at (originX, originY) of width x height pixels, placed in the image reduced by factor:
// each edge divided by the factor and rounded half up.
struct TileRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const TileRect&) const = default;
};
TileRect ScaleTileRect(int32_t factor, int32_t originX, int32_t originY, int32_t width, int32_t height);
