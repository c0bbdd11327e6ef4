/*
 * A single-line field that pairs a TextEntry with the root pane's focus control. Unfocused, it
 * draws the text like a label. A double click takes focus at once; a plain press held still takes
 * it through PressHold, stepped in Tick. While focused, presses, drags and keys edit the entry,
 * and Tick blinks the caret. FocusLost may commit the text through the parameter, then resyncs, so
 * the field always ends showing the parameter's own text.
 */
#include "ui/toolkit/TextEditor.h"

#include "app/model/Parameter.h"
#include "platform/text/Utf8.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/TopControlPane.h"

#include <algorithm>

TextEditor::TextEditor(ControlPane* parent, const Rect& rect, const BitmapFont* font, bool growToFit, int maximumLength)
    : ControlPane(parent, rect), font_(font ? font : GetFont10_13()), growToFit_(growToFit), maximumLength_(maximumLength) {
    SetDefaultColours();
    // Restart hides the caret and times it from zero.
    blink_.Restart(Milliseconds());
}

TextEditor::~TextEditor() = default;

void TextEditor::SetDefaultColours() {
    disabledText_ = ColorGray128;
    disabledBack_ = ColorWhite;
    idleText_ = ColorGray204;
    idleBack_ = ColorBlack;
    selectedText_ = ColorWhite;
    selectedBack_ = ColorNavy;
    focusedText_ = ColorBlack;
    fieldColour_ = ColorWhite;
    caretColour_ = ColorNavy;
}

// Typed characters only: the control codes (the toolkit's arrows among them) and delete edit or end.
bool TextEditor::AcceptsKey(int key) const { return key >= 32 && key != 127; }

void TextEditor::EndEditing(bool commit) {
    // Without a root pane nothing happens and the field stays focused.
    if (TopControlPane* root = RootPane()) root->ClearFocusControl(commit);
}

bool TextEditor::Focused() const {
    TopControlPane* root = RootPane();
    return root && root->FocusControl() == this;
}

void TextEditor::FitWidthToText() {
    // Empty text leaves the rect unchanged. Otherwise the width becomes the text plus 10 pixels,
    // which can shrink the field.
    if (entry_.text.empty()) return;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    Rect r = GetRect();
    r.right = r.left + labeler.TextWidth(entry_.text) + 10;
    SetRect(r);
}

// Walks characters from x=2, the text inset Draw uses, and returns the byte index of the first
// character whose middle is at or right of x. A click on a glyph's left half lands before it, the
// right half after it. With 6-pixel glyphs, x=4 gives index 0. Beyond the last glyph it returns
// the text's size.
int TextEditor::CaretIndexAt(int x) const {
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    int x0 = 2;
    for (size_t i = 0; i < entry_.text.size();) {
        const size_t start = i;
        const int w = labeler.Advance(Utf8::Next(entry_.text, i));
        if (x0 + w / 2 >= x) return static_cast<int>(start);
        x0 += w;
    }
    return entry_.Size();
}

void TextEditor::MouseDown(WindowContext*, int x, int y) {
    (void)y;
    if (Focused()) {
        // The blink restarts only when the press placed the caret, not when a double click
        // selected everything.
        if (entry_.Press(CaretIndexAt(x), PressWasDoubleClick(), PressShift())) blink_.Restart(Milliseconds());
        SetNeedsUpdate(true);
        return;
    }
    if (PressWasDoubleClick()) {
        if (TopControlPane* root = RootPane()) root->SetFocusControl(this, true);
    } else if (PressControl() || PressCommand()) {
        if (Parameter* p = BoundParameter(0)) {
            p->EditToDefault();
            SyncAndRepaint();
        }
        EndPress();
    } else {
        // A plain press only starts the hold; Tick turns it into focus if no drag or release
        // cancels it first.
        hold_.pending = true;
    }
}

void TextEditor::MouseDrag(WindowContext*, int x, int) {
    // Any drag cancels a pending hold, so moving after a press never starts editing.
    hold_.pending = false;
    if (!Focused()) return;
    entry_.ExtendTo(CaretIndexAt(x));
    SetNeedsUpdate(true);
}

void TextEditor::MouseUp(WindowContext*, int, int) { hold_.pending = false; }

void TextEditor::Tick(WindowContext*) {
    if (Focused()) {
        // A blink toggle requests a redraw only while the field is visible and enabled.
        if (IsVisible() && IsEnabled() && blink_.Step(Milliseconds())) SetNeedsUpdate(true);
        return;
    }
    if (!hold_.Step(NowSeconds())) return;
    if (TopControlPane* root = RootPane()) root->SetFocusControl(this, true);
    // Selects everything even if FocusGained already did.
    entry_.SelectAll();
}

int TextEditor::MouseHover(WindowContext*, int x, int y, const ModifierKeys&) {
    Rect b;
    GetBounds(b);
    // Returns 2 only while focused with the pointer inside the bounds, and 0 otherwise.
    return Focused() && b.Contains({x, y}) ? 2 : 0;
}

void TextEditor::FocusGained() {
    entry_.SelectAll();
    SetNeedsUpdate(true);
}

void TextEditor::FocusLost(bool commit) {
    Parameter* p = BoundParameter(0);
    // Without commit the parameter keeps its value, and the sync below throws the edits away.
    if (commit && p) p->SetFromText(entry_.text.c_str());
    SyncFromParameters();
    SetNeedsUpdate(true);
}

bool TextEditor::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    if (!p) return false;
    std::string text;
    p->Text(text);
    // The selection is left as it was; Low and High clamp it when the new text is shorter.
    if (text == entry_.text) return false;
    entry_.text = text;
    return true;
}

bool TextEditor::KeyDown(WindowContext*, int key, const ModifierKeys&) {
    if (AcceptsKey(key)) {
        entry_.DeleteSelection();
        // maximumLength_ counts characters, and 0 means no limit. The selection is deleted before
        // the limit check, so with "abc" all selected and a limit of 3, typing "x" leaves "x".
        if ((maximumLength_ == 0 || entry_.Characters() < maximumLength_) && entry_.Insert(static_cast<char32_t>(key))) {
            if (growToFit_) {
                Labeler& labeler = Labeler::Shared();
                labeler.SetFont(font_);
                const int wanted = labeler.TextWidth(entry_.text) + 10;
                Rect r = GetRect();
                // Grows only; the field never shrinks while typing.
                if (wanted > r.Width()) {
                    r.right = r.left + wanted;
                    SetRect(r);
                }
            }
        }
        SetNeedsUpdate(true);
        return true;
    }
    // Shift is not passed on here, so the arrows never extend the selection. Unhandled keys return
    // false.
    switch (key) {
    case Key::kLeft: entry_.MoveLeft(); break;
    case Key::kRight: entry_.MoveRight(); break;
    case Key::kBackspace: entry_.DeleteBackward(); break;
    case Key::kDelete: entry_.DeleteForward(); break;
    default: return false;
    }
    blink_.Restart(Milliseconds());
    SetNeedsUpdate(true);
    return true;
}

bool TextEditor::KeyUp(WindowContext*, int key, const ModifierKeys&) {
    if (key != 13 && key != 27) return false;
    // Editing ends on key release; of the two codes, only Key::kReturn commits.
    EndEditing(key == Key::kReturn);
    return true;
}

void TextEditor::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_);
    if (!Focused()) {
        if (entry_.text.empty()) return;
        const bool enabled = IsEnabled();
        labeler.DrawText(buffer, entry_.text, {b.left + 2, b.top, b.right, b.bottom}, Labeler::kLeft,
                         enabled ? idleText_ : disabledText_, enabled ? idleBack_ : disabledBack_, true, &area, enabled ? 256 : 128);
        return;
    }
    buffer.FillRect(b.left, b.top, b.right, b.bottom, fieldColour_, 256, &area);
    const int lineHeight = labeler.LineHeight();
    // Centres the line and drops it one pixel, never above the top: height 20 with a line of 13
    // gives top + 3 + 1.
    const int y = std::max(b.top, b.top + ((b.Height() - lineHeight) >> 1) + 1);
    int x = b.left + 2;
    // The caret shows only when there is no selection and the blink is in its shown phase.
    const bool caret = blink_.shown && entry_.length == 0;
    const auto drawCaret = [&](int at) { buffer.FillRect(at, y + 1, at + 1, y + lineHeight - 1, caretColour_, 256, &area); };
    for (size_t next = 0; next < entry_.text.size();) {
        const int i = static_cast<int>(next);
        const char32_t c = Utf8::Next(entry_.text, next);
        const bool selected = entry_.IsSelected(i);
        labeler.DrawGlyph(buffer, c, x, y, selected ? selectedText_ : focusedText_, selected ? selectedBack_ : fieldColour_, false,
                          &area, 256);
        // The caret goes at the left edge of the glyph whose byte index equals the anchor.
        if (caret && i == entry_.anchor) drawCaret(x);
        x += labeler.Advance(c);
    }
    // An anchor at or past the end puts the caret after the last glyph.
    if (caret && entry_.anchor >= entry_.Size()) drawCaret(x);
}
