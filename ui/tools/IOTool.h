#pragma once
#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/LinearColorParameter.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/IOBase.h"
#include "ui/panels/Action.h"
#include "ui/tools/GhostTool.h"
#include "ui/tools/RowPanel.h"
#include "ui/tools/ToolControl.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

class ImageBuffer;

// The 80 x 80 RGB picture of the id's family (19,200 bytes), or null.
const uint8_t* IOFamilyIconBits(ToolId id);

// The control of one of the Pipeline's three I/O tools: installed in an I/O pane, or offered in
// an I/O tray. Its values go straight into the Pipeline's tool of its stage (under the render
// lock), never through the change queue; its output and monitor kinds follow the links upstream.
class IOTool : public ToolControl, public IOToolPane {
public:
    // Stages by the main panel's tab index.
    enum Stage { kInputStage = 0, kPreviewStage = 2, kOutputStage = 3 };

    // One toggle beside a row: the switch parameter, the row offset, the toggle id and the link.
    struct LinkToggle {
        int switchIndex;
        int rowOffset;
        uint32_t id;
        const char* link;
    };

    IOTool(ControlPane* parent, const Rect& rect, ToolId id, int stage);

    virtual bool IsInIOTray() const;
    virtual bool IsLinked() const;
    int PixelAspectIndex() const override { return -1; }
    int LinkSwitchIndex() const override { return -1; }
    virtual void AddLinkToggles(ControlPane* subGroup);
    void RequestRenders() override;
    void LoadFromEngineTool() override;
    virtual void AddPixelAspectRow(ControlPane* subGroup);

    // The panel's rows, parameter i from row i; linked rows name the link they follow.
    virtual std::span<const PanelRow> Rows() const { return {}; }
    // The link that covers a panel parameter (null: none) and the toggles beside the first group's rows.
    const char* LinkOfParameter(int index) const;
    virtual std::vector<LinkToggle> LinkToggles() const { return {}; }
    // Parameters 0 to this index are link switches (none: -1).
    virtual int LastSwitchIndex() const { return -1; }
    // The render request kinds after a value change, in order.
    virtual std::vector<uint32_t> RenderKinds() const;

    int Stage() const { return stage_; }
    bool IsInputStage() const override { return stage_ == kInputStage; }

    // Link tests, read from the Pipeline's tools (never from the panel's parameters).
    bool StageSharesLink(const char* name) const override;  // null: any name
    bool LinkAllOn() const;
    // Whether the parameter follows upstream through a link in force; value, when given, receives
    // what it then shows: the upstream tool's value it follows, worked out here without writing the
    // Pipeline's effective lists (the render thread alone writes those).
    bool ParameterLinked(int index, double* value = nullptr) const;

    // ---- ToolControl.
    void DeclareParameters() override;
    const char* ParameterLabel(int index) const override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    bool HasLivePreview() const override { return false; }
    bool IsInChain() const override { return false; }
    // The family's picture: the face, and the icons made from it, show it.
    const uint8_t* IconBits() const override { return IOFamilyIconBits(toolId); }
    void BeginEditAction() override;
    void UpdateTree() override;
    void ValueChanged(Parameter* parameter) override;
    void PublishValue(int index, Parameter* parameter) override;
    ToolControl* Clone() const override;

protected:
    void PublishValues(const std::vector<Parameter*>& parameters) override;
    // The Pipeline's tool of the stage and the one upstream of it, as published for the editor.
    Pipeline::IOToolState StageState() const;
    Pipeline::IOToolState UpstreamState() const;
    // The engine kind LoadFromEngineTool accepts.
    virtual bool AcceptsEngineTool(ToolId id) const;
    // Queues a value for the stage's tool (index outside: nothing).
    void StoreIntoTool(int index, double value, bool unlessLinked = false) const;
    // The change records' address of this stage's tool.
    int32_t StageRecordIndex() const;
    // The edit panel's control with that id is enabled or not.
    static void EnableRow(EditPanel& edit, uint32_t id, bool on);
    // The rows and toggles of the link rules; the output kinds call it from UpdateDependentControls.
    void UpdateLinkedRows(const std::vector<std::pair<uint32_t, const char*>>& rows, uint32_t colourToggle);
    // The colour group with its link toggle (top offset 16).
    void LayoutLinkedColorGroup(ControlPane* subGroup, uint32_t toggleId, int switchIndex, const char* link);
    void MakeLinkToggle(ControlPane* subGroup, int rowOffset, uint32_t id, int switchIndex);
    // The default row layout for the listed rows, one under the other from the group's top.
    void LayoutRows(ControlPane* subGroup, const std::vector<int>& rows);
    // An input panel's groups: its rows, the pixel-aspect row, then the colour picker.
    void LayoutInputGroup(int group, ControlPane* subGroup);
    // An output panel's groups: its rows with their link toggles, then the colour group with its own.
    void LayoutOutputGroup(int group, ControlPane* subGroup, uint32_t colourToggle, int colourSwitch, const char* colourLink);
    // Resets the colour group (1) or the value group (0) one parameter after the other, in the
    // order given; other groups as any tool does.
    void ResetOutputGroup(int group, std::initializer_list<int> colour, std::initializer_list<int> values);

private:
    int stage_;
};

// The getters of linked parameters: the value upstream while linked, else their own.
class IOLinkedBool : public BoolParameter {
public:
    using BoolParameter::BoolParameter;
    Parameter* Clone() const override { return new IOLinkedBool(*this); }
    void GetValue(bool& out) const override;

protected:
    IOLinkedBool(const IOLinkedBool&) = default;
};

class IOLinkedDouble : public DoubleParameter {
public:
    using DoubleParameter::DoubleParameter;
    Parameter* Clone() const override { return new IOLinkedDouble(*this); }
    void GetValue(double& out) const override;

protected:
    IOLinkedDouble(const IOLinkedDouble&) = default;
};

class IOLinkedColor : public LinearColorParameter {
public:
    using LinearColorParameter::LinearColorParameter;
    Parameter* Clone() const override { return new IOLinkedColor(*this); }
    void GetValue(double& out) const override;

protected:
    IOLinkedColor(const IOLinkedColor&) = default;
};

// The per-link switches: on while link-all is on, whatever their own value.
class IOLinkSwitch : public BoolParameter {
public:
    using BoolParameter::BoolParameter;
    Parameter* Clone() const override { return new IOLinkSwitch(*this); }
    void GetValue(bool& out) const override;

protected:
    IOLinkSwitch(const IOLinkSwitch&) = default;
};

// An output panel's row that shows the upstream tool's value while `link` is in force.
constexpr PanelRow Follows(PanelRow row, const char* link) {
    row.follows = link;
    return row;
}

// An output panel's switch of one link, on at reset.
constexpr PanelRow LinkSwitch(const char* label) {
    PanelRow row = BoolRow(label, true);
    row.linkSwitch = true;
    return row;
}

// The rows an input panel ends its values with: exposure compensation, then the pixel aspect.
inline constexpr PanelRow kExposureAndAspectRows[] = {
    {.label = "Exposure Compensation:", .minimum = -16, .maximum = 16, .value = 0, .decimals = 2},
    {.label = "Pixel Aspect Ratio:", .minimum = 0.25, .maximum = 3, .value = 1, .decimals = 2},
};

// The drag image of an I/O tool: dropped through the main panel's DropIOTool; no chain marks.
class IOGhostTool : public GhostTool {
public:
    using GhostTool::GhostTool;
    void MouseUp(WindowContext* context, int x, int y) override;
    // Where the ghost flies and fades when a drop installed its tool.
    void FadeOutTo(Point where, double opacity) override;
    void OpacityAnimationFinished() override;
    void RectAnimationFinished() override;
    // Once let go, a ghost is only a picture flying home or fading: the pointer passes through it.
    bool ContainsPoint(Point local) const override { return DragMode() != kNoDrag && GhostTool::ContainsPoint(local); }
    bool fading = false;
};

// A new control of the I/O id's class ('vidi', 'vido', 'vidp', 'pani', 'pano', 'cini', 'cino'), or
// null, posting to pipeline. Parameters are not declared.
ToolControl* CreateIOToolControl(ControlPane* parent, const Rect& rect, ToolId id, Pipeline* pipeline);
// The family's face image at 36 pixels high, made once; null for other ids.
const ImageBuffer* IOToolIcon(ToolId id);
// The link pictures: 70 x 14 (the panes' link toggle) and 60 x 12 (the panels' link toggles), two
// frames side by side (open, closed).
ImageBuffer* IOLinkPicture(bool large);
