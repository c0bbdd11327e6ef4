#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/TextEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class MenuControl;

// The control of one numeric parameter: its value text and unit. Dragging sideways scrubs the value
// by the hidden pointer's motion (coarse steps with Shift); a double click, a press held still or
// Tab starts typed entry, right-aligned; Ctrl-click resets to the default.
class NumericScrubber : public ControlPane {
public:
    // decimalOffset above 0 puts the value's decimal point that many pixels right of the left edge;
    // otherwise value and unit are centred.
    NumericScrubber(ControlPane* parent, const Rect& rect, int decimalOffset, const BitmapFont* valueFont, const BitmapFont* unitFont);
    ~NumericScrubber() override;

    virtual bool IsValueChar(int c) const { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
    virtual void EndEditing(bool commit);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    void Tick(WindowContext* context) override;
    bool WantsTicks() const override {
        return ControlPane::WantsTicks() || (IsEditing() && IsVisible()) || hold_.pending || hold_.armed;
    }
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    void FocusGained() override;
    void FocusLost(bool commit) override;
    bool KeyDown(WindowContext* context, int key, const ModifierKeys& keys) override;
    bool KeyUp(WindowContext* context, int key, const ModifierKeys& keys) override;
    bool SyncFromParameters() override;

    const TextEntry& Entry() const { return entry_; }
    const std::string& UnitText() const { return unitText_; }
    bool IsEditing() const;
    // Where the value text starts in local coordinates when drawn for display.
    int ValueLeft() const;

protected:
    void DrawScrubber(const Rect& clip, ImageBuffer& buffer, Point offset);
    int IndexAt(int x) const;
    void RestartBlink();

    double cachedPosition_ = 0.0;
    TextEntry entry_;  // the anchor is the caret index
    std::string unitText_;
    int decimalOffset_;
    uint32_t disabledText_, idleText_, selectionText_, selectionBack_, editingText_, editingBack_;
    const BitmapFont* valueFont_;
    const BitmapFont* unitFont_;
    int maximumDigits_ = 8;
    uint32_t caretColour_ = 0;
    CaretBlink blink_;
    PressHold hold_;
};

// A scrubber whose plain press opens a menu of fixed choices instead of scrubbing. The menu carries
// its own id; whoever receives its command applies the chosen line.
class NumericPopup : public NumericScrubber {
public:
    NumericPopup(ControlPane* parent, const Rect& rect, int decimalOffset, int itemCount, const char* const* itemTexts,
                 const double* itemValues, const BitmapFont* valueFont, const BitmapFont* unitFont);
    // An open menu is closed first: it must not stay the root's popup once its owner is gone.
    ~NumericPopup() override;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override { NumericScrubber::EndPress(); }
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override { NumericScrubber::MouseUp(context, x, y); }
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;

    MenuControl* Menu() const { return menu_; }

private:
    std::vector<std::string> itemTexts_;
    std::vector<double> itemValues_;
    MenuControl* menu_;
};
