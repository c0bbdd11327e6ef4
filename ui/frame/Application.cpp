#include "ui/frame/Application.h"

#include "app/model/TextFormat.h"
#include "platform/window/Window.h"
#include "ui/frame/Dialog.h"
#include "ui/frame/SingleDocTemplate.h"

namespace AppFrame {

Application::Application(WindowFactory windowFactory) : factory_(std::move(windowFactory)) {}

Application::~Application() {
    mainWindow_.reset();
    template_.reset();
}

bool Application::OnIdle(long) { return false; }

int Application::ExitInstance() { return exitCode_; }

std::string Application::FailureText(int code, const std::string& text) {
    return FormatText(TextCatalog::Instance(), "err.generic", "Sorry, an error occurred (%ld).\r\r%s", {static_cast<long>(code), text});
}

void Application::ReportFailure(int code, const std::string& text) { MessageBox(this, FailureText(code, text), false, false); }

void Application::AddDocTemplate(std::unique_ptr<SingleDocTemplate> docTemplate) { template_ = std::move(docTemplate); }

bool Application::ProcessShellCommand(std::string& error) {
    if (!template_) {
        error = "no document template";
        return false;
    }
    return template_->OpenDocumentFile(*this, error);
}

void Application::SetMainWindow(std::unique_ptr<FrameWindow> frame) { mainWindow_ = std::move(frame); }

void Application::ReleaseMainWindow() { mainWindow_.reset(); }

void Application::PostQuit(int exitCode) {
    if (!quit_) exitCode_ = exitCode;
    quit_ = true;
}

bool Application::PumpMessages(int timeoutMs) {
    Platform::Window* window = mainWindow_ ? mainWindow_->Window() : nullptr;
    if (closeRequested_) {
        closeRequested_ = false;
        if (mainWindow_) mainWindow_->OnClose();
        else PostQuit(exitCode_);
        return !quit_;
    }
    Platform::WindowEvent event;
    const bool waits = idleCount_ < 0;
    if (window && window->WaitEvent(event, waits ? timeoutMs : 0)) {
        idleCount_ = 0;
        if (!mainWindow_->DispatchEvent(event)) mainWindow_->OnClose();
        return !quit_;
    }
    if (!window && idleCount_ < 0) return !quit_;
    // A timed wait that ran out is a poll: the idle pass looks at what sends the window no event.
    if (waits && timeoutMs > 0) idleCount_ = 0;
    // Idle passes run while they ask for more; then the loop waits for the next event.
    if (idleCount_ >= 0) {
        if (!OnIdle(idleCount_++)) idleCount_ = -1;
    }
    return !quit_;
}

int Application::Run() {
    if (!InitInstance()) {
        exitCode_ = exitCode_ ? exitCode_ : 1;
        return ExitInstance();
    }
    // Work finished elsewhere asks the window for a pass, so an idle loop needs no time-out.
    while (PumpMessages(NeedsPolling() ? kPollMilliseconds : -1)) {
        if (!mainWindow_ && !closeRequested_ && idleCount_ < 0) break;
    }
    return ExitInstance();
}

}  // namespace AppFrame
