#pragma once
#include "app/model/Preferences.h"
#include "ui/toolkit/TopControlPane.h"

#include <functional>

class MomentaryButton;

// The preferences dialog's content: the render method, what the sample view shows and the look
// theater's two times, edited as parameters and handed to the Preferences record on OK. The theater
// times are shown in whole seconds; the preferences keep tenths.
class PrefsPanel : public TopControlPane {
public:
    // The working record every panel fills from and saves through.
    static Preferences& WorkingCopy();

    // Throws App::ExceptionInfo {14} when a button cannot be made.
    explicit PrefsPanel(const Rect& rect);
    ~PrefsPanel() override;

    // The stored preferences into the working record and the parameters (shown on the next tick).
    void LoadFromPreferences();
    // What the host dialog does when OK or Cancel ends the panel; what saving changes in the editor.
    void SetCloseHandler(std::function<void()> close) { close_ = std::move(close); }
    // Shows a message over the panel (a value the user typed outside its range).
    void SetMessageHandler(std::function<void(const std::string&)> show) { showMessage_ = std::move(show); }
    bool RefuseValue(const std::string& range) override;
    void SetEffects(PreferenceEffects* effects) { effects_ = effects; }

    void Accept();
    void Cancel();

    void DeclareParameters() override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool CoversRect(const Rect& rect) const override;
    int NotifyValueChanged(ControlPane*, int) override { return 0; }
    int NotifyCommand(ControlPane* sender) override;
    void LayoutChildren() override;
    int OnMouseHover(int x, int y, const ModifierKeys& keys) override;
    void OnMouseWheel(int, int, const ModifierKeys&, double, bool) override {}
    bool OnKeyDown(int key, const ModifierKeys& keys) override;
    bool OnKeyUp(int key, const ModifierKeys& keys) override;
    void ClearHover() override;

    MomentaryButton* OkButton() const { return ok_; }
    MomentaryButton* CancelButton() const { return cancel_; }

private:
    void Close();
    void ShowPressed(MomentaryButton* button, bool pressed);

    MomentaryButton* ok_ = nullptr;
    MomentaryButton* cancel_ = nullptr;
    std::function<void()> close_;
    std::function<void(const std::string&)> showMessage_;
    PreferenceEffects* effects_ = nullptr;
};
