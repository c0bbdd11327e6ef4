// Reading the shown picture: the pixel under the pointer, and the colour picked for a tool.
#include <algorithm>
#include <cmath>

#include "core/pipeline/Pipeline.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Graphs.h"

void MainPanel::ShowPixelInfo(double x, double y) {
    if (LookReady()) lookPane_->ShowPixelInfo(x, y);
}

// Sets the active edit panel's enabled colour picker from the shown image. x and y are fractions
// of the image size; w and h are signed fractions of a region to average, and both at zero mean a
// single pixel. A missing picker, pipeline or image, or a point outside the image, changes
// nothing.
void MainPanel::PickColorAt(double x, double y, double w, double h) {
    ::EditPanel* edit = ActiveEditPanel();
    auto* picker = edit ? dynamic_cast<ColorPicker*>(edit->FindById(ColorPicker::kId)) : nullptr;
    Pipeline* pipeline = pipeline_;
    if (!picker || !picker->IsEnabled() || !pipeline) return;
    double rgb[3] = {0, 0, 0};
    {
        // The lock is held only while the image is read; the conversion and SetRGB run after it is
        // released.
        CriticalSectionLock hold(pipeline->displayLock);
        int width = 0, height = 0;
        const int index = currentTab_ == kInputTab ? 1 : currentTab_ == kOutputTab ? 2 : 0;
        const FloatBufferRGBA* image = ViewImage(pipeline, index, width, height);
        if (!image || width <= 0 || height <= 0) return;
        // Compared as doubles first: a point that is not a number or far outside converts to nothing.
        const double fx = std::floor(width * x), fy = std::floor(height * y);
        // For example, width 800 and x = 0.5 give column 400, while x = 1.0 gives 800 and is
        // refused.
        if (!(fx >= 0 && fx < width && fy >= 0 && fy < height)) return;
        const int px = static_cast<int>(fx), py = static_cast<int>(fy);
        if (w == 0 && h == 0) {
            const FloatPixelRGBA& p = image->Row(py)[px];
            rgb[0] = p.r, rgb[1] = p.g, rgb[2] = p.b;
        } else {
            // Turns a fraction into a signed pixel count clamped to plus or minus the size; a
            // non-finite result counts as 0.
            const auto span = [](double fraction, int size) {
                const double v = std::trunc(fraction * size);
                return std::isfinite(v) ? static_cast<int>(std::clamp(v, -double(size), double(size))) : 0;
            };
            const int cw = span(w, width), ch = span(h, height);
            // A region one pixel thin still has that pixel.
            const int left = std::min(px, px + cw), top = std::min(py, py + ch);
            const int right = std::max({px, px + cw, left + 1}), bottom = std::max({py, py + ch, top + 1});
            float mean[4];
            image->AverageRect(left, top, std::min(right, width), std::min(bottom, height), mean);
            rgb[0] = mean[0], rgb[1] = mean[1], rgb[2] = mean[2];
        }
    }
    // The picker takes linear values, so the sampled display values are converted first.
    Pipeline::DisplayToLinear(rgb);
    picker->SetRGB(rgb);
}
