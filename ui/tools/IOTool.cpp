/*
 * Implements the input, output and preview stage tools, which mirror the Pipeline's I/O tool
 * records and can take values from the stage upstream through named links. An edit is written to
 * the stage's record with PushIOChange, then renders are requested for the views that stage feeds;
 * LoadFromEngineTool reads the record back into the controls. The linked parameter classes
 * override GetValue to ask their owning IOTool whether a link in force supplies the value. That
 * answer is worked out from copies of the stage's and upstream records without writing anything:
 * output follows input, and preview follows output and, through it, input. The file also makes I/O
 * controls by id, drags ghosts out of the I/O tray, and keeps family icons and link pictures in
 * static buffers built on first use.
 */
#include "ui/tools/IOTool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/IOPanes.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/toolkit/NumericScrubber.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/tools/RowPanel.h"
#include "ui/tools/art/IOArt.h"
#include "ui/tools/cini_CineonInputTool.h"
#include "ui/tools/pani_PanalogInputTool.h"
#include "ui/tools/vidi_VideoInputTool.h"
#include "ui/tools/vido_VideoOutputTool.h"
#include "ui/tools/vidp_VideoPreviewTool.h"
#include "ui/toolkit/ChildPanes.h"

using IOBase = PipelineScope::IOBase;


namespace {

// A drag starts once the pointer moves this many pixels from the press on either axis.
constexpr int kDragStart = 5;


using IOState = Pipeline::IOToolState;

bool SwitchOn(const IOState& tool, int index) {
    // Negative or out-of-range indices count as off, so a linkSwitchIndex of -1 is never on.
    return index >= 0 && static_cast<size_t>(index) < tool.values.size() && tool.values[static_cast<size_t>(index)] != 0.0;
}

// Finds the tool's first link with that name, compared over the size of the name field.
const ParamLink* FindLink(const IOState& tool, const char* name) {
    for (const ParamLink& link : tool.links)
        if (std::strncmp(link.name, name, sizeof link.name) == 0) return &link;
    return nullptr;
}

bool Shares(const IOState& down, const IOState& up, const char* name) {
    // A record with toolId 0 shares nothing. With a name, both records must carry that link; with
    // null, any of down's link names found in up is enough.
    if (!down.toolId || !up.toolId) return false;
    if (name) return FindLink(down, name) && FindLink(up, name);
    for (const ParamLink& link : down.links)
        if (FindLink(up, link.name)) return true;
    return false;
}

// The upstream index a downstream index follows through a link in force, or -1: the same test and
// pairing as the Pipeline's synchronisation, without writing anything.
int FollowedIndex(const IOState& down, const IOState& up, int index) {
    if (!Shares(down, up, nullptr)) return -1;
    // all is true when the link-all switch is on; then every shared link is followed, otherwise
    // only links whose own switch parameter is on.
    const bool all = SwitchOn(down, down.linkSwitchIndex);
    int followed = -1;
    for (const ParamLink& link : down.links) {
        if (!(all || SwitchOn(down, link.switchParameter))) continue;
        const ParamLink* from = FindLink(up, link.name);
        // Links whose index lists differ in length, are empty or exceed kMaxIndices are skipped,
        // so indices always pair one to one.
        if (!from || from->indexCount != link.indexCount || link.indexCount <= 0 || link.indexCount > ParamLink::kMaxIndices)
            continue;
        // A later link overwrites an earlier one, as in the synchronisation.
        for (int c = 0; c < link.indexCount; ++c)
            if (link.indices[c] == index) followed = from->indices[c];
    }
    return followed;
}

double OwnValue(const IOState& tool, int index) {
    return index >= 0 && static_cast<size_t>(index) < tool.values.size() ? tool.values[static_cast<size_t>(index)] : 0.0;
}

// The value a tool renders with at index: its own, or what it follows from upstream.
double EffectiveOf(const IOState& tool, const IOState* up, const IOState* upOfUp, int index) {
    const int followed = up ? FollowedIndex(tool, *up, index) : -1;
    if (followed < 0) return OwnValue(tool, index);
    // Recursion goes at most one level further, since the upstream value is resolved against
    // upOfUp with no level above it. If nothing is followed, the tool's own value is used.
    return upOfUp ? EffectiveOf(*up, upOfUp, nullptr, followed) : OwnValue(*up, followed);
}

// The switch value as stored, not as a link-switch getter shows it.
double RawValue(const Parameter* parameter, double shown) {
    // The base GetValue is called qualified, which bypasses a getter such as IOLinkSwitch's that
    // shows true while link-all is on; other parameter types fall back to shown.
    if (const auto* b = dynamic_cast<const BoolParameter*>(parameter)) {
        bool v = false;
        b->BoolParameter::GetValue(v);
        return v ? 1.0 : 0.0;
    }
    if (const auto* d = dynamic_cast<const DoubleParameter*>(parameter)) {
        double v = 0.0;
        d->DoubleParameter::GetValue(v);
        return v;
    }
    return shown;
}

}  // namespace

namespace {

// The owning I/O tool and the parameter's index in it, or null.
const IOTool* OwnerOf(const Parameter& p, int& index) {
    // Returns null when the owner is not an IOTool or the parameter is not among its parameters.
    const auto* tool = dynamic_cast<const IOTool*>(p.Owner());
    index = tool ? tool->IndexOfParameter(&p) : -1;
    return index >= 0 ? tool : nullptr;
}

}  // namespace

// Each linked getter asks the owning tool first and falls back to the stored value only when no
// link in force covers this index.
void IOLinkedBool::GetValue(bool& out) const {
    int i = -1;
    const IOTool* tool = OwnerOf(*this, i);
    double linked = 0.0;
    if (tool && tool->ParameterLinked(i, &linked)) out = linked != 0.0;
    else BoolParameter::GetValue(out);
}

void IOLinkedDouble::GetValue(double& out) const {
    int i = -1;
    const IOTool* tool = OwnerOf(*this, i);
    if (!(tool && tool->ParameterLinked(i, &out))) DoubleParameter::GetValue(out);
}

void IOLinkedColor::GetValue(double& out) const {
    int i = -1;
    const IOTool* tool = OwnerOf(*this, i);
    if (!(tool && tool->ParameterLinked(i, &out))) LinearColorParameter::GetValue(out);
}

void IOLinkSwitch::GetValue(bool& out) const {
    int i = -1;
    const IOTool* tool = OwnerOf(*this, i);
    // While link-all is on, the switch reads as on whatever it stores; RawValue reads past this.
    if (tool && tool->LinkAllOn()) out = true;
    else BoolParameter::GetValue(out);
}

// ---- The control

IOTool::IOTool(ControlPane* parent, const Rect& rect, ToolId id, int stage) : ToolControl(parent, rect, id), stage_(stage) {}

void IOTool::DeclareParameters() {
    // Parameters are rebuilt from scratch in row order; ParameterLabel and LinkOfParameter index
    // Rows() with the parameter index.
    DeleteAll();
    for (const PanelRow& row : Rows()) {
        const char* name = row.name ? row.name : row.label;
        // Link switches come first. Rows with no follows name take the plain row declaration.
        // Following rows get the linked getter of their kind; a colour row counts as full range
        // when its maximum exceeds 1.
        if (row.linkSwitch) Add(new IOLinkSwitch(this, name, "", row.value != 0.0));
        else if (!row.follows) DeclareRows(*this, {&row, 1});
        else if (row.kind == PanelRow::kBool) Add(new IOLinkedBool(this, name, "", row.value != 0.0));
        else if (row.kind == PanelRow::kColour)
            Add(new IOLinkedColor(this, name, "", row.minimum, row.maximum, row.value, row.decimals, row.positions, row.small,
                                  row.large, row.component, row.maximum > 1.0));
        else
            Add(new IOLinkedDouble(this, name, row.unit, row.minimum, row.maximum, row.value, row.decimals, row.positions,
                                   row.small, row.large));
    }
}

const char* IOTool::ParameterLabel(int index) const {
    const std::span<const PanelRow> rows = Rows();
    // An out-of-range index gives the empty text, where LinkOfParameter gives null.
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)].label : "";
}

const char* IOTool::LinkOfParameter(int index) const {
    const std::span<const PanelRow> rows = Rows();
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)].follows : nullptr;
}

bool IOTool::IsInIOTray() const { return dynamic_cast<const IOTray*>(Parent()) != nullptr; }

bool IOTool::IsLinked() const { return LinkSwitchIndex() >= 0 && ValueAsDouble(LinkSwitchIndex()) != 0.0; }

std::vector<uint32_t> IOTool::RenderKinds() const {
    using namespace RenderRequest;
    // Input edits redraw the input view, output view and chain; output edits redraw the output
    // view and chain; preview edits redraw only the chain.
    if (stage_ == kInputStage) return {kInputView, kOutputView, kChain};
    if (stage_ == kOutputStage) return {kOutputView, kChain};
    return {kChain};
}

void IOTool::RequestRenders() {
    if (Pipeline* pipeline = GetPipeline())
        for (uint32_t kind : RenderKinds()) pipeline->RequestRender(kind, RenderRequest::kInteractive);
}

Pipeline::IOToolState IOTool::StageState() const {
    Pipeline* pipeline = GetPipeline();
    // Without a Pipeline a value-initialised state comes back.
    return pipeline ? pipeline->IOState(StageRecordIndex()) : IOState{};
}

Pipeline::IOToolState IOTool::UpstreamState() const {
    Pipeline* pipeline = GetPipeline();
    // The input stage has no upstream; output reads the input record and preview reads the output
    // record.
    if (!pipeline || stage_ == kInputStage) return {};
    return pipeline->IOState(stage_ == kOutputStage ? Pipeline::kInputTool : Pipeline::kOutputTool);
}

bool IOTool::AcceptsEngineTool(ToolId id) const { return id == toolId; }

void IOTool::StoreIntoTool(int index, double value, bool unlessLinked) const {
    Pipeline* pipeline = GetPipeline();
    // Negative indices are dropped, except kSetPixelAspect.
    if (!pipeline || (index < 0 && index != Pipeline::kSetPixelAspect)) return;
    // The render thread applies the value before its next render, as it does the chain tools': an
    // edit never waits for a render under way. The record is for the tool there now, whose shown
    // state takes the value at once (unless a link may take it from upstream: the render decides).
    const int32_t record = StageRecordIndex();
    // The change is tagged with the toolId the record holds now.
    pipeline->PushIOChange(record, pipeline->IOState(record).toolId, index, value, unlessLinked);
}

int32_t IOTool::StageRecordIndex() const {
    return stage_ == kInputStage ? Pipeline::kInputTool : stage_ == kOutputStage ? Pipeline::kOutputTool : Pipeline::kPreviewTool;
}

void IOTool::LoadFromEngineTool() {
    Pipeline* pipeline = GetPipeline();
    if (!pipeline) return;
    const IOState state = StageState();
    // Nothing loads when the record holds a different tool from this control's id.
    if (!AcceptsEngineTool(state.toolId)) return;
    for (int i = 0; i < static_cast<int>(state.values.size()); ++i) {
        // The input stage's pixel-aspect row shows the Pipeline's stored pixel aspect instead of
        // the record's value.
        const double v = IsInputStage() && i == PixelAspectIndex() ? pipeline->StoredPixelAspect() : state.values[static_cast<size_t>(i)];
        SetToolValue(i, v);
    }
}

// ---- Links

bool IOTool::ParameterLinked(int index, double* value) const {
    const char* name = LinkOfParameter(index);
    // Only output and preview can follow, and only for rows with a follows name.
    if (index < 0 || !name || stage_ == kInputStage) return false;
    const IOState tool = StageState(), up = UpstreamState();
    // The named link must be on both records and switched on, either by link-all or by its own
    // switch parameter.
    const ParamLink* link = Shares(tool, up, name) ? FindLink(tool, name) : nullptr;
    if (!link) return false;
    const bool all = Shares(tool, up, nullptr) && SwitchOn(tool, tool.linkSwitchIndex);
    if (!(all || SwitchOn(tool, link->switchParameter))) return false;
    if (value) {
        Pipeline* pipeline = GetPipeline();
        // For preview, the output's value may itself come from input, so the input record is
        // passed as the level above.
        const IOState upOfUp = stage_ == kPreviewStage && pipeline ? pipeline->IOState(Pipeline::kInputTool) : IOState{};
        *value = EffectiveOf(tool, &up, stage_ == kPreviewStage ? &upOfUp : nullptr, index);
    }
    return true;
}

bool IOTool::StageSharesLink(const char* name) const {
    // The input stage shares no links; otherwise this is Shares over copies of this stage's and
    // the upstream records.
    if (stage_ == kInputStage) return false;
    return Shares(StageState(), UpstreamState(), name);
}

bool IOTool::LinkAllOn() const {
    if (stage_ == kInputStage) return false;
    const IOState tool = StageState();
    // Link-all is in force only when some link is shared upstream and the stored switch is on.
    return Shares(tool, UpstreamState(), nullptr) && SwitchOn(tool, tool.linkSwitchIndex);
}

// ---- Values

void IOTool::ValueChanged(Parameter* parameter) {
    if (!parameter) return;
    // Steps run in order: release, mark changed, publish, then for input's pixel aspect set the
    // geometry change bit, and finally request renders.
    ReleaseHeldValue(parameter);
    parameter->SetChanged(true);
    const int index = IndexOfParameter(parameter);
    PublishValue(index, parameter);
    if (IsInputStage() && index >= 0 && index == PixelAspectIndex())
        if (Pipeline* pipeline = GetPipeline()) pipeline->SetChangeBits(1u << Pipeline::kChangeGeometry);
    RequestRenders();
}

// Unlike ValueChanged, this neither releases held values nor sets the geometry bit, and one set of
// render requests follows all the values.
void IOTool::PublishValues(const std::vector<Parameter*>& parameters) {
    for (Parameter* parameter : parameters) {
        if (!parameter) continue;
        parameter->SetChanged(true);
        PublishValue(IndexOfParameter(parameter), parameter);
    }
    RequestRenders();
}

void IOTool::PublishValue(int index, Parameter* parameter) {
    // Indices outside the tool's parameters are ignored.
    if (index < 0 || index >= Count()) return;
    const double value = ToolValue(index);
    // Input never follows, so every value is written; the pixel-aspect row is also written through
    // kSetPixelAspect.
    if (IsInputStage()) {
        StoreIntoTool(index, value);
        if (index == PixelAspectIndex()) StoreIntoTool(Pipeline::kSetPixelAspect, value);
        return;
    }
    // A tool without a link switch writes every value plainly.
    if (LinkSwitchIndex() < 0) {
        StoreIntoTool(index, value);
        return;
    }
    // An index is a switch when it is the link switch, any toggle's switch, or any index up to
    // LastSwitchIndex.
    bool isSwitch = index == LinkSwitchIndex();
    for (const LinkToggle& toggle : LinkToggles()) isSwitch = isSwitch || toggle.switchIndex == index;
    isSwitch = isSwitch || index <= LastSwitchIndex();
    if (isSwitch) {
        // A switch keeps its own value: while link-all is on its getter shows it on whatever it holds.
        StoreIntoTool(index, RawValue(parameter, value));
        UpdateDependentControls();
        return;
    }
    // Whether to write is decided on the tools as the render finds them, not on a drawing's last answer.
    StoreIntoTool(index, value, true);
}

void IOTool::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(b.left, b.top, b.right, b.bottom, ColorGray76, 256, &area);
    buffer.FrameRect(b, ColorGray25, 1, 256, &area);
    if (const uint8_t* bits = IOFamilyIconBits(toolId)) {
        // One face per family is filled from the icon bits on first use and kept for the program's
        // life. Index 1 is for 'pani' and 'pano', 2 for 'cini' and 'cino', and 0 for the rest,
        // matching FamilyOf.
        static ImageBuffer faces[3];
        ImageBuffer& face = faces[toolId == 'pani' || toolId == 'pano' ? 1 : toolId == 'cini' || toolId == 'cino' ? 2 : 0];
        if (face.Width() == 0) {
            face.Allocate(80, 80, false);
            face.SetPixels(bits, false, 80, 80, 0, 0);
        }
        // The 80x80 face sits 10 pixels in, and the name is drawn in the band 96 to 120 pixels
        // below the top.
        face.Blit({0, 0, 80, 80}, buffer, b.left + 10, b.top + 10, 256, &area);
    }
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    labeler.DrawText(buffer, DisplayName(), {b.left, b.top + 96, b.right, b.top + 120}, 1, ColorGray230, 0, true, &area, 256);
}

void IOTool::UpdateTree() {
    // Values reach the Pipeline's tool when they change; a refresh's silent loads must not go back.
    ControlPane::UpdateTree();
    ClearChanged();
}

// ---- Rows

void IOTool::EnableRow(EditPanel& edit, uint32_t id, bool on) { edit.SetChildEnabled(id, on, true, false); }

void IOTool::UpdateLinkedRows(const std::vector<std::pair<uint32_t, const char*>>& rows, uint32_t colourToggle) {
    EditorServices* panel = Host();
    EditPanel* edit = panel ? panel->ActiveEditPanel() : nullptr;
    // Rows are updated only while the active edit panel shows this tool.
    if (!edit || edit->Tool() != this) return;
    // The switch's own value is the tool's: every switch change is written at once.
    const bool all = LinkSwitchIndex() >= 0 && StageSharesLink(nullptr) && ValueAsDouble(LinkSwitchIndex()) != 0.0;
    for (const auto& [id, rowLink] : rows) {
        // A named copy: a lambda cannot capture a structured binding before C++20's later rules.
        const char* const link = rowLink;
        // A row stays enabled unless its link is shared upstream and either link-all is on or the
        // first parameter carrying that link follows now.
        bool on = true;
        if (StageSharesLink(link)) {
            const int first = [&] {
                for (int i = 0; i < Count(); ++i)
                    if (const char* l = LinkOfParameter(i); l && std::strcmp(l, link) == 0) return i;
                return -1;
            }();
            on = !all && !(first >= 0 && ParameterLinked(first));
        }
        EnableRow(*edit, id, on);
    }
    // Link toggles and the colour toggle are disabled while link-all is on.
    for (const LinkToggle& toggle : LinkToggles()) EnableRow(*edit, toggle.id, !all);
    if (colourToggle) EnableRow(*edit, colourToggle, !all);
    edit->SetNeedsUpdate(true);
}

void IOTool::MakeLinkToggle(ControlPane* subGroup, int rowOffset, uint32_t id, int switchIndex) {
    auto* group = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (!group) return;
    Rect b;
    group->GetBounds(b);
    // The band starts at the group's top, 16 lower when layout.flags[0] is set. The toggle is 30
    // wide and 12 high, ending 5 in from the right and starting 3 below the row's offset.
    const int band = b.top + (group->layout.flags[0] ? 16 : 0);
    const Rect r{b.right - 35, band + rowOffset + 3, b.right - 5, band + rowOffset + 15};
    auto* toggle = NewPane<ToggleButton>(group, r, IOLinkPicture(false), nullptr);
    toggle->SetId(id);
    group->AddChild(toggle, true);
    // The toggle is bound only when the switch index has a parameter, and it then shows that
    // parameter's value.
    if (Parameter* parameter = At(switchIndex)) {
        toggle->BindParameter(parameter);
        toggle->SyncFromParameters();
    }
}

void IOTool::LayoutRows(ControlPane* subGroup, const std::vector<int>& rows) {
    auto* group = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (!group) return;
    const GroupLayout& layout = group->layout;
    const int right = group->GetRect().Width();
    // The column is WidestLabel + 2 + valueWidth wide and sits a third into the free width,
    // clamped at 0. If it ends more than 40 short of the right edge, it moves to end exactly 40
    // short. For example, right 400 and width 200 give x0 66 and x1 266, which becomes x1 360 and
    // x0 160.
    const int width = WidestLabel() + 2 + layout.valueWidth;
    int x0 = (right - width) / 3, x1 = x0 + width;
    if (x0 < 0) x0 = 0, x1 = width;
    else if (x1 < right - 40) x1 = right - 40, x0 = x1 - width;
    int top = layout.flags[0] ? 16 : 0;
    for (int k : rows) {
        // rows lists parameter indices in display order, one rowHeight each.
        AddParameterControl(group, {x0, top, x1, top + layout.rowHeight}, k, layout.valueWidth, layout.decimalOffset);
        top += layout.rowHeight;
    }
}

void IOTool::AddLinkToggles(ControlPane* subGroup) {
    for (const LinkToggle& toggle : LinkToggles())
        if (StageSharesLink(toggle.link)) MakeLinkToggle(subGroup, toggle.rowOffset, toggle.id, toggle.switchIndex);
}

void IOTool::LayoutLinkedColorGroup(ControlPane* subGroup, uint32_t toggleId, int switchIndex, const char* link) {
    AddColorPicker(subGroup, false, 16, 0, 0);
    // The colour group's toggle sits on its first row, and only when upstream shares the colour
    // link.
    if (StageSharesLink(link)) MakeLinkToggle(subGroup, 0, toggleId, switchIndex);
}

void IOTool::LayoutInputGroup(int group, ControlPane* subGroup) {
    // Input groups are the base rows, the pixel-aspect popup, and a colour picker for any further
    // group.
    if (group == 0) ToolControl::LayoutGroup(group, subGroup);
    else if (group == 1) AddPixelAspectRow(subGroup);
    else AddColorPicker(subGroup, false, 0, 0, 0);
}

void IOTool::LayoutOutputGroup(int group, ControlPane* subGroup, uint32_t colourToggle, int colourSwitch, const char* colourLink) {
    if (group == 0) {
        ToolControl::LayoutGroup(group, subGroup);
        AddLinkToggles(subGroup);
    } else {
        LayoutLinkedColorGroup(subGroup, colourToggle, colourSwitch, colourLink);
    }
}

// Group 1 resets the colour indices, group 0 the listed value indices, and other groups use the
// base reset.
void IOTool::ResetOutputGroup(int group, std::initializer_list<int> colour, std::initializer_list<int> values) {
    if (group == 1) {
        for (int i : colour) ResetParameter(i);
    } else if (group == 0) {
        for (int i : values) ResetParameter(i);
    } else {
        ToolControl::ResetGroup(group);
    }
}

void IOTool::AddPixelAspectRow(ControlPane* subGroup) {
    auto* group = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    if (!group) return;
    const GroupLayout& layout = group->layout;
    Rect b;
    group->GetBounds(b);
    // The row starts 10 below the group's top, 16 more with flags[0]. The label takes WidestLabel,
    // and the popup ends at the column's right edge, valueWidth - 4 wide.
    const int top = b.top + 10 + (layout.flags[0] ? 16 : 0);
    const int bottom = top + layout.rowHeight;
    const int w = WidestLabel();
    const int total = w + layout.valueWidth + 2;
    const int left = b.left + (b.Width() - total) / 3;
    const int right = left + total;
    const int index = PixelAspectIndex();
    const char* label = ParameterLabel(index);
    MakeTextLabel(group, {left, top, left + w, bottom}, label, 2, GetFont10_13(), 0, nullptr);
    auto* popup = NewPane<NumericPopup>(group, Rect{right - layout.valueWidth + 4, top, right, bottom}, layout.decimalOffset,
                                                  IOPixelAspect::kCount, IOPixelAspect::kTexts, IOPixelAspect::kValues,
                                                  GetFont10_13(), GetFont10_13());
    const uint32_t id = ParameterControlId(index);
    popup->SetId(id);
    // The popup's menu gets the same id as the popup.
    if (popup->Menu()) popup->Menu()->SetId(id);
    group->AddChild(popup, true);
    // The parameter is found by its label text, not by index.
    if (Parameter* parameter = Find(label)) {
        popup->BindParameter(parameter);
        popup->SyncFromParameters();
    }
    // The popup joins the root's focusable panes when the group has a root.
    if (TopControlPane* root = group->RootPane()) root->AddFocusable(popup);
}

// ---- Mouse

void IOTool::MouseDown(WindowContext*, int, int) {
    // Only a double-click on a tool in the I/O tray acts: the press ends and the tool goes to the
    // panel's DropIOTool.
    if (!IsInIOTray() || !PressWasDoubleClick()) return;
    EndPress();
    if (EditorServices* panel = Host()) {
        panel->DropIOTool(this);
        panel->KeepToolTrayLater();
    }
}

void IOTool::MouseDrag(WindowContext* context, int x, int y) {
    if (!IsInIOTray()) return;
    const Point press = PressPointLocal();
    // Below the threshold on both axes, the press stays a press.
    if (std::abs(x - press.x) < kDragStart && std::abs(y - press.y) < kDragStart) return;
    const Point pressWindow = PressPointWindow();
    // Modifiers are read before EndPress ends this tool's press; the ghost starts its own press
    // with them at the same window point.
    ModifierKeys keys;
    keys.shift = PressShift();
    keys.control = PressControl();
    keys.alt = PressAlt();
    keys.command = PressCommand();
    EndPress();
    Rect where;
    GetWindowRect(where);
    EditorServices* panel = Host();
    TopControlPane* root = RootPane();
    // The ghost has no parent until the root takes it; with no root it is deleted and nothing is
    // dragged.
    auto* ghost = NewPane<IOGhostTool>(nullptr, where, toolId, panel ? panel->Category() : 0);
    ghost->SetHost(panel);
    ghost->SetPipeline(GetPipeline());
    ghost->SetOpacity(0.6);
    ghost->dragState = 0;
    // home keeps the tool's window rectangle at the start of the drag.
    ghost->home = where;
    if (Count() > 0) ghost->CopyParameters(*this);
    std::string title;
    GetTitle(title);
    ghost->SetTitle(title.c_str());
    ghost->displayName = displayName;
    std::memcpy(ghost->userName, userName, sizeof userName);
    if (!root) {
        delete ghost;
        return;
    }
    root->AddChild(ghost, true);
    ghost->BeginPress(context, pressWindow.x, pressWindow.y, keys, false, 0);
    ghost->SetDragMode(kMoveDrag);
    // Capturing sends the following drags to the ghost. The current point is converted from this
    // tool's space to the ghost's and applied at once, so the ghost moves on the first drag.
    root->SetCapturedPane(ghost);
    Point at{x, y};
    LocalToWindow(at);
    ghost->WindowToLocal(at);
    ghost->DragMove(context, at.x, at.y);
}

void IOTool::BeginEditAction() {
    EditorServices* panel = Host();
    // No edit action starts while one is pending or for a tool in the tray.
    if (!panel || panel->PendingAction() || IsInIOTray()) return;
    panel->BeginAction<EditIOToolAction>();
}

ToolControl* IOTool::Clone() const {
    // The copy gets the same parent, rect, id and Pipeline, then the host and values; null comes
    // back when the id makes no I/O control.
    ToolControl* copy = CreateIOToolControl(Parent(), GetRect(), toolId, GetPipeline());
    if (!copy) return nullptr;
    copy->SetHost(Host());
    copy->CopyValuesFrom(*this);
    return copy;
}

// ---- The ghost

void IOGhostTool::MouseUp(WindowContext*, int, int) {
    if (DragMode() != kMoveDrag) return;
    EditorServices* panel = Host();
    // Without a host, the ghost calls SnapBack(true).
    if (panel) panel->DropIOTool(this);
    else SnapBack(true);
}

void IOGhostTool::FadeOutTo(Point where, double opacity) {
    // fading tells the callbacks apart: a fade suspends when the opacity ends, and any other move
    // suspends when the rect ends.
    fading = true;
    // The ghost keeps its size, moving only its top-left to where, over 0.2 seconds for both rect
    // and opacity.
    AnimateRectTo({where.x, where.y, where.x + GetRect().Width(), where.y + GetRect().Height()}, 0.2);
    AnimateOpacityTo(opacity, 0.2);
}

void IOGhostTool::OpacityAnimationFinished() {
    if (fading) SetSuspended(true);
}

void IOGhostTool::RectAnimationFinished() {
    // A ghost that flew home is done too.
    if (!fading) SetSuspended(true);
}

// ---- Factory and pictures

namespace {
ToolControl* NewIOToolControl(ControlPane* parent, const Rect& rect, ToolId id) {
    switch (id) {
    // With std::nothrow, a failed allocation gives null, as an unknown id does.
    case 'vidi': return new (std::nothrow) VideoInputTool(parent, rect);
    case 'vido': return new (std::nothrow) VideoOutputTool(parent, rect);
    case 'vidp': return new (std::nothrow) VideoPreviewTool(parent, rect);
    case 'pani': return new (std::nothrow) PanalogInputTool(parent, rect);
    case 'pano': return new (std::nothrow) PanalogOutputTool(parent, rect);
    case 'cini': return new (std::nothrow) CineonInputTool(parent, rect);
    case 'cino': return new (std::nothrow) CineonOutputTool(parent, rect);
    default: return nullptr;
    }
}
}  // namespace

ToolControl* CreateIOToolControl(ControlPane* parent, const Rect& rect, ToolId id, Pipeline* pipeline) {
    ToolControl* control = NewIOToolControl(parent, rect, id);
    // The Pipeline is set only on a control that was made.
    if (control) control->SetPipeline(pipeline);
    return control;
}

namespace {
int FamilyOf(ToolId id) {
    switch (id) {
    case 'vidi': case 'vido': case 'vidp': return 0;
    case 'pani': case 'pano': return 1;
    case 'cini': case 'cino': return 2;
    default: return -1;
    }
}
}  // namespace

const uint8_t* IOFamilyIconBits(ToolId id) {
    const int family = FamilyOf(id);
    return family < 0 ? nullptr : IOArtFamilyIcon(family);
}

const ImageBuffer* IOToolIcon(ToolId id) {
    static ImageBuffer caches[3];
    const int family = FamilyOf(id);
    if (family < 0) return nullptr;
    ImageBuffer& cache = caches[family];
    if (cache.Width() == 0) {
        // The family's input class draws the face every member of the family shares.
        static constexpr ToolId kInputOf[3] = {'vidi', 'pani', 'cini'};
        std::unique_ptr<ToolControl> control(CreateIOToolControl(nullptr, {0, 0, 100, 100}, kInputOf[family], nullptr));
        if (!control) return &cache;
        control->DeclareParameters();
        control->RenderFace(nullptr);
        if (const std::unique_ptr<ImageBuffer> icon = control->IconImage(36); icon && icon->Width() > 0) {
            cache.Allocate(icon->Width(), icon->Height(), false);
            // The icon made at size 36 is copied into the cache at its own size.
            icon->Blit(icon->Bounds(), cache, 0, 0, 256, nullptr);
        }
    }
    return &cache;
}

ImageBuffer* IOLinkPicture(bool large) {
    static ImageBuffer pictures[2];
    ImageBuffer& picture = pictures[large ? 1 : 0];
    if (picture.Width() == 0) {
        // Small pictures are 60x12 and large 70x14, each filled once from the art bits.
        const int w = large ? 70 : 60, h = large ? 14 : 12;
        picture.Allocate(w, h, false);
        picture.SetPixels(IOArtLinkPicture(large), false, w, h, 0, 0);
    }
    return &picture;
}
