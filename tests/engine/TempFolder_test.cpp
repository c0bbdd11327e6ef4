/*
 * Tests that EmptyTempFolder removes only the paging folders under a root whose names match its
 * pattern, leaving every other entry, and never walking into a symbolic link or deleting what one
 * points to. It also keeps the folder a live VirtualImageBuffer is paging into, removes a root it
 * leaves empty, and leaves a linked, missing or empty root alone. Each test builds its files
 * inside a TestSupport::TempDir, so removal is checked against a known layout. The last tests
 * check that EngineTempRoot lies under the user cache folder and that DirectoryTree lists and
 * deletes a whole tree.
 */
#include "engine/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/imaging/VirtualImageBuffer.h"
#include "engine/DirectoryTree.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// Creates the parent folders first, so a nested path can be made in one call, and writes one byte
// so the file is not empty.
void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << "x";
}
}  // namespace

TEST(TempFolder, RemovesOnlyItsOwnFoldersAndNeverFollowsALink) {
    TestSupport::TempDir dir, outside;
    const std::string root = dir / "Temp";
    Touch(root + "/VTVodiruImageTemp0000/Tile0000");
    Touch(root + "/VTVodiruImageTemp0000/Tile0001");
    Touch(root + "/VTVodiruImageTemp12345/a/b/c/deep");  // four levels below the root: stays
    Touch(root + "/VTVodiruImageTemp0001/.keep");        // hidden entries are neither listed nor removed
    Touch(root + "/VTVodiruImageTempX/Tile0000");        // not the pattern
    Touch(root + "/user file");
    Touch(outside / "precious/file");
    fs::create_directory_symlink(outside / "precious", root + "/VTVodiruImageTemp0002");
    Touch(root + "/VTVodiruImageTemp0003/Tile0000");
    // A link inside a real paging folder: the folder must go while the folder the link points to
    // stays.
    fs::create_directory_symlink(outside / "precious", root + "/VTVodiruImageTemp0003/escape");

    // The root is given with a trailing separator here and without one in the other tests; both
    // forms must work.
    EmptyTempFolder(root + "/");

    EXPECT_FALSE(fs::exists(root + "/VTVodiruImageTemp0000"));
    EXPECT_FALSE(fs::exists(root + "/VTVodiruImageTemp0003"));
    EXPECT_TRUE(fs::exists(root + "/VTVodiruImageTemp12345/a/b/c/deep"));
    EXPECT_FALSE(fs::exists(root + "/VTVodiruImageTemp12345/a/b/c/x"));
    EXPECT_TRUE(fs::exists(root + "/VTVodiruImageTemp0001/.keep"));
    EXPECT_TRUE(fs::exists(root + "/VTVodiruImageTempX/Tile0000"));
    EXPECT_TRUE(fs::exists(root + "/user file"));
    EXPECT_TRUE(fs::is_symlink(root + "/VTVodiruImageTemp0002")) << "a link named like our folder is not ours";
    EXPECT_TRUE(fs::exists(outside / "precious/file"));
}

TEST(TempFolder, TheFoldersOfALivingProcessStay) {
    TestSupport::TempDir dir;
    const std::string root = dir / "Temp";
    // The temp root is shared by the whole process, so the previous one is saved and put back
    // after the buffer's scope ends.
    const std::string previousRoot = VirtualImageBuffer::TempRoot();
    VirtualImageBuffer::SetTempRoot(root);
    {
        VirtualImageBuffer living;  // pages into its own folder while this process runs
        ASSERT_TRUE(living.CreateTiles(64, 64, 2, 2));
        ASSERT_TRUE(fs::is_directory(living.folder));
        Touch(living.folder + "/Tile0000");
        Touch(root + "/VTVodiruImageTemp9999/Tile0000");  // left by a process that has ended

        EmptyTempFolder(root);
        EXPECT_TRUE(fs::exists(living.folder + "/Tile0000"));
        EXPECT_FALSE(fs::exists(root + "/VTVodiruImageTemp9999"));
        fs::remove(living.folder + "/Tile0000");
    }
    VirtualImageBuffer::SetTempRoot(previousRoot);
}

TEST(TempFolder, AnEmptiedRootGoesAndALinkedOrMissingRootIsLeftAlone) {
    TestSupport::TempDir dir, outside;
    Touch(dir / "Temp/VTVodiruImageTemp0000/Tile0000");
    EmptyTempFolder(dir / "Temp");
    EXPECT_FALSE(fs::exists(dir / "Temp"));
    // Only the emptied Temp folder is removed; its parent stays.
    EXPECT_TRUE(fs::exists(dir.Path()));

    Touch(outside / "VTVodiruImageTemp0000/Tile0000");
    fs::create_directory_symlink(outside.Path(), dir / "Linked");
    // The root itself is a link, so nothing behind it is touched.
    EmptyTempFolder(dir / "Linked");
    EXPECT_TRUE(fs::exists(outside / "VTVodiruImageTemp0000/Tile0000"));

    // A root that does not exist and an empty path must both return without doing anything.
    EmptyTempFolder(dir / "Missing");
    EmptyTempFolder("");
}

TEST(TempFolder, EngineRootLiesInTheUserCacheFolder) {
    TestSupport::ScopedUserFolders folders;
    EXPECT_EQ(EngineTempRoot(), folders.Dir() / "cache/Revivazero/Temp");
    // Asking for the root also creates its parent folder under the cache.
    EXPECT_TRUE(fs::is_directory(folders.Dir() / "cache/Revivazero"));
}

TEST(DirectoryTree, ListsFilesAndFoldersOfTheWholeTree) {
    TestSupport::TempDir dir;
    Touch(dir / "a/one");
    Touch(dir / "a/b/two");
    Touch(dir / "three");
    DirectoryTree tree;
    // The root is set with an empty name and its full path as a folder.
    tree.Set("", (dir.Path() + "//").c_str(), DirectoryTree::kFolder);
    EXPECT_EQ(tree.FullPath(), dir.Path()) << "trailing separators trimmed";

    std::vector<DirectoryTree::Entry> files, folders;
    tree.CollectFiles(files);
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.folder + "/" + f.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{dir / "a/b/two", dir / "a/one", dir / "three"}));
    tree.AppendFolders(folders);
    ASSERT_EQ(folders.size(), 1u) << "direct sub-folders only";
    EXPECT_EQ(folders[0].name, "a");

    // Removes the tree together with its root folder, as the next line checks.
    tree.DeleteAll("", dir.Path().c_str(), 0, 3);
    EXPECT_FALSE(fs::exists(dir.Path()));
}
