/*
 * Edits UTF-8 text at byte indices, with a selection held as an anchor and a signed length. The
 * helpers step over whole characters through Utf8 boundaries and clamp negative indices to 0.
 * PressHold and CaretBlink are timers stepped from the owner's ticks.
 */
#include "ui/toolkit/TextEntry.h"

#include "platform/text/Utf8.h"

#include <algorithm>

namespace {
int NextCharacter(const std::string& text, int i) { return static_cast<int>(Utf8::NextBoundary(text, static_cast<size_t>(std::max(i, 0)))); }
int PreviousCharacter(const std::string& text, int i) { return static_cast<int>(Utf8::PreviousBoundary(text, static_cast<size_t>(std::max(i, 0)))); }
}  // namespace

int TextEntry::Characters() const { return static_cast<int>(Utf8::Length(text)); }

bool TextEntry::Insert(char32_t c) {
    std::string bytes;
    if (!Utf8::Append(bytes, c)) return false;
    DeleteSelection();
    // The anchor can lie outside the text after the text was replaced, so it is clamped first.
    anchor = std::clamp(anchor, 0, Size());
    text.insert(static_cast<size_t>(anchor), bytes);
    anchor += static_cast<int>(bytes.size());
    length = 0;
    return true;
}

// Anchor 5 with length -3 gives Low 2 and High 5.
int TextEntry::Low() const { return std::clamp(std::min(anchor, anchor + length), 0, Size()); }
int TextEntry::High() const { return std::clamp(std::max(anchor, anchor + length), 0, Size()); }

bool TextEntry::IsSelected(int index) const {
    // Uses the raw anchor and length, without clamping.
    if (length > 0) return anchor <= index && index < anchor + length;
    if (length < 0) return anchor + length <= index && index < anchor;
    return false;
}

void TextEntry::DeleteSelection() {
    if (length == 0) return;
    const int lo = Low(), hi = High();
    if (hi > lo) text.erase(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    anchor = lo;
    length = 0;
}

bool TextEntry::Press(int index, bool doubleClick, bool shift) {
    if (doubleClick) {
        SelectAll();
        return false;
    }
    MoveTo(index, shift);
    return true;
}

void TextEntry::MoveLeft(bool extend) {
    if (extend) {
        ExtendTo(PreviousCharacter(text, anchor + length));
        return;
    }
    const int lo = Low();
    // A selection collapses to its low end without moving further; with no selection the caret
    // steps back one character.
    anchor = (length == 0 && lo > 0) ? PreviousCharacter(text, lo) : lo;
    length = 0;
}

void TextEntry::MoveRight(bool extend) {
    if (extend) {
        ExtendTo(NextCharacter(text, anchor + length));
        return;
    }
    const int hi = High();
    anchor = (length == 0 && hi < Size()) ? NextCharacter(text, hi) : hi;
    length = 0;
}

void TextEntry::DeleteBackward() {
    // With no selection, the previous character becomes a negative selection. A 2-byte character
    // before anchor 3 gives length -2; bytes 1 to 3 are erased and the anchor becomes 1.
    if (length == 0 && anchor > 0) length = PreviousCharacter(text, anchor) - anchor;
    DeleteSelection();
}

void TextEntry::DeleteForward() {
    if (length == 0 && anchor < Size()) length = NextCharacter(text, anchor) - anchor;
    DeleteSelection();
}

bool PressHold::Step(double now) {
    bool fire = false;
    if (pending) {
        // The first tick that sees the press sets the deadline. A cancel clears pending, so the
        // next tick disarms. With 0.6 seconds and a first tick at 10.0, a tick at 10.5 returns
        // false and one at 10.6 fires.
        if (armed)
            fire = now >= deadline;
        else
            deadline = now + seconds;
    }
    armed = pending;
    if (fire) pending = false;
    return fire;
}

bool CaretBlink::Step(uint32_t now) {
    // The difference wraps modulo 2^32 and is read as signed, so a now earlier than last is
    // negative and toggles at once.
    const int32_t elapsed = static_cast<int32_t>(now - last);
    if (elapsed < period && elapsed >= 0) return false;
    last = now;
    shown = !shown;
    return true;
}
