#pragma once
#include <cstdint>
#include <string>

// The editing state shared by the single-line fields: the text, a caret or selection given as an
// anchor and a signed length, and the caret's blink. The text is UTF-8; positions are byte indices that
// always fall between whole characters.
struct TextEntry {
    std::string text;
    int anchor = 0;
    int length = 0;  // the selection runs from anchor by length, to the left when negative

    int Size() const { return static_cast<int>(text.size()); }
    int Characters() const;
    // The character typed at the caret, in place of any selection; false (nothing changes) for a
    // code point UTF-8 cannot hold.
    bool Insert(char32_t c);
    // The selection's ends, each clamped into the text.
    int Low() const;
    int High() const;
    bool IsSelected(int index) const;
    void SelectAll() {
        anchor = 0;
        length = Size();
    }
    void DeleteSelection();
    // A press at index while editing: a double click selects everything, a shifted press stretches
    // the selection from the anchor to index, any other press puts the caret there. True when the
    // caret was placed (the caller restarts its blink).
    bool Press(int index, bool doubleClick, bool shift);
    // A drag after a press: the selection runs from the anchor to index.
    void ExtendTo(int index) { length = index - anchor; }
    // The caret to index (Home, End), or with extend the selection's moving end.
    void MoveTo(int index, bool extend) {
        if (!extend) anchor = index;
        ExtendTo(index);
    }
    // Left and right: collapse a selection to its near end, else move the caret by one character;
    // with extend (Shift held) the selection's moving end moves by one character instead.
    void MoveLeft(bool extend = false);
    void MoveRight(bool extend = false);
    // Backspace removes the character before the caret, Delete the one after it; a selection goes
    // with either.
    void DeleteBackward();
    void DeleteForward();
};

// A press held still that starts editing: pending from the press until a drag or release, armed
// by the first tick that sees it, fired by a later tick once the hold has lasted.
struct PressHold {
    double seconds = 0.6;
    double deadline = 0;
    bool armed = false;
    bool pending = false;

    // True on the one tick that finds the press held long enough; the hold is then over.
    bool Step(double now);
};

// A caret that shows and hides every period milliseconds.
struct CaretBlink {
    int period = 400;
    uint32_t last = 0;
    bool shown = false;

    // True when the caret changed; a negative difference (the clock wrapped) also toggles.
    bool Step(uint32_t now);
    // Hidden and timed from 0, then stepped: shown at once whenever the clock reads at least a period.
    void Restart(uint32_t now) {
        last = 0;
        shown = false;
        Step(now);
    }
};
