#include "app/shell/DIvazevAVAzer.h"

#include "app/shell/PreviewPanel.h"
#include "platform/window/Window.h"

DIvazevAVAzer::DIvazevAVAzer() = default;

DIvazevAVAzer::~DIvazevAVAzer() {
    SetRoot(nullptr);
    mainPanel_.reset();
    FreeBackBuffer();
    FreeScratchBuffer();
}

bool DIvazevAVAzer::CreateControlObjects(Pipeline& pipeline) {
    Platform::Window* window = Window();
    if (!window) return false;
    try {
        const int w = window->ClientWidth(), h = window->ClientHeight();
        EnsureBackBuffer(w, h);
        EnsureScratchBuffer(200, 100);
        // The main panel with its tabs and panes takes this place once it exists.
        mainPanel_ = std::make_unique<PreviewPanel>(Rect{0, 0, w, h}, pipeline);
    } catch (...) {
        mainPanel_.reset();
        return false;
    }
    SetRoot(mainPanel_.get());
    return true;
}
