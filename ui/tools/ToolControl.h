#pragma once
#include "app/model/ParameterOwner.h"
#include "core/tools/GenericWorld.h"
#include "core/tools/PipelineScope.h"
#include "core/tools/ToolId.h"
#include "ui/panels/ToolViews.h"
#include "ui/tools/ToolIcons.h"
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/GroupLayout.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DoubleParameter;
class EditPanel;
class EditorServices;
class Pipeline;
class ToolChain;
class UserToolNameEditor;

// One grading tool of the look: the tile the chain view, the palette and the prototype map hold, the
// user-interface copy of the tool's values (same order as the grading tool's) and the road by which
// each edit reaches the render thread as a change record.
class ToolControl : public ToolPane {
public:
    static constexpr int kWidth = 100, kHeight = 132;

    // One group of rows in the edit panel.
    using GroupLayout = ::GroupLayout;

    // category: the chain column the control stands in (the factory's callers set it later).
    ToolControl(ControlPane* parent, const Rect& rect, ToolId id, int category = 0);
    ~ToolControl() override;

    // ---- Pane.
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void UpdateTree() override;
    // The tool kind's help over the tile (flag 1 when switched off); over the lamp of a tool in the
    // chain the switch's own help.
    ControlPane* HelpPaneAt(Point windowPoint) override;
    const HelpEntry* KindHelp() const override;
    void Tick(WindowContext* context) override;
    void OpacityAnimationFinished() override;

    // ---- Face (ToolFace.cpp): the 100 x 132 tile in three shades, one below the other.
    static constexpr int kIconLeft = 10, kIconTop = 10, kIconSize = 80;
    void RenderFace(const StoredIcon* icon) override;
    void PaintIcon();
    // Starts a render of the tool's effect on the icon area (the render thread's thumbnail pass).
    virtual void RefreshPreview(ImageBuffer& face, const Rect& iconRect);
    // Copies a finished preview into the face; nothing while none is finished.
    void TakePreview();
    virtual void DecoratePreview(ImageBuffer&, const Rect&) {}
    void RepaintIconIfDirty();
    // The palette's items take the prototype's face as pixels instead of drawing their own.
    void AdoptPrototypeFace();
    // A smoothed copy of the unshaded tile, 100 x 132 scaled to the height.
    std::unique_ptr<ImageBuffer> IconImage(int height) const override;
    // 0 selected or outside the chain view, 1 the current category's column, 2 any other.
    int FaceVariant() const;
    const ImageBuffer& Face() const override { return faceImage; }
    // The other control's face as pixels, without drawing it again.
    void CopyFaceFrom(const ToolPane& other) override;
    bool PreviewPending() const { return previewTool != nullptr; }
    // 80 x 80 packed R, G, B, or null for the flat tool colour.
    virtual const uint8_t* IconBits() const { return ToolIconBitsFor(toolId); }
    // 80 x 80 pixels of 4 bytes multiplied into the preview, or null.
    virtual const Int8PixelARGB* SecondIconBits() const { return ToolSecondIconFor(toolId); }
    virtual double PreviewScale() const { return ToolPreviewScaleFor(toolId); }

    // ---- Tool operations.
    virtual void CopyValuesFrom(const ToolControl& other);
    virtual ToolControl* Clone() const;
    virtual const char* ParameterLabel(int) const { return ""; }
    virtual uint32_t ParameterControlId(int) const { return 0; }
    virtual const char* ParameterHelp(int) const { return nullptr; }
    void DescribeLayout(int group, GroupLayout& layout) const override;
    virtual std::string ShortName() const { return DisplayName(); }
    ControlPane* MakeSubGroup(int group, ControlPane* parent, const Rect& rect) override;
    void LayoutGroup(int group, ControlPane* subGroup) override;
    virtual void AddParameterControl(ControlPane* subGroup, const Rect& row, int index, int valueWidth, int decimalOffset);
    void PublishAllValues() override;
    virtual void SetParameterValue(int index, double value) { StoreValueAt(index, value); }
    // A value of the grading tool (a look's, a snapshot's, a user tool's), stored silently: the row
    // shows it as far as its range allows, and the value itself is kept for the tool (ToolValue).
    void SetToolValue(int index, double value);
    // The value the grading tool holds at index: the one last stored while the row still shows what
    // it showed then, else the row's own.
    double ToolValue(int index) const;
    virtual bool NeedsFullRender(int) const { return false; }
    virtual bool IsThresholdParameter(int) const { return false; }
    void ResetGroup(int group) override;
    virtual void ResetParameter(int index);
    virtual bool HasLivePreview() const { return true; }
    virtual int WidestLabel() const;
    virtual bool IsInChain() const;
    void BeginEditAction() override;
    ToolControl* Snapshot() const override;
    void RestoreValuesFrom(const ToolPane& snapshot) override;
    // A tool whose kind has no panel of its own keeps its values for the chain and shows no rows.
    virtual bool HasPanel() const { return true; }
    // The Pipeline the control posts its edits and face previews to, handed in by its maker; null
    // posts nothing.
    Pipeline* GetPipeline() const { return pipeline_; }
    void SetPipeline(Pipeline* pipeline) { pipeline_ = pipeline; }

    // Three LinearColorParameters "RedParam", "GreenParam", "BlueParam".
    void AddColorControl(bool fullRange, double red, double green, double blue);
    // The colour-picker group of a panel (picker mode 1 is the short picker).
    void AddColorPicker(ControlPane* subGroup, bool fullRange, int topOffset, int mode, int model, const char* red = nullptr,
                        const char* green = nullptr, const char* blue = nullptr);
    void ApplyBypass() override;
    bool AcceptsCategory(int category) const override;
    bool InCategoryList(int category) const { return category >= 0 && category < 5 && (allowedCategories >> category & 1); }
    // The control's index in the look's chain view, or -1 outside it.
    int ToolPosition() const;
    void ClearUserName();

    // ---- User tools (UserTools.cpp): the name field over the name strip.
    void OpenNameEditor();
    void CloseNameEditor();
    void CommitUserToolName();
    UserToolNameEditor* NameEditor() const { return nameEditor.get(); }
    static bool InNameStrip(int y);

    // ---- ParameterOwner.
    void DeclareParameters() override {}
    void EditBegins(Parameter* parameter) override;
    void ValueChanged(Parameter* parameter) override;
    void ValuesChanged(const std::vector<Parameter*>& parameters) override;
    void PublishValue(int index, Parameter* parameter) override;
    void DeleteAll() override;
    void ResetToDefaults() override;

    int32_t allowedCategories = 0;
    uint8_t faceDirty = 0;
    uint32_t toolColor = 0xFFB3B3B3;
    // The grading tool whose thumbnail is being made for the face (owned while queued); the teardown
    // hands it to the Pipeline, since the render thread may be rendering it.
    PipelineScope::ToolBase* previewTool = nullptr;
    // The grading tool's values past the panel's last row (film grain, the masks), kept as the look
    // held them so that applying the chain again does not reset them.
    std::vector<double> hiddenValues;

protected:
    void BuildShadedIcons();
    void ForgetPreview();

    ImageBuffer faceImage;
    // Kept while hidden; a child of this control only while shown.
    std::unique_ptr<UserToolNameEditor> nameEditor;

    void Post(int32_t code, double value) const;
    void RequestPreview(bool full) const;
    // The user edited the row: from now on its value is the tool's.
    void ReleaseHeldValue(const Parameter* parameter);
    // Posts the parameters' values, as an edit of them does.
    virtual void PublishValues(const std::vector<Parameter*>& parameters);

private:
    Pipeline* pipeline_ = nullptr;
    // Each row's value as the grading tool holds it, with what the row showed when it came; the two
    // differ where the row cannot show the value (outside its range, between a choice row's items).
    // A look may hold any value: kept until the row changes, it reaches the chain, the records and
    // the undo snapshots as the look held it, never as the row shows it.
    struct HeldValue {
        double value = 0.0, shown = 0.0;
    };
    std::vector<HeldValue> held_;
};

// A tool of a kind without a panel: it keeps its id and every value of the grading tool so the chain
// view's positions match the Pipeline's chain and a rebuild drops nothing; it shows no rows.
class PanelLessTool : public ToolControl {
public:
    PanelLessTool(ControlPane* parent, const Rect& rect, ToolId id, int category = 0);
    void DeclareParameters() override;
    int GroupCount() const override { return 0; }
    bool HasPanel() const override { return false; }
    ToolControl* Clone() const override;
    const uint8_t* IconBits() const override;
    const Int8PixelARGB* SecondIconBits() const override;
    double PreviewScale() const override;
};
