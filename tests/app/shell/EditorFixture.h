#pragma once
#include "app/shell/DUrirudADEdu.h"
#include "app/shell/DIvazevAVAzer.h"
#include "ui/panels/ImagePanel.h"
#include "ui/panels/LookPane.h"
#include "platform/window/HeadlessWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

// The editor on the headless window, its settings and data in a temporary folder, "default.jpg"
// taken from the source tree.
struct HeadlessEditor {
    TestSupport::ScopedUserFolders folders;
    // The host link's names of this editor alone: editors of tests side by side never meet.
    TestSupport::ScopedEnv ipcNamespace{"RADIVARO_IPC_NAMESPACE", "rze" + std::to_string(getpid()) + "_" + std::to_string(NextNamespace())};
    Platform::HeadlessWindow* window = nullptr;  // owned by the editor's frame
    DUrirudADEdu app{[this](const std::string&, int width, int height, std::string&) {
        auto made = std::make_unique<Platform::HeadlessWindow>(width, height);
        window = made.get();
        return made;
    }};

    HeadlessEditor() { app.SetProgramFolder(SHELL_SOURCE_DIR); }

    static int NextNamespace() {
        static int count = 0;
        return ++count;
    }

    // Turns the message loop (in real time, the render thread works beside it) until done holds.
    bool PumpUntil(const std::function<bool()>& done, int seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            app.PumpMessages(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    uint32_t PixelAt(int x, int y) const { return window->Frame()[static_cast<size_t>(y) * window->ClientWidth() + x] & 0xFFFFFF; }

    // Where the image panel shows the picture, in window coordinates.
    Rect Picture() const {
        const ImagePanel* panel = app.ActiveView()->MainPanel()->GetLookPane()->GetImagePanel();
        Rect r;
        panel->GetBounds(r);
        r = {r.left + ImagePanel::kMarginX, r.top + ImagePanel::kMarginY, r.right - ImagePanel::kMarginX, r.bottom - ImagePanel::kMarginY};
        panel->LocalToWindow(r);
        return r;
    }
};
