#pragma once
#include "ui/frame/CommandTarget.h"
#include "ui/frame/FrameWindow.h"

#include <memory>

namespace AppFrame {

class SingleDocTemplate;

// The application object: start-up, the message loop with its idle passes, and the exit. It owns
// the document template and the main window.
class Application : public CommandTarget {
public:
    explicit Application(WindowFactory windowFactory);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // InitInstance, then (when it succeeded) the message loop until quit, then ExitInstance; the
    // result is ExitInstance's.
    int Run();

    virtual bool InitInstance() = 0;
    // One idle pass after the pending events are handled; true asks for another pass. The default
    // has nothing to do.
    virtual bool OnIdle(long count);
    // Whether something that sends the window no event must be looked at now and then (a host's
    // requests, a child process to reap): the loop then wakes every 50 ms; otherwise it sleeps until
    // the next event.
    virtual bool NeedsPolling() const { return false; }
    // The exit code given to PostQuit.
    virtual int ExitInstance();
    // A failure that ended an event or a command: shown as the catalogue's "err.generic" box with the
    // code and the text.
    virtual void ReportFailure(int code, const std::string& text);
    // The "err.generic" text of a failure.
    static std::string FailureText(int code, const std::string& text);

    void AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate);
    SingleDocTemplate* DocTemplate() const { return template_.get(); }
    // Opens the template's new document (the empty command line's action); false with a reason.
    bool ProcessShellCommand(std::string& error);

    void SetMainWindow(std::unique_ptr<FrameWindow> frame);
    FrameWindow* MainWindow() const { return mainWindow_.get(); }
    // Deletes the main window (after it is destroyed).
    void ReleaseMainWindow();
    const WindowFactory& Factory() const { return factory_; }

    // Ends the message loop after the current event.
    void PostQuit(int exitCode);
    // Asks the main window to close on the next loop turn (the window's close button does the same).
    void PostClose() { closeRequested_ = true; }
    // Whether a close was asked for and the loop has not yet served it.
    bool CloseRequested() const { return closeRequested_; }
    bool QuitPosted() const { return quit_; }
    int ExitCode() const { return exitCode_; }

    // Handles the pending events and idle passes, for at most timeoutMs (waiting when there are none);
    // false once the loop was asked to quit. Modal dialogs run their own loop on the same window.
    bool PumpMessages(int timeoutMs);

    // Modal dialogs run their own loop and the idle passes from it; while one runs, nothing but the
    // dialog draws into the window. ModalsEnded counts the loops that have ended, so that a dialog
    // that opened one over itself knows to take the window back.
    void ModalStarted() { ++modalDepth_; }
    void ModalEnded() {
        --modalDepth_;
        ++modalsEnded_;
    }
    bool InModalLoop() const { return modalDepth_ > 0; }
    unsigned ModalsEnded() const { return modalsEnded_; }

private:
    static constexpr int kPollMilliseconds = 50;
    WindowFactory factory_;
    std::unique_ptr<SingleDocTemplate> template_;
    std::unique_ptr<FrameWindow> mainWindow_;
    bool quit_ = false;
    bool closeRequested_ = false;
    int exitCode_ = 0;
    long idleCount_ = 0;
    int modalDepth_ = 0;
    unsigned modalsEnded_ = 0;
};

}  // namespace AppFrame
