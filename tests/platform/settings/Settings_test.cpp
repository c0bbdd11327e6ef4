#include "platform/settings/Settings.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

using TestSupport::ChildProcess;

namespace {
const char* const kKey = "Software\\KestruneSoftware\\RozuvodoreZU";
}

TEST(Settings, TypedValuesRoundTripAndMissingOnesReadAsAbsent) {
    TestSupport::ScopedUserFolders folders;
    uint32_t dword = 7;
    std::string text;
    EXPECT_FALSE(Platform::ReadSettingDword(kKey, "RenderMethod", dword));

    ASSERT_TRUE(Platform::WriteSettingDword(kKey, "RenderMethod", 0xFFFFFFFFu));
    ASSERT_TRUE(Platform::WriteSettingString(kKey, "Odd = name\\", "line one\nline two \\n"));
    Platform::SettingValue aspect{Platform::SettingType::Binary, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}};
    ASSERT_TRUE(Platform::WriteSetting(kKey, "PixelAspect", aspect));
    ASSERT_TRUE(Platform::WriteSettingDword(kKey, "RenderMethod", 1));  // replaced, not added

    ASSERT_TRUE(Platform::ReadSettingDword(kKey, "RenderMethod", dword));
    EXPECT_EQ(dword, 1u);
    ASSERT_TRUE(Platform::ReadSettingString(kKey, "Odd = name\\", text));
    EXPECT_EQ(text, "line one\nline two \\n");
    Platform::SettingValue back;
    ASSERT_TRUE(Platform::ReadSetting(kKey, "PixelAspect", back));
    EXPECT_EQ(back.type, Platform::SettingType::Binary);
    EXPECT_EQ(back.bytes, aspect.bytes);
    EXPECT_FALSE(Platform::ReadSettingString(kKey, "RenderMethod", text)) << "typed reads check the type";

    // One file per key path, inside the configuration folder only.
    EXPECT_TRUE(std::filesystem::exists(folders.Dir() / "config/Software/KestruneSoftware/RozuvodoreZU.conf"));
    EXPECT_FALSE(Platform::WriteSettingDword("Software\\..\\..\\escape", "x", 1));
    EXPECT_FALSE(Platform::WriteSettingDword("Software\\a/b", "x", 1));
    EXPECT_FALSE(Platform::WriteSettingDword("Software\\\\Empty", "x", 1));
}

TEST(Settings, DamagedLinesAreSkippedAndTheRestReads) {
    TestSupport::ScopedUserFolders folders;
    std::filesystem::create_directories(folders.Dir() / "config/Software/KestruneSoftware");
    std::ofstream(folders.Dir() / "config/Software/KestruneSoftware/RozuvodoreZU.conf")
        << "dword Good=5\nbinary Bad=abc\ndword Big=99999999999\nnonsense\nstring Trail=ends with \\\n\x01\x02\xff\n"
        << "binary Cut=00ff";  // no line end: cut short
    uint32_t v = 0;
    EXPECT_TRUE(Platform::ReadSettingDword(kKey, "Good", v));
    EXPECT_EQ(v, 5u);
    Platform::SettingValue ignored;
    EXPECT_FALSE(Platform::ReadSetting(kKey, "Bad", ignored));
    EXPECT_FALSE(Platform::ReadSetting(kKey, "Big", ignored));
    EXPECT_FALSE(Platform::ReadSetting(kKey, "Trail", ignored));
    EXPECT_FALSE(Platform::ReadSetting(kKey, "Cut", ignored));
    EXPECT_FALSE(Platform::WriteSetting(kKey, "Huge", {Platform::SettingType::Binary, std::vector<uint8_t>(9u << 20)}))
        << "a store readers could not take in whole is not written";
    EXPECT_TRUE(Platform::WriteSettingDword(kKey, "Other", 2));
    EXPECT_TRUE(Platform::ReadSettingDword(kKey, "Good", v));
}

TEST(Settings, AValueWrittenByOneProcessIsReadByAnother) {
    TestSupport::ScopedUserFolders folders;
    ChildProcess writer([](int) { return Platform::WriteSettingString(kKey, "AppPathDL", "/opt/Revivazero/RozuvodoreZU") ? 0 : 1; });
    ASSERT_EQ(writer.Wait(), 0);
    std::string path;
    ASSERT_TRUE(Platform::ReadSettingString(kKey, "AppPathDL", path));
    EXPECT_EQ(path, "/opt/Revivazero/RozuvodoreZU");
}

TEST(Settings, TwoProcessesWritingAtOnceLoseNoValue) {
    TestSupport::ScopedUserFolders folders;
    auto writer = [](char tag) {
        return [tag](int) {
            for (int i = 0; i < 40; ++i)
                if (!Platform::WriteSettingDword(kKey, std::string(1, tag) + std::to_string(i), static_cast<uint32_t>(i)))
                    return 1;
            return 0;
        };
    };
    ChildProcess a(writer('a')), b(writer('b'));
    ASSERT_EQ(a.Wait(), 0);
    ASSERT_EQ(b.Wait(), 0);
    for (char tag : {'a', 'b'})
        for (int i = 0; i < 40; ++i) {
            uint32_t v = 999;
            EXPECT_TRUE(Platform::ReadSettingDword(kKey, std::string(1, tag) + std::to_string(i), v)) << tag << i;
            EXPECT_EQ(v, static_cast<uint32_t>(i));
        }
}

TEST(Settings, AWriterKilledMidWriteNeverLeavesACorruptStore) {
    TestSupport::ScopedUserFolders folders;
    ASSERT_TRUE(Platform::WriteSettingDword(kKey, "Keep", 42));
    // Large values make each write long enough for the kill to land inside one, at varying points.
    for (int round = 0; round < 5; ++round) {
        ChildProcess writer([](int fd) {
            for (uint8_t fill = 0;; ++fill) {
                Platform::SettingValue big{Platform::SettingType::Binary, std::vector<uint8_t>(256 * 1024, fill)};
                if (!Platform::WriteSetting(kKey, "Big", big)) return 1;
                if (fill == 0) ChildProcess::Report(fd, 'w');
            }
        });
        ASSERT_EQ(writer.Read(10000), 'w');
        usleep(1000 * (round * 7 % 20));
        writer.Kill();

        uint32_t keep = 0;
        EXPECT_TRUE(Platform::ReadSettingDword(kKey, "Keep", keep));
        EXPECT_EQ(keep, 42u);
        Platform::SettingValue big;
        ASSERT_TRUE(Platform::ReadSetting(kKey, "Big", big));
        ASSERT_EQ(big.bytes.size(), 256u * 1024);
        EXPECT_EQ(std::count(big.bytes.begin(), big.bytes.end(), big.bytes[0]), 256 * 1024) << "a torn value";
    }
    // The next writer clears what the killed ones left behind.
    ASSERT_TRUE(Platform::WriteSettingDword(kKey, "After", 1));
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folders.Dir() / "config/Software/KestruneSoftware")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

namespace {

std::filesystem::path StoreFile(const TestSupport::ScopedUserFolders& folders) {
    std::filesystem::create_directories(folders.Dir() / "config/Software/KestruneSoftware");
    return folders.Dir() / "config/Software/KestruneSoftware/RozuvodoreZU.conf";
}

}  // namespace

// A FIFO, a folder or a device under the file's name reads as an empty store at once, never blocks.
TEST(Settings, ANameThatIsNoRegularFileReadsAsEmptyWithoutWaiting) {
    TestSupport::ScopedUserFolders folders;
    const std::filesystem::path path = StoreFile(folders);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ChildProcess reader([](int report) {
        uint32_t v = 0;
        const bool found = Platform::ReadSettingDword(kKey, "RenderMethod", v);
        ChildProcess::Report(report, found ? 'f' : 'e');
        ChildProcess::Report(report, Platform::ReadSettings(kKey).empty() ? 'e' : 'f');
        return 0;
    });
    EXPECT_EQ(reader.Read(20000), 'e') << "the read waited on the FIFO";
    EXPECT_EQ(reader.Read(20000), 'e');
}

// All values in one read, each name once at its first place with its last value; the file is taken
// in up to its bound (1 MB), so a store of a million lines reads at once and its tail is not read.
TEST(Settings, AllValuesReadOnceWithTheLastValueOfEachNameWithinTheBound) {
    TestSupport::ScopedUserFolders folders;
    const std::filesystem::path path = StoreFile(folders);
    {
        std::ofstream out(path);
        for (int i = 0; i < 60000; ++i) out << "dword V" << (i % 30000) << '=' << i << '\n';
    }
    const auto values = Platform::ReadSettings(kKey);
    ASSERT_EQ(values.size(), 30000u);
    EXPECT_EQ(values[0].first, "V0");
    EXPECT_EQ(values[29999].first, "V29999");
    EXPECT_EQ(values[7].second.bytes, (std::vector<uint8_t>{0x37, 0x75, 0, 0})) << "V7's last value, 30007";

    {
        std::ofstream out(path);
        for (int i = 0; i < 1000000; ++i) out << "dword Value" << i << '=' << i << '\n';
    }
    ChildProcess reader([](int report) {
        const auto all = Platform::ReadSettings(kKey);
        uint32_t v = 0;
        ChildProcess::Report(report, all.size() > 1000 && all.size() < 100000 ? 'b' : 'x');
        ChildProcess::Report(report, Platform::ReadSettingDword(kKey, "Value999999", v) ? 'x' : 'b');
        return 0;
    });
    // Not a speed check: a read that scans its values for each line takes hours here.
    EXPECT_EQ(reader.Read(120000), 'b') << "the store was not read within its bound";
    EXPECT_EQ(reader.Read(120000), 'b') << "a value past the bound was read";
}

// A settings file that cannot be read is never replaced: a write leaves it and its values as they
// are, and the store says it cannot be read. Root reads every file, so the store is used by an
// unprivileged child then; a FIFO under the name cannot be read by anyone.
TEST(Settings, AFileThatCannotBeReadIsNeverReplaced) {
    TestSupport::ScopedUserFolders folders;
    const std::filesystem::path path = StoreFile(folders);
    ASSERT_TRUE(Platform::WriteSettingDword(kKey, "RenderMethod", 1));
    EXPECT_TRUE(Platform::CanReadSettings(kKey));
    const auto before = std::filesystem::file_size(path);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const bool root = geteuid() == 0;
    if (root) {
        // Every folder on the way open to the child.
        for (std::filesystem::path p = path.parent_path(); p != std::filesystem::path(folders.Dir().Path()).parent_path(); p = p.parent_path()) chmod(p.c_str(), 0777);
    }
    ChildProcess user([root](int report) {
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        ChildProcess::Report(report, Platform::CanReadSettings(kKey) ? 'r' : 'u');
        ChildProcess::Report(report, Platform::WriteSettingDword(kKey, "SampleLook", 1) ? 'w' : 'k');
        return 0;
    });
    EXPECT_EQ(user.Read(20000), 'u');
    EXPECT_EQ(user.Read(20000), 'k') << "the unreadable file was written over";
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0u);
    EXPECT_EQ(static_cast<uintmax_t>(info.st_size), before);

    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(Platform::CanReadSettings(kKey));
    EXPECT_FALSE(Platform::WriteSettingDword(kKey, "RenderMethod", 1));
    EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// A store file that is a link (settings kept in another folder) is written through: the link stays and
// the file it leads to takes the values, also when that file is not there yet.
TEST(Settings, AStoreThatIsALinkIsWrittenThrough) {
    TestSupport::ScopedUserFolders folders;
    TestSupport::TempDir elsewhere;
    const std::filesystem::path path = StoreFile(folders);
    const std::string kept = elsewhere / "kept.conf";
    std::filesystem::create_symlink(kept, path);
    for (uint32_t value : {7u, 8u}) {
        ASSERT_TRUE(Platform::WriteSettingDword(kKey, "RenderMethod", value));
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        uint32_t read = 0;
        EXPECT_TRUE(Platform::ReadSettingDword(kKey, "RenderMethod", read));
        EXPECT_EQ(read, value);
    }
    ASSERT_TRUE(Platform::WriteSettingString(kKey, "Name", "x"));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    struct stat info {};
    ASSERT_EQ(stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto files = std::distance(std::filesystem::directory_iterator(elsewhere.Path()), {});
    EXPECT_EQ(files, 1) << "nothing left beside the linked file";
    uint32_t read = 0;
    EXPECT_TRUE(Platform::ReadSettingDword(kKey, "RenderMethod", read));
    EXPECT_EQ(read, 8u);
}

// Whether the settings can be kept is judged where a linked file really lies: a link into a missing or
// read-only folder cannot be written through, whatever its own folder allows.
TEST(Settings, AStoreLinkedIntoAFolderThatCannotTakeItIsNotKept) {
    TestSupport::ScopedUserFolders folders;
    TestSupport::TempDir elsewhere;
    const std::filesystem::path path = StoreFile(folders);
    const std::filesystem::path locked = std::filesystem::path(elsewhere.Path()) / "locked";
    std::filesystem::create_directories(locked);
    struct Case {
        const char* what;
        std::filesystem::path target;
        bool kept;
    };
    const Case cases[] = {
        {"a writable folder", std::filesystem::path(elsewhere / "kept.conf"), true},
        {"a missing folder", std::filesystem::path(elsewhere.Path()) / "gone" / "kept.conf", false},
        {"a read-only folder", locked / "kept.conf", false},
    };
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    for (const Case& c : cases) {
        std::filesystem::remove(path);
        std::filesystem::create_symlink(c.target, path);
        // Root writes anywhere: the read-only case says nothing then.
        if (c.target.parent_path() == locked && access(locked.c_str(), W_OK) == 0) continue;
        EXPECT_EQ(Platform::CanWriteSettings(kKey), c.kept) << c.what;
        EXPECT_EQ(Platform::WriteSettingDword(kKey, "RenderMethod", 1), c.kept) << c.what;
    }
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A write past the process's file-size limit (the signal ignored, as the editor does) fails like one on
// a full disk: false, the values before it kept, nothing left beside the file.
TEST(Settings, AWritePastTheFileSizeLimitFailsAndKeepsTheStore) {
    TestSupport::ScopedUserFolders folders;
    const std::filesystem::path path = StoreFile(folders);
    ASSERT_TRUE(Platform::WriteSettingDword(kKey, "Keep", 42));
    ChildProcess writer([](int report) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        Platform::SettingValue big{Platform::SettingType::Binary, std::vector<uint8_t>(256 * 1024, 7)};
        ChildProcess::Report(report, Platform::WriteSetting(kKey, "Big", big) ? 'w' : 'f');
        ChildProcess::Report(report, Platform::WriteSettingDword(kKey, "Small", 1) ? 'w' : 'f');
        return 0;
    });
    EXPECT_EQ(writer.Read(20000), 'f');
    EXPECT_EQ(writer.Read(20000), 'w') << "a write within the limit still succeeds";
    EXPECT_EQ(writer.Wait(), 0);
    uint32_t keep = 0;
    EXPECT_TRUE(Platform::ReadSettingDword(kKey, "Keep", keep));
    EXPECT_EQ(keep, 42u);
    Platform::SettingValue big;
    EXPECT_FALSE(Platform::ReadSetting(kKey, "Big", big));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}
