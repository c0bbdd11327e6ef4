// 'fltr' Color Filter: panel.
#include "ui/tools/fltr_ColorFilterTool.h"

#include <algorithm>
#include <cmath>

#include "ui/toolkit/ImageBuffer.h"

namespace {
// The only row, listed after the colours; with no rows before them it lands at index 3.
constexpr PanelRow kAfterColour[] = {ExposureCompensationRow(0)};
// The exposure row stands above the picker although its value comes last.
constexpr PanelGroup kGroups[] = {{.first = 3, .last = 3, .height = 34}, PickerGroup(0, "Color")};

// Converts a linear value to a display byte: negatives become 0, then a 1/2.2 power, a clamp to 1
// and rounding. 0.7 gives about 0.85 * 255 + 0.5, truncated to 217; 1 or more gives 255.
uint32_t DisplayByte(double linear) {
    const double v = std::clamp(std::pow(std::max(linear, 0.0), 1.0 / 2.2), 0.0, 1.0);
    return static_cast<uint32_t>(std::trunc(v * 255 + 0.5));
}
}  // namespace

// No rows, so the three colour values come first, at indices 0 to 2.
constinit const RowPanelSpec kColorFilterPanel{
    .id = 'fltr',
    .displayName = "Color Filter",
    .shortName = "ColorFilter",
    .rows = {},
    .groups = kGroups,
    .colour = PanelColour{false, 1.0, 0.7, 0.35, {"Red:", "Green:", "Blue:"}},
    .afterColour = kAfterColour,
};

void ColorFilterTool::RefreshPreview(ImageBuffer& face, const Rect& icon) {
    // With fewer than three values every add is 255, turning the face white.
    const bool valued = Count() >= 3;
    const uint32_t add[3] = {DisplayByte(valued ? ValueAsDouble(0) : 1.0), DisplayByte(valued ? ValueAsDouble(1) : 1.0),
                             DisplayByte(valued ? ValueAsDouble(2) : 1.0)};
    // Clipping to the buffer keeps Row(y) and x inside the image.
    const Rect r = Intersect(icon, {0, 0, face.Width(), face.Height()});
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = face.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = row[x];
            // Each channel adds its byte and saturates at 255: red 100 plus 217 gives 255.
            const uint32_t red = std::min<uint32_t>(255, (p >> 16 & 0xFF) + add[0]);
            const uint32_t green = std::min<uint32_t>(255, (p >> 8 & 0xFF) + add[1]);
            const uint32_t blue = std::min<uint32_t>(255, (p & 0xFF) + add[2]);
            // Alpha is kept as it was.
            row[x] = (p & 0xFF000000u) | red << 16 | green << 8 | blue;
        }
    }
    faceDirty = 1;
    SetNeedsUpdate(true);
}
