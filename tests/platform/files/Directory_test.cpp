/*
 * Checks the platform calls for listing and removing directories against real folders, files and
 * symbolic links built in temporary folders. The first test lists without following links, so a
 * link is neither reported as a folder nor followed when it is removed. The second passes true as
 * the third argument, so links to folders are listed through and reported as folders.
 */
#include "platform/files/Directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

TEST(Directory, ListsWithoutFollowingLinks) {
    TestSupport::TempDir dir, outside;
    std::filesystem::create_directories(dir / "tree/sub");
    std::ofstream(dir / "tree/file") << "x";
    std::filesystem::create_directory_symlink(outside.Path(), dir / "tree/link");
    // A link to the tree itself, used below to show that a listed folder may not be a link when
    // links are not followed.
    std::filesystem::create_directory_symlink(dir / "tree", dir / "treelink");

    std::vector<Platform::DirectoryEntry> entries;
    ASSERT_TRUE(Platform::ListDirectory(dir / "tree", entries));
    // Entries come back in no promised order, so they are sorted by name before indexing, giving
    // file, link, sub.
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "file");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "link");
    EXPECT_FALSE(entries[1].isDirectory) << "a link to a folder is not a folder of the tree";
    // Index 2 is the real sub-folder "sub".
    EXPECT_TRUE(entries[2].isDirectory);

    EXPECT_FALSE(Platform::ListDirectory(dir / "treelink", entries)) << "the listed folder itself must not be a link";
    EXPECT_FALSE(Platform::ListDirectory(dir / "missing", entries));

    EXPECT_TRUE(Platform::RemoveFile(dir / "tree/link"));
    EXPECT_TRUE(std::filesystem::exists(outside.Path())) << "removing a link leaves its target";
    EXPECT_FALSE(Platform::RemoveDirectory(dir / "tree")) << "not empty";
}

// Folders the user chose may be links, and so may their sub-folders; a link still leading nowhere is a
// plain entry.
TEST(Directory, ListsThroughLinksWhenAskedTo) {
    TestSupport::TempDir dir, outside;
    std::filesystem::create_directories(dir / "tree");
    std::filesystem::create_directory(outside / "sub");
    std::ofstream(outside / "file") << "x";
    std::filesystem::create_directory_symlink(outside.Path(), dir / "tree/link");
    std::filesystem::create_symlink(dir / "missing", dir / "tree/dangling");

    std::vector<Platform::DirectoryEntry> entries;
    ASSERT_TRUE(Platform::ListDirectory(dir / "tree/link", entries, true));
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "file");
    EXPECT_TRUE(entries[1].isDirectory);

    // entries still holds the two entries from the previous call, so a size of 2 here shows the
    // list is replaced rather than appended to.
    ASSERT_TRUE(Platform::ListDirectory(dir / "tree", entries, true));
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "dangling");
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "link");
    EXPECT_TRUE(entries[1].isDirectory);
}
