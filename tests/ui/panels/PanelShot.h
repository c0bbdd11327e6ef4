#pragma once
// Pictures of the headless main panel, written as PNG files for a person to look at.
#include "support/PngWriter.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ImageBuffer.h"

#include <string>
#include <vector>

namespace TestSupport {

// The whole panel drawn afresh, cut to r (window coordinates) and written to path; false when the
// file cannot be written.
inline bool WritePanelPng(MainPanel& panel, const Rect& r, const std::string& path) {
    const Rect whole = panel.GetRect();
    ImageBuffer frame;
    frame.Allocate(whole.Width(), whole.Height(), false);
    panel.DrawTree({0, 0, whole.Width(), whole.Height()}, {0, 0}, frame);
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(frame.PixelAt(x, y));
    return WritePng(path, pixels, r.Width(), r.Height());
}

}  // namespace TestSupport
