// The editor program's render worker threads sleep when idle: the program sets the run time's wait
// policy for itself, as it starts, unless the user chose one.
#include "EditorProgram.h"

#include <cstdio>

using namespace EditorProgramTest;

namespace {

// The window's process, as the window manager sees it.
int WindowPid(::Window window) {
    const std::string command = "xdotool getwindowpid " + std::to_string(window) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    int pid = -1;
    if (std::fscanf(pipe, "%d", &pid) != 1) pid = -1;
    pclose(pipe);
    return pid;
}

// The variable's value in a process's environment, "" when unset.
std::string EnvironmentOf(int pid, const std::string& name) {
    const std::string block = ReadFile("/proc/" + std::to_string(pid) + "/environ");
    const std::string key = name + "=";
    for (size_t at = 0; at < block.size();) {
        const size_t end = block.find('\0', at);
        const std::string entry = block.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (entry.compare(0, key.size(), key) == 0) return entry.substr(key.size());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {};
}

}  // namespace

TEST_F(EditorProgram, RenderWorkersSleepUnlessTheUserChoseTheirWaitPolicy) {
    struct Case {
        const char* given;
        const char* running;
        const char* spin;  // how long they spin first
    };
    for (const Case& c : {Case{"", "PASSIVE", "30000"}, Case{"ACTIVE", "ACTIVE", ""}}) {
        auto env = Environment(dir_ / "config");
        env.emplace_back("OMP_WAIT_POLICY", c.given);  // empty: unset
        ASSERT_TRUE(StartEditor(env)) << "no editor window appeared; its errors: " << Errors();
        const int pid = WindowPid(window_);
        ASSERT_GT(pid, 0) << "the window names no process";
        EXPECT_EQ(EnvironmentOf(pid, "OMP_WAIT_POLICY"), c.running) << "given \"" << c.given << "\"";
        EXPECT_EQ(EnvironmentOf(pid, "GOMP_SPINCOUNT"), c.spin) << "given \"" << c.given << "\"";
        EXPECT_EQ(Close(20), 0) << Errors();
        ASSERT_TRUE(Poll([&] { return x11_.FindWindow(kProgramTitle) == 0; }, 10)) << "the window stayed after the exit";
        editor_.reset();
    }
}
