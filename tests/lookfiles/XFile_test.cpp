#include "lookfiles/XFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>

#include "StreamBytes.h"
#include "support/ChildProcess.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(XFileMemory, PositionsClampToTheBlockAndReadsStopAtItsEnd) {
    XFile empty;
    uint8_t none = 0;
    empty.Open(XFileSpec(&none, 0), XFile::OpenMode::kRead);
    EXPECT_EQ(empty.GetSize(), 0u);
    EXPECT_EQ(empty.Tell(), 0u);
    EXPECT_EQ(empty.ReadInt32(true), 0u);  // nothing there reads as zero, never as what lies beyond
    EXPECT_EQ(empty.Tell(), 0u);

    std::array<uint8_t, 10> block{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    XFile file;
    file.Open(XFileSpec(block.data(), 10), XFile::OpenMode::kRead);
    file.Seek(50);
    EXPECT_EQ(file.Tell(), 10u);
    file.Seek(8);
    file.Skip(3);
    EXPECT_EQ(file.Tell(), 10u);
    file.Seek(8);
    EXPECT_EQ(file.ReadInt32(true), 0x090A0000u);
    EXPECT_EQ(file.Tell(), 10u);
    file.Skip(-4);
    EXPECT_EQ(file.Tell(), 6u);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), 0);
}

TEST(XFileMemory, AWriteThatDoesNotFitFailsWholeAndTouchesNothingBeyond) {
    std::array<uint8_t, 8> block{};
    block.fill(0xEE);
    XFile file;
    file.Open(XFileSpec(block.data(), 6), XFile::OpenMode::kReadWrite);
    file.WriteInt32(0x01020304, true);
    EXPECT_THROW(file.WriteInt32(0x05060708, true), long);
    EXPECT_EQ(block, (std::array<uint8_t, 8>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(XFile, ByteOrdersOfWordsAndDoubles) {
    std::array<uint8_t, 32> block{};
    XFile file;
    file.Open(XFileSpec(block.data(), 32), XFile::OpenMode::kReadWrite);
    file.WriteInt32('expo', true);
    file.WriteInt32('expo', false);
    file.WriteDouble(1.0, true);
    file.WriteDouble(-2.5e-300, false);
    file.WriteInt8(0x7F);
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 16),
              (Bytes{'e', 'x', 'p', 'o', 'o', 'p', 'x', 'e', 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    file.Seek(0);
    EXPECT_EQ(file.ReadInt32(true), uint32_t{'expo'});
    EXPECT_EQ(file.ReadInt32(false), uint32_t{'expo'});
    EXPECT_EQ(file.ReadInt64(true), 1.0);
    EXPECT_EQ(file.ReadInt64(false), -2.5e-300);
    EXPECT_EQ(block[24], 0x7F);
}

TEST(XFileDisk, OpenModesKeepOrCreateAndExcludeASecondStream) {
    TempFolder folder;
    const std::string path = folder.File("a.bin");
    XFile file;
    try {
        file.Open(XFileSpec(path), XFile::OpenMode::kRead);
        FAIL() << "a missing file opened";
    } catch (long code) {
        EXPECT_EQ(code, 2);
    }
    WriteWholeFile(path, {1, 2, 3, 4, 5});
    file.Open(XFileSpec(path), XFile::OpenMode::kReadWrite);
    EXPECT_EQ(file.GetSize(), 5u);
    XFile second;
    try {
        second.Open(XFileSpec(path), XFile::OpenMode::kRead);
        FAIL() << "a file held by another stream opened";
    } catch (long code) {
        EXPECT_EQ(code, XFile::kHeldElsewhere);
    }
    file.Seek(2);
    EXPECT_EQ(file.ReadInt32(true), 0x03040500u);  // short at the end: the missing byte reads as zero
    file.Seek(1);
    file.Truncate();
    EXPECT_EQ(file.GetSize(), 1u);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadWholeFile(path), Bytes{1});
    second.Open(XFileSpec(path), XFile::OpenMode::kRead);  // free again once closed
}

// Readers of one file share it, in one process or in two; a writer in place holds it alone, so a
// reader never meets a file in the middle of a write. A replacement writes a new file: the readers of
// the old one read it whole meanwhile, and the replacement is not held up by them.
TEST(XFileDisk, ReadersShareAFileAndOnlyAWriterHoldsItAlone) {
    using Mode = XFile::OpenMode;
    struct Case {
        const char* what;
        Mode held, opened;
        bool opens;
    };
    const Case cases[] = {
        {"two readers", Mode::kRead, Mode::kRead, true},
        {"a reader beside a writer", Mode::kReadWrite, Mode::kRead, false},
        {"a writer beside a reader", Mode::kRead, Mode::kReadWrite, false},
        {"two writers", Mode::kReadWrite, Mode::kReadWrite, false},
        {"a reader beside a replacement being written", Mode::kReplace, Mode::kRead, true},
        {"a replacement beside a reader", Mode::kRead, Mode::kReplace, true},
    };
    TempFolder folder;
    const std::string path = folder.File("look.vu5");
    const Bytes old{1, 2, 3, 4, 5, 6, 7, 8}, replaced{9, 9, 9, 9};
    const auto readAll = [](XFile& file) {
        Bytes bytes(file.GetSize());
        file.Seek(0);
        file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    };
    for (const bool otherProcess : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (otherProcess ? ", in two processes" : ", in one process"));
            WriteWholeFile(path, old);
            const auto holdIn = [&](XFile& holder) {
                holder.Open(XFileSpec(path), c.held);
                if (c.held == Mode::kReplace) holder.WriteInt32(0xDEADBEEF, true);  // never committed
            };
            XFile holder;
            std::unique_ptr<TestSupport::ChildProcess> child;
            if (otherProcess) {
                child = std::make_unique<TestSupport::ChildProcess>([&](int report) {
                    XFile held;
                    try {
                        holdIn(held);
                    } catch (long) {
                        return 1;
                    }
                    TestSupport::ChildProcess::Report(report, 'h');
                    for (;;) pause();
                });
                ASSERT_EQ(child->Read(10000), 'h');
            } else {
                holdIn(holder);
            }
            XFile second;
            try {
                second.Open(XFileSpec(path), c.opened);
                EXPECT_TRUE(c.opens) << "opened";
            } catch (long code) {
                EXPECT_FALSE(c.opens) << "refused with " << code;
                EXPECT_EQ(code, XFile::kHeldElsewhere);
                continue;
            }
            if (c.opened == Mode::kReplace) {
                second.Write(replaced.data(), static_cast<uint32_t>(replaced.size()));
                EXPECT_NO_THROW(second.Commit());
                EXPECT_EQ(ReadWholeFile(path), replaced);
                if (!otherProcess) {
                    EXPECT_EQ(readAll(holder), old) << "the reader read the old file whole";
                }
            } else {
                EXPECT_EQ(readAll(second), old);
                if (!otherProcess && c.held == Mode::kRead) {
                    EXPECT_EQ(readAll(holder), old);
                }
            }
        }
    }
}

// Reads from a disk file are served from a read-ahead: every position, seek, skip and write must
// still act where the stream stands, not where the file's own position went.
TEST(XFileDisk, ReadAheadKeepsEveryOperationAtTheStreamsPosition) {
    TempFolder folder;
    const std::string path = folder.File("big.bin");
    Bytes content(200 * 1024);
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7 + i / 256);
    WriteWholeFile(path, content);
    const auto wordAt = [&](size_t at) {
        return uint32_t{content[at]} << 24 | uint32_t{content[at + 1]} << 16 | uint32_t{content[at + 2]} << 8 | content[at + 3];
    };
    XFile file;
    // Read from start to end, one odd-sized step at a time: every fill of the read-ahead, small at
    // first and growing, ends inside some step.
    file.Open(XFileSpec(path), XFile::OpenMode::kRead);
    Bytes step(7);
    for (size_t at = 0; at + step.size() <= content.size(); at += step.size()) {
        file.Read(step.data(), static_cast<uint32_t>(step.size()));
        ASSERT_TRUE(std::equal(step.begin(), step.end(), content.begin() + static_cast<std::ptrdiff_t>(at))) << "at " << at;
    }
    file.Close();

    file.Open(XFileSpec(path), XFile::OpenMode::kReadWrite);
    EXPECT_EQ(file.ReadInt32(true), wordAt(0));
    EXPECT_EQ(file.Tell(), 4u);
    file.Seek(100);  // within what was read ahead
    EXPECT_EQ(file.ReadInt32(true), wordAt(100));
    file.Seek(2);  // back
    EXPECT_EQ(file.ReadInt32(true), wordAt(2));
    file.Skip(70000);  // past it
    EXPECT_EQ(file.Tell(), 70006u);
    EXPECT_EQ(file.ReadInt32(true), wordAt(70006));
    file.Seek(65534);
    EXPECT_EQ(file.ReadInt32(true), wordAt(65534));
    Bytes large(100 * 1024);  // more than a read-ahead at once
    file.Seek(10);
    file.Read(large.data(), static_cast<uint32_t>(large.size()));
    EXPECT_TRUE(std::equal(large.begin(), large.end(), content.begin() + 10));
    EXPECT_EQ(file.Tell(), 10u + 100 * 1024);
    EXPECT_EQ(file.GetSize(), content.size());
    EXPECT_EQ(file.Tell(), 10u + 100 * 1024);

    file.Seek(20);
    EXPECT_EQ(file.ReadInt32(true), wordAt(20));
    file.WriteInt32(0xDEADBEEF, true);  // lands right after the word read, not after the read-ahead
    for (int i = 0; i < 4; ++i) content[24 + i] = static_cast<uint8_t>(0xDEADBEEF >> (24 - 8 * i));
    EXPECT_EQ(file.ReadInt32(true), wordAt(28));
    file.Seek(24);
    EXPECT_EQ(file.ReadInt32(true), 0xDEADBEEFu);
    file.Seek(static_cast<uint32_t>(content.size() - 2));
    EXPECT_EQ(file.ReadInt32(true), wordAt(content.size() - 4) << 16);  // the missing bytes read as zero
    file.Seek(40);
    EXPECT_EQ(file.ReadInt32(true), wordAt(40));
    file.Truncate();
    EXPECT_EQ(file.GetSize(), 44u);
    EXPECT_EQ(file.Close(), 0);
    content.resize(44);
    EXPECT_EQ(ReadWholeFile(path), content);
}

TEST(XFileDisk, AReplacementTakesThePathOnlyWhenCommitted) {
    TempFolder folder;
    const std::string path = folder.File("look.vu5");
    WriteWholeFile(path, {9, 9, 9});
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    {
        XFile abandoned;
        abandoned.Open(XFileSpec(path), XFile::OpenMode::kReplace);
        abandoned.WriteInt32(1, true);
    }  // destroyed without a commit, as after a failed write
    EXPECT_EQ(ReadWholeFile(path), (Bytes{9, 9, 9}));
    EXPECT_EQ(folder.EntryCount(), 1u);

    XFile file;
    file.Open(XFileSpec(path), XFile::OpenMode::kReplace);
    file.WriteInt32(0x0A0B0C0D, true);
    EXPECT_EQ(ReadWholeFile(path), (Bytes{9, 9, 9}));  // readers see the old file until the commit
    file.Commit();
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadWholeFile(path), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(folder.EntryCount(), 1u);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    XFile nowhere;
    EXPECT_THROW(nowhere.Open(XFileSpec(folder.File("missing/look.vu5")), XFile::OpenMode::kReplace), long);
}

TEST(XFileDisk, OnlyRegularFilesOpenAndNothingWaitsOnAFifo) {
    TempFolder folder;
    const std::string fifo = folder.File("look.vu5");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Should the open wait for a writer, this one lets it go after a while and says so.
    std::atomic<bool> writerFoundAReader{false};
    std::thread rescue([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            writerFoundAReader = true;
            close(fd);
        }
    });
    for (const std::string& path : {fifo, folder.Path().string()}) {
        for (const XFile::OpenMode mode : {XFile::OpenMode::kRead, XFile::OpenMode::kReadWrite}) {
            XFile file;
            try {
                file.Open(XFileSpec(path), mode);
                ADD_FAILURE() << path << " opened";
            } catch (long code) {
                // A folder opened for writing fails in the open itself, with its own code.
                if (path == fifo) {
                    EXPECT_EQ(code, 22);
                }
            }
        }
    }
    rescue.join();
    EXPECT_FALSE(writerFoundAReader.load()) << "an open waited on the FIFO";
}

// The new files are hidden and named apart from their target: a save whose process was killed left
// one, which the next save into the folder removes; files of the user's that only look alike stay.
TEST(XFileDisk, TheNextSaveRemovesWhatAKilledSaveLeftButNotASaveStillRunning) {
    TempFolder folder;
    const std::string path = folder.File("look.vu5");
    WriteWholeFile(path, {9});
    WriteWholeFile(folder.File(".rzsave-00000000beef"), {1, 2});  // a save whose process was killed
    WriteWholeFile(folder.File("other.vu5.tmp00beef"), {3});      // the user's: not ours to remove
    XFile running;  // a save of the same file in progress elsewhere
    running.Open(XFileSpec(path), XFile::OpenMode::kReplace);

    XFile file;
    file.Open(XFileSpec(path), XFile::OpenMode::kReplace);
    file.WriteInt32(7, true);
    file.Commit();
    EXPECT_EQ(file.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.File(".rzsave-00000000beef")));
    EXPECT_TRUE(std::filesystem::exists(folder.File("other.vu5.tmp00beef")));
    EXPECT_EQ(folder.EntryCount(), 3u) << "the running save keeps its new file";

    running.WriteInt32(5, true);
    running.Commit();  // and can still finish
    EXPECT_EQ(running.Close(), 0);
    EXPECT_EQ(ReadWholeFile(path), (Bytes{0, 0, 0, 5}));
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST(XFilePaths, TitlesAndExtensions) {
    struct Case {
        const char* path;
        const char* title;
        const char* stripped;
        const char* withVu5;
    };
    const Case cases[] = {
        {"/l/Night.alt.vu5", "Night.alt", "Night", "/l/Night.alt.vu5"},
        {"/l/Night.alt", "Night", "Night", "/l/Night.vu5"},
        {"/l/Night", "Night", "Night", "/l/Night.vu5"},
        {"C:\\l\\Day.vu5", "Day", "Day", "C:\\l\\Day.vu5"},
        {"/l/.hidden", "", "", "/l/.hidden.vu5"},
        {"/l/a.verylongext", "a", "a", "/l/a.verylongext.vu5"},
        // A dot in a folder name is never taken for the file's extension.
        {"/home/looks.d/Night", "Night", "Night", "/home/looks.d/Night.vu5"},
    };
    for (const Case& c : cases) {
        XFile file;
        uint8_t byte = 0;
        XFileSpec spec(c.path);
        spec.memoryBlock = &byte;  // the title comes from the path whatever the stream works on
        spec.memoryBlockSize = 1;
        file.Open(spec, XFile::OpenMode::kRead);
        std::string title;
        file.GetFileTitle(title, false);
        EXPECT_EQ(title, c.title) << c.path;
        file.GetFileTitle(title, true);
        EXPECT_EQ(title, c.stripped) << c.path;
        XFileSpec renamed(c.path);
        renamed.SetExtension(".vu5");
        EXPECT_EQ(renamed.path, c.withVu5) << c.path;
    }
}

TEST(XFilePaths, StatDeleteMoveAndFolders) {
    TempFolder folder;
    const std::string empty = folder.File("empty"), full = folder.File("full");
    WriteWholeFile(empty, {});
    WriteWholeFile(full, {1, 2, 3});
    EXPECT_EQ(XFile::Stat(empty.c_str()), 0u);
    EXPECT_EQ(XFile::Stat(folder.File("none").c_str()), 0u);
    EXPECT_EQ(XFile::Stat(full.c_str()), 3u);
    EXPECT_EQ(XFile::GetFileSize(full), 3u);
    EXPECT_THROW(XFile::Move(full, empty.c_str()), long);  // never moves over an existing file
    XFile::Move(full, folder.File("moved").c_str());
    EXPECT_EQ(XFile::Stat(folder.File("moved").c_str()), 3u);
    XFile::Delete(folder.File("moved"));
    EXPECT_THROW(XFile::Delete(folder.File("moved")), long);
    EXPECT_TRUE(XFile::CreateFolder(folder.File("sub").c_str()));
    EXPECT_FALSE(XFile::CreateFolder(folder.File("sub").c_str()));
}

}  // namespace
