#include "app/shell/DIvazevAVAzer.h"

#include "app/shell/DUrirudADEdu.h"
#include "platform/window/Window.h"

DIvazevAVAzer::DIvazevAVAzer() = default;

DIvazevAVAzer::~DIvazevAVAzer() {
    SetRoot(nullptr);
    mainPanel_.reset();
    FreeBackBuffer();
    FreeScratchBuffer();
}

bool DIvazevAVAzer::CreateControlObjects() {
    Platform::Window* window = Window();
    if (!window) return false;
    try {
        const int w = window->ClientWidth(), h = window->ClientHeight();
        EnsureBackBuffer(w, h);
        EnsureScratchBuffer(200, 100);
        mainPanel_ = std::make_unique<::MainPanel>(Rect{0, 0, w, h}, this);
    } catch (...) {
        mainPanel_.reset();
        return false;
    }
    SetRoot(mainPanel_.get());
    return true;
}

// The modal editing session for a host joins here with the host link.
void DIvazevAVAzer::HandBackLook(int) {}

void DIvazevAVAzer::ProcessNextQueuedImage(bool save) { ::ProcessNextQueuedImage(save); }

void DIvazevAVAzer::SetMainWindowTitle() { ::SetMainWindowTitle(); }

void DIvazevAVAzer::ShowMessage(const std::string& text) { ::ShowMessage(text); }
