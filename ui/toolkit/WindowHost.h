#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {
class Window;
struct WindowEvent;
}  // namespace Platform
class TopControlPane;

// Hosts a root pane in a window: turns each window event into calls on the root inside a
// WindowContext attached for that event. What the tree throws ends that event only: the failure goes
// to the failure report once the context is detached, so one failing event never ends the program
// and none passes unseen. The main view and the preferences dialog differ in how they pass moves and
// keys (see Kind).
class WindowHost {
public:
    enum class Kind {
        MainView,  // moves also in the trackball mode; only arrows and delete on key press; a timer while animating
        Dialog,    // moves only with the button held; a key that types, by its character
    };

    WindowHost(Platform::Window& window, Kind kind = Kind::MainView);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // A failure's code and text; without a report set they go to the error stream.
    using FailureReport = std::function<void(int code, const std::string& text)>;
    void SetFailureReport(FailureReport report) { report_ = std::move(report); }

    // Asked after each event that drew: true when a picture for it is on its way, so that both go out
    // in one present (within a frame at the latest).
    using PresentHold = std::function<bool()>;
    void SetPresentHold(PresentHold hold) { presentHold_ = std::move(hold); }

    // The root may be null until the window's content is made; events then do nothing.
    void SetRoot(TopControlPane* root) { root_ = root; }
    TopControlPane* Root() const { return root_; }

    // One event by the host protocol; false for a close request.
    bool Dispatch(const Platform::WindowEvent& event);
    // Handles events until none is pending and at least milliseconds have passed on the window's clock.
    // Returns false when the window was asked to close.
    bool RunFor(int milliseconds);

private:
    // Runs calls on the root inside a context scope; a failure is reported after the scope.
    template <class Calls>
    void InContext(TopControlPane* root, Calls&& calls);
    void Report(int code, const std::string& text) const;
    // After a pass of the main view: the timer runs on while something timed is under way, and an
    // idle window sleeps until its next event.
    void KeepTimer();

    static constexpr int kTickMilliseconds = 20;
    static constexpr int kHeldPresentMilliseconds = 16;

    Platform::Window& window_;
    FailureReport report_;
    PresentHold presentHold_;
    Kind kind_;
    TopControlPane* root_ = nullptr;
    bool releaseOutstanding_ = false;
    // The event being handled asks for a pass after it.
    bool passFollows_ = false;
};

// The toolkit key (Keys.h) of a virtual-key code on key press in the main view: the arrows and
// delete; 0 for every other key (it arrives as a character).
int ToolkitKeyOfPress(int virtualKey);
// The same on key release: the five mapped keys, every other key as its virtual-key code.
int ToolkitKeyOfRelease(int virtualKey);
// The dialog's mapping for press and release: the keypad's digits, minus and decimal point as the
// characters '0'-'9', '-' and '.', the five keys above mapped, every other key as its code.
int DialogKeyOf(int virtualKey);
// Whether the key's press also types a character (letters, digits, the keypad, space, punctuation,
// and backspace, tab, return and escape): a dialog takes that key from its character alone.
bool TypesCharacter(int virtualKey);
