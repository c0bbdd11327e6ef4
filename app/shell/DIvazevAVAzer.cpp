/*
 * Builds the back and scratch buffers and the main panel over the window's client area, makes that
 * panel the root of the widget tree, and forwards the panel's requests (hand-back, image queue,
 * title, messages, session saving, pipeline handover) to the application. The destructor unroots
 * the tree before freeing the panel and buffers.
 */
#include "app/shell/DIvazevAVAzer.h"

#include "app/shell/AppCommands.h"
#include "app/shell/DUrirudADEdu.h"
#include "platform/window/Window.h"
#include "ui/toolkit/WindowHost.h"

DIvazevAVAzer::~DIvazevAVAzer() {
    // Unrooted first, so the tree never points at the panel freed next.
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
        mainPanel_ = std::make_unique<::MainPanel>(Rect{0, 0, w, h}, tools_, &app_.GetPipeline(), this);
    } catch (...) {
        mainPanel_.reset();
        return false;
    }
    SetRoot(mainPanel_.get());
    if (WindowHost* host = Host()) {
        // An edit's drawing waits for the picture it asked for, and a new picture goes out at once.
        host->SetPresentHold([this, shown = mainPanel_->ResultsShown()]() mutable {
            if (!mainPanel_) return false;
            const uint64_t now = mainPanel_->ResultsShown();
            if (now != shown) {
                shown = now;
                return false;
            }
            return app_.GetRenderThread().PictureDue();
        });
    }
    return true;
}

void DIvazevAVAzer::HandBackLook(int code) { app_.HandBackLook(code); }

void DIvazevAVAzer::ProcessNextQueuedImage(bool save) { app_.StepImageQueue(save); }

void DIvazevAVAzer::SetMainWindowTitle() {
    if (Platform::Window* window = Window()) window->SetTitle(DUrirudADEdu::kMainWindowTitle);
}

void DIvazevAVAzer::ShowMessage(const std::string& text) { ::ShowMessage(text); }

void DIvazevAVAzer::SaveSession() { app_.Looks().SaveSessionState(); }

bool DIvazevAVAzer::HandOver(PipelineScope::Handover& handover) {
    // A handover to a thread not yet started is refused and stays with the caller.
    if (!app_.GetRenderThread().Started()) return false;
    app_.GetRenderThread().HandOver(std::move(handover));
    return true;
}
