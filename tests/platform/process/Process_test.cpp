/*
 * Checks starting programs. Arguments pass untouched, without a shell, and only absolute program
 * paths run. A missing program or working folder is refused. An ended child can be reaped exactly
 * once. Given environment entries are laid over the inherited ones. A started program gets
 * SIGXFSZ's default action back.
 */
#include "platform/process/Process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

TEST(Process, StartsWithArgumentsAsGivenNeverThroughAShell) {
    TestSupport::TempDir dir;
    // If a shell parsed this argument, the ';' and the '$(...)' would each run a touch of their
    // own.
    const std::string hostile = "name; touch injected $(touch injected2)";
    int pid = 0;
    ASSERT_TRUE(Platform::StartProcess("/usr/bin/touch", {hostile}, dir.Path(), pid));
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(dir / hostile)) << "the argument is one file name, made in the working folder";
    EXPECT_FALSE(std::filesystem::exists(dir / "injected"));
    EXPECT_FALSE(std::filesystem::exists(dir / "injected2"));
}

TEST(Process, RefusesWhatCannotRunAndCollectsWhatEnded) {
    int pid = 0;
    EXPECT_FALSE(Platform::StartProcess("touch", {}, "", pid)) << "never looked up through PATH";
    EXPECT_FALSE(Platform::StartProcess("/nonexistent/program", {}, "", pid));
    EXPECT_FALSE(Platform::StartProcess("/usr/bin/true", {}, "/nonexistent/folder", pid));

    ASSERT_TRUE(Platform::StartProcess("/usr/bin/true", {}, "", pid));
    bool collected = false;
    // ReapProcess returns false while the child has not yet ended, so the loop polls every 10 ms
    // for up to 5 s. Once the child is collected, a second reap of the same pid finds nothing.
    for (int i = 0; i < 500 && !collected; ++i) {
        collected = Platform::ReapProcess(pid);
        if (!collected) usleep(10000);
    }
    EXPECT_TRUE(collected);
    EXPECT_FALSE(Platform::ReapProcess(pid));
}

TEST(Process, TheChildGetsOurEnvironmentWithTheGivenEntriesSetOverIt) {
    TestSupport::TempDir dir;
    TestSupport::ScopedEnv kept("RZ_PROCESS_KEPT", "kept"), replaced("RZ_PROCESS_SET", "inherited"),
        removed("RZ_PROCESS_GONE", "inherited"), prefixed("RZ_PROCESS_GONE_NOT", "kept");
    int pid = 0;
    ASSERT_TRUE(Platform::StartProcess("/bin/sh", {"-c", "env > seen"}, dir.Path(), pid,
                                       {"RZ_PROCESS_SET=given", "RZ_PROCESS_NEW=new", "RZ_PROCESS_GONE"}));
    ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    std::ifstream in(dir / "seen");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto has = [&](const char* entry) { return std::find(lines.begin(), lines.end(), entry) != lines.end(); };
    EXPECT_TRUE(has("RZ_PROCESS_KEPT=kept"));
    EXPECT_TRUE(has("RZ_PROCESS_SET=given"));
    EXPECT_TRUE(has("RZ_PROCESS_NEW=new"));
    EXPECT_FALSE(has("RZ_PROCESS_SET=inherited")) << "an entry given replaces the inherited one";
    EXPECT_FALSE(has("RZ_PROCESS_GONE=inherited")) << "a bare name removes the inherited variable";
    EXPECT_FALSE(has("RZ_PROCESS_GONE")) << "a bare name is no entry of its own";
    EXPECT_TRUE(has("RZ_PROCESS_GONE_NOT=kept")) << "only the variable of that very name goes";
}

// The program that ignores the file-size signal gets EFBIG from a write past its limit and lives on;
// a program it starts has the signal's default back.
TEST(Process, TheFileSizeLimitIsAnErrorHereAndTheStartedProgramsOwnChoice) {
    TestSupport::TempDir dir;
    const std::string here = dir / "here", started = dir / "started";
    // The limit and the ignored signal are set in a forked child, so the test process keeps its
    // own limit and signal handling.
    const pid_t child = fork();
    if (child == 0) {
        Platform::ReportFileSizeLimitAsError();
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        const int fd = open(here.c_str(), O_WRONLY | O_CREAT, 0600);
        char bytes[8192] = {};
        // With a 4096-byte limit, the 8192-byte write is cut to 4096 bytes. The next single byte
        // then fails with EFBIG instead of killing the process.
        if (write(fd, bytes, sizeof bytes) != 4096 || write(fd, bytes, 1) != -1 || errno != EFBIG) _exit(3);
        int pid = 0;
        if (!Platform::StartProcess("/bin/dd", {"if=/dev/zero", "of=" + started, "bs=8192", "count=1", "status=none"}, "", pid)) _exit(4);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) _exit(5);
        // dd inherits the 4096-byte limit and tries to write 8192 bytes. It ends by SIGXFSZ only
        // if the started program got the signal's default action back. Exit codes 2 to 6 name the
        // step that failed.
        _exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the write past the limit did not fail with EFBIG; 6: the started program "
                                          "did not end by the signal";
}
