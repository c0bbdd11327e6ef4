/*
 * Implements a pane that shows a bound parameter's value text and unit, and edits that value in
 * two ways. Outside editing, a plain press hides the pointer, MouseDrag steps the parameter by the
 * root's last mouse delta, and Tick turns a press held still into typed entry. Editing means
 * having focus: IsEditing checks the root's focus control, FocusGained selects all of entry_,
 * KeyDown edits it, and FocusLost writes it back through the parameter's text parser.
 * SyncFromParameters refreshes entry_ and the unit whenever the parameter's text changes.
 * NumericPopup reuses all of this but answers a plain press by opening a menu of fixed values.
 */
#include "ui/toolkit/NumericScrubber.h"

#include "app/model/DoubleParameter.h"
#include "platform/text/Utf8.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/PopupTextMenu.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/ChildPanes.h"

#include <algorithm>

namespace {
// The program's horizontal two-headed arrow.
constexpr int kScrubCursor = 1000;
// Packs the channels under a full alpha byte, so Rgb(255, 215, 0) gives 0xFFFFD700.
constexpr uint32_t Rgb(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
}  // namespace

// Null fonts fall back to the value and unit fonts from Fonts.h.
NumericScrubber::NumericScrubber(ControlPane* parent, const Rect& rect, int decimalOffset, const BitmapFont* valueFont,
                                 const BitmapFont* unitFont)
    : ControlPane(parent, rect),
      decimalOffset_(decimalOffset),
      disabledText_(Rgb(153, 153, 153)),
      idleText_(Rgb(179, 179, 179)),
      selectionText_(Rgb(0, 0, 0)),
      selectionBack_(Rgb(255, 215, 0)),
      editingText_(Rgb(0, 0, 0)),
      editingBack_(Rgb(255, 255, 255)),
      valueFont_(valueFont ? valueFont : GetFont10_13()),
      unitFont_(unitFont ? unitFont : GetFont9_12()) {
    // The caret starts out visible, and its blink is timed from construction.
    blink_.last = Milliseconds();
    blink_.shown = true;
}

NumericScrubber::~NumericScrubber() = default;

bool NumericScrubber::IsEditing() const {
    // Editing is not a separate flag: the control edits exactly while it is enabled and is the
    // root's focus control, so disabling it or moving focus ends editing.
    TopControlPane* root = RootPane();
    return IsEnabled() && root && root->FocusControl() == this;
}

void NumericScrubber::EndEditing(bool commit) {
    // Taking focus away is what ends editing; FocusLost then commits or drops entry_ according to
    // commit.
    if (TopControlPane* root = RootPane()) root->ClearFocusControl(commit);
}

void NumericScrubber::RestartBlink() {
    // Called after each caret move so the caret shows at once and its blink period starts over.
    blink_.last = Milliseconds();
    blink_.shown = true;
}

int NumericScrubber::ValueLeft() const {
    Labeler& labeler = Labeler::Shared();
    // entry_.text is only the fallback when no parameter is bound; otherwise the parameter's
    // current text is measured, so the result matches what DrawScrubber paints.
    std::string value = entry_.text;
    int unitWidth = 0;
    if (Parameter* p = BoundParameter(0)) {
        p->Text(value);
        const std::string unit = p->Label();
        labeler.SetFont(unitFont_);
        // The unit is drawn one pixel after the value, so its width includes that gap; an empty
        // unit adds nothing.
        unitWidth = unit.empty() ? 0 : labeler.TextWidth(unit) + 1;
    }
    labeler.SetFont(valueFont_);
    // Value and unit are centred together: a width of 60, a unit width of 10 + 1 and a value width
    // of 20 give (60 − 11 − 20) >> 1 = 14.
    if (decimalOffset_ <= 0) return (GetRect().Width() - unitWidth - labeler.TextWidth(value)) >> 1;
    // Otherwise the decimal point is placed at decimalOffset_: with 6-pixel digits, "12.5" at
    // offset 30 starts at 30 − 12 = 18. Text without a point ends at decimalOffset_.
    int before = 0;
    for (char c : value) {
        if (c == '.') break;
        before += labeler.Advance(static_cast<unsigned char>(c));
    }
    return decimalOffset_ - before;
}

void NumericScrubber::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) { DrawScrubber(clip, buffer, offset); }

void NumericScrubber::DrawScrubber(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    Labeler& labeler = Labeler::Shared();
    // Display mode draws the value and then the unit, starting at ValueLeft. Both are dimmed when
    // the control is disabled and lighter while a press-drag runs.
    if (!IsEditing()) {
        const bool enabled = IsEnabled();
        const int opacity = enabled ? 256 : 180;
        const uint32_t colour = !enabled ? disabledText_ : DragMode() == kPressDrag ? ColorGray230 : idleText_;
        std::string value = entry_.text, unit;
        if (Parameter* p = BoundParameter(0)) {
            unit = p->Label();
            // Stored so that UnitText reports the unit drawn last.
            unitText_ = unit;
            p->Text(value);
        }
        const int x = b.left + ValueLeft();
        labeler.SetFont(valueFont_);
        const int valueWidth = labeler.TextWidth(value);
        labeler.DrawText(buffer, value, {x, b.top, b.right, b.bottom}, Labeler::kLeft, colour, 0, true, &area, opacity);
        if (!unit.empty()) {
            labeler.SetFont(unitFont_);
            labeler.DrawText(buffer, unit, {x + valueWidth + 1, b.top, b.right, b.bottom}, Labeler::kLeft, colour, 0, true, &area,
                             opacity);
        }
        return;
    }
    // Editing mode draws a white field and lays the text out right to left from two pixels inside
    // the right edge. Each glyph is drawn on its own so it can take the selection colours.
    buffer.FillRect(b.left, b.top, b.right, b.bottom, editingBack_, 256, &area);
    labeler.SetFont(valueFont_);
    const int lineHeight = labeler.LineHeight();
    // The text is centred vertically, one pixel low, and never placed above the top.
    const int y = std::max(b.top, b.top + ((b.Height() - lineHeight) >> 1) + 1);
    int right = b.right - 2;
    // caretX starts at the right end, which is the caret's place when the anchor equals the text
    // length and so matches no glyph.
    int caretX = right;
    for (size_t end = entry_.text.size(); end > 0;) {
        // Stepping back by UTF-8 boundaries keeps multi-byte characters whole; i is the
        // character's byte index, which is compared with the selection and the anchor.
        const size_t start = Utf8::PreviousBoundary(entry_.text, end);
        const int i = static_cast<int>(start);
        size_t at = start;
        const char32_t c = Utf8::Next(entry_.text, at);
        end = start;
        const int left = right - labeler.Advance(c);
        const bool selected = entry_.IsSelected(i);
        labeler.DrawGlyph(buffer, c, left, y, selected ? selectionText_ : editingText_, selected ? selectionBack_ : editingBack_, false,
                          &area, 256);
        if (i == entry_.anchor) caretX = left;
        right = left;
    }
    // The caret shows only when the selection is empty and the blink is in its shown half.
    if (blink_.shown && entry_.length == 0)
        buffer.FillRect(caretX, y + 1, caretX + 1, y + lineHeight - 1, 0xFF000000u | caretColour_, 256, &area);
}

// Maps a local x to the byte index a press lands on, walking glyphs leftward from the right edge
// the same way DrawScrubber lays them out.
int NumericScrubber::IndexAt(int x) const {
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(valueFont_);
    int n = entry_.Size();
    int edge = GetRect().Width() - 2;
    while (n > 0) {
        size_t start = Utf8::PreviousBoundary(entry_.text, size_t(n));
        const int previous = static_cast<int>(start);
        const int w = labeler.Advance(Utf8::Next(entry_.text, start));
        // Stops at the first glyph whose middle (plus one) lies left of x. With the edge at 48 and
        // a 6-pixel glyph the test value is 48 − 6 + 3 + 1 = 46, so x = 47 keeps the caret after
        // that glyph and x = 40 moves on.
        if ((edge - w) + (w >> 1) + 1 < x) break;
        edge -= w;
        n = previous;
    }
    // Returns 0 when x lies left of every glyph's middle.
    return n;
}

void NumericScrubber::EndPress() {
    // Clearing the drag mode puts the display text back in its idle colour on the repaint.
    SetDragMode(kNoDrag);
    Repaint();
}

void NumericScrubber::MouseDown(WindowContext* context, int x, int) {
    if (IsEditing()) {
        // While editing, the press goes to entry_ with its double-click and Shift flags, and the
        // blink restarts when Press returns true.
        if (entry_.Press(IndexAt(x), PressWasDoubleClick(), PressShift())) RestartBlink();
        SetNeedsUpdate(true);
        return;
    }
    // A double click starts typed entry by giving this control focus.
    if (PressWasDoubleClick()) {
        if (TopControlPane* root = RootPane()) root->SetFocusControl(this, true);
        return;
    }
    // Ctrl or Command resets the parameter to its default and ends the press, so no scrub follows.
    if (PressControl() || PressCommand()) {
        if (Parameter* p = BoundParameter(0)) p->EditToDefault();
        SyncAndRepaint();
        EndPress();
        return;
    }
    Repaint();
    // A plain press starts a scrub: the pointer is hidden and the held-press wait begins, which
    // Tick turns into typed entry unless a drag clears it first.
    context->ShowMouseCursor(false);
    hold_.pending = true;
}

void NumericScrubber::MouseDrag(WindowContext* context, int x, int) {
    // Any drag movement cancels a pending held press.
    hold_.pending = false;
    if (IsEditing()) {
        entry_.ExtendTo(IndexAt(x));
        SetNeedsUpdate(true);
        return;
    }
    Parameter* p = BoundParameter(0);
    TopControlPane* root = RootPane();
    if (!p || !root) return;
    float dx = 0, dy = 0;
    // The root's last mouse delta drives the step instead of x, because the pointer is hidden
    // during the scrub and put back on release.
    root->LastMouseDelta(dx, dy);
    if (dx == 0) return;
    ModifierKeys keys;
    context->ReadModifierKeys(keys);
    // The delta is truncated toward zero, so motion under one pixel steps nothing; Shift asks for
    // the coarse step.
    p->StepBy(static_cast<int>(dx), keys.shift != 0);
    SyncAndRepaint();
}

void NumericScrubber::MouseUp(WindowContext* context, int, int) {
    // The hidden pointer reappears where the press began, not where the scrub left it.
    context->WarpCursor(PressPointWindow());
    context->ShowMouseCursor(true);
    hold_.pending = false;
}

void NumericScrubber::Tick(WindowContext*) {
    if (IsEditing()) {
        // While editing, ticks only drive the caret blink, and only while the control is visible.
        if (IsVisible() && blink_.Step(Milliseconds())) SetNeedsUpdate(true);
        return;
    }
    // Otherwise each tick checks the held press; once hold_.Step returns true, typed entry begins
    // with all the text selected.
    if (!hold_.Step(NowSeconds())) return;
    if (TopControlPane* root = RootPane()) root->SetFocusControl(this, true);
    entry_.SelectAll();
}

int NumericScrubber::MouseHover(WindowContext*, int x, int y, const ModifierKeys& keys) {
    Rect b;
    GetBounds(b);
    // No cursor is requested outside the control.
    if (!b.Contains({x, y})) return 0;
    if (IsEditing()) return 2;
    // With Ctrl held a click resets the value instead of scrubbing, so the scrub cursor is not
    // shown.
    return keys.control ? 0 : kScrubCursor;
}

void NumericScrubber::FocusGained() {
    // Entering edit mode selects the whole value, so typing replaces it.
    entry_.SelectAll();
    SetNeedsUpdate(true);
}

void NumericScrubber::FocusLost(bool commit) {
    Parameter* p = BoundParameter(0);
    if (commit && p) {
        std::string text;
        p->Text(text);
        // Unchanged text is not written back, so committing without edits leaves the parameter's
        // value as it was.
        if (text != entry_.text) {
            std::string range;
            TopControlPane* root = RootPane();
            // Out-of-range text is dropped only when the root refuses it, given the range text;
            // with no root, the text is still passed to SetFromText.
            const bool refused = !p->TextInRange(entry_.text.c_str(), range) && root && root->RefuseValue(range);
            if (!refused) p->SetFromText(entry_.text.c_str());
        }
    }
    // Runs for commit and cancel alike, so entry_ shows the parameter's text afterward and any
    // dropped edit disappears.
    SyncFromParameters();
    SetNeedsUpdate(true);
}

bool NumericScrubber::KeyDown(WindowContext*, int key, const ModifierKeys& keys) {
    if (IsValueChar(key)) {
        // The selection is removed before the checks below, so typing over a selection replaces
        // it.
        entry_.DeleteSelection();
        // A second decimal point is refused.
        if (key == '.' && entry_.text.find('.') != std::string::npos) return false;
        // A minus is accepted only at index 0, and only when the text has none yet.
        if (key == '-' && (entry_.text.starts_with('-') || entry_.anchor != 0)) return false;
        // Only digits count toward maximumDigits_: with the default of 8, "-1234.5678" already has
        // 8 digits and takes no more, though the key is still consumed.
        const auto digits = std::count_if(entry_.text.begin(), entry_.text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits < maximumDigits_) entry_.Insert(static_cast<char32_t>(key));
        SetNeedsUpdate(true);
        return true;
    }
    switch (key) {
    case Key::kBackspace:
        entry_.DeleteBackward();
        RestartBlink();
        break;
    case Key::kDelete:
        entry_.DeleteForward();
        RestartBlink();
        break;
    case Key::kLeft:
        entry_.MoveLeft();
        RestartBlink();
        break;
    case Key::kRight:
        entry_.MoveRight();
        RestartBlink();
        break;
    case Key::kUp:
    case Key::kDown:
        if (Parameter* p = BoundParameter(0)) {
            // Up and Down step the parameter even while typing, with Command giving the coarse
            // step.
            p->StepBy(key == Key::kUp ? 1 : -1, keys.command != 0);
            SyncAndRepaint();
        }
        break;
    default: return false;
    }
    SetNeedsUpdate(true);
    return true;
}

bool NumericScrubber::KeyUp(WindowContext*, int key, const ModifierKeys&) {
    // Only these two key values end editing on release: Key::kReturn commits and the other
    // cancels. All other keys are left unhandled.
    if (key != 13 && key != 27) return false;
    EndEditing(key == Key::kReturn);
    return true;
}

bool NumericScrubber::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    if (!p) return false;
    const double position = p->Position();
    // Position and text are tracked separately, so a position change is reported even when the
    // displayed text stays the same.
    const bool changed = position != cachedPosition_;
    cachedPosition_ = position;
    std::string text;
    p->Text(text);
    if (text == entry_.text) return changed;
    entry_.text = text;
    // The unit is refreshed only when the text changes.
    unitText_ = p->Label();
    return true;
}

NumericPopup::NumericPopup(ControlPane* parent, const Rect& rect, int decimalOffset, int itemCount, const char* const* itemTexts,
                           const double* itemValues, const BitmapFont* valueFont, const BitmapFont* unitFont)
    : NumericScrubber(parent, rect, decimalOffset, valueFont, unitFont) {
    // Null item texts become empty strings, which keeps texts and indices aligned.
    if (itemTexts && itemCount > 0)
        for (int i = 0; i < itemCount; ++i) itemTexts_.emplace_back(itemTexts[i] ? itemTexts[i] : "");
    // Values are copied only when given; without them, no menu line is marked as selected.
    if (itemValues && itemCount > 0) itemValues_.assign(itemValues, itemValues + itemCount);
    // The menu has no parent until it is opened. This control owns it and deletes it in the
    // destructor.
    menu_ = NewPane<MenuControl>(nullptr, Rect{0, 0, 100, 100}, nullptr, nullptr);
}

NumericPopup::~NumericPopup() {
    // If the menu is still the root's active popup, the root's hover is cleared before the menu is
    // deleted.
    if (TopControlPane* root = menu_->RootPane(); root && root->ActivePopup() == menu_) root->ClearHover();
    delete menu_;
}

void NumericPopup::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    DrawScrubber(clip, buffer, offset);
    if (IsEditing()) return;
    const Rect area = ClipInBuffer(clip, offset);
    // The frame marks the popup variant; it is left off while editing so the edit field fills the
    // bounds.
    buffer.FrameRect(BoundsInBuffer(*this, clip, offset), ColorGray128, 1, IsEnabled() ? 256 : 180, &area);
}

void NumericPopup::MouseDown(WindowContext* context, int x, int y) {
    TopControlPane* root = RootPane();
    // Any other open popup loses its hover before this press is handled.
    if (root && root->ActivePopup()) root->ClearHover();
    // Editing, a double click, and Ctrl or Command keep the scrubber's behaviour; only a plain
    // press opens the menu.
    if (IsEditing() || PressWasDoubleClick() || PressControl() || PressCommand()) {
        NumericScrubber::MouseDown(context, x, y);
        return;
    }
    menu_->SetItems(&itemTexts_);
    if (auto* d = dynamic_cast<DoubleParameter*>(BoundParameter(0))) {
        double value = 0;
        d->GetValue(value);
        // The current value is matched by exact equality, so a value between the listed ones
        // selects no line (-1).
        const auto it = std::find(itemValues_.begin(), itemValues_.end(), value);
        menu_->SetSelectedIndex(it == itemValues_.end() ? -1 : static_cast<int>(it - itemValues_.begin()));
    }
    Point p{x, y};
    LocalToWindow(p);
    OpenPopupBeside(*this, *menu_, p);
}

void NumericPopup::MouseDrag(WindowContext* context, int x, int y) {
    if (IsEditing()) {
        NumericScrubber::MouseDrag(context, x, y);
        return;
    }
    Rect b;
    GetBounds(b);
    // Nothing happens while the pointer stays inside the control or the menu is closed. Leaving
    // the control with the menu open hands the press to the menu, so a drag-and-release can choose
    // a line.
    if (b.Contains({x, y}) || menu_->Parent() == nullptr) return;
    HandPressToPopup(*this, *menu_, context, PressPointWindow());
}

int NumericPopup::MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) {
    // The cursor is not changed outside editing.
    return IsEditing() ? NumericScrubber::MouseHover(context, x, y, keys) : 0;
}
