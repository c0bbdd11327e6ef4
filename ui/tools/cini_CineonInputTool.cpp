#include "ui/tools/cini_CineonInputTool.h"

#include "ui/toolkit/ColorPicker.h"
#include "ui/tools/RowPanel.h"
#include "ui/tools/vido_VideoOutputTool.h"

CineonInputTool::CineonInputTool(ControlPane* parent, const Rect& rect) : CineonInputTool(parent, rect, 'cini', kInputStage) {}

CineonInputTool::CineonInputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage) : IOTool(parent, rect, id, stage) {
    displayName = "Cineon";
}

void CineonInputTool::DeclareParameters() {
    DeleteAll();
    AddColorControl(false, 0.49, 0.57, 0.6);
    static constexpr PanelRow kRows[] = {
        {.label = "LAD:", .minimum = 0, .maximum = 1023, .value = 445, .decimals = 1},
        {.label = "Middle Gray:", .minimum = 0, .maximum = 1, .value = 0.18, .decimals = 3},
    };
    DeclareRows(*this, kRows);
    AddExposureAndAspectRows();
}

const char* CineonInputTool::ParameterLabel(int index) const {
    static const char* const kLabels[7] = {"Red Gamma:", "Green Gamma:", "Blue Gamma:",        "LAD:",
                                           "Middle Gray:", "Exposure Compensation:", "Pixel Aspect Ratio:"};
    return index >= 0 && index < 7 ? kLabels[index] : "";
}

uint32_t CineonInputTool::ParameterControlId(int index) const {
    switch (index) {
    case 3: return 'ladc';
    case 4: return 'midg';
    case 6: return 'aspe';
    default: return 0;
    }
}

void CineonInputTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    switch (group) {
    case 0:
        layout.first = 3, layout.last = 4, layout.height = layout.rowHeight * 2 + 21;
        layout.valueWidth = 60, layout.decimalOffset = 27;
        break;
    case 1:
        layout.first = layout.last = 6, layout.height = 56;
        break;
    default:
        layout.first = 0, layout.last = 2, layout.height = 190, layout.title = "Gamma:";
        break;
    }
}

void CineonInputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutInputGroup(group, subGroup); }

// ---- Output

CineonOutputTool::CineonOutputTool(ControlPane* parent, const Rect& rect) : CineonInputTool(parent, rect, 'cino', kOutputStage) {}

void CineonOutputTool::DeclareParameters() {
    DeleteAll();
    Add(new BoolParameter(this, "Link All:", "", true));
    for (const char* name : {"Link Gamma:", "Link LAD:", "Link Gray:"}) Add(new VideoOutputTool::OutputLinkParam(this, name, "", true));
    const char* const names[3] = {"RedParam", "GreenParam", "BlueParam"};
    const double gammas[3] = {0.49, 0.57, 0.6};
    for (int c = 0; c < 3; ++c) Add(new ColorGammaParam(this, names[c], "", 0.0, 1.0, gammas[c], 3, 201, 0.005, 0.025, c, false));
    Add(new LADParam(this, "LAD:", "", 0, 1023, 445, 1, 1024, 1, 5));
    Add(new GrayParam(this, "Middle Gray:", "", 0, 1, 0.18, 3, 201, 0.005, 0.025));
}

const char* CineonOutputTool::ParameterLabel(int index) const {
    static const char* const kLabels[9] = {"Link All:",  "Link Gamma:", "Link LAD:", "Link Gray:",  "Red Gamma:",
                                           "Green Gamma:", "Blue Gamma:", "LAD:",      "Middle Gray:"};
    return index >= 0 && index < 9 ? kLabels[index] : "";
}

uint32_t CineonOutputTool::ParameterControlId(int index) const {
    static constexpr uint32_t kIds[9] = {0, 'lnkg', 'lkla', 'lkgr', 0, 0, 0, 'ladc', 'midg'};
    return index >= 0 && index < 9 ? kIds[index] : 0;
}

const char* CineonOutputTool::LinkOfParameter(int index) const {
    if (index >= 4 && index <= 6) return "linkColorGamma";
    if (index == 7) return "linkLADf";
    if (index == 8) return "linkMiddleGray";
    return nullptr;
}

std::vector<IOTool::LinkToggle> CineonOutputTool::LinkToggles() const {
    return {{2, 0, 'lkla', "linkLADf"}, {3, 17, 'lkgr', "linkMiddleGray"}};
}

void CineonOutputTool::DescribeLayout(int group, GroupLayout& layout) const {
    ToolControl::DescribeLayout(group, layout);
    if (group == 0) {
        layout.first = 7, layout.last = 8, layout.height = layout.rowHeight * 2 + 21;
        layout.valueWidth = 60, layout.decimalOffset = 27;
    } else {
        layout.first = 4, layout.last = 6, layout.height = 190 + 16, layout.title = "Gamma:";
    }
}

void CineonOutputTool::LayoutGroup(int group, ControlPane* subGroup) { LayoutOutputGroup(group, subGroup, 'lnkg', 1, "linkColorGamma"); }

void CineonOutputTool::ResetGroup(int group) { ResetOutputGroup(group, {4, 5, 6, 1}, {7, 8, 2, 3, 0}); }

void CineonOutputTool::UpdateDependentControls() {
    UpdateLinkedRows({{'ladc', "linkLADf"}, {'midg', "linkMiddleGray"}, {ColorPicker::kId, "linkColorGamma"}}, 'lnkg');
}
