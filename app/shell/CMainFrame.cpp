#include "app/shell/CMainFrame.h"

#include "app/shell/DUrirudADEdu.h"

void CMainFrame::PreCreateWindow(CreateParams& params) {
    params.title = app_.DocTemplate() ? app_.DocTemplate()->Title() : "";
    // Larger than the least the panels need, smaller than the usual screen.
    params.width = 1200;
    params.height = 760;
    params.minWidth = kMinWidth;
    params.minHeight = kMinHeight;
}

void CMainFrame::OnClose() {
    // The confirmations (files still queued, an unsaved look) and the saving of the session come
    // with the image queue and the look library.
    app_.StopRenderThread();
    FrameWindow::OnClose();
}
