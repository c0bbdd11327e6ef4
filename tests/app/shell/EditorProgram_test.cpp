// Runs the editor program itself under xvfb-run, as a user starts it: its window, what it shows,
// the close request and the exit status.
#include "app/shell/images/JpegReader.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "ui/toolkit/ImageBuffer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

// Last: the X11 headers define macros (None, Bool, Status) that other headers use as names.
#include "support/X11Client.h"

using namespace TestSupport;

namespace {

constexpr uint32_t kBackground = 0x3A3A3A;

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
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

bool Poll(const std::function<bool()>& done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
}

std::string ReadFile(const std::string& path) {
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

class EditorProgram : public testing::Test {
protected:
    void SetUp() override {
        if (!x11_.Connected()) GTEST_SKIP() << "no X display; this test runs under xvfb-run";
    }

    std::vector<std::pair<std::string, std::string>> Environment(const std::string& config) const {
        return {{"HOME", dir_ / "home"},          {"XDG_CONFIG_HOME", config},
                {"XDG_DATA_HOME", dir_ / "data"}, {"XDG_CACHE_HOME", dir_ / "cache"},
                {"SDL_VIDEODRIVER", "x11"},       {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
                // The virtual server has no graphics card: SDL's own software renderer shows the
                // window, and no Mesa threads (which ThreadSanitizer cannot see into) run beside the
                // editor's.
                {"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    }

    ::Window WaitForWindow() {
        ::Window window = 0;
        Poll([&] { return (window = x11_.FindWindow("Revivazero")) != 0; }, 60);
        return window;
    }

    TempDir dir_;
    X11Client x11_;
};

}  // namespace

TEST_F(EditorProgram, ShowsTheGradedDefaultPictureAndClosesWithStatusZero) {
    EditorProcess editor(Environment(dir_ / "config"), dir_ / "errors.txt");
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "no editor window appeared; its errors: " << ReadFile(dir_ / "errors.txt");

    ImageBuffer expected;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(SHELL_SOURCE_DIR "/default.jpg", expected));
    // The picture stands 1:1 in the middle of the window once the render thread has taken it in.
    Shot shot;
    int left = 0, top = 0;
    const bool shown = Poll([&] {
        if (!x11_.Capture(window, shot.pixels, shot.width, shot.height)) return false;
        left = (shot.width - expected.Width()) / 2;
        top = (shot.height - expected.Height()) / 2;
        if (left < 0 || top < 0) return false;
        for (int y = 0; y < expected.Height(); y += 9)
            for (int x = 0; x < expected.Width(); x += 9)
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((shot.At(left + x, top + y) >> shift) & 255) -
                                 static_cast<int>((expected.PixelAt(x, y) >> shift) & 255)) > 6)
                        return false;
        return true;
    }, 60);
    ASSERT_TRUE(WritePng(SCREENSHOT_DIR "/editor_window.png", shot.pixels, shot.width, shot.height));
    ASSERT_TRUE(shown) << "the window does not show the picture; see editor_window.png";
    EXPECT_EQ(shot.At(5, 5), kBackground);

    x11_.RequestClose(window);
    EXPECT_EQ(editor.WaitExit(10), 0) << ReadFile(dir_ / "errors.txt");
}

TEST_F(EditorProgram, ASettingsFolderThatCannotBeWrittenShowsTheErrorAndFails) {
    const std::string blocker = dir_ / "blocker";
    std::ofstream(blocker) << "x";
    EditorProcess editor(Environment(blocker + "/config"), dir_ / "errors.txt");
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << ReadFile(dir_ / "errors.txt");
    Shot shot;
    const bool boxShown = Poll([&] {
        return x11_.Capture(window, shot.pixels, shot.width, shot.height) &&
               shot.At(shot.width / 2, shot.height / 2) == 0x2E2E2E;
    }, 30);
    ASSERT_TRUE(WritePng(SCREENSHOT_DIR "/editor_startup_error.png", shot.pixels, shot.width, shot.height));
    ASSERT_TRUE(boxShown) << "no message box; see editor_startup_error.png";

    x11_.RequestClose(window);  // dismisses the box; the program then closes by itself
    EXPECT_EQ(editor.WaitExit(10), 1) << ReadFile(dir_ / "errors.txt");
}

// FIFOs in place of the settings file and of the start picture hold nothing up: the window comes,
// and a box says the picture is missing. SIGTERM while the box is open ends the editor as a close
// request does, with status 0.
TEST_F(EditorProgram, FifosDoNotHoldStartUpAndSigtermEndsItUnderAMessageBox) {
    const std::string folder = dir_ / "program";
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/RozuvodoreZU";
    std::filesystem::copy_file(EDITOR_PROGRAM, program);
    ASSERT_EQ(mkfifo((folder + "/default.jpg").c_str(), 0600), 0);
    std::filesystem::create_directories(dir_ / "config/Software/KestruneSoftware");
    ASSERT_EQ(mkfifo((dir_ / "config/Software/KestruneSoftware/RozuvodoreZU.conf").c_str(), 0600), 0);

    EditorProcess editor(Environment(dir_ / "config"), dir_ / "errors.txt", program);
    const ::Window window = WaitForWindow();
    ASSERT_NE(window, 0u) << "no window: start-up waited on a FIFO; its errors: " << ReadFile(dir_ / "errors.txt");
    Shot shot;
    const bool boxShown = Poll([&] {
        return x11_.Capture(window, shot.pixels, shot.width, shot.height) &&
               shot.At(shot.width / 2, shot.height / 2) == 0x2E2E2E;
    }, 30);
    ASSERT_TRUE(WritePng(SCREENSHOT_DIR "/editor_start_picture_missing.png", shot.pixels, shot.width, shot.height));
    ASSERT_TRUE(boxShown) << "no message box about the start picture; see editor_start_picture_missing.png";

    editor.Signal(SIGTERM);
    EXPECT_EQ(editor.WaitExit(10), 0) << "the editor did not end on SIGTERM: " << ReadFile(dir_ / "errors.txt");
}

TEST(EditorProgramWithoutDisplay, PrintsTheGenericErrorAndFails) {
    TempDir dir;
    EditorProcess editor({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"},
                          {"XDG_CONFIG_HOME", dir / "config"}, {"HOME", dir / "home"}},
                         dir / "errors.txt");
    const int status = editor.WaitExit(30);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "it crashed or hung";
    EXPECT_NE(ReadFile(dir / "errors.txt").find("Sorry, an error occurred (14)."), std::string::npos)
        << ReadFile(dir / "errors.txt");
}
