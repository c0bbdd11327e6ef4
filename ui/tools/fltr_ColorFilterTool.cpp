// 'fltr' Color Filter: panel.
#include "ui/tools/fltr_ColorFilterTool.h"

#include <algorithm>
#include <cmath>

#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/ColorPanelsCommon.h"

namespace {
constexpr const char* kLabels[] = {"Red:", "Green:", "Blue:", "Exposure Compensation:"};

uint32_t DisplayByte(double linear) {
    const double v = std::clamp(std::pow(std::max(linear, 0.0), 1.0 / 2.2), 0.0, 1.0);
    return static_cast<uint32_t>(std::trunc(v * 255 + 0.5));
}
}  // namespace

ColorFilterTool::ColorFilterTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'fltr') {
    displayName = "Color Filter";
}

void ColorFilterTool::DeclareParameters() {
    DeleteAll();
    AddColorControl(false, 1.0, 0.7, 0.35);
    PanelKit::AddExposureCompensation(*this, 0);
}

const char* ColorFilterTool::ParameterLabel(int index) const { return PanelKit::LabelAt(kLabels, 4, index); }
const char* ColorFilterTool::ParameterHelp(int index) const { return PanelKit::HelpOnRow(3, index); }

// The exposure row stands above the picker although its value comes last.
void ColorFilterTool::DescribeLayout(int group, GroupLayout& layout) const {
    if (group == 0) PanelKit::Describe(*this, layout, {3, 3, 34});
    else PanelKit::Describe(*this, layout, {0, 2, 190, "Color"});
}

void ColorFilterTool::LayoutGroup(int group, ControlPane* subGroup) { PanelKit::LayoutRowsThenColor(*this, group, subGroup); }

void ColorFilterTool::RefreshPreview(ImageBuffer& face, const Rect& icon) {
    const bool valued = Count() >= 3;
    const uint32_t add[3] = {DisplayByte(valued ? ValueAsDouble(0) : 1.0), DisplayByte(valued ? ValueAsDouble(1) : 1.0),
                             DisplayByte(valued ? ValueAsDouble(2) : 1.0)};
    const Rect r = Intersect(icon, {0, 0, face.Width(), face.Height()});
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = face.Row(y);
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = row[x];
            const uint32_t red = std::min<uint32_t>(255, (p >> 16 & 0xFF) + add[0]);
            const uint32_t green = std::min<uint32_t>(255, (p >> 8 & 0xFF) + add[1]);
            const uint32_t blue = std::min<uint32_t>(255, (p & 0xFF) + add[2]);
            row[x] = (p & 0xFF000000u) | red << 16 | green << 8 | blue;
        }
    }
    faceDirty = 1;
    SetNeedsUpdate(true);
}
