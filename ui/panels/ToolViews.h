#pragma once
#include "app/model/ParameterOwner.h"
#include "core/pipeline/Handover.h"
#include "core/tools/GenericWorld.h"
#include "core/tools/ToolId.h"
#include "ui/panels/EditorServices.h"
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/GroupLayout.h"
#include "ui/toolkit/ImageBuffer.h"

#include <memory>
#include <string>
#include <vector>

// What the panels hold of the tools' layer, which sits above them: a tool's control, an I/O tool's
// control, the chain view, the palette tray and the maker of all four, beside the I/O tool kinds both
// layers name. The tools' layer implements them and the program hands the maker to the main panel.

class DoubleParameter;
class EditPanel;
class ScrollPane;

// One grading tool's control as the panels see it: its tile, its values and the rows it lays out in
// an edit panel.
class ToolPane : public ControlPane, public TitleString, public ParameterOwner {
public:
    static constexpr int kUserNameBytes = 128;
    // A user tool's stored icon: 4 bytes a pixel, used only at 80 x 80.
    using StoredIcon = GenericWorld<Int8PixelARGB>;

    ToolPane(ControlPane* parent, const Rect& rect, ToolId id, int category) : ControlPane(parent, rect), toolId(id), category(category) {}

    // ---- Face.
    virtual void RenderFace(const StoredIcon* icon) = 0;
    virtual const ImageBuffer& Face() const = 0;
    // The other control's face as pixels, without drawing it again.
    virtual void CopyFaceFrom(const ToolPane& other) = 0;
    // A smoothed copy of the unshaded tile, 100 x 132 scaled to the height.
    virtual std::unique_ptr<ImageBuffer> IconImage(int height) const = 0;

    // ---- The rows in an edit panel.
    virtual int GroupCount() const { return 1; }
    virtual void DescribeLayout(int group, GroupLayout& layout) const = 0;
    virtual ControlPane* MakeSubGroup(int group, ControlPane* parent, const Rect& rect) = 0;
    virtual void LayoutGroup(int group, ControlPane* subGroup) = 0;
    virtual bool HasResetButton() const { return false; }
    // The help of the tool's kind: an edit panel shows it wherever a row has none of its own.
    virtual const HelpEntry* KindHelp() const { return nullptr; }
    virtual const std::string& DisplayName() const { return displayName; }
    virtual void UpdateDependentControls() {}
    virtual void UpdateEnabledControls() { UpdateDependentControls(); }

    // ---- The on-picture handles: 0 none, 1 a spot (centre, radius, softness), 2 a line (two end
    // points and a split).
    virtual bool HasImageOverlay() const { return false; }
    virtual bool UsesImageOverlay() const { return HasImageOverlay() || OverlayKind() != 0; }
    virtual int OverlayKind() const { return 0; }
    virtual DoubleParameter* OverlayParameter(int) const { return nullptr; }

    // ---- Edits, undo and the chain.
    virtual void BeginEditAction() = 0;
    virtual void BeginUndoAction() { BeginEditAction(); }
    virtual void EndEdit() {}
    virtual void ResetGroup(int group) = 0;
    virtual void PublishAllValues() = 0;
    virtual ToolPane* Snapshot() const = 0;
    virtual void RestoreValuesFrom(const ToolPane& snapshot) = 0;
    virtual void ApplyBypass() = 0;
    virtual bool AcceptsCategory(int category) const = 0;

    // ---- A ghost: the copy that follows the pointer while a tool is dragged.
    // Glides to the point (the ghost's top-left in its parent) while fading to the opacity.
    virtual void FadeOutTo(Point, double) {}
    // Fades out where it stands, or flying back to where the drag began.
    virtual void SnapBack(bool) {}
    // A ghost made from a tool of the chain (only then is the trash can a target).
    virtual bool DraggedFromChain() const { return false; }

    ToolId toolId;
    int category;
    char userName[kUserNameBytes] = {};
    bool bypassed = false;
    std::string displayName;
    // Set by panels whose values the trackball mode edits.
    bool trackball = false;
    int trackballFocus = 0;
    bool selected = false;

    // The editor this control is shown in, handed in by the chain, tray or pane that holds it; null
    // while the control is outside that editor's tree (a snapshot, a control on its way to a drop, a
    // tab switched out).
    EditorServices* Host() const { return HostWhileInTree(*this, host_); }
    void SetHost(EditorServices* host) { host_ = host; }

protected:
    // Rows bound to the tool's parameters must go before the parameters do: a tool's destructor
    // calls this first.
    void LeaveEditPanel();

private:
    // The edit panel showing this tool's rows; only the edit panel sets it.
    friend class EditPanel;
    EditPanel* shownIn_ = nullptr;
    EditorServices* host_ = nullptr;
};

// The seven I/O tool kinds: 'vidi', 'vido', 'vidp', 'pani', 'pano', 'cini', 'cino'.
bool IsIOToolId(ToolId id);

// Pixel-aspect presets of the input panels' popup and the pane's aspect menu.
namespace IOPixelAspect {
inline constexpr int kCount = 8;
extern const char* const kTexts[kCount];
extern const double kValues[kCount];
}  // namespace IOPixelAspect

// What an I/O tool's control adds: the stage it stands for and its road to the engine's I/O tool.
class IOToolPane {
public:
    virtual ~IOToolPane() = default;
    virtual void LoadFromEngineTool() = 0;
    virtual void RequestRenders() = 0;
    virtual bool IsInputStage() const = 0;
    virtual int PixelAspectIndex() const = 0;
    virtual int LinkSwitchIndex() const = 0;
    // Whether the stage shares a link with the one upstream; null: any name.
    virtual bool StageSharesLink(const char* name) const = 0;
};

// The view of the look's tool chain: one control per tool of the Pipeline's chain, the child index
// being the tool's chain position.
class ToolChainView : public ControlPane {
public:
    // host: the editor the view is made for (null for a detached copy); its tools get it too.
    ToolChainView(ControlPane* parent, const Rect& rect, EditorServices* host) : ControlPane(parent, rect), host_(host) {}
    EditorServices* Host() const { return HostWhileInTree(*this, host_); }

    virtual int ToolCount() const = 0;
    virtual ToolPane* ToolAt(int index) const = 0;
    // The single selected control (null when none or several are) and its index (-1).
    virtual ToolPane* SelectedTool() const = 0;
    virtual int SelectedIndex() const = 0;
    virtual void MarkSelected(ToolPane* tool) = 0;
    virtual void SetAllSelected(bool on) = 0;
    void DeselectAll() { SetAllSelected(false); }
    virtual void Relayout(bool animate) = 0;

    // Inserts at the drop position, else at the end of the category's column.
    virtual bool InsertTool(ToolPane* tool, int category, Rect& rect, int& index) = 0;
    virtual void RemoveTool(ToolPane* tool) = 0;
    // Ends an insert or removal: applies the chain to the Pipeline when asked.
    virtual void EndInsert(bool apply) = 0;

    // The chain's grading tools with their values, for the look file and the render thread.
    virtual std::vector<std::unique_ptr<PipelineScope::ToolBase>> MakeTools() const = 0;
    virtual void Replace(PipelineScope::Handover handover) = 0;
    virtual void Clear() = 0;
    // A detached copy for undo, and the view set back to one.
    virtual ToolChainView* Clone() const = 0;
    virtual void CopyFrom(const ToolChainView& other) = 0;

    // While set, the view paints nothing of its own, so a drawing of the tree shows only the tools.
    bool snapshotDrawing = false;

protected:
    EditorServices* const host_;
};

// The drawer of palette tools on the Look tab.
class PaletteTray : public ControlPane {
public:
    PaletteTray(ControlPane* parent, const Rect& rect, EditorServices* host) : ControlPane(parent, rect), host_(host) {}
    EditorServices* Host() const { return HostWhileInTree(*this, host_); }
    // Rebuilds the current category's page (after a user tool was saved or renamed).
    virtual void RefreshPalette() = 0;
    virtual ScrollPane* Scroller() const = 0;
    // The closed position's anchor: the tray lies this far beyond the pane's edge while closed.
    ControlPane::Anchor hiddenPosition;

protected:
    EditorServices* const host_;
};

// Makes the tools' layer's panes for the panels, each for the editor `host` (which its panes and
// tools act on). A made pane is the caller's until added to a parent.
class ToolMaker {
public:
    virtual ~ToolMaker() = default;
    virtual ToolChainView* NewChainView(EditorServices* host, ControlPane* parent, const Rect& rect) const = 0;
    virtual PaletteTray* NewToolTray(EditorServices* host, ControlPane* parent, const Rect& rect, const char* title,
                                     ParameterOwner* params) const = 0;
    // A palette tool's control, or null for an id outside the palette; no parameters declared.
    virtual ToolPane* NewTool(EditorServices* host, ControlPane* parent, const Rect& rect, ToolId id) const = 0;
    // An I/O tool's control (it is also an IOToolPane), or null for an id of no I/O tool; no
    // parameters declared.
    virtual ToolPane* NewIOTool(EditorServices* host, ControlPane* parent, const Rect& rect, ToolId id) const = 0;
    // The small picture of an I/O tool kind, or null.
    virtual const ImageBuffer* IOToolIcon(ToolId id) const = 0;
    // The link pictures: 70 x 14 (the panes' link toggle) and 60 x 12 (the panels' link toggles), two
    // frames side by side (open, closed).
    virtual ImageBuffer* IOLinkPicture(bool large) const = 0;
};
