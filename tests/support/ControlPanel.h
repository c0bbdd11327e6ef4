/*
 * A test panel that declares four parameters (two lists, a double and a flag) and appends one text
 * line to `log` for each value notice, command and parameter edit it receives. ControlHarness puts
 * the panel in a headless window and plays event scripts through a fresh host on each Play call.
 * The first Play begins with a resize to the harness size, so that script starts from a full
 * paint. Pixel then reads the window's frame.
 */
#pragma once
// A root panel owning one parameter of each kind the value controls bind to, logging the notices and
// edits that reach it, with a headless window and host to play event scripts through.
#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/ListParameter.h"
#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"

#include <string>
#include <vector>

namespace TestSupport {

class ControlPanel : public TopControlPane {
public:
    // These indices follow the order of the Add calls in DeclareParameters; Gain reads its value
    // through kGain.
    enum { kMode = 0, kGain = 1, kFlag = 2, kPage = 3 };

    ControlPanel(int width, int height) : TopControlPane({0, 0, width, height}) { DeclareParameters(); }
    void DeclareParameters() override {
        static const char* const modes[] = {"Linear", "Logarithmic", "Film"};
        static const char* const pages[] = {"Input", "Look", "Output"};
        Add(new ListParameter(this, "Mode", modes, 3, 0));
        Add(new DoubleParameter(this, "Gain", "dB", -10, 10, 1, 2, 0, 0.01, 0.1));
        Add(new BoolParameter(this, "Flag", "Flag", false));
        Add(new ListParameter(this, "Page", pages, 3, 0));
    }
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override {
        buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF2E2E2E, 256, nullptr);
    }
    int NotifyValueChanged(ControlPane* sender, int flag) override {
        // Log lines name the sender by Code of its id, followed by the flag, for example "value
        // ABCD 1".
        log.push_back("value " + Code(sender->Id()) + " " + std::to_string(flag));
        return 0;
    }
    int NotifyCommand(ControlPane* sender) override {
        log.push_back("command " + Code(sender->Id()));
        return 0;
    }
    void ValueChanged(Parameter* p) override {
        std::string text;
        p->Text(text);
        log.push_back("edit " + std::string(p->Name()) + " " + text);
        // Logging comes first, then the base class handles the edit as usual.
        TopControlPane::ValueChanged(p);
    }
    double Gain() const { return ValueAsDouble(kGain); }

    // Packs the id's four bytes into characters, high byte first; 0x41424344 gives "ABCD", and an
    // id of 0 gives "0".
    static std::string Code(uint32_t id) {
        if (id == 0) return "0";
        return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    }

    std::vector<std::string> log;
};

// The panel in a headless window; Play runs a script through a host, the first one after a full paint.
struct ControlHarness {
    ControlHarness(int width, int height) : width(width), height(height), window(width, height), panel(width, height) {
        EnsureBackBuffer(width, height);
    }
    ~ControlHarness() { FreeBackBuffer(); }

    void Play(std::vector<Platform::ScriptStep> steps) {
        // Only the first script gets the resize step; `painted` is set before playing, so later
        // calls never add it.
        if (!painted) steps.insert(steps.begin(), Step(Platform::ScriptStep::Resize, width, height));
        painted = true;
        WindowHost host(window);
        host.SetRoot(&panel);
        PlayScript(window, host, steps);
    }
    // The frame is stored row by row: at width 10, pixel (3, 2) is entry 23.
    uint32_t Pixel(int x, int y) const { return window.Frame()[size_t(y * width + x)]; }

    int width, height;
    Platform::HeadlessWindow window;
    ControlPanel panel;
    bool painted = false;
};

inline Platform::ScriptStep TypeText(const std::string& text) {
    Platform::ScriptStep s;
    s.kind = Platform::ScriptStep::Text;
    s.text = text;
    return s;
}

}  // namespace TestSupport
