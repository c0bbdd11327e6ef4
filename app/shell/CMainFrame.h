#pragma once
#include "platform/gl/GlContext.h"
#include "ui/frame/FrameWindow.h"

#include <atomic>

class DUrirudADEdu;

// The editor's main window: its size limits, the close that stops the render thread before the
// window goes, and the graphics contexts: the user-interface thread's (for the start-up probe) lives
// with the window; the render thread makes and deletes its own through this frame.
class CMainFrame : public AppFrame::FrameWindow {
public:
    static constexpr int kMinWidth = 880, kMinHeight = 660;

    explicit CMainFrame(DUrirudADEdu& app) : app_(app) {}
    ~CMainFrame() override;

    void PreCreateWindow(CreateParams& params) override;
    bool OnCreate() override;
    void OnDestroy() override;
    void OnClose() override;

    // The user-interface thread's context; empty when the machine has no graphics display.
    const Platform::GlContextHandle& GraphicsContext() const { return uiContext_; }
    // A new context for the calling thread, or none when the window or the display is missing.
    // Thread-safe: the render thread calls both.
    Platform::GlContextHandle CreateRenderContext() const;
    static void DeleteRenderContext(Platform::GlContextHandle& context);

private:
    DUrirudADEdu& app_;
    Platform::GlContextHandle uiContext_;
    std::atomic<bool> windowMade_{false};
};
