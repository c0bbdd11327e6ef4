/*
 * Builds the editing panel for one tool and routes trackball input to it. ShowTool clears the old
 * content and claims the tool, so a tool shows in one panel at a time. It sizes the panel upward
 * from its bottom edge to fit the tool's groups, then builds one SubGroup per group, with an
 * optional reset button, twirly, title and divider. Each SubGroup owns its trackball zones;
 * ZoneCount and ZoneAt number them in one flat sequence in child order, and the selected tool's
 * trackballFocus picks the zone that drags move and that DrawOverlay frames. A bypassed tool gets
 * a Cover child that disables the rest and dims the panel.
 */
#include "ui/panels/EditPanel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/model/DoubleParameter.h"
#include "app/model/ParameterOwner.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/PanelHelp.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/HueSatControl.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/Twirly.h"
#include "ui/toolkit/ChildPanes.h"

namespace {
constexpr uint32_t kPanelFill = 0xFF2E2E2E;  // (46, 46, 46)
constexpr uint32_t kDividerGrey = 0xFF505050;

// A hand-drawn "Reset" button for one group: a frame, filled when pressed. group holds the group's
// index.
class ResetButton : public ButtonControl {
public:
    ResetButton(ControlPane* parent, const Rect& rect, int group) : ButtonControl(parent, rect, nullptr, false, nullptr), group(group) {}
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        // Opacity is on a scale where 256 is full; a disabled button draws at 180.
        const int opacity = State() == kDisabled ? 180 : 256;
        // b is the button in buffer coordinates: the offset shifted back by the clip's top-left
        // corner. area keeps all drawing inside the clip's part of the buffer.
        const Rect b{offset.x - clip.left, offset.y - clip.top, offset.x - clip.left + GetRect().Width(),
                     offset.y - clip.top + GetRect().Height()};
        const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
        const bool pressed = IsDown();
        buffer.FrameRect(b, pressed ? ColorGray76 : ColorGray128, 1, opacity, &area);
        const Rect inner{b.left + 2, b.top + 2, b.right - 2, b.bottom - 2};
        if (pressed) buffer.FillRect(inner.left, inner.top, inner.right, inner.bottom, ColorGray204, opacity, &area);
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont9_11());
        labeler.DrawText(buffer, "Reset", inner, Labeler::kCentre, pressed ? ColorBlack : ColorGray179, ColorBlack, true, &area,
                         opacity);
    }
    int group;
};

// Zones step only double parameters; any other kind is left alone.
bool IsDouble(Parameter* parameter) { return dynamic_cast<DoubleParameter*>(parameter) != nullptr; }
}  // namespace

// ---- Zones

void EditPanel::TrackballZone::ApplyWheel(double dz) {
    // A zero wheel delta, or a wheel that is missing or not a double, changes nothing.
    if (wheel && dz != 0.0 && IsDouble(wheel)) wheel->StepBy(dz * wheelSensitivity, false);
}

void EditPanel::TrackballZone::Apply(double dx, double dy, double dz) {
    // Only the dominant axis counts, and upward motion (negative dy) increases the value; a tie
    // goes to dx. Example: dx=2, dy=-5 gives d=5.
    const double d = std::fabs(dy) > std::fabs(dx) ? -dy : dx;
    // Once the primary moved, the wheel is ignored for this call even when dz is nonzero.
    if (primary && d != 0.0) {
        if (IsDouble(primary)) primary->StepBy(d * primarySensitivity, false);
        return;
    }
    ApplyWheel(dz);
}

void EditPanel::XYTrackballZone::Apply(double dx, double dy, double dz) {
    // Both values change inside one EditBegins/ValuesChanged pair, so the owner sees a single edit
    // of the two parameters. Without an owner, nothing changes.
    if (primary && secondary && (dx != 0.0 || dy != 0.0)) {
        auto* a = dynamic_cast<DoubleParameter*>(primary);
        auto* b = dynamic_cast<DoubleParameter*>(secondary);
        ParameterOwner* owner = primary->Owner();
        if (!a || !b || !owner) return;
        owner->EditBegins(primary);
        double va = 0, vb = 0;
        a->GetValue(va);
        b->GetValue(vb);
        a->StoreValue(va + primarySensitivity * dx);
        b->StoreValue(vb + secondarySensitivity * dy);
        owner->ValuesChanged({primary, secondary});
        return;
    }
    ApplyWheel(dz);
}

void EditPanel::PolarTrackballZone::Apply(double dx, double dy, double dz) {
    if (primary && (dx != 0.0 || dy != 0.0)) {
        auto* angle = dynamic_cast<DoubleParameter*>(primary);
        if (!angle || !primary->Owner()) return;
        double value = 0;
        angle->GetValue(value);
        // The angle in degrees becomes a point on the unit circle. The drag nudges that point,
        // with y subtracted because screen y grows downward. The point is clamped to the square,
        // and atan2 turns it back into a fraction of a turn.
        const double a = value / 360.0 * 6.28318530717958;
        const double x = std::clamp(std::cos(a) + primarySensitivity * dx, -1.0, 1.0);
        const double y = std::clamp(std::sin(a) - secondarySensitivity * dy, -1.0, 1.0);
        double t = std::atan2(y, x) * 0.1591549430918955;
        // The angle is wrapped into [0, 1) of a turn, then anything over 180 degrees is folded to
        // a negative value, so the result lies in (-180, 180]. Example: 270 becomes -90; 90
        // degrees with dx=0.5 at sensitivity 1 gives the point (0.5, 1), about 63.4 degrees.
        if (t < 0) t += 1.0;
        double degrees = t * 360.0;
        if (degrees > 180.0) degrees -= 360.0;
        angle->SetValue(degrees);
        return;
    }
    ApplyWheel(dz);
}

void EditPanel::ColorPickerTrackballZone::Apply(double dx, double dy, double dz) {
    ColorPicker* picker = nullptr;
    // The picker is found anew on every call, as the owner's child whose id is ColorPicker::kId.
    // Without it, the zone does nothing.
    for (int i = 0; owner && i < owner->ChildCount() && !picker; ++i)
        if (ControlPane* child = owner->ChildAt(i); child->Id() == ColorPicker::kId) picker = dynamic_cast<ColorPicker*>(child);
    if (!picker) return;
    if (dx != 0.0 || dy != 0.0) {
        double hue = 0, saturation = 0, x = 0, y = 0;
        picker->GetHueSat(hue, saturation);
        // Hue and saturation become a point in the hue/saturation plane, which moves like the XY
        // zone and is clamped, then converts back. The wheel separately drives lightness.
        HueSatControl::XYFromPolar(hue, saturation, x, y);
        x = std::clamp(x + primarySensitivity * dx, -1.0, 1.0);
        y = std::clamp(y - secondarySensitivity * dy, -1.0, 1.0);
        HueSatControl::PolarFromXY(x, y, hue, saturation);
        picker->SetHueSat(hue, saturation, false);
    }
    if (dz != 0.0) picker->SetLightness(wheelSensitivity * dz, true);
}

// Converts the rect from group to panel coordinates and grows it by one pixel on each side, so the
// gold frame drawn by DrawOverlay sits just outside the controls.
Rect EditPanel::SubGroup::ZoneRect(const Rect& rect) const {
    Rect r = rect;
    LocalToParent(r);
    return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

// The group owns its zones; the pointer returned stays valid until the group is deleted with the
// panel's content.
EditPanel::TrackballZone* EditPanel::SubGroup::Keep(std::unique_ptr<TrackballZone> zone) {
    zones.push_back(std::move(zone));
    return zones.back().get();
}

EditPanel::TrackballZone* EditPanel::SubGroup::AddTrackballZone(const Rect& rect, Parameter* p1, Parameter* p2, Parameter* p3,
                                                                double s1, double s2, double s3) {
    return Keep(std::make_unique<TrackballZone>(this, ZoneRect(rect), p1, p2, p3, s1, s2, s3));
}

EditPanel::TrackballZone* EditPanel::SubGroup::AddXYTrackballZone(const Rect& rect, Parameter* p1, Parameter* p2, Parameter* p3,
                                                                  double s1, double s2, double s3) {
    return Keep(std::make_unique<XYTrackballZone>(this, ZoneRect(rect), p1, p2, p3, s1, s2, s3));
}

EditPanel::TrackballZone* EditPanel::SubGroup::AddPolarTrackballZone(const Rect& rect, Parameter* p1, Parameter* p2,
                                                                     Parameter* p3, double s1, double s2, double s3) {
    return Keep(std::make_unique<PolarTrackballZone>(this, ZoneRect(rect), p1, p2, p3, s1, s2, s3));
}

ControlPane* EditPanel::SubGroup::AddShowMaskToggle(Parameter* showMask) {
    // Centres the 55-pixel toggle in the width shifted 10 right; for a width of 200, x = 82.
    const int x = 10 + (GetRect().Width() - 55) / 2;
    auto* toggle = NewPane<ToggleButton>(this, Rect{x, 1, x + 55, 14}, nullptr, GetFont9_11());
    toggle->SetId('shmk');
    toggle->SetOnLabel("Show Mask");
    toggle->SetOffLabel("Show Mask");
    AddChild(toggle, true);
    if (showMask) {
        toggle->BindParameter(showMask);
        toggle->SyncFromParameters();
    }
    return toggle;
}

EditPanel::TrackballZone* EditPanel::SubGroup::AddColorPickerTrackballZone(const Rect& rect, ColorPicker*) {
    // The sensitivities are fixed and the parameters null: the picker found at drag time carries
    // the values.
    return Keep(std::make_unique<ColorPickerTrackballZone>(this, ZoneRect(rect), nullptr, nullptr, nullptr, 0.0002, 0.0002,
                                                           0.000001));
}

// ---- Panel

EditPanel::~EditPanel() {
    // Clears the tool's back-pointer only when it points here, so a claim by another panel stands.
    if (tool_ && tool_->shownIn_ == this) tool_->shownIn_ = nullptr;
}

// Deleting the children also deletes the subgroups' zones and any cover.
void EditPanel::DeleteContent() {
    DeleteAllChildren();
    SetHelpEntry(nullptr);
    groupCount_ = 0;
    if (tool_ && tool_->shownIn_ == this) tool_->shownIn_ = nullptr;
    tool_ = nullptr;
}

void EditPanel::Release(ToolPane* tool) {
    // A tool other than the shown one is ignored.
    if (!tool || tool != tool_) return;
    DeleteContent();
    SetNeedsUpdate(true);
}

void EditPanel::ShowTool(ToolPane* tool) {
    DeleteContent();
    SetNeedsUpdate(true);
    if (!tool) return;
    tool_ = tool;
    // The panel that showed the tool before releases it, emptying that panel.
    if (tool->shownIn_ && tool->shownIn_ != this) tool->shownIn_->Release(tool);
    tool->shownIn_ = this;
    // Lying over the picture, the panel answers for its rows without help of their own, and for the
    // room between them: with the tool's help, never the picture's.
    const HelpEntry* kind = tool->KindHelp();
    SetHelpEntry(kind ? kind : PanelHelp(PanelHelpTopic::Tool));
    groupCount_ = tool->GroupCount();
    // 30 pixels for the title band, plus each group's height and 3 more for each divider, at least
    // 200. Example: groups of 80 (with divider) and 60 give 30+83+60=173, raised to 200. Only top
    // moves, so the panel grows upward.
    int total = 30;
    for (int i = 0; i < groupCount_; ++i) {
        GroupLayout layout;
        tool->DescribeLayout(i, layout);
        total += layout.height + (layout.flags[1] ? 3 : 0);
    }
    if (total <= 200) total = 200;
    Rect bounds = GetRect();
    bounds.top = bounds.bottom - total;
    SetRect(bounds);
    const int width = bounds.Width();
    int y = 30;
    for (int i = 0; i < groupCount_; ++i) {
        GroupLayout layout;
        tool->DescribeLayout(i, layout);
        // MakeSubGroup must return a SubGroup; anything else throws with code 14, leaving the
        // groups made so far in place.
        auto* group = dynamic_cast<SubGroup*>(tool->MakeSubGroup(i, this, {0, y, width, y + layout.height}));
        if (!group) throw App::ExceptionInfo{14, {}};
        group->layout = layout;
        // The group's id is its index; its twirly gets the same id.
        group->SetId(static_cast<uint32_t>(i));
        AddChild(group, false);
        if (layout.flags[0]) {
            auto* reset = NewPane<ResetButton>(group, Rect{width - 32, 1, width - 3, 14}, i);
            reset->SetId('rset');
            reset->SetHelpEntry(PanelHelp(PanelHelpTopic::ResetButton));
            group->AddChild(reset, true);
        }
        tool->LayoutGroup(i, group);
        if (layout.flags[2]) {
            auto* twirly = NewPane<Twirly>(group, Rect{1, 1, 17, 17}, ColorGray230);
            twirly->SetId(static_cast<uint32_t>(i));
            twirly->SetOpen(layout.flags[3] != 0);
            group->AddChild(twirly, true);
            group->twirly = twirly;
        }
        // The title starts at x 20, past the twirly at 1–17.
        if (layout.title) MakeTextLabel(group, {20, 0, width, 18}, layout.title, 0, GetFont10_13(), 0, nullptr);
        if (layout.flags[1]) {
            // The divider sits one pixel under the group, and y moves 3 further.
            AddChild(NewPane<Divider>(this, Rect{0, y + layout.height + 1, width, y + layout.height + 2}, kDividerGrey), false);
            y += 3;
        }
        y += layout.height;
    }
    if (tool->HasResetButton()) {
        auto* reset = NewPane<MomentaryButton>(this, Rect{width - 32, 10, width - 3, 23}, nullptr, GetFont9_11());
        reset->SetId('mrst');
        reset->SetOnLabel("Reset");
        reset->SetOffLabel("Reset");
        AddChild(reset, true);
    }
    // A tool already bypassed is covered as soon as it is shown.
    if (tool->bypassed) AddCover();
}

void EditPanel::RelayoutSubGroups() {
    int y = 30;
    const int width = GetRect().Width();
    for (int i = 0; i < ChildCount(); ++i) {
        auto* group = dynamic_cast<SubGroup*>(ChildAt(i));
        if (!group) continue;
        // A group whose twirly is closed shrinks to its 18-pixel title row; every group, with or
        // without a divider, is followed by a 3-pixel gap here.
        const int height = !group->twirly || group->twirly->IsOpen() ? group->layout.height : 18;
        group->SetRect({0, y, width, y + height});
        y += height + 3;
    }
}

void EditPanel::RefreshSubGroups() {
    int index = 0;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* group = dynamic_cast<SubGroup*>(ChildAt(i))) group->Refresh(index++, *this);
}

int EditPanel::NotifyCommand(ControlPane* sender) {
    // A twirly click relays the groups out and is consumed (0); other senders go to the base
    // class.
    if (dynamic_cast<Twirly*>(sender)) {
        RelayoutSubGroups();
        SetNeedsUpdate(true);
        return 0;
    }
    return ControlPane::NotifyCommand(sender);
}

// Only a Cover in the first child slot counts as the cover.
bool EditPanel::Covered() const { return ChildCount() > 0 && dynamic_cast<Cover*>(ChildAt(0)) != nullptr; }

void EditPanel::AddCover() {
    if (Covered()) return;
    // The existing children are disabled before the cover is added, so the cover itself is left
    // out. RemoveCover deletes the cover first, then re-enables the rest.
    SetChildrenEnabled(false);
    const Rect b = GetRect();
    AddChild(NewPane<Cover>(this, Rect{0, 0, b.Width(), b.Height()}), true);
    SetNeedsUpdate(true);
}

void EditPanel::RemoveCover() {
    if (!Covered()) return;
    DeleteChild(ChildAt(0));
    SetChildrenEnabled(true);
    SetNeedsUpdate(true);
}

int EditPanel::ZoneCount() const {
    int n = 0;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* group = dynamic_cast<SubGroup*>(ChildAt(i))) n += group->ZoneCount();
    return n;
}

// Walks the subgroups in child order, subtracting each one's count. With groups of 2 and 3 zones,
// index 3 is the second group's zone 1.
EditPanel::TrackballZone* EditPanel::ZoneAt(int index) const {
    if (index < 0) return nullptr;
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* group = dynamic_cast<SubGroup*>(ChildAt(i))) {
            if (index < group->ZoneCount()) return group->zones[static_cast<size_t>(index)].get();
            index -= group->ZoneCount();
        }
    return nullptr;
}

ToolPane* EditPanel::FocusTool() const {
    if (!Parent()) return nullptr;
    // Focus belongs to the look pane's selected tool, not tool_, and is kept on that tool across
    // rebuilds of this panel. There is none while the panel has no parent.
    EditorServices* panel = HostWhileInTree(*this, host_);
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    return look ? look->SelectedTool() : nullptr;
}

void EditPanel::StepZoneFocus(bool forward) {
    const int n = ZoneCount();
    if (n <= 0) return;
    if (ToolPane* tool = FocusTool()) {
        int index = tool->trackballFocus;
        // Wraps at both ends: with n=3, 2 forward gives 0 and 0 backward gives 2; a stored -1
        // going forward gives 0.
        if (forward) index = index + 1 >= n ? 0 : index + 1;
        else index = index - 1 < 0 ? n - 1 : index - 1;
        tool->trackballFocus = index;
    }
    SetNeedsUpdate(true);
}

void EditPanel::ApplyZoneDrag(double dx, double dy, double dz) {
    const int n = ZoneCount();
    ToolPane* tool = n > 0 ? FocusTool() : nullptr;
    if (!tool) return;
    // A focus left over from a tool with more zones falls back to the first zone.
    if (tool->trackballFocus < 0 || tool->trackballFocus >= n) tool->trackballFocus = 0;
    if (TrackballZone* zone = ZoneAt(tool->trackballFocus)) zone->Apply(dx, dy, dz);
}

// ---- Drawing

void EditPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // Fills the panel, draws the title, and draws a 2-pixel bar under it reaching 12 pixels past
    // the title, or half the width when there is no title.
    const Rect b{offset.x - clip.left, offset.y - clip.top, offset.x - clip.left + GetRect().Width(),
                 offset.y - clip.top + GetRect().Height()};
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    buffer.FillRect(b.left, b.top, b.right, b.bottom, kPanelFill, 256, &area);
    std::string title;
    GetTitle(title);
    int w = 0;
    if (!title.empty()) {
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont17_16());
        labeler.DrawText(buffer, title, {b.left + 6, b.top + 3, b.right, b.top + 23}, Labeler::kLeft, ColorGray204, ColorBlack, true,
                         &area, 256);
        w = labeler.TextWidth(title);
    }
    const int end = w > 0 ? b.left + w + 12 : b.right - (b.right - b.left) / 2;
    buffer.FillRect(b.left, b.top + 22, end, b.top + 24, ColorGray128, 256, &area);
}

void EditPanel::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const EditorServices* panel = HostWhileInTree(*this, host_);
    if (!panel || !panel->TrackballMode()) return;
    ToolPane* tool = FocusTool();
    const int n = ZoneCount();
    if (!tool || n <= 0) return;
    // The same fallback as ApplyZoneDrag, applied while drawing too.
    if (tool->trackballFocus < 0 || tool->trackballFocus >= n) tool->trackballFocus = 0;
    const TrackballZone* zone = ZoneAt(tool->trackballFocus);
    if (!zone) return;
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    // The zone's rect is in panel coordinates; the offset and clip move it into the buffer.
    const Rect r = zone->rect.Offset(offset.x - clip.left, offset.y - clip.top);
    buffer.FrameRect(r, ColorGold, 1, 256, &area);
}

void EditPanel::Cover::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    // Dims the whole clipped area with the panel fill at 150 of 256, covering the children drawn
    // beneath.
    buffer.FillRect(area.left, area.top, area.right, area.bottom, kPanelFill, 150, nullptr);
}
