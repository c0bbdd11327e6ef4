/*
 * Builds the Curves tool's controls: 37 values, nine per channel for master, red, green and blue
 * in that order, then the gamma-space value at index 36. The edit panel shows four groups: a
 * channel selector strip, a curve editor bound to the 36 curve values, the selected channel's four
 * shaping rows, and the gamma row. Choosing a channel in the selector stores it in the tool and
 * refreshes the shown edit panel, so group 2's SubGroup re-describes and rebuilds its rows for
 * that channel. Panes reach the tool through ShownWith and act only while it returns non-null.
 */
#include "ui/tools/curv_CustomCurveTool.h"

#include <cmath>
#include <new>
#include <string>

#include "app/model/DoubleParameter.h"
#include "core/tools/CurveControlPoints.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/toolkit/CurveMaker.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/tools/RowPanel.h"
#include "ui/toolkit/ChildPanes.h"

namespace {
// Display labels, indexed by a value's position within its channel's block of nine.
constexpr const char* kLabels[] = {"Contrast:", "Shadows:", "Midtones:", "Highlights:", "Point 1:",
                                   "Point 2:",  "Point 3:", "Point 4:",  "Point 5:"};
// Parameter names for the same nine positions; DeclareParameters appends the kSuffix entry, so
// red's first value is "ContrastR" while the master's stays "Contrast".
constexpr const char* kNames[] = {"Contrast", "Shadows", "Mids", "Highs", "Offset1", "Offset2", "Offset3", "Offset4", "Offset5"};
constexpr const char* kSuffix[] = {"", "R", "G", "B"};
constexpr const char* kButtons[] = {"RGB", "Red", "Green", "Blue"};
}  // namespace

CustomCurveTool::CustomCurveTool(ControlPane* parent, const Rect& rect) : ToolControl(parent, rect, 'curv') {
    displayName = "Curves";
}

void CustomCurveTool::DeclareParameters() {
    DeleteAll();
    // Declares channel by channel, so a value's index is channel * 9 + position: red's Point 1 is
    // 9 + 4 = 13.
    for (int c = 0; c < kChannels; ++c)
        for (int k = 0; k < kPerChannel; ++k) {
            const std::string name = std::string(kNames[k]) + kSuffix[c];
            // Positions 0 to 3 (contrast and the three tonal values) range over -10..10; the five
            // point offsets only over -0.5..0.5.
            const PanelRow row = k < 4 ? PanelRow{.label = name.c_str(), .minimum = -10, .maximum = 10, .value = 0, .decimals = 3}
                                       : PanelRow{.label = name.c_str(), .minimum = -0.5, .maximum = 0.5, .value = 0,
                                                  .decimals = 3};
            DeclareRows(*this, {&row, 1});
        }
    // Declared after the loop, so it lands at index 36, the kGamma constant.
    static constexpr PanelRow kGammaSpace[] = {{.label = "Gamma Space:", .minimum = 0.5, .maximum = 10, .value = 2.2,
                                                .decimals = 2}};
    DeclareRows(*this, kGammaSpace);
}

const char* CustomCurveTool::ParameterLabel(int index) const {
    // The curve values share nine labels across channels: index 22 gives 22 % 9 = 4, "Point 1:".
    // Negative or larger indices fall through to the empty string.
    if (index >= 0 && index < kGamma) return kLabels[index % kPerChannel];
    return index == kGamma ? "Gamma Space:" : "";
}

// Channel 2 starts at 18; channel 0 and any out-of-range channel map to the master block at 0.
int CustomCurveTool::FirstIndex(int channel) { return channel >= 1 && channel <= 3 ? kPerChannel * channel : 0; }

uint32_t CustomCurveTool::ChannelColour(int channel) {
    static const uint32_t colours[] = {ColorWhite, 0xFFFF1010, 0xFF00F000, 0xFF2080FF};
    // Out-of-range channels get white, the master's colour.
    return channel >= 0 && channel < kChannels ? colours[channel] : ColorWhite;
}

CustomCurveTool* CustomCurveTool::ShownWith(const ControlPane& pane) { return HostWhileInTree(pane, Host()) ? this : nullptr; }

void CustomCurveTool::ResetChannel(int channel) {
    BeginEditAction();
    // Through FirstIndex, an out-of-range channel resets the master block.
    const int first = FirstIndex(channel);
    for (int i = first; i < first + kPerChannel; ++i) ResetParameter(i);
    PublishAllValues();
}

// ---- Groups

void CustomCurveTool::DescribeLayout(int group, GroupLayout& layout) const {
    // The base fills the layout first; each case then overrides the range, the height and the four
    // flags.
    ToolControl::DescribeLayout(group, layout);
    const auto flags = [&](uint8_t a, uint8_t b) { layout.flags[0] = a, layout.flags[1] = b, layout.flags[2] = 0, layout.flags[3] = 1; };
    switch (group) {
    // Groups 0 and 1 span every value from 0 to kGamma, since the selector and the curve editor
    // concern all channels.
    case 0: layout.first = 0, layout.last = kGamma, layout.height = 18, flags(0, 0); break;
    case 1: layout.first = 0, layout.last = kGamma, layout.height = 200, flags(0, 1); break;
    case 2: {
        const int first = FirstIndex(selectedChannel_);
        // Four rows, the shaping values only, at 17 pixels each plus 16, giving 84. For blue,
        // first is 27 and last is 30.
        layout.first = first, layout.last = first + 3, layout.height = 4 * 17 + 16, flags(1, 1);
        break;
    }
    // Group 3 and any later group hold only the gamma row.
    default: layout.first = layout.last = kGamma, layout.height = 17 + 16, flags(1, 1); break;
    }
}

ControlPane* CustomCurveTool::MakeSubGroup(int group, ControlPane* parent, const Rect& rect) {
    // Only group 2 needs the channel-aware SubGroup; the nothrow new yields null instead of
    // throwing when allocation fails.
    if (group == 2) return new (std::nothrow) SubGroup(parent, rect, *this);
    return ToolControl::MakeSubGroup(group, parent, rect);
}

void CustomCurveTool::LayoutGroup(int group, ControlPane* subGroup) {
    auto* sub = dynamic_cast<EditPanel::SubGroup*>(subGroup);
    // Panes that are not edit sub-groups get no layout.
    if (!sub) return;
    const int R = sub->GetRect().Width();
    if (group == 0) {
        // The selector spans x 3 to R-3, and its four buttons share that width less three 3-pixel
        // gaps. For R = 206: width 200, buttons (200 - 9) / 4 = 47.
        const int width = (R - 3) - 3;
        auto* selector = NewPane<RGBSelector>(sub, Rect{3, 1, R - 3, 17}, (width - 9) / 4, *this);
        sub->AddChild(selector, true);
    } else if (group == 1) {
        auto* maker = NewPane<CurveMaker>(sub, Rect{3, 3, R - 3, 197});
        sub->AddChild(maker, true);
        // Binds the 36 curve values but not the gamma value at kGamma.
        for (int i = 0; i < kGamma; ++i) maker->BindParameter(At(i));
        // The editor asks the tool for its channel while shown and falls back to the master
        // channel otherwise.
        maker->SetChannelSource([this, maker] {
            const CustomCurveTool* tool = ShownWith(*maker);
            return tool ? tool->SelectedChannel() : 0;
        });
        // Syncs after binding, so the editor starts from the current values.
        maker->SyncFromParameters();
    } else {
        // Groups 2 and 3 get the base row layout over the range DescribeLayout gave them.
        ToolControl::LayoutGroup(group, sub);
    }
}

void CustomCurveTool::SubGroup::Refresh(int group, EditPanel&) {
    CustomCurveTool* tool = tool_.ShownWith(*this);
    if (!tool) return;
    // Re-describes first, so the layout's range already names the newly selected channel when the
    // rows are rebuilt.
    tool->DescribeLayout(group, layout);
    // Walks backwards so deleting a child does not shift the indices still to be visited; only
    // scrubber rows are removed, other children stay.
    for (int i = ChildCount() - 1; i >= 0; --i)
        if (dynamic_cast<TitledScrubber*>(ChildAt(i))) DeleteChild(ChildAt(i));
    // The old rows' zones name the previous channel's values: a drag on them would edit that channel.
    ClearTrackballZones();
    tool->LayoutGroup(group, this);
    SetNeedsUpdate(true);
}

int CustomCurveTool::SubGroup::NotifyValueChanged(ControlPane* sender, int flag) {
    // The 'rset' control resets only the selected channel and is not passed on to the base
    // handler.
    if (sender && sender->Id() == 'rset') {
        if (CustomCurveTool* tool = tool_.ShownWith(*this)) tool->ResetChannel(tool->SelectedChannel());
        return 0;
    }
    return EditPanel::SubGroup::NotifyValueChanged(sender, flag);
}

// ---- Channel selector

CustomCurveTool::RGBSelector::RGBSelector(ControlPane* parent, const Rect& rect, int width, CustomCurveTool& tool)
    : ControlPane(parent, rect), buttonWidth(width), tool_(tool) {}

int CustomCurveTool::RGBSelector::ButtonAt(int x, int y) const {
    // Points outside the 16-pixel strip height or in a gap give -1: with width 47 and gap 3,
    // button 1 covers x 50 to 96, and x 48 hits nothing.
    if (y < 0 || y >= buttonHeight) return -1;
    for (int i = 0; i < buttonCount; ++i) {
        const int left = i * (buttonWidth + gap);
        if (x >= left && x < left + buttonWidth) return i;
    }
    return -1;
}

void CustomCurveTool::RGBSelector::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    const CustomCurveTool* tool = tool_.ShownWith(*this);
    // With no tool shown, the master button is drawn as selected.
    const int selected = tool ? tool->SelectedChannel() : 0;
    // A disabled selector draws at 180 of 256 opacity.
    const int opacity = IsEnabled() ? 256 : 180;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont9_11());
    // Also bounded by kChannels, so kButtons and ChannelColour stay in range if buttonCount is
    // raised.
    for (int i = 0; i < buttonCount && i < kChannels; ++i) {
        const Rect r{b.left + i * (buttonWidth + gap), b.top, b.left + i * (buttonWidth + gap) + buttonWidth, b.top + buttonHeight};
        const bool on = i == selected;
        buffer.FrameRect(r, on ? ColorGold : ColorGray128, 1, opacity, &area);
        // The selected button is filled, 2 pixels inside its gold frame, with its channel colour
        // and labelled in black.
        if (on) buffer.FillRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2, ChannelColour(i), opacity, &area);
        labeler.DrawText(buffer, kButtons[i], r, Labeler::kCentre, on ? ColorBlack : ColorGray204, ColorBlack, true, &area, opacity);
    }
}

void CustomCurveTool::RGBSelector::Choose(int button) {
    CustomCurveTool* tool = tool_.ShownWith(*this);
    // Ignores misses (-1) and the channel already selected, so dragging within one button does not
    // rebuild the rows again and again.
    if (!tool || button < 0 || button == tool->SelectedChannel()) return;
    tool->SetSelectedChannel(button);
    Repaint();
    EditorServices* panel = tool->Host();
    // Group 2 is rebuilt only while an edit panel is shown.
    if (EditPanel* edit = panel ? panel->ShownEditPanel() : nullptr) {
        // Deletes the rows of group 2, not this selector.
        edit->RefreshSubGroups();
        edit->SetNeedsUpdate(true);
    }
}

void CustomCurveTool::RGBSelector::MouseDown(WindowContext*, int x, int y) {
    const int button = ButtonAt(x, y);
    // A single press selects. On a double click the first press has already selected the button,
    // so the second press on that same button resets its channel.
    if (!PressWasDoubleClick()) {
        Choose(button);
        return;
    }
    CustomCurveTool* tool = tool_.ShownWith(*this);
    if (tool && button >= 0 && button == tool->SelectedChannel()) tool->ResetChannel(button);
}

// Dragging selects whichever button lies under the pointer; gaps select nothing.
void CustomCurveTool::RGBSelector::MouseDrag(WindowContext*, int x, int y) { Choose(ButtonAt(x, y)); }

// ---- Face

void CustomCurveTool::DrawFace(ImageBuffer& face, const Rect& icon) const {
    // Clears the icon to black before drawing the four curves.
    face.FillRect(icon.left, icon.top, icon.right, icon.bottom, ColorBlack, 256, nullptr);
    const double L = icon.left, B = icon.bottom, R = icon.right, H = icon.bottom - icon.top;
    // u is a twelfth of the icon width, and each of the five curve segments is drawn in n = 2u
    // one-pixel steps. For a 48-pixel icon, u = 4 and n = 8, so the steps end at L + 44.
    const double u = (R - L) / 6 * 0.5;
    const int n = static_cast<int>(2 * u);
    PolygonFiller& filler = PolygonFiller::Shared();
    // Blue is drawn first and the master last.
    for (int channel = 3; channel >= 0; --channel) {
        const int first = FirstIndex(channel);
        double offsets[5], y[6];
        for (int k = 0; k < 5; ++k) offsets[k] = ValueAsDouble(first + 4 + k);
        // CurveControlPoints turns the channel's four shaping values and five offsets into six
        // heights y[0..5]; below, height 1 maps to the icon's top and 0 to its bottom.
        CurveControlPoints(ValueAsDouble(first), ValueAsDouble(first + 1), ValueAsDouble(first + 2), ValueAsDouble(first + 3),
                           offsets, y);
        const uint32_t colour = channel == 0 ? ColorWhite : channel == 1 ? 0xFFFF0000 : channel == 2 ? 0xFF00FF00 : 0xFF0080FF;
        const double width = channel == 0 ? 2.0 : 1.0;
        double x = L + u, row = B - H * y[0] / 2;
        // The first stroke rises from the bottom-left corner to half of y[0].
        filler.DrawThickLine(L, B, x, row, width, colour, face, 256, false, nullptr);
        for (int i = 1; i <= 5; ++i) {
            // Each segment is a quadratic Bézier with control height y[i-1], running from the
            // midpoint of the previous pair to the midpoint of the current pair; segment 1 starts
            // from half of y[0].
            const double d = i == 1 ? y[0] / 2 : (y[i - 2] + y[i - 1]) / 2, c = y[i - 1], e = (y[i - 1] + y[i]) / 2;
            for (int j = 1; j <= n; ++j) {
                const double f = static_cast<double>(j) / n;
                // Expands to d(1-f)² + 2cf(1-f) + ef²; at f = 1 it equals e, the next segment's
                // start, so the segments join without a step.
                const double q = (d * (1 - f) + 2 * c * f) * (1 - f) + e * f * f;
                const double next = B - H * q;
                filler.DrawThickLine(x, row, x + 1, next, width, colour, face, 256, false, nullptr);
                x += 1, row = next;
            }
        }
        // Closes with a straight stroke to the right edge at height y[5].
        filler.DrawThickLine(x, row, R - 1, B - H * y[5], width, colour, face, 256, false, nullptr);
    }
}
