// Custom tool files and the custom tool library: the format's numbers, round trips, and files that
// lie about themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "StreamBytes.h"
#include "lookfiles/CustomToolList.h"
#include "lookfiles/PresetFile.h"

namespace {

using Tool = CustomToolFile::Tool;
using Image = CustomToolFile::Image;

// Builds an in-memory tool for Write and AddTool; strncpy copies at most kNameBytes - 1 bytes, so
// the copy never writes the name field's last byte and a longer name is cut.
Tool MakeTool(const char* name, ToolId id, int32_t category, std::vector<double> values) {
    Tool tool;
    std::strncpy(tool.name, name, CustomToolFile::kNameBytes - 1);
    tool.toolId = id;
    tool.category = category;
    tool.values = std::move(values);
    return tool;
}

// Gives each pixel a different value, so a byte compare after a round trip catches swapped rows or
// columns. Alpha is 0x80 and the low bits are x * 3 + y * 7919. For example, pixel (1, 1) holds
// 0x80000000 | 7922. For 80 x 80 the largest sum, 625838, still stays below the alpha byte.
void FillPattern(Image& icon, int w, int h) {
    ASSERT_TRUE(icon.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) icon.Row(y)[x].argb = 0x80000000u | static_cast<uint32_t>(x * 3 + y * 7919);
}

// Lays out a 'cstl' payload by hand: the name zero-padded to a 128-byte field, then tool id,
// category and value count as 32-bit words, then each value as a 64-bit double. Its size is 140
// bytes plus 8 per value.
StreamBytes CstlChunk(const char* name, ToolId id, uint32_t category, std::vector<double> values) {
    StreamBytes data;
    data.Text(name).Zeros(128 - std::strlen(name)).U32(id).U32(category).U32(static_cast<uint32_t>(values.size()));
    for (double v : values) data.F64(v);
    return data;
}

// Collects every path below root, directories included, into an ordered set, so listings taken
// before and after an operation compare with ==.
std::set<std::string> FilesUnder(const std::filesystem::path& root) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) out.insert(e.path().string());
    return out;
}

}  // namespace

// Writing then loading keeps id, category and values, but the loaded name comes from the file
// name, not from the record.
TEST(CustomToolFile, WritesTheFormatAndReadsBackUnderTheFileTitle) {
    TempFolder folder;
    const Tool glow = MakeTool("Glow", 'cont', 3, {0.5, 0.25, -1.0});
    CustomToolFile writer;
    ASSERT_TRUE(writer.Write(XFileSpec(folder.File("Warm Glow.g5t")), glow, nullptr));
    const std::vector<uint8_t> bytes = ReadWholeFile(folder.File("Warm Glow.g5t"));
    // 180 is the 8-byte header, the 8-byte chunk head and the 164-byte payload (128 name bytes,
    // three 32-bit words, three doubles).
    EXPECT_EQ(bytes.size(), 180u);
    EXPECT_EQ(bytes, StreamBytes().Header('VU5t', 2).Chunk('cstl', CstlChunk("Glow", 'cont', 3, {0.5, 0.25, -1.0})).bytes);
    EXPECT_EQ(folder.EntryCount(), 1u);  // nothing left beside it

    const auto loaded = CustomToolFile().Load(XFileSpec(folder.File("Warm Glow.g5t")));
    ASSERT_TRUE(loaded);
    // The record says "Glow", but Load reports the file's title without its extension.
    EXPECT_STREQ(loaded->name, "Warm Glow");
    EXPECT_EQ(loaded->toolId, ToolId('cont'));
    EXPECT_EQ(loaded->category, 3);
    EXPECT_EQ(loaded->values, glow.values);

    // A copy whose name has two dots loads as "Night", so the title ends at the first dot, not the
    // last.
    std::filesystem::copy_file(folder.File("Warm Glow.g5t"), folder.File("Night.alt.g5t"));
    EXPECT_STREQ(CustomToolFile().Load(XFileSpec(folder.File("Night.alt.g5t")))->name, "Night");
}

TEST(CustomToolFile, ValuesPassThroughTheToolOfTheStoredId) {
    TempFolder folder;
    struct Case {
        ToolId id;
        std::vector<double> stored;
        bool loads;
        std::vector<double> values;
    } cases[] = {
        {'cont', {1, 2, 3, 4, 5}, true, {1, 2, 3, 0, 0}},  // three parameters: the rest become 0
        {'cont', {7}, true, {7}},
        {'zzzz', {1, 2}, false, {}},  // no such tool
    };
    // For 'cont', five stored values come back as five, with the two past its three parameters set
    // to 0. A single stored value comes back alone. For 'zzzz', which no tool answers to, Load
    // returns an empty result.
    for (const Case& c : cases) {
        // Each case overwrites the same file, so no case reads what an earlier one left.
        WriteWholeFile(folder.File("t.g5t"), StreamBytes().Header('VU5t', 2).Chunk('cstl', CstlChunk("t", c.id, 0, c.stored)).bytes);
        const auto tool = CustomToolFile().Load(XFileSpec(folder.File("t.g5t")));
        ASSERT_EQ(bool(tool), c.loads) << ToolIdText(c.id);
        if (tool) {
            EXPECT_EQ(tool->values, c.values);
        }
    }
}

TEST(CustomToolFile, IconRoundTripsExactly) {
    TempFolder folder;
    Image icon, back;
    FillPattern(icon, 80, 80);
    ASSERT_TRUE(CustomToolFile().Write(XFileSpec(folder.File("i.g5t")), MakeTool("i", 'expo', 0, {0.5}), &icon));
    EXPECT_TRUE(CustomToolFile().ReadIcon(XFileSpec(folder.File("i.g5t")), back));
    ASSERT_EQ(back.width, 80);
    ASSERT_EQ(back.height, 80);
    // Compares each row as 80 pixels of 4 bytes and streams the failing row's index.
    for (int y = 0; y < 80; ++y) ASSERT_EQ(std::memcmp(back.Row(y), icon.Row(y), 80 * 4), 0) << y;
}

// Files that lie: nothing is allocated from a size the file cannot back, and nothing crashes.
TEST(CustomToolFile, HostileFilesReadAsNothing) {
    // A valid file with one 'expo' value, used as the base that the icon cases append to.
    TempFolder folder;
    const StreamBytes good = StreamBytes().Header('VU5t', 2).Chunk('cstl', CstlChunk("x", 'expo', 0, {0.5}));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool loads;
        int iconWidth;  // after ReadIcon into an untouched target
    } cases[] = {
        {"cut inside the tool record", std::vector<uint8_t>(good.bytes.begin(), good.bytes.begin() + 60), false, 0},
        {"value count beyond the chunk",
         StreamBytes().Header('VU5t', 2).Chunk('cstl', StreamBytes().Text("x").Zeros(127).U32('expo').U32(0).U32(0x10000000u).F64(1.0)).bytes,
         false, 0},
        {"a 65535 x 65535 icon in a few bytes",
         StreamBytes(good).Chunk('icon', StreamBytes().U32(65535).U32(65535).U32(65535 * 4).Zeros(64)).bytes, true, 0},
        {"row bytes below the width",
         StreamBytes(good).Chunk('icon', StreamBytes().U32(2).U32(1).U32(4).Zeros(8)).bytes, true, 0},
        {"an icon whose length word lies",
         StreamBytes(good).U32('icon').U32(0xFFFFFFF0u).U32(4).U32(4).U32(16).Zeros(8).bytes, true, 0},
        {"only a header", StreamBytes().Header('VU5t', 2).bytes, false, 0},
        {"empty", {}, false, 0},
    };
    // The cut file stops 44 bytes into the 164-byte record. The count 0x10000000 asks for 2^31
    // bytes of doubles when only 8 are present. Both fail Load. The three icon cases keep a whole
    // 'cstl' record, so they still load as tools.
    for (const Case& c : cases) {
        WriteWholeFile(folder.File("h.g5t"), c.bytes);
        EXPECT_EQ(bool(CustomToolFile().Load(XFileSpec(folder.File("h.g5t")))), c.loads) << c.what;
        Image icon;
        // In every case ReadIcon answers true and leaves the fresh Image at width 0 with null
        // pixels. This holds whether the icon is absent or malformed: 65535 x 65535 would need
        // about 16 GiB from 64 bytes, and rows of 4 bytes cannot hold 2 pixels.
        EXPECT_TRUE(CustomToolFile().ReadIcon(XFileSpec(folder.File("h.g5t")), icon)) << c.what;
        EXPECT_EQ(icon.width, c.iconWidth) << c.what;
        EXPECT_EQ(icon.pixels, nullptr) << c.what;
    }
}

// Letters, digits, space, dot and underscore are accepted. Slash, backslash, colon, hyphen, tab
// and DEL are refused.
TEST(CustomToolFile, ToolNameFieldTakesOnlyPlainCharacters) {
    for (char c : std::string("aZ09 ._")) EXPECT_TRUE(AcceptsToolNameChar(c)) << c;
    for (char c : std::string("/\\:-\t\x7f")) EXPECT_FALSE(AcceptsToolNameChar(c)) << int(c);
    // Bytes above 127 arrive as negative chars; each must be answered without undefined behaviour.
    for (int b = 128; b < 256; ++b) EXPECT_FALSE(AcceptsToolNameChar(static_cast<char>(b))) << b;
}

// Two temporary roots stand for the program and user folders. InitFolders must run before Reload,
// which fills the listing from both.
class CustomToolListTest : public ::testing::Test {
protected:
    TempFolder program, user;
    CustomToolList list;

    void SetUp() override {
        list.InitFolders(program.Path().string(), user.Path().string());
        list.Reload();
    }
    // Builds the path inside the folder the list scans for a category, so tests write files where
    // the list will look.
    std::string ProgramFile(int category, const std::string& name) const {
        return (std::filesystem::path(list.ProgramFolder(category)) / name).string();
    }
    std::string UserFile(int category, const std::string& name) const {
        return (std::filesystem::path(list.UserFolder(category)) / name).string();
    }
};

TEST_F(CustomToolListTest, ListsBothFoldersByContentWithIcons) {
    // Category 2 maps to "Lens" in the program tree and category 4 to "Post" in the user tree,
    // below "Revivazero".
    EXPECT_EQ(list.ProgramFolder(2), (program.Path() / "Custom Tools" / "Lens").string());
    EXPECT_EQ(list.UserFolder(4), (user.Path() / "Revivazero" / "Custom Tools" / "Post").string());
    Image icon;
    FillPattern(icon, 4, 3);
    // The ".bak" name shows the listing goes by content, and the look file written as ".g5t" shows
    // the extension alone does not admit a file.
    ASSERT_TRUE(CustomToolFile().Write(XFileSpec(ProgramFile(1, "Warm.bak")), MakeTool("Warm", 'expo', 1, {1}), &icon));
    ASSERT_TRUE(CustomToolFile().Write(XFileSpec(UserFile(1, "Warm.g5t")), MakeTool("Warm", 'expo', 1, {2}), nullptr));
    ASSERT_TRUE(CustomToolFile().Write(XFileSpec(UserFile(1, "Cold.g5t")), MakeTool("Cold", 'expo', 1, {3}), nullptr));
    LookPreset::PresetFile look;  // a look file with the tools' extension is not a tool
    look.Write(XFileSpec(UserFile(1, "Look.g5t")), 1, {}, nullptr, nullptr, nullptr, nullptr, 0, 1.0);
    list.Reload();

    // Three entries: the program folder's Warm plus the user's Warm and Cold. The same name in
    // both folders gives two entries, and the look file is left out.
    ASSERT_EQ(list.GetCount(1), 3);
    XFileSpec spec;
    ASSERT_TRUE(list.GetFileSpec(1, 0, spec));
    EXPECT_EQ(spec.path, ProgramFile(1, "Warm.bak"));  // the program folder comes first
    ASSERT_TRUE(list.GetEntry(1, 0));
    EXPECT_EQ(list.GetEntry(1, 0)->width, 4);
    ASSERT_TRUE(list.GetEntry(1, 1));
    EXPECT_EQ(list.GetEntry(1, 1)->pixels, nullptr);  // no icon: an empty image, not null
    EXPECT_TRUE(list.Contains(1, "Warm"));
    EXPECT_TRUE(list.Contains(1, "Cold"));
    // Contains matches names exactly, case included, and only within the asked category.
    EXPECT_FALSE(list.Contains(1, "warm"));
    EXPECT_FALSE(list.Contains(0, "Warm"));
    // Range rules.
    EXPECT_EQ(list.GetEntry(1, 3), nullptr);
    EXPECT_EQ(list.GetEntry(5, 0), nullptr);
    EXPECT_EQ(list.GetCount(-1), 0);
    // "kept" is a marker: a failing GetFileSpec must leave the caller's spec as it was.
    spec.path = "kept";
    EXPECT_FALSE(list.GetFileSpec(1, -1, spec));
    EXPECT_EQ(spec.path, "kept");
    EXPECT_FALSE(list.Contains(7, "Warm"));
}

// AddTool writes name plus ".g5t" into the user folder and lists the tool. It refuses to replace
// any existing file and reports each refusal through the optional Failure out-parameter.
TEST_F(CustomToolListTest, AddAndRenameNeverOverwriteNorLeaveTheFolder) {
    const auto before = FilesUnder(program.Path());
    CustomToolList::Failure why{};
    Image icon;
    FillPattern(icon, 80, 80);
    ASSERT_TRUE(list.AddTool(MakeTool("Glow", 'cont', 2, {1, 2, 3}), &icon, &why));
    EXPECT_TRUE(std::filesystem::exists(UserFile(2, "Glow.g5t")));
    EXPECT_TRUE(list.Contains(2, "Glow"));
    EXPECT_EQ(list.GetEntry(2, 0)->width, 80);

    // A second tool of the name, or any file of that name the listing does not show, stays as it was.
    const auto firstBytes = ReadWholeFile(UserFile(2, "Glow.g5t"));
    EXPECT_FALSE(list.AddTool(MakeTool("Glow", 'expo', 2, {9}), nullptr, &why));
    EXPECT_EQ(why, CustomToolList::Failure::kExists);
    EXPECT_EQ(ReadWholeFile(UserFile(2, "Glow.g5t")), firstBytes);
    // A non-tool file of that name is not listed, yet AddTool still refuses, so the check is made
    // against the disk, not only the listing.
    WriteWholeFile(UserFile(3, "Notes.g5t"), {'h', 'i'});
    EXPECT_FALSE(list.AddTool(MakeTool("Notes", 'expo', 3, {9}), nullptr, &why));
    EXPECT_EQ(ReadWholeFile(UserFile(3, "Notes.g5t")), (std::vector<uint8_t>{'h', 'i'}));
    // The same name in another category is another file.
    EXPECT_TRUE(list.AddTool(MakeTool("Glow", 'expo', 4, {9}), nullptr, &why));

    // Names that would leave the folder or hide the file are refused before anything is written.
    for (const char* bad : {"../Escape", "a/b", "..", ".hidden", "back\\slash", "tab\there", ""}) {
        // Each bad name fails with kBadName before any write, and RenameTool refuses it as a new
        // name too.
        EXPECT_FALSE(list.AddTool(MakeTool(bad, 'expo', 0, {1}), nullptr, &why)) << bad;
        EXPECT_EQ(why, CustomToolList::Failure::kBadName) << bad;
        EXPECT_FALSE(list.RenameTool(2, "Glow", bad, &why)) << bad;
    }
    // Category 5 is past the last folder, so the add fails with kBadCategory.
    EXPECT_FALSE(list.AddTool(MakeTool("Glow", 'expo', 5, {1}), nullptr, &why));
    EXPECT_EQ(why, CustomToolList::Failure::kBadCategory);

    EXPECT_TRUE(list.RenameTool(2, "Glow", "Soft Glow"));
    EXPECT_TRUE(list.Contains(2, "Soft Glow"));
    EXPECT_FALSE(list.Contains(2, "Glow"));
    EXPECT_FALSE(list.RenameTool(2, "Glow", "Other"));  // no entry of that name
    ASSERT_TRUE(list.AddTool(MakeTool("Edge", 'expo', 2, {1}), nullptr));
    // Renaming onto a taken name fails, and the source file stays where it was.
    EXPECT_FALSE(list.RenameTool(2, "Edge", "Soft Glow"));  // taken: nothing moves
    EXPECT_TRUE(std::filesystem::exists(UserFile(2, "Edge.g5t")));
    // Nothing under the program root changed, and no escaped file appeared above the category
    // folders.
    EXPECT_EQ(FilesUnder(program.Path()), before);  // nothing beside the program
    EXPECT_FALSE(std::filesystem::exists(user.Path() / "Revivazero" / "Custom Tools" / "Escape.g5t"));
    // No file under the user root starts with ".new", so adds and renames leave no staging files
    // behind.
    for (const auto& file : FilesUnder(user.Path()))
        EXPECT_EQ(std::filesystem::path(file).filename().string().rfind(".new", 0), std::string::npos) << file;
}

// The listing admits a file by its header alone, so damaged tool files still count as entries.
// None of them gets an icon, and loading takes the name from the file, not the record.
TEST_F(CustomToolListTest, HostileFilesInTheFolderAreSkippedAndTheRestListed) {
    TempFolder scratch;
    // Holds only the 8-byte header and two bytes of a chunk id, which is enough to be listed.
    WriteWholeFile(UserFile(0, "Cut.g5t"), {'V', 'U', '5', 't', 0, 0, 0, 2, 'c', 's'});
    // The icon claims 65535 x 65535 with 16 bytes behind it, so the listing must not allocate for
    // it.
    WriteWholeFile(UserFile(0, "Huge.g5t"),
                   StreamBytes().Header('VU5t', 2).Chunk('cstl', CstlChunk("Huge", 'expo', 0, {1}))
                       .Chunk('icon', StreamBytes().U32(65535).U32(65535).U32(65535 * 4).Zeros(16)).bytes);
    WriteWholeFile(UserFile(0, "Sneaky.g5t"),
                   StreamBytes().Header('VU5t', 2).Chunk('cstl', CstlChunk("../../Sneaky", 'expo', 0, {1})).bytes);
    ASSERT_TRUE(CustomToolFile().Write(XFileSpec(UserFile(0, "Fine.g5t")), MakeTool("Fine", 'expo', 0, {1}), nullptr));
    list.Reload();
    ASSERT_EQ(list.GetCount(0), 4);  // every one has the right header
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(list.GetEntry(0, i));
        EXPECT_EQ(list.GetEntry(0, i)->pixels, nullptr);
    }
    XFileSpec spec;
    // In name order (Cut, Fine, Huge, Sneaky), Sneaky is entry 3. If the list did not name it
    // after its file, index -1 makes GetFileSpec fail and the assertion ends the test.
    ASSERT_TRUE(list.GetFileSpec(0, list.Contains(0, "Sneaky") ? 3 : -1, spec));
    const auto sneaky = CustomToolFile().Load(spec);
    ASSERT_TRUE(sneaky);
    EXPECT_STREQ(sneaky->name, "Sneaky");  // named after its file, never after the stored text
}
