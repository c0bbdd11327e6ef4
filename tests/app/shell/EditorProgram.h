// What the tests of the editor program share: the program in a child process with its own XDG
// folders, its window under the virtual X server, screenshots and their measures.
#pragma once
#include "app/shell/images/JpegReader.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/CustomToolFile.h"
#include "support/ImageFileFixtures.h"
#include "support/LookFileWriter.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sstream>
#include <thread>

// Last: the X11 headers define macros (None, Bool, Status) that other headers use as names.
#include "support/X11Client.h"

namespace EditorProgramTest {

using namespace TestSupport;

inline constexpr uint32_t kBackground = 0x2E2E2E;  // the panels' grey
inline constexpr uint32_t kTrayGrey = 0x1B1B1B;    // the look library's column: its body over the panel grey
// The menu bar above the view, and with it the look pane's top bar.
inline constexpr int kMenuRows = 20;
// The body of an open menu.
inline constexpr uint32_t kMenuBody = 0x303030;
// The main window's title once its look pane stands; before that it has the frame's own, "Revivazero".
inline constexpr const char* kProgramTitle = "Revivazero (Radivaro)";
inline constexpr int kTopRows = kMenuRows + 38;
// The whole window, and the strip under the picture with the look's name and its strength.
inline constexpr Rect kWindow{0, 0, 1200, 760};
inline constexpr Rect kFoot{452, 760 - 48, 1200, 760 - 20};

// The editor in a child process with the given environment changes; its error stream goes to a file.
class EditorProcess {
public:
    EditorProcess(const std::vector<std::pair<std::string, std::string>>& env, const std::string& errorFile,
                  const std::string& program = EDITOR_PROGRAM) {
        pid_ = fork();
        if (pid_ == 0) {
            for (const auto& [name, value] : env) {
                if (value.empty()) unsetenv(name.c_str());
                else setenv(name.c_str(), value.c_str(), 1);
            }
            const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) dup2(fd, 2);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~EditorProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void Signal(int signal) { kill(pid_, signal); }

    // The exit status when the process ended within seconds; -1 when it did not end or was killed.
    int WaitExit(int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = -1;
        while (!Ended(status) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return status;
    }
    // True once the process has ended, with its exit status (-1 when killed); false while it runs.
    bool Ended(int& status) {
        if (!reaped_) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) != pid_) return false;
            reaped_ = true;
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
        status = status_;
        return true;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
};

inline bool Poll(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Shot {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

inline int DifferingPixels(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

inline int Differing(const Shot& a, const Shot& b, const Rect& r) { return DifferingPixels(a, b, r.left, r.top, r.right, r.bottom); }

inline int CountNear(const Shot& shot, int x0, int y0, int x1, int y1, uint32_t colour, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = shot.At(x, y);
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((colour >> shift) & 255)) <= tolerance;
            n += near;
        }
    return n;
}

// xdotool and ImageMagick's import, as a tester at the desktop would use them.
inline bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

inline void Xdo(::Window window, const std::string& what) {
    Run("xdotool " + what + " >/dev/null 2>&1");
    (void)window;
}

inline void SaveShot(::Window window, const std::string& name) {
    Run("import -window " + std::to_string(window) + " " SCREENSHOT_DIR "/" + name + " >/dev/null 2>&1");
}

struct MeanColour;

class EditorProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!x11_.Connected()) GTEST_SKIP() << "no X display; this test runs under xvfb-run";
    }

    std::vector<std::pair<std::string, std::string>> Environment(const std::string& config) const {
        return {{"HOME", dir_ / "home"},          {"XDG_CONFIG_HOME", config},
                {"XDG_DATA_HOME", dir_ / "data"}, {"XDG_CACHE_HOME", dir_ / "cache"},
                {"SDL_VIDEODRIVER", "x11"},       {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                // A link namespace of the test's own: no other editor or host meets this one.
                {"RADIVARO_IPC_NAMESPACE", "rzp" + std::to_string(getpid())},
                // The virtual server has no graphics card: SDL's own software renderer shows the
                // window, and no Mesa threads (which ThreadSanitizer cannot see into) run beside the
                // editor's.
                {"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    }

    // The program's title once its look pane stands; before that the frame's own.
    ::Window WaitForWindow(const std::string& title = kProgramTitle) {
        ::Window window = 0;
        Poll([&] { return (window = x11_.FindWindow(title)) != 0; }, 60);
        return window;
    }

    // The editor started and its window found, which the members below then drive; false when no
    // window came. The error file is named within the test's folder.
    bool StartEditor() { return StartEditor(Environment(dir_ / "config")); }
    bool StartEditor(const std::vector<std::pair<std::string, std::string>>& env, const std::string& errorFile = "errors.txt",
                     const std::string& program = EDITOR_PROGRAM, const std::string& title = kProgramTitle) {
        errors_ = dir_ / errorFile;
        editor_ = std::make_unique<EditorProcess>(env, errors_, program);
        window_ = WaitForWindow(title);
        id_ = std::to_string(window_);
        return window_ != 0;
    }
    // What the running editor wrote to its error stream.
    std::string Errors() const { return ReadFile(errors_); }

    bool Capture() { return x11_.Capture(window_, shot_.pixels, shot_.width, shot_.height); }
    void Key(const std::string& keys) { Xdo(window_, "key --window " + id_ + " " + keys); }
    void Type(const std::string& what) { Xdo(window_, "type --window " + id_ + " " + what); }
    // The pointer to a point of the window, then what xdotool does there in the same command.
    void Pointer(int x, int y, const std::string& then) {
        Xdo(window_, "mousemove --window " + id_ + " " + std::to_string(x) + " " + std::to_string(y) + (then.empty() ? "" : " " + then));
    }
    void Move(int x, int y) { Pointer(x, y, ""); }
    void Click(int x, int y) { Pointer(x, y, "click 1"); }
    // A press on an inert spot (the library's title bar). SDL drops a press it reads within 10 ms of
    // the window's first focus: a starting editor that reads both in one go loses the click. The
    // first press read after the focus clears that, however late it comes, so a toggle clicked after
    // this one is taken and need not be clicked again.
    void ClickBeforeToggles() { Click(200, 67); }
    // Opens the File menu and clicks the item at (x, y) once the menu is drawn: a busy machine may take
    // longer than any fixed pause. False when the menu never opened.
    bool ClickFileMenuItem(int x, int y) {
        const auto drawn = [&] {
            return Capture() && shot_.At(170, 141) == kMenuBody && shot_.At(175, 60) == kMenuBody && shot_.At(175, 160) == kMenuBody;
        };
        const bool open = OpenMenu(14, drawn);
        if (open) Click(x, y);
        else WriteShot("file_menu_not_open.png");
        return open;
    }
    // Opens the menu whose title stands at titleX and clicks (x, y) once the menu's body is drawn
    // below it (the top bar there is another grey).
    bool ClickMenuItem(int titleX, int x, int y) {
        const bool open = OpenMenu(titleX, [&] {
            return Capture() && CountNear(shot_, titleX, kMenuRows + 2, titleX + 100, kMenuRows + 30, kMenuBody, 0) > 500;
        });
        if (open) Click(x, y);
        return open;
    }
    // Start-up over and drawn (a click while it still runs may not reach the menu bar), then the title
    // pressed until the menu stands: a press the window was not ready for is pressed again.
    template <class Drawn>
    bool OpenMenu(int titleX, const Drawn& drawn) {
        if (!Steady({0, 0, 1200, 760})) return false;
        return Poll([&] {
            if (drawn()) return true;
            Click(titleX, 10);
            return Poll(drawn, 2);
        }, 20);
    }
    // A press at (x, y), eight moves of dx pixels across, and the release: a scrubber's drag. One
    // xdotool run sends it all: a press left alone for 0.6 s turns a scrubber to typing, and a loaded
    // machine can take that long to start the next run.
    void DragAcross(int x, int y, int dx) {
        std::string moves;
        for (int step = 0; step < 8; ++step) moves += " mousemove_relative -- " + std::to_string(dx) + " 0 sleep 0.06";
        Pointer(x, y, "mousedown 1" + moves + " mouseup 1");
    }
    // The region unchanged across half a second: what was asked for is drawn, and no more is coming.
    // The part of r beyond the window is left out.
    bool Steady(const Rect& r, int seconds = 30) {
        return Poll([&] {
            if (!Capture()) return false;
            const Shot last = shot_;
            SleepMs(500);
            return Capture() && last.width == shot_.width && last.height == shot_.height &&
                   DifferingPixels(shot_, last, std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, shot_.width),
                                   std::min(r.bottom, shot_.height)) == 0;
        }, seconds);
    }
    // Clicks that put the field at (x, y) into typing ("click --repeat 2 1": a double click), and the
    // wait until the field shows it: keys typed before would go elsewhere. The pointer rests first, so
    // that a hover drawn late is not taken for the field's change.
    bool StartTyping(int x, int y, const std::string& clicks = "click --repeat 2 1") {
        const Rect field{x - 25, y - 6, x + 25, y + 6};
        Move(x, y);
        if (!Steady(field, 10)) return false;
        const Shot idle = shot_;
        Pointer(x, y, clicks);
        return Poll([&] { return Capture() && DifferingPixels(shot_, idle, field.left, field.top, field.right, field.bottom) > 10; }, 10);
    }
    // "Low Key", the library's third look, applied by a click on its thumbnail: true once the picture
    // over r is far from the ungraded one and the window is steady.
    bool ApplyLowKey(const Rect& r, const MeanColour& ungraded);
    // The look strength's field at the window's foot: 0 typed into it and Enter, the pointer then
    // away from it. False when the field did not take the typing.
    static constexpr int kStrengthX = 1200 - 185 - 25, kStrengthY = 760 - 28 - 8;
    bool TypeStrengthZero();
    // A key that opens a modal dialog (the file dialog, a question), and the wait until it stands.
    bool KeyToDialog(const std::string& keys) {
        Key(keys);
        return Poll([&] { return Capture() && Dimmed(); }, 20);
    }
    void Shoot(const std::string& name) { SaveShot(window_, name); }
    // The last capture as a PNG among the screenshots.
    bool WriteShot(const std::string& name) { return WritePng(std::string(SCREENSHOT_DIR "/") + name, shot_.pixels, shot_.width, shot_.height); }
    // Whether a modal box stands over the window: the window behind it is dimmed to half.
    bool Dimmed() const { return shot_.At(5, kMenuRows + 5) == ((kBackground >> 1) & 0x7F7F7F); }
    // A message box over the window within 30 seconds (its middle the panels' grey); the window is
    // saved as the named screenshot either way.
    bool MessageBoxShown(const std::string& screenshot) {
        // The box's middle is the panel grey, as the view is before any box comes: the window behind
        // it, dimmed or still unpainted, tells the two apart.
        const bool shown = Poll([&] {
            return Capture() && shot_.At(shot_.width / 2, shot_.height / 2) == kBackground &&
                   shot_.At(5, kMenuRows + 5) != kBackground;
        }, 30);
        return WriteShot(screenshot) && shown;
    }
    // The close request and the exit status within the seconds, -1 when the editor did not end.
    int Close(int seconds) {
        x11_.RequestClose(window_);
        return editor_->WaitExit(seconds);
    }
    // As Close for a look that may be edited and untitled: closing then asks first, and Enter answers
    // OK once the question stands.
    int CloseEdited(int seconds) {
        x11_.RequestClose(window_);
        int status = -1;
        if (!Poll([&] { return editor_->Ended(status) || (Capture() && Dimmed()); }, seconds)) return -1;
        if (editor_->Ended(status)) return status;
        Key("Return");
        return editor_->WaitExit(seconds);
    }

    TempDir dir_;
    X11Client x11_;
    std::unique_ptr<EditorProcess> editor_;
    ::Window window_ = 0;
    std::string id_;
    std::string errors_;
    Shot shot_;
};

// The run of non-background pixels along a row from x0 to x1: the picture and its frame.
inline int PictureWidthOnRow(const Shot& shot, int y, int x0, int x1) {
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
        if (shot.At(x, y) != kBackground) {
            if (first < 0) first = x;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

inline double MeanLuma(const Shot& shot, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint32_t p = shot.At(x, y);
            sum += 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
        }
    return n ? sum / n : 0;
}

// Where the look library's column draws its looks: the top folder's thumbnail k (three columns of
// 143-pixel cells from x 3, rows 116 high, under the tray's title bar) and a sub-folder's item k
// under its header (cells of 139 from x 11, three to a row).
inline constexpr int kListsTop = kTopRows + 20;
inline Rect TopThumbnail(int k) {
    const int left = 4 + 3 + 143 * (k % 3) + 8, top = kListsTop + 2 + 116 * (k / 3) + 8;
    return {left, top, left + 120, top + 80};
}
inline Point SubFolderFrame(int headerTop, int k) { return {4 + 11 + 139 * (k % 3) + 4, headerTop + 20 + 4 + 116 * (k / 3)}; }
// The top of the header of the library's folder k below the top folder's two rows of looks, all
// folders shut: 0 "Black and White", 1 "Colour Correction", 2 "Custom", ...
inline int FolderHeaderTop(int k) { return kListsTop + 2 + 2 * 116 + 20 * k; }
inline constexpr int kCustomFolder = 2;

struct MeanColour {
    double r = 0, g = 0, b = 0;
};
inline MeanColour Mean(const Shot& shot, const Rect& r) {
    MeanColour m;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++n) {
            const uint32_t p = shot.At(x, y);
            m.r += (p >> 16) & 255;
            m.g += (p >> 8) & 255;
            m.b += p & 255;
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}
inline double Distance(const MeanColour& a, const MeanColour& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Light pixels (text) in a rectangle.
inline int TextPixels(const Shot& shot, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += ((shot.At(x, y) >> 8) & 255) > 150;
    return n;
}

// Pixels of a region whose channels spread by more than 60: colour, not grey.
inline int ColourfulPixels(const Shot& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = shot.At(x, y);
            const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            n += std::max({r, g, b}) - std::min({r, g, b}) > 60;
        }
    return n;
}

// A crop of a photograph (binary PPM) as the fixtures' pixel function.
struct Photo {
    int width = 0, height = 0;
    std::vector<unsigned char> bytes;
    explicit Photo(const std::string& name) {
        std::ifstream in(std::string(RZ_PHOTO_DIR) + "/" + name, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        bytes.resize(static_cast<size_t>(width) * height * 3);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Rgba operator()(int x, int y) const {
        const unsigned char* p = &bytes[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2], 255};
    }
};

// The program's settings file under a configuration folder, written with the given lines.
inline std::filesystem::path SettingsFile(const std::filesystem::path& config) {
    return config / "Software" / "KestruneSoftware" / "RozuvodoreZU.conf";
}
inline void WriteSettings(const std::filesystem::path& config, const std::string& lines) {
    std::filesystem::create_directories(SettingsFile(config).parent_path());
    std::ofstream(SettingsFile(config)) << lines;
}

inline bool EditorProgram::ApplyLowKey(const Rect& r, const MeanColour& ungraded) {
    const Rect lowKey = TopThumbnail(2);
    Click(lowKey.left + 60, lowKey.top + 40);
    return Poll([&] { return Capture() && Distance(Mean(shot_, r), ungraded) > 20; }, 20) && Steady({0, 0, 1200, 760});
}

inline bool EditorProgram::TypeStrengthZero() {
    if (!StartTyping(kStrengthX, kStrengthY)) return false;
    Key("ctrl+a");
    Type("0");
    Key("Return");
    Move(600, 300);
    return true;
}

}  // namespace EditorProgramTest
