/*
 * Implements the grading-tool tile that sits in the chain view or the palette. Each edit of a row
 * becomes a change record on the Pipeline's queue, keyed by the tile's child index in the chain,
 * and is followed by a render request. Per-row held values let a look's out-of-range values
 * survive until the user edits that row. Mouse handling selects the tile, toggles bypass from the
 * lamp box, or turns a drag into a GhostTool and removes the tile from the chain. The rest builds
 * edit-panel rows, clones and snapshots, and PanelLessTool, which mirrors every value of the
 * grading tool.
 */
#include "ui/tools/ToolControl.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/model/AppFeatureFlags.h"
#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/LinearColorParameter.h"
#include "app/model/ListParameter.h"
#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowContext.h"
#include "ui/tools/GhostTool.h"
#include "ui/tools/RowPanel.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/ToolHelp.h"
#include "ui/panels/HelpPanel.h"
#include "ui/panels/PanelHelp.h"
#include "ui/tools/ToolIcons.h"
#include "ui/tools/UserTools.h"
#include "ui/toolkit/ChildPanes.h"

namespace {
// A move counts as a drag only once it is 5 pixels or more from the press on either axis: a press
// at (10,10) moved to (14,13) stays a press, while (15,10) starts a drag.
constexpr int kDragStart = 5;

// x, y in the control's own coordinates.
bool InLampBox(const Rect& r, int x, int y) { return x >= r.Width() - 30 && x < r.Width() - 10 && y >= 0 && y < 10; }
}  // namespace

// Bit i of allowedCategories is set when the id appears in catalogue category i's list; a tool
// listed under categories 1 and 4 gets 0b10010, which is 18.
ToolControl::ToolControl(ControlPane* parent, const Rect& rect, ToolId id, int category)
    : ToolPane(parent, rect, id, category) {
    SetId(static_cast<uint32_t>(id));
    for (int i = 0; i < 5; ++i)
        for (int k = 0, n = CategoryToolCount(i); k < n; ++k)
            if (CategoryToolId(i, k) == id) allowedCategories |= 1 << i;
    // Only the top-left of the given rect is kept; every tile is 100 x 132.
    SetRect({rect.left, rect.top, rect.left + kWidth, rect.top + kHeight});
}

ToolControl::~ToolControl() {
    // Leaves the edit panel and drops the pending preview before the name field goes, while the
    // control is still whole.
    LeaveEditPanel();
    ForgetPreview();
    // The field is owned here, not by the child list the pane's destructor empties.
    CloseNameEditor();
}

// ---- Chain membership and records

bool ToolControl::IsInChain() const {
    // Membership means being a child of the look pane's chain pane; a missing host, look pane or
    // chain gives false, so palette tiles and parentless snapshots are never in the chain.
    EditorServices* panel = Host();
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    const ControlPane* chain = look ? look->Chain() : nullptr;
    return chain && Parent() == chain;
}

// Per the ToolChain layout, the child index is the chain position; it is recomputed on every call,
// so a record always carries the tile's current place.
int ToolControl::ToolPosition() const { return IsInChain() ? Parent()->IndexOfChild(const_cast<ToolControl*>(this)) : -1; }

void ToolControl::Post(int32_t code, double value) const {
    // A record is {chain position, code, value}, and the position is -1 for a tile outside the
    // chain; without a Pipeline nothing is posted.
    if (pipeline_) pipeline_->ChangeQueue().Push({ToolPosition(), code, value});
}

void ToolControl::RequestPreview(bool full) const {
    // Interactive quality for continuous edits; full only when some row's NeedsFullRender asks for
    // it.
    if (pipeline_) pipeline_->RequestRender(RenderRequest::kChain, full ? RenderRequest::kFull : RenderRequest::kInteractive);
}

// ---- Mouse

void ToolControl::MouseDown(WindowContext* context, int x, int y) {
    EditorServices* panel = Host();
    // Outside the chain, a press only refreshes the look pane, plus the double-click drop below.
    if (!IsInChain()) {
        if (!panel) return;
        panel->RefreshLookPane();
        // A double click on a palette item adds its tool as a drop of it would.
        if (PressWasDoubleClick()) {
            EndPress();
            panel->DropGhostTool(this);
        }
        return;
    }
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    if (!look) return;
    if (AutoShow& theater = look->Theater(); theater.Running()) {
        // The press ends the show keeping its look; the chain is rebuilt for it before this tool is
        // selected, so the press goes no further.
        EndPress();
        theater.Stop(true);
        panel->SelectToolLater(ToolPosition());
        return;
    }
    // Selection happens before the name-strip and lamp checks, so even a lamp click selects the
    // tile.
    if (look->SelectedTool() != this) look->SelectTool(this);
    // Naming a user tool belongs with the palette: only where the palette is offered.
    if (AppFeatureFlags::Instance().toolsButton && PressWasDoubleClick() && InNameStrip(y)) {
        OpenNameEditor();
        return;
    }
    // While the master bypass is on, the lamp does nothing.
    if (look->IsMasterBypassed()) return;
    if (InLampBox(GetRect(), x, y)) {
        // The undo action is opened before the flag flips and ApplyBypass posts it.
        panel->BeginAction<EditToolBypassAction>(ToolPosition());
        bypassed = !bypassed;
        ApplyBypass();
    }
    (void)context;
}

void ToolControl::OpacityAnimationFinished() {
    // A tool newly placed in the chain has faded in: it becomes the selected tool.
    EditorServices* panel = Host();
    if (!panel || !IsInChain()) return;
    panel->SelectToolLater(ToolPosition());
    panel->KeepToolTrayLater();
}

void ToolControl::MouseDrag(WindowContext* context, int x, int y) {
    const Point press = PressPointLocal();
    // Below the threshold the press stays live, so a later MouseDown-style double click still
    // works.
    if (std::abs(x - press.x) < kDragStart && std::abs(y - press.y) < kDragStart) return;
    EndPress();
    EditorServices* panel = Host();
    TopControlPane* root = RootPane();
    if (IsInChain() && panel) panel->RefreshLookPane();
    // The ghost lives in the root pane, so the tile's rect is converted to window coordinates and
    // also kept as the ghost's home.
    Rect where = GetRect();
    ParentToWindow(where);
    auto* ghost = NewPane<GhostTool>(nullptr, where, toolId, panel ? panel->Category() : 0);
    ghost->SetHost(panel);
    ghost->SetPipeline(pipeline_);
    // Parameters are copied only when the tile has any; otherwise the ghost keeps whatever its own
    // constructor declared.
    if (Count() > 0) ghost->CopyParameters(*this);
    std::string title;
    GetTitle(title);
    ghost->SetTitle(title.c_str());
    ghost->displayName = displayName;
    ghost->hiddenValues = hiddenValues;
    ghost->held_ = held_;
    // userName is a fixed array copied whole, so its trailing zeros come along.
    std::memcpy(ghost->userName, userName, sizeof userName);
    ghost->CopyFaceFrom(*this);
    ghost->home = where;
    ghost->SetOpacity(0.6);
    ghost->SetDragMode(kMoveDrag);
    if (root) {
        root->AddChild(ghost, true);
        root->SetCapturedPane(ghost);
    }
    ToolChain* chain = dynamic_cast<ToolChain*>(Parent());
    // dragState is 1 for a tile dragged out of the chain and 0 for one dragged from the palette.
    ghost->dragState = chain ? 1 : 0;
    // RemoveTool deletes this control: from here on only the ghost, the arguments and the root are used.
    if (chain) chain->RemoveTool(this);
    if (!root) {
        // With no root the ghost was never parented, so it is freed here.
        delete ghost;
        return;
    }
    // The current move is forwarded at once so the ghost follows the pointer from this event.
    ghost->MouseDrag(context, x, y);
}

void ToolControl::UpdateTree() {
    // Pending values are published first, then the panes update, then the changed flags are
    // cleared, so the next update starts clean.
    PublishParameters(false);
    ControlPane::UpdateTree();
    ClearChanged();
}

// ---- Help

ControlPane* ToolControl::HelpPaneAt(Point windowPoint) {
    Rect b;
    GetBounds(b);
    Point p = windowPoint;
    WindowToLocal(p);
    // The lamp's help applies only to tiles in the chain; the bypassed flag is set only for the
    // tool's own help.
    const bool lamp = IsInChain() && InLampBox(b, p.x, p.y);
    SetHelpEntry(lamp ? PanelHelp(PanelHelpTopic::ToolOnOff) : ToolHelpEntry(toolId));
    SetHelpFlags(!lamp && bypassed ? HelpPanel::kBypassed : 0);
    return ControlPane::HelpPaneAt(windowPoint);
}

const HelpEntry* ToolControl::KindHelp() const { return ToolHelpEntry(toolId); }

// ---- Values

void ToolControl::EditBegins(Parameter*) { BeginEditAction(); }

void ToolControl::BeginEditAction() {
    // Every notifying edit of a parameter comes through here, so a panel gets its undo steps without
    // doing anything; a pending action covers the rest of the gesture.
    EditorServices* panel = Host();
    // Only the first edit of a gesture opens an action, so a slider drag is one undo step.
    if (panel && !panel->PendingAction()) panel->BeginAction<EditToolParamAction>(ToolPosition());
}

ToolControl* ToolControl::Snapshot() const {
    // Parentless: a snapshot is never in a tree, so it can never post records of its own.
    ToolControl* copy = CreateChainToolControl(nullptr, GetRect(), toolId, pipeline_);
    // The factory may refuse the id and return null.
    if (copy) copy->CopyValuesFrom(*this);
    return copy;
}

void ToolControl::ClearUserName() {
    // A first byte of zero means no user name; returning here avoids a repaint and a record on
    // every edit.
    if (!userName[0]) return;
    std::memset(userName, 0, sizeof userName);
    RenderFace(nullptr);
    SetNeedsUpdate(true);
    if (EditorServices* panel = Host()) panel->SetEditPanelTitle(DisplayName().c_str());
    // Clearing the name is posted like any value, so the chain's tool drops it too.
    Post(Pipeline::kClearCustomName, 0.0);
}

void ToolControl::ValueChanged(Parameter* parameter) {
    // Any value edit turns a renamed user tool back into its plain kind.
    ClearUserName();
    if (!parameter) return;
    // Releasing first makes the row's new value the tool's before it is posted.
    ReleaseHeldValue(parameter);
    parameter->SetChanged(true);
    const int index = IndexOfParameter(parameter);
    PublishValue(index, parameter);
    if (HasLivePreview()) faceDirty = 1;
    // Threshold rows also post kShowParameter with the row index as the value.
    if (IsThresholdParameter(index)) Post(Pipeline::kShowParameter, index);
    RequestPreview(NeedsFullRender(index));
}

void ToolControl::ValuesChanged(const std::vector<Parameter*>& parameters) {
    // Multi-row edits release each row, then post them all together with one render request.
    for (const Parameter* parameter : parameters) ReleaseHeldValue(parameter);
    PublishValues(parameters);
}

void ToolControl::PublishValues(const std::vector<Parameter*>& parameters) {
    ClearUserName();
    bool full = false;
    for (Parameter* parameter : parameters) {
        if (!parameter) continue;
        const int index = IndexOfParameter(parameter);
        // A single row needing a full render makes the whole request full.
        full = full || NeedsFullRender(index);
        parameter->SetChanged(true);
        PublishValue(index, parameter);
    }
    if (HasLivePreview()) faceDirty = 1;
    RequestPreview(full);
}

void ToolControl::PublishValue(int index, Parameter*) {
    // IndexOfParameter gives -1 for a foreign parameter, which posts nothing; the value sent is
    // ToolValue, so a held out-of-range value reaches the chain rather than the clamped row.
    if (index >= 0) Post(index, ToolValue(index));
}

void ToolControl::PublishAllValues() {
    // After a reset: the rows reset were edits of their own, every other row keeps what it holds.
    std::vector<Parameter*> all;
    for (int i = 0; i < Count(); ++i) all.push_back(At(i));
    PublishValues(all);
}

void ToolControl::SetToolValue(int index, double value) {
    if (index < 0 || index >= Count()) return;
    SetParameterValue(index, value);
    // held_ grows to Count so that any valid index can be written.
    if (held_.size() < static_cast<size_t>(Count())) held_.resize(static_cast<size_t>(Count()));
    // The pair records the value and what the row shows after storing it: if a 0..1 row clamps 1.5
    // to 1.0, it holds {1.5, 1.0} and ToolValue gives 1.5.
    held_[static_cast<size_t>(index)] = {value, ValueAsDouble(index)};
}

double ToolControl::ToolValue(int index) const {
    const double shown = ValueAsDouble(index);
    // Rows never given a held value report what they show.
    if (index < 0 || static_cast<size_t>(index) >= held_.size()) return shown;
    const HeldValue& h = held_[static_cast<size_t>(index)];
    // Compared bit for bit: a row changed by any road since the value came shows the tool's value now.
    return std::memcmp(&shown, &h.shown, sizeof shown) == 0 ? h.value : shown;
}

void ToolControl::ReleaseHeldValue(const Parameter* parameter) {
    const int index = parameter ? IndexOfParameter(parameter) : -1;
    if (index < 0 || static_cast<size_t>(index) >= held_.size()) return;
    HeldValue& h = held_[static_cast<size_t>(index)];
    // Setting value to shown keeps an edited row from reviving the old value: with {1.5, 1.0},
    // dragging to 0.8 and back to 1.0 would otherwise report 1.5 again.
    h.value = h.shown;
}

void ToolControl::DeleteAll() {
    // held_ is indexed by row, so it goes whenever the rows are deleted or reset.
    held_.clear();
    ParameterOwner::DeleteAll();
}

void ToolControl::ResetToDefaults() {
    held_.clear();
    ParameterOwner::ResetToDefaults();
}

void ToolControl::ResetGroup(int group) {
    GroupLayout layout;
    DescribeLayout(group, layout);
    // Each row of the group goes through EditToDefault, as a user edit would, rather than being
    // stored silently.
    for (int i = layout.first; i <= layout.last; ++i) ResetParameter(i);
}

void ToolControl::ResetParameter(int index) {
    if (Parameter* parameter = At(index)) parameter->EditToDefault();
}

void ToolControl::RestoreValuesFrom(const ToolPane& snapshot) {
    // A ToolControl snapshot gives its held values, so an undo restores out-of-range values
    // exactly; any other pane gives only what its rows show.
    const auto* tool = dynamic_cast<const ToolControl*>(&snapshot);
    for (int i = 0; i < Count(); ++i) {
        SetToolValue(i, tool ? tool->ToolValue(i) : snapshot.ValueAsDouble(i));
        // Every row is posted, since the restore stores values silently.
        PublishValue(i, At(i));
    }
    // The icon shows the values: left as it was, it would keep the undone edit's preview.
    if (HasLivePreview()) PaintIcon();
    RequestPreview(false);
}

// ---- On/off

void ToolControl::ApplyBypass() {
    // The edit panel's cover and the image overlay follow the flag before the record is posted.
    if (EditorServices* panel = Host()) {
        if (EditPanel* edit = panel->ActiveEditPanel()) {
            if (bypassed) edit->AddCover();
            else edit->RemoveCover();
        }
        if (LookPane* look = panel->GetLookPane()) look->ShowImageOverlay(!bypassed);
    }
    Post(Pipeline::kSetBypass, bypassed ? 1.0 : 0.0);
    // Bypass changes ask for final quality rather than interactive.
    if (pipeline_) pipeline_->RequestRender(RenderRequest::kChain, RenderRequest::kFinal);
    SetNeedsUpdate(true);
}

bool ToolControl::AcceptsCategory(int wanted) const {
    // Holding control, with a host and window, makes any column accept the tile.
    if (Host())
        if (WindowContext* context = GetWindowContext()) {
            ModifierKeys keys;
            context->ReadModifierKeys(keys);
            if (keys.control) return true;
        }
    return wanted == category || InCategoryList(wanted);
}

// ---- Cloning

void ToolControl::CopyValuesFrom(const ToolControl& other) {
    // A source with no rows makes this control drop its own and declare its defaults again, rather
    // than copying nothing.
    if (other.Count() == 0) {
        DeleteAll();
        DeclareParameters();
    } else {
        CopyParameters(other);
    }
    std::string title;
    other.GetTitle(title);
    SetTitle(title.c_str());
    category = other.category;
    bypassed = other.bypassed;
    hiddenValues = other.hiddenValues;
    // held_ and hiddenValues are copied so the copy hands the chain the same values; the Pipeline
    // is not copied.
    held_ = other.held_;
    std::memcpy(userName, other.userName, sizeof userName);
    CopyFaceFrom(other);
}

ToolControl* ToolControl::Clone() const {
    // Unlike Snapshot, the clone keeps the parent and host; it returns null if the factory
    // refuses.
    ToolControl* copy = CreateToolControl(Parent(), GetRect(), toolId, pipeline_);
    if (!copy) return nullptr;
    copy->SetHost(Host());
    copy->CopyValuesFrom(*this);
    return copy;
}

// ---- Layout in the edit panel

void ToolControl::DescribeLayout(int, GroupLayout& layout) const {
    // One group holding every row, 17 pixels a row plus a 16-pixel strip: 4 rows give a height of
    // 84.
    layout.first = 0;
    layout.last = Count() - 1;
    layout.width = 200;
    layout.height = 17 * Count() + 16;
    layout.title = nullptr;
    layout.flags[0] = 1, layout.flags[1] = 1, layout.flags[2] = 0, layout.flags[3] = 1;
    layout.valueWidth = 50;
    layout.rowHeight = 17;
    layout.decimalOffset = 22;
}

ControlPane* ToolControl::MakeSubGroup(int, ControlPane* parent, const Rect& rect) {
    // Gives null, not an exception, when allocation fails.
    return new (std::nothrow) EditPanel::SubGroup(parent, rect);
}

int ToolControl::WidestLabel() const {
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    // 10 is the floor for a tool whose labels are all empty.
    int widest = 10;
    for (int i = 0; i < Count(); ++i)
        if (const char* label = ParameterLabel(i); label && *label) widest = std::max(widest, labeler.TextWidth(label));
    return widest;
}

void ToolControl::LayoutGroup(int, ControlPane* pane) {
    auto* group = dynamic_cast<EditPanel::SubGroup*>(pane);
    if (!group) return;
    const GroupLayout& layout = group->layout;
    const Rect b = group->GetRect();
    // The 16-pixel top strip is left only when flags[0] is set, which DescribeLayout does.
    int top = layout.flags[0] ? 16 : 0;
    const int left = 0, right = b.Width();
    const int width = WidestLabel() + 2 + layout.valueWidth;
    // The column sits a third of the way into the spare width, then widens right to 40 pixels from
    // the edge. In a 300-pixel pane with a 150-pixel column, x0 = 50 and x1 = 200, then x1 becomes
    // 260 and x0 110. A 320-pixel column gives x0 = -6, which is clamped to 0.
    int x0 = left + (right - left - width) / 3, x1 = x0 + width;
    if (x0 < left) x0 = left, x1 = left + width;
    else if (x1 < right - 40) x1 = right - 40, x0 = x1 - width;
    for (int k = layout.first; k <= layout.last; ++k) {
        AddParameterControl(group, {x0, top, x1, top + layout.rowHeight}, k, layout.valueWidth, layout.decimalOffset);
        top += layout.rowHeight;
    }
}

void ToolControl::AddParameterControl(ControlPane* pane, const Rect& row, int index, int valueWidth, int decimalOffset) {
    Parameter* parameter = At(index);
    if (!parameter || !pane) return;
    EditorServices* panel = Host();
    const char* label = ParameterLabel(index);
    const uint32_t id = ParameterControlId(index);
    ControlPane* made = nullptr;
    bool numeric = false;
    // The row kind follows the parameter's dynamic type, and any type other than bool or list gets
    // a numeric scrubber.
    if (dynamic_cast<BoolParameter*>(parameter)) {
        made = MakeTitledToggle(pane, row, valueWidth, label, id, this, parameter->Name(), nullptr);
    } else if (dynamic_cast<ListParameter*>(parameter)) {
        made = MakeTitledPopup(pane, row, valueWidth, label, id, this, parameter->Name(), nullptr, nullptr);
    } else {
        made = MakeTitledScrubber(pane, row, valueWidth, decimalOffset, label, id, this, parameter->Name(), nullptr, nullptr,
                                  nullptr);
        numeric = true;
    }
    // Without a host the row still exists, but it gets no focus, no id, no help and no trackball
    // zone.
    if (!made || !panel) return;
    if (ControlPane* value = made->ChildAt(0)) {
        panel->AddFocusable(value);
        value->SetId(id);
    }
    made->SetHelpEntry(ToolRowHelpEntry(ParameterHelp(index)));
    if (numeric)
        if (auto* group = dynamic_cast<EditPanel::SubGroup*>(pane))
            group->AddTrackballZone(row, parameter, parameter, parameter, 0.1, 0.1, 0.1);
}

void ToolControl::AddColorControl(bool fullRange, double red, double green, double blue) {
    const double values[3] = {red, green, blue};
    PanelRow rows[3];
    // Each row takes ColorPicker's component name, which is the name the picker lookup below finds
    // by default.
    for (int c = 0; c < 3; ++c) rows[c] = Named(ColourRow("", c, fullRange, values[c]), ColorPicker::ComponentParamName(c));
    DeclareRows(*this, rows);
}

void ToolControl::AddColorPicker(ControlPane* pane, bool fullRange, int topOffset, int mode, int model, const char* red,
                                 const char* green, const char* blue) {
    auto* group = dynamic_cast<EditPanel::SubGroup*>(pane);
    if (!group) return;
    const Rect b = group->GetRect();
    // The picker starts 18 pixels below topOffset and is 18 shorter than its mode's height.
    Rect r{4, topOffset + 18, b.Width() - 2, 0};
    r.bottom = r.top + ColorPicker::HeightForMode(mode) - 18;
    auto* r0 = dynamic_cast<DoubleParameter*>(Find(red ? red : "RedParam"));
    auto* g0 = dynamic_cast<DoubleParameter*>(Find(green ? green : "GreenParam"));
    auto* b0 = dynamic_cast<DoubleParameter*>(Find(blue ? blue : "BlueParam"));
    // Any name missing or not a DoubleParameter leaves the group without a picker.
    if (!r0 || !g0 || !b0) return;
    auto* picker = NewPane<ColorPicker>(group, r, mode, fullRange, r0, g0, b0, model);
    group->AddChild(picker, true);
    picker->SetHelpEntry(PanelHelp(fullRange ? PanelHelpTopic::ColorPickerHDR : PanelHelpTopic::ColorPicker));
    if (EditorServices* panel = Host())
        for (uint32_t id : {100u, 101u, 102u})
            if (ControlPane* field = picker->FindById(id)) panel->AddFocusable(field);
    group->AddColorPickerTrackballZone(r, picker);
}

// ---- Tools without a panel

PanelLessTool::PanelLessTool(ControlPane* parent, const Rect& rect, ToolId id, int category)
    : ToolControl(parent, rect, id, category) {
    // The kind's class name is used as the display name when the id is known.
    if (const ToolKind* kind = FindToolKind(id)) displayName = kind->className;
}

void PanelLessTool::DeclareParameters() {
    DeleteAll();
    // A temporary grading tool supplies the value count and the starting values; a null tool
    // leaves no rows.
    PipelineScope::ToolBase* tool = CreateTool(toolId);
    const int n = tool ? tool->ValueCount() : 0;
    for (int i = 0; i < n; ++i) {
        const std::string name = "Value" + std::to_string(i);
        // Any value the grading tool holds is kept as it is: the range only bounds what a double holds.
        Add(new DoubleParameter(this, name.c_str(), "", -1e300, 1e300, tool->values[static_cast<size_t>(i)], 4, 2, 1.0, 5.0));
    }
    delete tool;
}

ToolControl* PanelLessTool::Clone() const {
    // Built directly rather than through the factory, with the Pipeline set by hand; no host is
    // set here.
    auto* copy = NewUnownedPane<PanelLessTool>(Parent(), GetRect(), toolId, category);
    copy->SetPipeline(GetPipeline());
    copy->CopyValuesFrom(*this);
    return copy;
}

const uint8_t* PanelLessTool::IconBits() const { return ToolIconBitsFor(toolId); }
const Int8PixelARGB* PanelLessTool::SecondIconBits() const { return ToolSecondIconFor(toolId); }
double PanelLessTool::PreviewScale() const { return ToolPreviewScaleFor(toolId); }
