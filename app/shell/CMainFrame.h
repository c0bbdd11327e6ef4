#pragma once
#include "ui/frame/FrameWindow.h"

class DUrirudADEdu;

// The editor's main window: its size limits, and the close that stops the render thread before the
// window goes.
class CMainFrame : public AppFrame::FrameWindow {
public:
    static constexpr int kMinWidth = 880, kMinHeight = 660;

    explicit CMainFrame(DUrirudADEdu& app) : app_(app) {}

    void PreCreateWindow(CreateParams& params) override;
    void OnClose() override;

private:
    DUrirudADEdu& app_;
};
