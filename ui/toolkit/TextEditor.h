#pragma once
#include "ui/toolkit/BitmapFont.h"
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/TextEntry.h"

#include <cstdint>

// The single-line text field: shows its first bound parameter's text like a label and, while it is
// the root's focus control, edits it with a caret and a selection. Enter commits through the
// parameter, Escape restores its text. Editing starts with a double click or a press held still.
class TextEditor : public ControlPane, public TitleString {
public:
    TextEditor(ControlPane* parent, const Rect& rect, const BitmapFont* font, bool growToFit, int maximumLength);
    ~TextEditor() override;

    virtual void SetDefaultColours();
    virtual bool AcceptsKey(int key) const;
    virtual void EndEditing(bool commit);

    void SetTitle(const char* text) override { entry_.text = text ? text : ""; }
    void GetTitle(std::string& out) const override { out = entry_.text; }
    void FitWidthToText();

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    void Tick(WindowContext* context) override;
    bool WantsTicks() const override {
        return ControlPane::WantsTicks() || (Focused() && IsVisible()) || hold_.pending || hold_.armed;
    }
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    void FocusGained() override;
    void FocusLost(bool commit) override;
    bool KeyDown(WindowContext* context, int key, const ModifierKeys& keys) override;
    bool KeyUp(WindowContext* context, int key, const ModifierKeys& keys) override;
    bool SyncFromParameters() override;

    const TextEntry& Entry() const { return entry_; }
    bool CaretShown() const { return blink_.shown; }

private:
    int CaretIndexAt(int x) const;
    bool Focused() const;

    TextEntry entry_;
    const BitmapFont* font_;
    uint32_t disabledText_ = 0, disabledBack_ = 0, idleText_ = 0, idleBack_ = 0, selectedText_ = 0, selectedBack_ = 0,
             focusedText_ = 0, fieldColour_ = 0, caretColour_ = 0;
    CaretBlink blink_;
    PressHold hold_;
    bool growToFit_;
    int maximumLength_;
};
