#pragma once
#include "platform/window/LiveInput.h"
#include "platform/window/PointerMotion.h"
#include "platform/window/WindowFrame.h"
#include "platform/window/Window.h"

#include <atomic>
#include <deque>
#include <functional>

namespace Platform {

// A window without a display, for tests: a memory frame buffer, a clock that moves only when a wait
// runs out or a test advances it, and events that come from script steps. A scripted move puts the
// pointer at a position, as a remote desktop or a pen tablet does; MovePointerBy moves it as a mouse
// does. A warp is reported as a move of its own, as the X server reports it.
class HeadlessWindow final : public Window {
public:
    HeadlessWindow(int width, int height);

    bool WaitEvent(WindowEvent& event, int timeoutMs) override;
    void Inject(const ScriptStep& step) override;
    void ClaimKeyPresses() override { live_.ClaimKeyPresses(); }

    int ClientWidth() const override { return frame_.Width(); }
    int ClientHeight() const override { return frame_.Height(); }
    void Show(bool show) override { shown_ = show; }
    void SetTitle(const std::string& title) override { title_ = title; }
    const std::string& Title() const { return title_; }

    void StartTimer(int periodMs) override;
    void StopTimer() override { timerPeriod_ = 0; }
    bool TimerRunning() const override { return timerPeriod_ > 0; }
    void RequestPass() override { passRequested_.store(true, std::memory_order_release); }
    uint32_t Milliseconds() const override { return now_; }
    void Sleep(int milliseconds) override { AdvanceClock(milliseconds); }

    void CursorPosition(int& x, int& y) const override;
    void SetCapture(bool capture) override { captured_ = capture; }
    bool HasCapture() const override { return captured_; }
    void SetCursorShape(CursorShape shape) override {
        cursor_ = shape;
        ++cursorChanges_;
        if (cursorObserver) cursorObserver(shape);
    }
    void ShowCursor(bool show) override { cursorShown_ = show; }
    void WarpCursor(int x, int y) override;
    void SetRelativeMotion(bool on) override { motion_.SetRelative(on); }
    ModifierState Modifiers() const override { return live_.Modifiers(); }
    bool IsButtonDown(int button) const override { return live_.ButtonDown(button); }

    void Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY) override {
        frame_.Blit(pixels, rowBytes, width, height, destX, destY);
    }
    void Present() override {
        presentOwed_ = false;
        ++presents_;
    }
    void PresentWithin(int milliseconds) override;
    bool PresentOwed() const override { return presentOwed_; }
    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height) override;

    // What tests look at and set.
    void SetClock(uint32_t milliseconds) { now_ = milliseconds; }
    void AdvanceClock(int milliseconds) { now_ += static_cast<uint32_t>(milliseconds); }
    void Queue(const WindowEvent& event) { queue_.push_back({event, false}); }
    // A mouse's motion: the pointer goes from wherever it is when the event is taken, warps included.
    void MovePointerBy(int dx, int dy);
    size_t PendingEvents() const { return queue_.size(); }
    const std::vector<uint32_t>& Frame() const { return frame_.Pixels(); }
    CursorShape Cursor() const { return cursor_; }
    int CursorChanges() const { return cursorChanges_; }
    // Told every shape as it is set, so a test sees the moment of the change.
    std::function<void(CursorShape)> cursorObserver;
    bool CursorShown() const { return cursorShown_; }
    bool RelativeMotion() const { return motion_.Relative(); }
    bool Shown() const { return shown_; }
    int Presents() const { return presents_; }

private:
    struct Queued {
        WindowEvent event;
        bool byMotion = false;  // a move whose dx, dy are the mouse's motion and whose place is not yet known
    };
    // Where the move taken now stands, its motion, and the warp that follows it.
    void TakeMove(Queued& queued);

    WindowFrame frame_;
    std::deque<Queued> queue_;
    LiveInput live_;
    PointerMotion motion_;
    int scriptX_ = 0, scriptY_ = 0;  // where the script's pointer is, ahead of the delivered events
    uint32_t now_ = 0;
    int timerPeriod_ = 0;
    uint32_t nextTimer_ = 0;
    std::atomic<bool> passRequested_{false};
    bool presentOwed_ = false;
    uint32_t presentDue_ = 0;
    bool captured_ = false, cursorShown_ = true, shown_ = false;
    CursorShape cursor_ = CursorShape::Arrow;
    int cursorChanges_ = 0;
    int presents_ = 0;
    std::string title_;
};

}  // namespace Platform
