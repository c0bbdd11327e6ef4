/*
 * Tests a tiled image buffer whose tiles live as files under a numbered folder of a temporary
 * root, or in memory under a shared byte budget. FillFrom and Expected give every pixel channel a
 * value unique to its place in the whole image, so a block read back shows exactly where its
 * pixels came from. MakeImage builds a 10 x 7 image from four unequal tiles. Each test runs inside
 * a TempHome, so folders land under its TileRoot, which several tests check is left empty.
 */
#include "core/imaging/VirtualImageBuffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CpuRender/KernelFrame.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using Rect = VirtualImageBuffer::Rect;

namespace {

// Every channel of pixel (x, y) of the whole image holds a value unique to it and the channel.
float Expected(int x, int y, int c) { return static_cast<float>(y * 1000 + x) + 0.25f * static_cast<float>(c); }

// Allocates w x h and fills it as if it were the part of the whole image whose top-left is (x0,
// y0). For example, a block filled from (6, 0) gets r = 6 and a = 6.75 at its own (0, 0). A failed
// ASSERT here returns only from this helper.
void FillFrom(FloatBufferRGBA& image, int w, int h, int x0, int y0) {
    ASSERT_TRUE(image.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            FloatPixelRGBA& p = image.Row(y)[x];
            p = {Expected(x0 + x, y0 + y, 0), Expected(x0 + x, y0 + y, 1), Expected(x0 + x, y0 + y, 2), Expected(x0 + x, y0 + y, 3)};
        }
}

// Only r and a are compared. For example, against (4, 2), the block's pixel (0, 0) must hold r =
// 2004.
bool Matches(const FloatBufferRGBA& image, int x0, int y0) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const FloatPixelRGBA& p = image.Row(y)[x];
            if (p.r != Expected(x0 + x, y0 + y, 0) || p.a != Expected(x0 + x, y0 + y, 3)) return false;
        }
    return true;
}

// A 10 x 7 image in a 2 x 2 grid of unequal tiles, every tile stored.
void MakeImage(VirtualImageBuffer& image) {
    ASSERT_TRUE(image.CreateTiles(10, 7, 2, 2));
    // The rectangles are left, top, right, bottom, with right and bottom exclusive. Index i maps
    // to tile (i % 2, i / 2), column first, so i = 1 is tile (1, 0) covering x 6..9.
    const Rect rects[4] = {{0, 0, 6, 4}, {6, 0, 10, 4}, {0, 4, 6, 7}, {6, 4, 10, 7}};
    for (int i = 0; i < 4; ++i) {
        FloatBufferRGBA block;
        FillFrom(block, rects[i].Width(), rects[i].Height(), rects[i].left, rects[i].top);
        ASSERT_TRUE(image.GetTile(i % 2, i / 2)->Store(block, rects[i].left, rects[i].top));
    }
}

int FolderNumber(const VirtualImageBuffer& image) {
    const std::string name = fs::path(image.folder).filename().string();
    // The folder name must start with the 17-character prefix, and the digits after it are its
    // number.
    EXPECT_EQ(name.rfind("VTVodiruImageTemp", 0), 0u) << name;
    return std::stoi(name.substr(17));
}

}  // namespace

TEST(VirtualImageBuffer, TilesStoreAndReadBackAcrossTileBorders) {
    TempHome home;
    VirtualImageBuffer image;
    MakeImage(image);
    EXPECT_EQ(fs::path(image.folder).parent_path(), home.TileRoot());
    // The 17-character prefix plus four digits gives 21 characters.
    EXPECT_EQ(fs::path(image.folder).filename().string().size(), 21u);  // four digits
    EXPECT_EQ(image.GetTile(0, 0)->path, image.folder + "/Tile0000");
    EXPECT_EQ(image.GetTile(1, 1)->path, image.folder + "/Tile0003");
    // 6 x 4 pixels of four floats each is 384 bytes. Tile (1, 1) is 4 x 3, which is 192 bytes.
    EXPECT_EQ(fs::file_size(image.GetTile(0, 0)->path), 6u * 4 * 16);
    EXPECT_EQ(fs::file_size(image.GetTile(1, 1)->path), 4u * 3 * 16);
    // Column 2 and column -1 both lie outside the 2 x 2 grid.
    EXPECT_EQ(image.GetTile(2, 1), nullptr);
    EXPECT_EQ(image.GetTile(-1, 0), nullptr);

    // Whole image and one region spanning all four tiles, into a padded image.
    FloatBufferRGBA whole;
    ASSERT_TRUE(image.ReadRegion({0, 0, 10, 7}, whole));
    EXPECT_TRUE(Matches(whole, 0, 0));
    FloatBufferRGBA_IPP padded;
    // x 4..6 crosses the column border at 6, and y 2..5 crosses the row border at 4. The padded
    // target has rows longer than its pixels, so the read must follow rowBytes.
    ASSERT_TRUE(image.ReadRegion({4, 2, 7, 6}, padded));
    EXPECT_GT(padded.rowBytes, padded.width * 16);
    EXPECT_TRUE(Matches(padded, 4, 2));

    // A written region lands in every tile it touches and nowhere else.
    FloatBufferRGBA patch;
    FillFrom(patch, 4, 3, 100, 100);
    // x 5..8 and y 3..5 touch all four tiles. The three checks below probe pixels just outside the
    // patch, which must keep their values.
    ASSERT_TRUE(image.WriteRegion({5, 3, 9, 6}, patch));
    FloatBufferRGBA readBack;
    ASSERT_TRUE(image.ReadRegion({5, 3, 9, 6}, readBack));
    EXPECT_TRUE(Matches(readBack, 100, 100));
    ASSERT_TRUE(image.ReadRegion({0, 0, 10, 7}, whole));
    EXPECT_EQ(whole.Row(2)[5].r, Expected(5, 2, 0));
    EXPECT_EQ(whole.Row(3)[4].r, Expected(4, 3, 0));
    EXPECT_EQ(whole.Row(6)[9].r, Expected(9, 6, 0));

    // A source one pixel narrower than the rectangle writes nothing.
    FloatBufferRGBA narrow;
    FillFrom(narrow, 3, 3, 500, 500);
    // The rectangle is 4 wide but the source is 3 wide. The read that follows shows no part of the
    // region changed.
    EXPECT_FALSE(image.WriteRegion({0, 0, 4, 3}, narrow));
    ASSERT_TRUE(image.ReadRegion({0, 0, 4, 3}, readBack));
    EXPECT_TRUE(Matches(readBack, 0, 0));

    // A rectangle of zero width is refused.
    EXPECT_FALSE(image.ReadRegion({3, 3, 3, 5}, readBack));
}

TEST(VirtualImageBuffer, RegionPartlyOutsideTheTiles) {
    TempHome home;
    VirtualImageBuffer image;
    MakeImage(image);
    FloatBufferRGBA fresh;
    // The 4 x 3 result maps image (0, 0) to (2, 1) and image (1, 1) to (3, 2). Pixel (0, 0) lies
    // off the image and reads 0 in a new buffer.
    ASSERT_TRUE(image.ReadRegion({-2, -1, 2, 2}, fresh));
    EXPECT_EQ(fresh.Row(0)[0].r, 0.0f);
    EXPECT_EQ(fresh.Row(1)[2].r, Expected(0, 0, 0));
    EXPECT_EQ(fresh.Row(2)[3].g, Expected(1, 1, 1));

    // An already allocated buffer of the right size is reused rather than reset.
    FloatBufferRGBA sized;  // already 4 x 3: uncovered pixels keep what they held
    ASSERT_TRUE(sized.AllocatePixels(4, 3, false));
    sized.Row(0)[0] = {7, 7, 7, 7};
    ASSERT_TRUE(image.ReadRegion({-2, -1, 2, 2}, sized));
    EXPECT_EQ(sized.Row(0)[0].r, 7.0f);
    EXPECT_EQ(sized.Row(1)[2].r, Expected(0, 0, 0));
}

TEST(VirtualImageBuffer, SameGeometryKeepsTilesNewGeometryGetsNextFolder) {
    TempHome home;
    VirtualImageBuffer image;
    MakeImage(image);
    const std::string firstFolder = image.folder;
    const int number = FolderNumber(image);
    // With the same geometry, the folder and its stored pixels stay as they were.
    ASSERT_TRUE(image.CreateTiles(10, 7, 2, 2));
    EXPECT_EQ(image.folder, firstFolder);
    FloatBufferRGBA whole;
    ASSERT_TRUE(image.ReadRegion({0, 0, 10, 7}, whole));
    EXPECT_TRUE(Matches(whole, 0, 0));

    // A different grid removes the old folder and takes the next number.
    ASSERT_TRUE(image.CreateTiles(10, 7, 1, 2));
    EXPECT_FALSE(fs::exists(firstFolder));
    EXPECT_EQ(FolderNumber(image), number + 1);
    EXPECT_EQ(image.tiles.size(), 2u);
    EXPECT_FALSE(fs::exists(image.GetTile(0, 0)->path));  // laid out, no file yet

    // No tiles: the geometry is stored all the same.
    ASSERT_TRUE(image.CreateTiles(5, 5, 0, 3));
    EXPECT_TRUE(image.tiles.empty());
    EXPECT_EQ(image.width, 5);
}

TEST(VirtualImageBuffer, DestructionLeavesNothingOnDisk) {
    TempHome home;
    {
        VirtualImageBuffer image;
        MakeImage(image);
        VirtualImageBuffer copy;
        // Both buffers go out of scope here; afterwards the root must still exist and hold
        // nothing.
        ASSERT_TRUE(copy.StoreImage(image));
        ASSERT_TRUE(fs::exists(image.folder));
    }
    ASSERT_TRUE(fs::is_directory(home.TileRoot()));
    EXPECT_TRUE(fs::is_empty(home.TileRoot()));
    VirtualImageBuffer cleared;
    MakeImage(cleared);
    // Clear removes the folder and resets the width and the tiles.
    cleared.Clear();
    EXPECT_TRUE(fs::is_empty(home.TileRoot()));
    EXPECT_EQ(cleared.width, 0);
    EXPECT_TRUE(cleared.tiles.empty());
}

TEST(VirtualImageBuffer, MatchLayoutZeroFillsAndStoreImageCopies) {
    TempHome home;
    VirtualImageBuffer source;
    ASSERT_TRUE(source.CreateTiles(8, 4, 2, 1));
    FloatBufferRGBA block;
    FillFrom(block, 5, 4, 0, 0);
    // Only a 5 x 4 block is stored in tile (0, 0), so tile (1, 0) has neither a rectangle nor a
    // file.
    ASSERT_TRUE(source.GetTile(0, 0)->Store(block, 0, 0));  // tile (1, 0) never stored

    VirtualImageBuffer layout;
    // The copy takes each tile's rectangle: tile (0, 0) reads as 5 wide and all zeros. Tile (1,
    // 0), with an empty rectangle and no file, fails to read.
    ASSERT_TRUE(layout.MatchLayout(source));
    EXPECT_EQ(layout.GetTile(0, 0)->rect, (Rect{0, 0, 5, 4}));
    EXPECT_TRUE(layout.GetTile(1, 0)->rect.IsEmpty());
    EXPECT_FALSE(fs::exists(layout.GetTile(1, 0)->path));
    FloatBufferRGBA zeros;
    ASSERT_TRUE(layout.GetTile(0, 0)->Read(zeros));
    EXPECT_EQ(zeros.width, 5);
    EXPECT_EQ(zeros.Row(3)[4].r, 0.0f);
    EXPECT_FALSE(layout.GetTile(1, 0)->Read(zeros));

    VirtualImageBuffer copy;
    ASSERT_TRUE(copy.StoreImage(source));
    FillFrom(block, 5, 4, 50, 50);
    // Overwriting the source after StoreImage must leave the copy's pixels, kept in files of its
    // own, unchanged.
    ASSERT_TRUE(source.WriteRegion({0, 0, 5, 4}, block));  // the copy keeps its own pixels
    FloatBufferRGBA read;
    ASSERT_TRUE(copy.ReadRegion({0, 0, 5, 4}, read));
    EXPECT_TRUE(Matches(read, 0, 0));
    EXPECT_NE(copy.GetTile(0, 0)->path, source.GetTile(0, 0)->path);

    VirtualImageBuffer emptyGrid, match;
    // A grid of no tiles matches as no tiles.
    ASSERT_TRUE(emptyGrid.CreateTiles(4, 4, 0, 0));
    EXPECT_TRUE(match.MatchLayout(emptyGrid));
    EXPECT_TRUE(match.tiles.empty());
}

TEST(VirtualImageBuffer, StoringATileAgainReplacesItsFile) {
    TempHome home;
    VirtualImageBuffer image;
    ASSERT_TRUE(image.CreateTiles(4, 4, 1, 1));
    VirtualImageBuffer::Tile* tile = image.GetTile(0, 0);
    FloatBufferRGBA block;
    FillFrom(block, 4, 4, 0, 0);
    ASSERT_TRUE(tile->Store(block, 0, 0));
    FillFrom(block, 2, 3, 9, 9);
    // A smaller block stored at (1, 1) replaces the file, which drops to 2 x 3 x 16 = 96 bytes,
    // and the tile's rectangle becomes {1, 1, 3, 4}.
    ASSERT_TRUE(tile->Store(block, 1, 1));
    EXPECT_EQ(fs::file_size(tile->path), 2u * 3 * 16);
    FloatBufferRGBA read;
    ASSERT_TRUE(tile->Read(read));
    EXPECT_TRUE(Matches(read, 9, 9));
    EXPECT_EQ(tile->rect, (Rect{1, 1, 3, 4}));
}

TEST(VirtualImageBuffer, FoldersArePrivateAndNeverFollowLinks) {
    TempHome home;
    VirtualImageBuffer first;
    MakeImage(first);
    struct stat info {};
    ASSERT_EQ(stat(home.TileRoot().c_str(), &info), 0);
    // The root and the image folder are 0700, and tile files are 0600.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(first.folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(first.GetTile(0, 0)->path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Someone plants a link under the next folder number: it is skipped, its target stays empty.
    const int next = FolderNumber(first) + 1;
    char name[32];
    std::snprintf(name, sizeof name, "VTVodiruImageTemp%04d", next);
    const fs::path elsewhere = home.Path() / "elsewhere";
    fs::create_directory(elsewhere);
    // The symlink takes number next. The second image skips it, takes next + 1, writes nothing
    // into the target, and Clear leaves the link in place.
    fs::create_directory_symlink(elsewhere, home.TileRoot() / name);
    VirtualImageBuffer second;
    MakeImage(second);
    EXPECT_EQ(FolderNumber(second), next + 1);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    second.Clear();
    EXPECT_TRUE(fs::is_symlink(home.TileRoot() / name));  // not ours: left alone

    // A root that is a link is refused: nothing gets stored through it.
    const fs::path linkedRoot = home.Path() / "linkedRoot";
    fs::create_directory_symlink(elsewhere, linkedRoot);
    // Laying out tiles still succeeds under a symlinked root, but Store and Allocate both fail.
    VirtualImageBuffer::SetTempRoot(linkedRoot.string());
    VirtualImageBuffer refused;
    ASSERT_TRUE(refused.CreateTiles(2, 2, 1, 1));
    FloatBufferRGBA block;
    FillFrom(block, 2, 2, 0, 0);
    EXPECT_FALSE(refused.GetTile(0, 0)->Store(block, 0, 0));
    EXPECT_FALSE(refused.GetTile(0, 0)->Allocate({0, 0, 2, 2}));
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// With a memory budget, tiles live in memory while they fit and in files beyond; the image reads,
// writes and copies the same either way, and only paged tiles put anything on disk.
TEST(VirtualImageBuffer, MemoryBudgetHoldsTilesAndPagesTheRest) {
    TempHome home;
    const size_t pixelBytes = sizeof(FloatPixelRGBA);
    // Room for the two upper tiles of MakeImage (6 x 4 and 4 x 4), not for the lower ones.
    VirtualImageBuffer::MemoryBudget budget((24 + 16) * pixelBytes);
    {
        VirtualImageBuffer image;
        image.UseMemory(&budget);
        MakeImage(image);
        EXPECT_NE(image.GetTile(0, 0)->memory, nullptr);
        EXPECT_NE(image.GetTile(1, 0)->memory, nullptr);
        EXPECT_EQ(image.GetTile(0, 1)->memory, nullptr);
        EXPECT_TRUE(fs::exists(image.GetTile(0, 1)->path)) << "beyond the budget: a file";
        EXPECT_TRUE(image.Paged());
        EXPECT_EQ(budget.Held(), (24 + 16) * pixelBytes);

        FloatBufferRGBA read;
        ASSERT_TRUE(image.ReadRegion({0, 0, 10, 7}, read));
        EXPECT_TRUE(Matches(read, 0, 0));
        FloatBufferRGBA block;
        FillFrom(block, 6, 5, 50, 50);
        // x 2..7 and y 1..5 span memory tiles and file tiles alike.
        ASSERT_TRUE(image.WriteRegion({2, 1, 8, 6}, block));
        ASSERT_TRUE(image.ReadRegion({2, 1, 8, 6}, read));
        EXPECT_TRUE(Matches(read, 50, 50)) << "across memory and file tiles";

        // A copy finds the budget full and pages all of it.
        VirtualImageBuffer copy;
        copy.UseMemory(&budget);
        // The budget already holds 640 bytes, so every tile of the copy goes to a file.
        ASSERT_TRUE(copy.StoreImage(image));
        EXPECT_EQ(copy.GetTile(0, 0)->memory, nullptr);
        ASSERT_TRUE(copy.ReadRegion({2, 1, 8, 6}, read));
        EXPECT_TRUE(Matches(read, 50, 50));
    }
    EXPECT_TRUE(fs::is_empty(home.TileRoot()));
    // After both images are destroyed, the budget still counts the two freed blocks as held.
    EXPECT_EQ(budget.Held(), (24 + 16) * pixelBytes) << "blocks kept for the next image";

    // The next image of the same tiles takes the kept blocks; an image that fits makes no folder.
    VirtualImageBuffer small;
    small.UseMemory(&budget);
    // Tiles of 6 x 4 and 4 x 4 match the kept blocks. Nothing is paged, so no folder appears under
    // the root.
    ASSERT_TRUE(small.CreateTiles(10, 4, 2, 1));
    FloatBufferRGBA block;
    FillFrom(block, 6, 4, 0, 0);
    ASSERT_TRUE(small.GetTile(0, 0)->Store(block, 0, 0));
    ASSERT_TRUE(small.GetTile(1, 0)->Allocate({6, 0, 10, 4}));
    EXPECT_FALSE(small.Paged());
    EXPECT_TRUE(fs::is_empty(home.TileRoot()));
    FloatBufferRGBA zeros;
    ASSERT_TRUE(small.GetTile(1, 0)->Read(zeros));
    EXPECT_EQ(zeros.Row(3)[3].a, 0.0f) << "an allocated tile reads as zeros, kept block or not";
    EXPECT_EQ(budget.Held(), (24 + 16) * pixelBytes);
    // With the limit at zero, blocks handed back on Clear are freed rather than kept.
    budget.SetLimit(0);
    small.Clear();
    EXPECT_EQ(budget.Held(), 0u) << "over the limit, blocks given back are freed";
}
