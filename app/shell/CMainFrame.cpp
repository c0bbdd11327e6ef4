#include "app/shell/CMainFrame.h"

#include "app/model/HostMode.h"
#include "app/shell/AppCommands.h"
#include "app/shell/DUrirudADEdu.h"
#include "lookfiles/LookSelection.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"

namespace {

AutoShow* Theater(const DUrirudADEdu& app) {
    MainPanel* panel = app.ActivePanel();
    LookPane* look = panel ? panel->GetLookPane() : nullptr;
    return look ? &look->Theater() : nullptr;
}

void StopTheater(const DUrirudADEdu& app) {
    if (AutoShow* theater = Theater(app); theater && theater->Running()) theater->Stop(false);
}

}  // namespace

void CMainFrame::PreCreateWindow(CreateParams& params) {
    params.title = app_.DocTemplate() ? app_.DocTemplate()->Title() : "";
    // Larger than the least the panels need, smaller than the usual screen; shown maximised.
    params.width = 1200;
    params.height = 760;
    params.maximized = true;
    params.minWidth = kMinWidth;
    params.minHeight = kMinHeight;
}

CMainFrame::~CMainFrame() { Platform::DestroyGlContext(uiContext_); }

bool CMainFrame::OnCreate() {
    // The window has no surface of its own for rendering: contexts live on the surfaceless display,
    // so a machine without one simply has no graphics context.
    windowMade_ = true;
    if (Platform::OpenGlDisplay()) uiContext_ = Platform::CreateGlContext();
    return true;
}

void CMainFrame::OnDestroy() {
    windowMade_ = false;
    Platform::DestroyGlContext(uiContext_);
}

Platform::GlContextHandle CMainFrame::CreateRenderContext() const {
    if (!windowMade_ || !Platform::OpenGlDisplay()) return {};
    return Platform::CreateGlContext();
}

void CMainFrame::DeleteRenderContext(Platform::GlContextHandle& context) { Platform::DestroyGlContext(context); }

void CMainFrame::OnClose() {
    if (!app_.ImageFileQueue().empty()) {
        app_.RefreshActiveView();
        StopTheater(app_);
        if (ExitDialog(true).DoModal(app_) != AppFrame::Dialog::kOk) return;
    } else if (!IsHostMode()) {
        app_.RefreshActiveView();
        const LookSelection selection = LookSelection::Current();
        if (selection.category == LookSelection::kUntitled && selection.index == LookSelection::kUntitled) {
            StopTheater(app_);
            if (ExitDialog(false).DoModal(app_) != AppFrame::Dialog::kOk) return;
        }
    }
    {
        // Saving and stopping the render thread can take a moment; the window goes only after.
        AppFrame::WaitCursor wait(*this);
        // The look the theater shows is not the user's: the session keeps the one from before it. A
        // start-up that failed before the panels were built has no session to keep and keeps the last.
        // An editor started for a host saves nothing of the session (SaveSessionState sees to it).
        if (AutoShow* theater = Theater(app_); theater && !theater->Running()) app_.Looks().SaveSessionState();
        app_.StopRenderThread();
    }
    FrameWindow::OnClose();
}
