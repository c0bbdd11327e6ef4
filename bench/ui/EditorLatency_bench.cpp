// The real editor as a person meets it, measured from outside under an X server (run it under
// xvfb-run -s "-screen 0 1200x760x24", or 1920x1080x24 for the large window): one input event at a
// time through XTEST, the screen read until a pixel of the picture changes.
//   BM_StrengthDragToScreen: a 12-pixel move of the Strength scrubber's drag, "Low Key" applied.
//   BM_TrackballMoveToScreen: a 4-pixel move of the pointer with the look's first tool in the
//   trackball mode (the grave key over the picture).
//   BM_StrengthDrag60Hz: moves at 60 a second for 3 s: picture changes a second, the editor's cores.
//   BM_IdleProcessor: the processor time of the idle editor over 20 s, as a share of one core.
// Targets: a median of at most 16.7 ms a move in the 1200 x 760 window (25 ms at 1920 x 1080), the
// maximum at most twice the median; at least 55 changes a second at 60 Hz; idle under 0.2 %.
// Each run reports the median, minimum and maximum of 20 moves; RZ_BENCH_EDITOR names another
// build of the editor to measure in its place. The screen is read every 0.2 ms.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/X11Client.h"
#include "support/XTestInput.h"

#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "Revivazero (Radivaro)";

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The editor in a child process with folders of its own, its window found and a look applied.
class Editor {
public:
    Editor() : folder_(fs::temp_directory_path() / ("rz_latency_bench_" + std::to_string(getpid()))) {
        if (!x11_.Connected()) return;
        fs::create_directories(folder_);
        pid_ = fork();
        if (pid_ == 0) {
            for (const char* sub : {"home", "config", "data", "cache"}) fs::create_directories(folder_ / sub);
            setenv("HOME", (folder_ / "home").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
            setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
            setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            setenv("RADIVARO_IPC_NAMESPACE", ("rzbench" + std::to_string(getppid())).c_str(), 1);
            // Another build of the editor, to measure it beside this one's.
            const char* program = getenv("RZ_BENCH_EDITOR");
            if (!program || !*program) program = EDITOR_PROGRAM;
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 600 && !window_; ++i) {
            window_ = x11_.FindWindow(kTitle);
            if (!window_) SleepMs(100);
        }
        if (!window_) return;
        Display* d = x11_.Raw();
        input_ = std::make_unique<TestSupport::XTestInput>(d, window_);
        XWindowAttributes a;
        XGetWindowAttributes(d, window_, &a);
        width_ = a.width;
        height_ = a.height;
        // The library's thumbnails, then "Low Key" (the top folder's third look).
        SleepMs(4000);
        Click(4 + 3 + 143 * 2 + 8 + 60, 20 + 38 + 20 + 2 + 8 + 40);
        SleepMs(2000);
    }
    ~Editor() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // False, with the benchmark skipped, when no editor window came.
    bool Ready(benchmark::State& state) const {
        if (!window_) state.SkipWithError("no editor window (run under xvfb-run, with the editor built)");
        return window_ != 0;
    }
    int Pid() const { return pid_; }

    void MoveTo(int x, int y) { input_->MoveTo(x, y); }
    // A drag hides and holds the pointer: the moves are a mouse's.
    void MoveBy(int dx, int dy) { input_->MoveBy(dx, dy); }
    void Button(bool down) { input_->Button(down); }
    void Key(KeySym symbol) { input_->Key(symbol); }
    void Click(int x, int y) {
        MoveTo(x, y);
        SleepMs(100);
        Button(true);
        SleepMs(60);
        Button(false);
    }
    // The press on the Strength scrubber, 215 pixels left of the window's right edge and 36 above its
    // bottom, that the drags' moves then continue; and its release.
    void PressStrength() {
        MoveTo(width_ - 215, height_ - 36);
        SleepMs(200);
        Button(true);
        SleepMs(200);
    }
    void ReleaseStrength() {
        Button(false);
        SleepMs(500);
    }
    // The trackball mode, with the pointer over the middle of the picture; and its end.
    void EnterTrackball() {
        MoveTo(452 + (width_ - 452) / 2, (height_ + 58) / 2);
        SleepMs(200);
        Key(XK_grave);
        SleepMs(500);
    }
    void LeaveTrackball() {
        Key(XK_Escape);
        SleepMs(500);
    }
    // The picture's upper left, where the look darkens most (the picture stands centred right of the
    // library's 452-pixel column), read straight from the server.
    std::vector<uint32_t> ReadPictureCorner() {
        const int middle = 452 + (width_ - 452) / 2, row = (height_ + 58) / 2;
        std::vector<uint32_t> pixels;
        x11_.CaptureRect(window_, middle - 300, row - 200, 160, 100, pixels);
        return pixels;
    }

private:
    fs::path folder_;
    TestSupport::X11Client x11_;
    int pid_ = -1;
    ::Window window_ = 0;
    std::unique_ptr<TestSupport::XTestInput> input_;
    int width_ = 0, height_ = 0;
};

Editor& TheEditor() {
    static Editor editor;
    return editor;
}

// Moves of one size to one side and back, so that every move changes the picture and none leaves
// the range: the Strength drag's 12 pixels (1.2 % of strength, enough to change the corner's codes)
// down from full strength to 76 % and back; the trackball's 4 pixels.
class BackAndForth {
public:
    BackAndForth(int step, int span) : step_(-step), size_(step), span_(span) {}
    int Next() {
        if (offset_ <= -span_) step_ = size_;
        if (offset_ >= 0) step_ = -size_;
        offset_ += step_;
        return step_;
    }

private:
    int offset_ = 0, step_, size_, span_;
};
BackAndForth StrengthMoves() { return BackAndForth(12, 240); }

long ProcessorTicks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    return fields.size() > 12 ? std::stol(fields[11]) + std::stol(fields[12]) : -1;
}

// The processor time of the process since ticksBefore, in cores over the seconds.
double CoresSince(int pid, long ticksBefore, double seconds) {
    return static_cast<double>(ProcessorTicks(pid) - ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

// One move an iteration: the time from the event to the first changed pixel of the picture's corner.
void MovesToScreen(benchmark::State& state, Editor& e, BackAndForth moves) {
    std::vector<double> times;
    for (auto _ : state) {
        const std::vector<uint32_t> before = e.ReadPictureCorner();
        const auto start = Clock::now();
        e.MoveBy(moves.Next(), 0);
        bool changed = false;
        // Read every 0.2 ms, not back to back: reads without a pause would keep the X server from
        // the editor's own drawing, which is what is measured.
        while (!changed && Clock::now() - start < std::chrono::seconds(2)) {
            changed = e.ReadPictureCorner() != before;
            if (!changed) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!changed) {
            state.SkipWithError("the picture did not change within 2 s");
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        // The next event comes after the render has settled, as a person's next move would.
        SleepMs(40);
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["min_ms"] = times.front();
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}

void BM_StrengthDragToScreen(benchmark::State& state) {
    Editor& e = TheEditor();
    if (!e.Ready(state)) return;
    e.PressStrength();
    MovesToScreen(state, e, StrengthMoves());
    e.ReleaseStrength();
}
BENCHMARK(BM_StrengthDragToScreen)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TrackballMoveToScreen(benchmark::State& state) {
    Editor& e = TheEditor();
    if (!e.Ready(state)) return;
    e.EnterTrackball();
    MovesToScreen(state, e, BackAndForth(4, 40));
    e.LeaveTrackball();
}
BENCHMARK(BM_TrackballMoveToScreen)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// Three seconds of the Strength drag at 60 moves a second: how many of them change the picture, and
// the editor's processor time meanwhile in cores.
void BM_StrengthDrag60Hz(benchmark::State& state) {
    Editor& e = TheEditor();
    if (!e.Ready(state)) return;
    e.PressStrength();
    constexpr int kMoves = 180;
    const auto period = std::chrono::microseconds(16667);
    double changesPerSecond = 0, cores = 0;
    for (auto _ : state) {
        BackAndForth moves = StrengthMoves();
        int changes = 0;
        std::vector<uint32_t> shown = e.ReadPictureCorner();
        const long ticksBefore = ProcessorTicks(e.Pid());
        const auto start = Clock::now();
        for (int i = 0; i < kMoves; ++i) {
            e.MoveBy(moves.Next(), 0);
            // Until the next move is due, every change of the picture is counted.
            while (Clock::now() < start + period * (i + 1)) {
                std::vector<uint32_t> now = e.ReadPictureCorner();
                if (now != shown) {
                    ++changes;
                    shown.swap(now);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        changesPerSecond = changes / seconds;
        cores = CoresSince(e.Pid(), ticksBefore, seconds);
    }
    e.ReleaseStrength();
    state.counters["changes_per_s"] = changesPerSecond;
    state.counters["editor_cores"] = cores;
}
BENCHMARK(BM_StrengthDrag60Hz)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_IdleProcessor(benchmark::State& state) {
    Editor& e = TheEditor();
    if (!e.Ready(state)) return;
    double share = 0;
    for (auto _ : state) {
        // Away from every control, then a moment for what the last event started to end.
        e.MoveTo(600, 10);
        SleepMs(4000);
        const long before = ProcessorTicks(e.Pid());
        const auto start = Clock::now();
        SleepMs(20000);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        share = CoresSince(e.Pid(), before, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["core_percent"] = share * 100.0;
}
BENCHMARK(BM_IdleProcessor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
