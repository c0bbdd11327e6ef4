// 'vido' Video output: panel.
#pragma once
#include "ui/tools/IOTool.h"

class VideoOutputTool : public IOTool {
public:
    using OutputLinkParam = IOLinkSwitch<1>;
    using OutputGammaParam = IOLinkedDouble<2>;
    using OutputSRGBParam = IOLinkedBool<3>;
    using OutputITURParam = IOLinkedBool<4>;
    using OutputStretchParam = IOLinkedDouble<5>;
    using OutputStretchBreakParam = IOLinkedDouble<6>;
    using OutputRollParam = IOLinkedDouble<7>;
    using OutputColorParam = IOLinkedColor<8>;

    VideoOutputTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    uint32_t ParameterControlId(int index) const override;
    int GroupCount() const override { return 2; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    void ResetGroup(int group) override;
    void UpdateDependentControls() override;
    void PublishValue(int index, Parameter* parameter) override;
    int LinkSwitchIndex() const override { return 0; }
    int LastSwitchIndex() const override { return 6; }
    const char* LinkOfParameter(int index) const override;
    std::vector<LinkToggle> LinkToggles() const override;

protected:
    VideoOutputTool(ControlPane* parent, const Rect& rect, ToolId id, int stage);
    // The sixteen rows with the link classes of the stage (the monitor's own twins).
    template <class Switch, class Gamma, class SRGB, class ITUR, class Stretch, class StretchBreak, class Roll, class Colour>
    void DeclareRows();
    // The ids of the rows a link covers, for the enables.
    virtual std::vector<std::pair<uint32_t, const char*>> LinkedRows() const;
};

template <class Switch, class Gamma, class SRGB, class ITUR, class Stretch, class StretchBreak, class Roll, class Colour>
void VideoOutputTool::DeclareRows() {
    DeleteAll();
    Add(new BoolParameter(this, "LinkAll", "", true));
    for (const char* name : {"LinkGamma", "LinkSRGB", "LinkITUR", "LinkStretch", "LinkRoll", "LinkGray"})
        Add(new Switch(this, name, "", true));
    Add(new Gamma(this, "Gamma:", "", 0.5, 5, 2.2, 2, 361, 0.0125, 0.0625));
    Add(new SRGB(this, "sRGB:", "", true));
    Add(new ITUR(this, "Setup:", "", false));
    Add(new Stretch(this, "Black Stretch:", "", 0, 1, 0, 2, 321, 0.003125, 0.015625));
    Add(new StretchBreak(this, "Stretch Below:", "", 0, 1, 0.2, 2, 321, 0.003125, 0.015625));
    Add(new Roll(this, "Highlight Roll-off:", "", 0, 1, 0, 2, 321, 0.003125, 0.015625));
    const char* const names[3] = {"RedParam", "GreenParam", "BlueParam"};
    for (int c = 0; c < 3; ++c) Add(new Colour(this, names[c], "", 0.0, 1.0, 0.18, 3, 201, 0.005, 0.025, c, false));
}
