/*
 * Shows a strip of equal-width tabs whose titles and help entries sit in parallel vectors indexed
 * by tab. TabAt maps a local point to a tab index. Draw paints each title and outline, then a
 * baseline that leaves a gap under the selected tab. Pressing or dragging selects the tab under
 * the pointer, writes its index as the parameter's step and notifies. SyncFromParameters copies
 * the step back into selected_.
 */
#include "ui/toolkit/TabControl.h"

#include "app/model/Parameter.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

namespace {
constexpr uint32_t kSelectedTitle = ColorWhite;
constexpr uint32_t kOtherTitle = 0xFFA8A797;
}  // namespace

TabControl::TabControl(ControlPane* parent, const Rect& rect, const BitmapFont* font)
    : ControlPane(parent, rect), font_(font ? font : GetFont10_13()) {}

TabControl::~TabControl() = default;

void TabControl::AddTab(const char* title, const HelpEntry* help) {
    titles_.emplace_back(title ? title : "");
    helpEntries_.push_back(help);
}

// Integer division leaves the remainder unused at the right: 100 pixels across 3 tabs gives width
// 33, and x=99 falls in no tab.
int TabControl::TabWidth() const { return TabCount() == 0 ? 0 : GetRect().Width() / TabCount(); }

int TabControl::TabAt(Point p) const {
    const int tw = TabWidth();
    // Points above or below the strip, left of it, or in the leftover pixels give -1.
    if (p.y < 0 || p.y >= GetRect().Height()) return -1;
    for (int i = 0; i < TabCount(); ++i)
        if (i * tw <= p.x && p.x < (i + 1) * tw) return i;
    return -1;
}

void TabControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    // The tabs' outlines stop above the bottom row, where the baseline goes.
    const Rect textClip{area.left, area.top, area.right, area.bottom - 1};
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const int tw = TabWidth();
    Labeler& labeler = Labeler::Shared();
    for (int i = 0; i < TabCount(); ++i) {
        const Rect tab{b.left + i * tw, b.top, b.left + (i + 1) * tw, b.bottom};
        const bool selected = i == selected_;
        labeler.SetFont(font_);
        // The title goes first, then the tab outline over it, white for the selected tab and gray
        // otherwise.
        labeler.DrawText(buffer, titles_[size_t(i)], tab, Labeler::kCentre, selected ? kSelectedTitle : kOtherTitle, ColorBlack, true,
                         &textClip, 256);
        VectorPath& path = VectorPath::Shared();
        path.SetTabShape(tab, 2.0);
        Rasterizer::Shared().FillPath(path, buffer, selected ? ColorWhite : ColorGray102, 256, false, &textClip, 1.0);
    }
    const int y = b.bottom - 1;
    // With no tabs, only the full-width baseline is drawn.
    if (TabCount() == 0) {
        buffer.FillRect(b.left, y, b.right, y + 1, ColorWhite, 256, &area);
        return;
    }
    const int selLeft = b.left + selected_ * tw, selRight = selLeft + tw;
    // Both segments overlap the selected tab by one pixel, joining its outline. With left 0, width
    // 50 and tab 1 selected, the segments cover 0 to 51 and from 99 on, leaving the gap 51 to 99.
    buffer.FillRect(b.left, y, selLeft + 1, y + 1, ColorWhite, 256, &area);
    buffer.FillRect(selRight - 1, y, b.right, y + 1, ColorWhite, 256, &area);
}

void TabControl::MouseDown(WindowContext* context, int x, int y) {
    if (PressWasDoubleClick()) {
        // A double click never changes the selection; it reports flag 1 only on the tab already
        // selected.
        if (TabAt({x, y}) == selected_ && selected_ >= 0) NotifyValueChanged(this, 1);
        return;
    }
    // A single press takes the drag path, so pressing and sliding select tabs the same way.
    MouseDrag(context, x, y);
}

void TabControl::MouseDrag(WindowContext*, int x, int y) {
    const int i = TabAt({x, y});
    // Gaps, the current tab, or a released button change nothing, so sliding within one tab sends
    // only one notice.
    if (i < 0 || i == selected_ || !IsLeftButtonDown()) return;
    selected_ = i;
    Repaint();
    // The step is written before the notice, so listeners see the parameter already updated.
    if (Parameter* p = BoundParameter(0)) p->EditStep(i);
    NotifyValueChanged(this, 0);
}

bool TabControl::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    // The step becomes the index as it is, with no range check here.
    if (!p || p->Step() == selected_) return false;
    selected_ = p->Step();
    return true;
}

const HelpEntry* TabControl::HelpEntryAt(Point windowPoint) const {
    Point local = windowPoint;
    WindowToLocal(local);
    const int i = TabAt(local);
    // A tab's own help entry wins; a tab without one falls back to the control's.
    if (i >= 0 && helpEntries_[size_t(i)]) return helpEntries_[size_t(i)];
    return ControlPane::HelpEntryAt(windowPoint);
}
