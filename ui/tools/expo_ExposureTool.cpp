/*
 * Defines the Exposure panel's single Stops row and draws the tool face as one frame of an
 * exposure art strip, chosen from that value.
 */
#include "ui/tools/expo_ExposureTool.h"

#include <algorithm>
#include <cmath>

#include "ui/toolkit/Palette.h"
#include "ui/tools/art/ToolArt.h"

namespace {
constexpr PanelRow kRows[] = {
    {.label = "Stops:", .minimum = -16, .maximum = 16, .value = 0, .decimals = 2, .help = kExposureCompensationHelp},
};
}  // namespace

constinit const RowPanelSpec kExposurePanel{'expo', "Exposure", "Exposure", kRows};

// Steps by an eighth of a stop, truncated toward zero, with 0 stops at frame 32: 1.3 stops gives
// 32 - 10 = 22, and -5 stops clamps to 64.
int ExposureTool::FaceFrame(double stops) {
    const double scaled = std::trunc(8.0 * stops);
    return static_cast<int>(std::clamp(32.0 - scaled, 0.0, 64.0));
}

void ExposureTool::RefreshPreview(ImageBuffer& face, const Rect& icon) {
    face.FillRect(icon.left, icon.top, icon.right, icon.bottom, ColorBlack, 256, nullptr);
    // With no values yet, the face shows the 0-stop frame.
    const int frame = FaceFrame(Count() > 0 ? ValueAsDouble(0) : 0.0);
    const AlphaMask& strip = ToolArt::ExposureStrip();
    // Frames stack vertically at 80 by 80 pixels, so frame f starts at row f * 80.
    strip.Draw(0, frame * 80, 80, frame * 80 + 80, face, icon.left, icon.top, ColorWhite, 256, &icon);
    SetNeedsUpdate(true);
}
