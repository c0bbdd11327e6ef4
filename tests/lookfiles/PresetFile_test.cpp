#include "lookfiles/PresetFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LookFixtures.h"

namespace {

using namespace lookfixture;
using LookPreset::PresetFile;

std::vector<uint8_t> WriteToMemory(PresetFile& look, uint32_t mask, const PipelineScope::ToolList& tools,
                                   const Image* icon, const Image* in, const Image* out, const char* name,
                                   double strength, size_t blockSize) {
    std::vector<uint8_t> block(blockSize, 0xEE);
    const bool ok = look.Write(XFileSpec(block.data(), static_cast<uint32_t>(block.size())), mask, tools, icon, in,
                               out, name, name ? static_cast<int>(std::strlen(name)) : 0, strength);
    if (!ok) block.clear();
    return block;
}

XFileSpec Memory(std::vector<uint8_t>& bytes) { return XFileSpec(bytes.data(), static_cast<uint32_t>(bytes.size())); }

TEST(PresetFileWrite, GivesTheFormatsBytesToFilesAndMemory) {
    SmallLook small;
    PresetFile look;
    SmallLook::SetIOTools(look);
    const std::vector<uint8_t> expected = SmallLook::Expected(1.0).bytes;

    EXPECT_EQ(WriteToMemory(look, 31, small.tools, &small.icon, nullptr, nullptr, SmallLook::kName,
                            SmallLook::kStrength, expected.size()),
              expected);
    TempFolder folder;
    const std::string path = folder.File("Night.vu5");
    ASSERT_TRUE(look.Write(XFileSpec(path), 31, small.tools, &small.icon, nullptr, nullptr, SmallLook::kName, 5,
                           SmallLook::kStrength));
    EXPECT_EQ(ReadWholeFile(path), expected);
    EXPECT_EQ(folder.EntryCount(), 1u);

    // A block one byte short fails the write instead of writing past it.
    EXPECT_TRUE(WriteToMemory(look, 31, small.tools, &small.icon, nullptr, nullptr, SmallLook::kName,
                              SmallLook::kStrength, expected.size() - 1)
                    .empty());

    // Tools only, empty chain, no name: header, 'flag', '#tls' 0 and 'strn' 1.0.
    PipelineScope::ToolList none;
    EXPECT_EQ(WriteToMemory(look, 1, none, nullptr, nullptr, nullptr, nullptr, 1.0, 48),
              StreamBytes().Header().Chunk('flag', StreamBytes().U32(0)).Chunk('#tls', StreamBytes().U32(0))
                  .Chunk('strn', StreamBytes().Raw({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})).bytes);
}

TEST(PresetFileWrite, AFailedSaveLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.File("Keep.vu5");
    const std::vector<uint8_t> good = SmallLook::Expected(1.0).bytes;
    WriteWholeFile(path, good);
    SmallLook small;
    PresetFile look;
    Image broken;  // claims a size it has no pixels for: the write must fail part-way
    broken.width = 4;
    broken.height = 4;
    EXPECT_FALSE(look.Write(XFileSpec(path), 31, small.tools, &small.icon, &broken, nullptr, "x", 1, 1.0));
    EXPECT_EQ(ReadWholeFile(path), good);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(PresetFileRead, EveryToolKindRoundTrips) {
    PipelineScope::ToolList tools;
    FillEveryKind(tools);
    ASSERT_EQ(tools.size(), 66u);
    Image icon, in, out;
    FillIcon(icon);
    in.AllocatePixels(3, 2, true);  // padded rows are packed in the file
    out.AllocatePixels(1, 5, false);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) in.Row(y)[x].argb = 0x01020304u * static_cast<uint32_t>(1 + x + 3 * y);
    for (int y = 0; y < 5; ++y) out.Row(y)[0].argb = 0xA0B0C0D0u + static_cast<uint32_t>(y);

    PresetFile writer;
    writer.inputTool = MakeIO('cini');
    writer.outputTool = MakeIO('cino');
    writer.previewTool = MakeIO('vidp');
    for (IOBase* io : {writer.inputTool, writer.outputTool, writer.previewTool})
        for (int i = 0; i < io->ValueCount(); ++i) io->values[static_cast<size_t>(i)] = io->DefaultValue(i) + 0.5 + i;
    const std::string name = "A look with every tool";
    TempFolder folder;
    ASSERT_TRUE(writer.Write(XFileSpec(folder.File("all.vu5")), 31, tools, &icon, &in, &out, name.c_str(),
                             static_cast<int>(name.size()), 0.3));
    std::vector<uint8_t> block = ReadWholeFile(folder.File("all.vu5"));

    PresetFile reader;
    PipelineScope::ToolList read;
    ASSERT_TRUE(reader.LoadToolsInto(Memory(block), read));
    ASSERT_EQ(read.size(), tools.size());
    for (size_t i = 0; i < tools.size(); ++i) ExpectSameTool(*read[i], *tools[i], ToolIdText(tools[i]->toolId));
    EXPECT_EQ(reader.name, name);
    EXPECT_EQ(reader.strength, 0.3);
    EXPECT_EQ(reader.toolCount, 66u);

    ToolId inId = 0, outId = 0;
    reader.ReadIOToolIds(Memory(block), inId, outId);
    EXPECT_EQ(ToolIdText(inId), "cini");
    EXPECT_EQ(ToolIdText(outId), "cino");
    ASSERT_TRUE(reader.inputTool && reader.outputTool);
    const int aspect = reader.inputTool->DefaultExemptIndex();
    for (int i = 0; i < reader.inputTool->ValueCount(); ++i)
        EXPECT_EQ(reader.inputTool->Value(i), i == aspect ? 1.0 : writer.inputTool->Value(i)) << i;
    EXPECT_EQ(reader.outputTool->values, writer.outputTool->values);

    for (auto [id, image] : {std::pair<uint32_t, const Image*>{'imag', &icon}, {'imgi', &in}, {'imgo', &out}}) {
        Image back;
        ASSERT_TRUE(reader.LoadImage(Memory(block), id, &back)) << ToolIdText(id);
        ASSERT_EQ(back.width, image->width);
        ASSERT_EQ(back.height, image->height);
        for (int y = 0; y < back.height; ++y)
            for (int x = 0; x < back.width; ++x) EXPECT_EQ(back.Row(y)[x].argb, image->Row(y)[x].argb);
    }
}

}  // namespace
