/*
 * Checks how known folders are derived from the XDG variables and HOME, and that the module path
 * and folder match the running executable. It also checks the return codes of folder creation and
 * how paths are joined. Finally, several threads creating the same folders at once must never
 * report a failure.
 */
#include "platform/paths/Paths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

using TestSupport::ScopedEnv;

TEST(Paths, KnownFoldersFollowXdgAndFallBackToHome) {
    TestSupport::TempDir dir;
    ScopedEnv home("HOME", dir.Path());
    {
        // Absolute XDG values are used as they are. Asking with false does not create the folder;
        // asking with true does.
        ScopedEnv data("XDG_DATA_HOME", dir / "data"), cache("XDG_CACHE_HOME", dir / "cache"), config("XDG_CONFIG_HOME", dir / "config");
        EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::LocalAppData, false), dir / "data");
        EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, false), dir / "cache");
        EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::Config, false), dir / "config");
        EXPECT_FALSE(std::filesystem::exists(dir / "cache"));
        EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, true), dir / "cache");
        EXPECT_TRUE(std::filesystem::is_directory(dir / "cache"));
    }
    // Unset, empty or relative XDG values fall back to the home folder.
    ScopedEnv data("XDG_DATA_HOME", ""), cache("XDG_CACHE_HOME", "relative/cache"), config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::LocalAppData, false), dir / ".local/share");
    EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, false), dir / ".cache");
    EXPECT_EQ(Platform::GetKnownFolder(Platform::KnownFolder::Config, false), dir / ".config");
}

TEST(Paths, ModulePathIsThisProgramAndDirectoriesAreMadeOnce) {
    EXPECT_EQ(Platform::ModulePath(), std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(Platform::ModuleFolder(), std::filesystem::canonical("/proc/self/exe").parent_path().string());

    TestSupport::TempDir dir;
    EXPECT_EQ(Platform::EnsureDirectory(dir / "a"), 0);
    EXPECT_EQ(Platform::EnsureDirectory(dir / "a"), 1);
    // EnsureDirectory returns 0 when it made the folder and 1 when the folder already existed. It
    // returns -1 when it fails, here because the parent x does not exist.
    EXPECT_EQ(Platform::EnsureDirectory(dir / "x/y"), -1) << "no parents without asking";
    EXPECT_EQ(Platform::EnsureDirectoryTree(dir / "x/y/z"), 0);
    // Folders made along the tree are owner-only (0700), checked here on the intermediate x/y.
    EXPECT_EQ(std::filesystem::status(dir / "x/y").permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);

    EXPECT_EQ(Platform::JoinPath("", "a"), "a");
    EXPECT_EQ(Platform::JoinPath("/x", "a"), "/x/a");
    // A trailing separator on the base is not doubled: "/x/" and "a" give "/x/a". An empty base
    // gives the bare part.
    EXPECT_EQ(Platform::JoinPath("/x/", "a"), "/x/a");
}

TEST(Paths, AFolderMadeAtTheSameMomentElsewhereIsNoFailure) {
    TestSupport::TempDir dir;
    constexpr int kThreads = 4, kRounds = 300;
    std::barrier start(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                // The barrier lines up all four threads so that each round's folder is created by
                // all of them at the same moment. A folder another thread made first must not
                // count as a failure, both for the single folder and for the tree below it.
                start.arrive_and_wait();
                std::string name = "r";  // appended: GCC 12 wrongly warns of an overlap in "r" + ...
                name += std::to_string(round);
                const std::string folder = dir / name;
                if (Platform::EnsureDirectory(folder) < 0) ++failures;
                if (Platform::EnsureDirectoryTree(folder + "/a/b") < 0) ++failures;
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}
