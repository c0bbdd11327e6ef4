/*
 * Builds the look pane's hover-help display: a thin divider along the right edge and two text
 * panels, subtitle above body, under a 16-pixel title strip. SetEntry stores the entry and flags,
 * rewraps both panels and restacks them from the subtitle's wrapped height. Draw paints only the
 * translucent title strip and its text; the text panels draw themselves as children.
 */
#include "ui/panels/HelpPanel.h"

#include "platform/ExceptionInfo.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/HelpEntry.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/TextPanel.h"

#include <new>
#include <string>

namespace {

// Moves a pane vertically so that its top is at y, keeping its height.
void PlaceTop(ControlPane& pane, int y) {
    const Rect r = pane.GetRect();
    pane.SetRect({r.left, y, r.right, y + r.Height()});
}

}  // namespace

// The divider takes the rightmost two pixels; the text panels run from x 4 to three pixels short
// of the right edge.
HelpPanel::HelpPanel(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), titleFont_(GetFont13_13()) {
    const int w = rect.Width(), h = rect.Height();
    auto* divider = NewPane<Divider>(this, Rect{w - 2, 0, w, h});
    divider->LeftAnchor() = {4, -2.0};
    divider->RightAnchor() = {2, 0.0};
    divider->TopAnchor() = {2, 0.0};
    divider->BottomAnchor() = {2, 0.0};
    AddChild(divider, true);
    // Both panels start at the full height and top 0; SetEntry gives them their vertical places
    // each time an entry is shown.
    for (TextPanel** panel : {&subtitle_, &body_}) {
        *panel = NewPane<TextPanel>(this, Rect{4, 0, w - 3, h}, nullptr, nullptr);
        (*panel)->LeftAnchor() = {2, 4.0};
        (*panel)->RightAnchor() = {2, -3.0};
        AddChild(*panel, true);
    }
}

HelpPanel::~HelpPanel() = default;

void HelpPanel::TitleRect(Rect& rect) const {
    GetBounds(rect);
    rect.right -= 2;
    rect.bottom = rect.top + 16;
}

void HelpPanel::BodyRect(Rect& rect) const {
    GetBounds(rect);
    rect.right -= 2;
    rect.top += 16;
}

bool HelpPanel::SetEntry(const HelpEntry* entry, int flags) {
    // Same pointer and same flags means nothing to rewrap; the false result spares the caller a
    // repaint.
    if (entry == entry_ && flags == flags_) return false;
    entry_ = entry;
    flags_ = flags;
    SetTitle(entry ? entry->title : nullptr);
    // The subtitle sits at 18, two pixels under the 16-pixel title strip. The body follows two
    // pixels under the wrapped subtitle: a 26-pixel subtitle puts it at 46, an empty one (height
    // 0) at 18.
    PlaceTop(*subtitle_, 18);
    subtitle_->WrapText(entry ? entry->subtitle : nullptr, false);
    const int s = subtitle_->GetRect().Height();
    PlaceTop(*body_, 18 + (s > 0 ? s + 2 : 0));
    const char* text = entry ? entry->body : nullptr;
    // The tests run in this order, so flags 6 (disabled and linked) show "(LINKED)"; any state
    // word hides the entry's body text.
    if (flags & kLinked) text = "(LINKED)";
    else if (flags & kDisabled) text = "(DISABLED)";
    else if (flags & kBypassed) text = "(BYPASSED)";
    body_->WrapText(text, false);
    return true;
}

void HelpPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    Rect r;
    TitleRect(r);
    // TitleRect is in the pane's own coordinates; shifting by offset minus the clip origin puts it
    // in the buffer, where area is the clip's extent.
    r = r.Offset(offset.x - clip.left, offset.y - clip.top);
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    if (Intersect(r, area).IsEmpty()) return;
    buffer.FillRect(r.left, r.top, r.right, r.bottom, 0xFF000000, 180, &area);
    std::string title;
    GetTitle(title);
    // A panel without a title still gets its dark strip.
    if (title.empty()) return;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(titleFont_);
    labeler.DrawText(buffer, title, {r.left + 10, r.top, r.right - 10, r.bottom}, Labeler::kLeft, 0xFFE6E6E6, 0, true, &area, 256);
}
