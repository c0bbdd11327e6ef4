#include "app/shell/DIvazevAVAzer.h"

#include "app/shell/AppCommands.h"
#include "app/shell/DUrirudADEdu.h"
#include "platform/window/Window.h"
#include "ui/toolkit/WindowHost.h"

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
        DUrirudADEdu* app = DUrirudADEdu::Instance();
        mainPanel_ = std::make_unique<::MainPanel>(Rect{0, 0, w, h}, tools_, app ? &app->GetPipeline() : nullptr, this);
    } catch (...) {
        mainPanel_.reset();
        return false;
    }
    SetRoot(mainPanel_.get());
    if (WindowHost* host = Host()) {
        // An edit's drawing waits for the picture it asked for, and a new picture goes out at once.
        host->SetPresentHold([this, shown = mainPanel_->ResultsShown()]() mutable {
            const DUrirudADEdu* app = DUrirudADEdu::Instance();
            if (!app || !mainPanel_) return false;
            const uint64_t now = mainPanel_->ResultsShown();
            if (now != shown) {
                shown = now;
                return false;
            }
            return app->GetRenderThread().PictureDue();
        });
    }
    return true;
}

void DIvazevAVAzer::HandBackLook(int code) {
    if (DUrirudADEdu* app = DUrirudADEdu::Instance()) app->HandBackLook(code);
}

void DIvazevAVAzer::ProcessNextQueuedImage(bool save) {
    if (DUrirudADEdu* app = DUrirudADEdu::Instance()) app->StepImageQueue(save);
}

void DIvazevAVAzer::SetMainWindowTitle() {
    if (Platform::Window* window = Window()) window->SetTitle(DUrirudADEdu::kMainWindowTitle);
}

void DIvazevAVAzer::ShowMessage(const std::string& text) { ::ShowMessage(text); }

void DIvazevAVAzer::SaveSession() {
    if (const DUrirudADEdu* app = DUrirudADEdu::Instance()) app->Looks().SaveSessionState();
}

bool DIvazevAVAzer::HandOver(PipelineScope::Handover& handover) {
    DUrirudADEdu* app = DUrirudADEdu::Instance();
    if (!app || !app->GetRenderThread().Started()) return false;
    app->GetRenderThread().HandOver(std::move(handover));
    return true;
}
