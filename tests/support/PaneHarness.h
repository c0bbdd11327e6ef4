#pragma once
// A root panel of the test's own kind in a headless window, with a host to play event scripts
// through; the first script starts with a full paint. ControlHarness is the same for ControlPanel.
#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"

#include <vector>

namespace TestSupport {

template <class Panel>
struct PaneHarness {
    template <class... Args>
    PaneHarness(int width, int height, Args&&... args)
        : width(width), height(height), window(width, height), panel(width, height, std::forward<Args>(args)...) {
        EnsureBackBuffer(width, height);
    }
    ~PaneHarness() { FreeBackBuffer(); }

    void Play(std::vector<Platform::ScriptStep> steps) {
        if (!painted) steps.insert(steps.begin(), Step(Platform::ScriptStep::Resize, width, height));
        painted = true;
        WindowHost host(window);
        host.SetRoot(&panel);
        PlayScript(window, host, steps);
    }
    uint32_t Pixel(int x, int y) const { return window.Frame()[size_t(y * width + x)]; }
    Point Cursor() const {
        Point p;
        window.CursorPosition(p.x, p.y);
        return p;
    }

    int width, height;
    Platform::HeadlessWindow window;
    Panel panel;
    bool painted = false;
};

}  // namespace TestSupport
