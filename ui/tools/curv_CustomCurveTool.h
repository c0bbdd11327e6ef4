// 'curv' Curves: panel.
#pragma once
#include "ui/panels/EditPanel.h"
#include "ui/tools/ToolControl.h"

// Four curves (master, red, green, blue), nine values each, and "Gamma Space:". The channel the
// selector shows is user-interface state only: it is not a value, not published and not saved.
class CustomCurveTool : public ToolControl {
public:
    static constexpr int kChannels = 4, kPerChannel = 9, kGamma = 36;

    // The four channel buttons of the tool that lays them out.
    class RGBSelector : public ControlPane {
    public:
        RGBSelector(ControlPane* parent, const Rect& rect, int buttonWidth, CustomCurveTool& tool);
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
        void MouseDown(WindowContext* context, int x, int y) override;
        void MouseDrag(WindowContext* context, int x, int y) override;
        // The button under a local point, or -1.
        int ButtonAt(int x, int y) const;

        int32_t buttonCount = 4, buttonWidth, buttonHeight = 16, gap = 3;

    private:
        void Choose(int button);
        CustomCurveTool& tool_;
    };

    // Group 2: the selected channel's four shaping rows, rebuilt when the channel changes.
    class SubGroup : public EditPanel::SubGroup {
    public:
        SubGroup(ControlPane* parent, const Rect& rect, CustomCurveTool& tool) : EditPanel::SubGroup(parent, rect), tool_(tool) {}
        void Refresh(int group, EditPanel& panel) override;
        int NotifyValueChanged(ControlPane* sender, int flag) override;

    private:
        CustomCurveTool& tool_;
    };

    CustomCurveTool(ControlPane* parent, const Rect& rect);
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    bool HasResetButton() const override { return true; }
    int GroupCount() const override { return 4; }
    ControlPane* MakeSubGroup(int group, ControlPane* parent, const Rect& rect) override;
    void DescribeLayout(int group, GroupLayout& layout) const override;
    void LayoutGroup(int group, ControlPane* subGroup) override;

    int SelectedChannel() const { return selectedChannel_; }
    void SetSelectedChannel(int channel) { selectedChannel_ = channel; }
    // Block start of a channel: 9, 18, 27, or 0 for anything else.
    static int FirstIndex(int channel);
    // Resets the channel's nine values (notifying) as one edit and publishes every value.
    void ResetChannel(int channel);
    // The tool, for a pane of its rows while they are shown in its editor; else null.
    CustomCurveTool* ShownWith(const ControlPane& pane);
    // The curves on the tool's face: black, then blue, green, red and the master on top.
    void DrawFace(ImageBuffer& face, const Rect& icon) const;
    static uint32_t ChannelColour(int channel);

private:
    int32_t selectedChannel_ = 0;
};
