/*
 * Checks PresetFile's Save, SaveSize and Load against a live Pipeline. None of these calls is
 * passed the Pipeline, yet Save must write its chain, strength and I/O tools, and Load must
 * replace its chain and I/O tools under the render lock. A PresetFile's I/O slots hold tools only
 * in passing: after Save or Load they are null and the Pipeline owns the tools. A load that cannot
 * read the whole stream leaves the Pipeline's look alone. The source's pixel aspect and the
 * applied strength always stay the caller's.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LookFixtures.h"
#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"

namespace {

using namespace lookfixture;
using LookPreset::PresetFile;

// Wraps a byte vector as an in-memory stream of its current size. The vector must stay alive and
// unresized while the spec is in use.
XFileSpec Memory(std::vector<uint8_t>& bytes) { return XFileSpec(bytes.data(), static_cast<uint32_t>(bytes.size())); }

// Clones, so the Pipeline owns its own tools and the originals stay available for comparison.
void AppendClones(Pipeline& pipeline, const PipelineScope::ToolList& tools) {
    for (const ToolBase* tool : tools) pipeline.AppendTool(tool->Clone());
}

// A Pipeline holding the small look: its tools, strength 0.75, the Panalog input and output tools
// and the source's pixel aspect 2.0.
struct SmallLookPipeline {
    Pipeline pipeline;
    SmallLook look;
    SmallLookPipeline() {
        AppendClones(pipeline, look.tools);
        pipeline.lookStrength = SmallLook::kStrength;
        // Pixel aspect 2.0 differs from the 3.0 in the input tool, so the saved bytes show which
        // value Save writes.
        pipeline.SetPixelAspect(2.0);
        PresetFile slots;
        SmallLook::SetIOTools(slots);
        // std::exchange empties each slot as it hands the tool over, leaving the Pipeline as sole
        // owner.
        pipeline.SetInputTool(std::exchange(slots.inputTool, nullptr));
        pipeline.SetOutputTool(std::exchange(slots.outputTool, nullptr));
    }
};

TEST(PresetFileSave, WritesThePipelinesLookInExactlyTheCountedSize) {
    SmallLookPipeline fixture;
    PresetFile look;
    // Mask 15 takes the chain with name and strength, the icon, and the input and output tools.
    // SaveSize must count exactly what Save fills, so a block of that size is written to its last
    // byte.
    const int32_t size = look.SaveSize(15, &fixture.look.icon, nullptr, nullptr, SmallLook::kName, 5);
    std::vector<uint8_t> block(static_cast<size_t>(size));
    ASSERT_TRUE(look.Save(Memory(block), 15, &fixture.look.icon, nullptr, nullptr, SmallLook::kName, 5));
    // The input record carries 2.0, the Pipeline's pixel aspect, not the tool's own 3.0.
    EXPECT_EQ(block, SmallLook::Expected(2.0).bytes);
    // The slots only borrowed the Pipeline's tools.
    EXPECT_EQ(look.inputTool, nullptr);
    ASSERT_NE(fixture.pipeline.InputTool(), nullptr);
    EXPECT_EQ(fixture.pipeline.InputTool()->values[2], 3.0);

    // With the preview tool too, on disk.
    TempFolder folder;
    // Mask 31 adds the preview tool, and the file on disk must still match SaveSize for the same
    // arguments.
    ASSERT_TRUE(look.Save(XFileSpec(folder.File("all.vu5")), 31, &fixture.look.icon, nullptr, nullptr, "N", 1));
    EXPECT_EQ(ReadWholeFile(folder.File("all.vu5")).size(),
              static_cast<size_t>(look.SaveSize(31, &fixture.look.icon, nullptr, nullptr, "N", 1)));
}

TEST(PresetFileSave, SizesOfEachPart) {
    Pipeline pipeline;
    PresetFile look;
    Image icon;
    icon.AllocatePixels(80, 80, true);
    // Mask 0 is the 8-byte header plus the 12-byte 'flag' chunk: 20. Bit 1 adds '#tls' (12) and
    // 'strn' (16): 48. A 5-byte name adds 8 + 4 + 5 padded to 8: 68. A name length of 0 writes no
    // name. An 80 x 80 icon adds 8 + 12 + 25600: 25640.
    EXPECT_EQ(look.SaveSize(0, nullptr, nullptr, nullptr, nullptr, 0), 20);
    EXPECT_EQ(look.SaveSize(1, nullptr, nullptr, nullptr, nullptr, 0), 48);
    EXPECT_EQ(look.SaveSize(1, nullptr, nullptr, nullptr, "Night", 5), 68);
    EXPECT_EQ(look.SaveSize(1, nullptr, nullptr, nullptr, "Night", 0), 48);
    EXPECT_EQ(look.SaveSize(2, &icon, nullptr, nullptr, nullptr, 0), 25640);
    // Bit 4 adds the input tool chunk: an 8-byte head, 12 bytes of id, flags and count, then 8 per
    // value.
    EXPECT_EQ(look.SaveSize(4, nullptr, nullptr, nullptr, nullptr, 0), 20 + 20 + 8 * pipeline.InputTool()->ValueCount());
    ToolBase* contrast = Make('cont');  // 3 values
    pipeline.AppendTool(contrast);
    // A 'cont' tool with three values adds 8 + 12 + 24 = 44.
    EXPECT_EQ(look.SaveSize(1, nullptr, nullptr, nullptr, nullptr, 0), 48 + 44);
    std::strcpy(contrast->customName, "Mine");
    // A custom name moves the tool into a 'cust' chunk, adding a 128-byte name field: 8 + 128 + 12
    // + 24 = 172.
    EXPECT_EQ(look.SaveSize(1, nullptr, nullptr, nullptr, nullptr, 0), 48 + 172);
}

TEST(PresetFileLoad, InstallsTheLookButNeverTheSourcesPixelAspect) {
    std::vector<uint8_t> bytes = SmallLook::Expected(2.0).bytes;
    Pipeline pipeline;
    // The pixel aspect 1.5 and strength 0.5 are set beforehand to show that Load keeps them.
    pipeline.SetPixelAspect(1.5);
    pipeline.lookStrength = 0.5;
    IOBase* preview = pipeline.PreviewTool();
    PresetFile look;
    ASSERT_TRUE(look.Load(Memory(bytes), 29));
    SmallLook expected;
    ASSERT_EQ(pipeline.ToolCount(), 3);
    for (int i = 0; i < 3; ++i) ExpectSameTool(*pipeline.ToolAt(i), *expected.tools[static_cast<size_t>(i)], "chain");
    EXPECT_EQ(pipeline.InputTool()->toolId, uint32_t{'pani'});
    // The first two values are the file's, but the aspect slot holds the Pipeline's 1.5, not the
    // file's 2.0.
    EXPECT_EQ(pipeline.InputTool()->values, (std::vector<double>{1.5, 2.5, 1.5}));
    EXPECT_EQ(pipeline.OutputTool()->toolId, uint32_t{'pano'});
    EXPECT_EQ(pipeline.PreviewTool(), preview);  // the look has none
    EXPECT_EQ(look.inputTool, nullptr);          // handed over, not shared
    EXPECT_EQ(look.strength, 0.75);
    EXPECT_EQ(pipeline.lookStrength, 0.5);       // the caller applies the strength
    EXPECT_EQ(look.name, "Night");
    EXPECT_EQ(look.tools.size(), 3u);            // the look file keeps its own tools

    // Tools alone: the I/O tools stay.
    Pipeline::ToolBase* keptInput = pipeline.InputTool();
    // With kTools only the chain is replaced, so the 'vidi' input record in this stream is
    // ignored.
    std::vector<uint8_t> other = StreamBytes().Header().Chunk('tool', StreamBytes().U32('flip').U32(0).U32(0))
                                     .Chunk('inpt', StreamBytes().U32('vidi').U32(0).U32(0)).bytes;
    ASSERT_TRUE(look.Load(Memory(other), LookPreset::PresetFile::kTools));
    ASSERT_EQ(pipeline.ToolCount(), 1);
    EXPECT_EQ(pipeline.ToolAt(0)->toolId, uint32_t{'flip'});
    EXPECT_EQ(pipeline.InputTool(), keptInput);

    // A count of zero with no tool chunks empties the chain.
    std::vector<uint8_t> empty = StreamBytes().Header().Chunk('#tls', StreamBytes().U32(0)).bytes;
    ASSERT_TRUE(look.Load(Memory(empty), LookPreset::PresetFile::kTools));
    EXPECT_EQ(pipeline.ToolCount(), 0);
}

TEST(PresetFileLoad, AStreamThatCannotBeReadWholeLeavesTheUsersLook) {
    SmallLookPipeline fixture;
    Pipeline& pipeline = fixture.pipeline;
    IOBase* input = pipeline.InputTool();
    std::vector<uint8_t> cut = SmallLook::Expected(1.0).bytes;
    cut.erase(cut.end() - 3, cut.end());  // the output tool's chunk is cut short
    std::vector<uint8_t> foreign = SmallLook::Expected(1.0).bytes;
    foreign[3] = 't';  // a custom tool file
    PresetFile look;
    EXPECT_FALSE(look.Load(Memory(cut), 29));
    EXPECT_FALSE(look.Load(Memory(foreign), 29));
    // A path that does not exist fails for both masks.
    EXPECT_FALSE(look.Load(XFileSpec("/no/such/look.vu5"), 29));
    EXPECT_FALSE(look.Load(XFileSpec("/no/such/look.vu5"), LookPreset::PresetFile::kTools));
    ASSERT_EQ(pipeline.ToolCount(), 3);
    for (int i = 0; i < 3; ++i)
        ExpectSameTool(*pipeline.ToolAt(i), *fixture.look.tools[static_cast<size_t>(i)], "kept chain");
    EXPECT_EQ(pipeline.InputTool(), input);
}

// Saves a chain of every tool kind plus three I/O tools, clears the Pipeline and swaps in other
// I/O tools, then loads. Every tool and every I/O value must come back.
TEST(PresetFileLoad, EveryKindAndEveryIOToolRoundTripsThroughThePipeline) {
    Pipeline pipeline;
    PipelineScope::ToolList tools;
    FillEveryKind(tools);
    AppendClones(pipeline, tools);
    pipeline.lookStrength = 0.25;
    pipeline.SetPixelAspect(0.9);
    pipeline.CreateInputTool('cini');
    pipeline.CreateOutputTool('cino');
    for (IOBase* io : {pipeline.InputTool(), pipeline.OutputTool(), pipeline.PreviewTool()})
        for (int i = 0; i < io->ValueCount(); ++i) io->values[static_cast<size_t>(i)] = io->DefaultValue(i) + 0.5 + i;
    std::vector<std::vector<double>> ioValues;
    for (IOBase* io : {pipeline.InputTool(), pipeline.OutputTool(), pipeline.PreviewTool()}) ioValues.push_back(io->values);
    // At the input tool's exempt index the expected value is 0.9, the Pipeline's pixel aspect,
    // which survives the load.
    ioValues[0][static_cast<size_t>(pipeline.InputTool()->DefaultExemptIndex())] = 0.9;
    Image icon;
    FillIcon(icon);

    PresetFile writer;
    // The icon serves as both the icon and the input image, with no output image, so only 'imgo'
    // is absent from the block.
    std::vector<uint8_t> block(static_cast<size_t>(writer.SaveSize(31, &icon, &icon, nullptr, "All", 3)));
    ASSERT_TRUE(writer.Save(Memory(block), 31, &icon, &icon, nullptr, "All", 3));

    // Kept only to show that the loaded chain is made of new tool objects.
    Pipeline::ToolBase* before = pipeline.ToolAt(0);
    pipeline.ClearTools();
    pipeline.CreateInputTool('vidi');
    pipeline.CreateOutputTool('vido');
    pipeline.SetPreviewTool(MakeIO('vidp'));
    PresetFile reader;
    ASSERT_TRUE(reader.Load(Memory(block), 29));
    ASSERT_EQ(pipeline.ToolCount(), 66);
    EXPECT_NE(pipeline.ToolAt(0), before);
    for (int i = 0; i < 66; ++i)
        ExpectSameTool(*pipeline.ToolAt(i), *tools[static_cast<size_t>(i)], ToolIdText(tools[static_cast<size_t>(i)]->toolId));
    EXPECT_EQ(pipeline.InputTool()->toolId, uint32_t{'cini'});
    EXPECT_EQ(pipeline.OutputTool()->toolId, uint32_t{'cino'});
    EXPECT_EQ(pipeline.InputTool()->values, ioValues[0]);
    EXPECT_EQ(pipeline.OutputTool()->values, ioValues[1]);
    EXPECT_EQ(pipeline.PreviewTool()->values, ioValues[2]);
    EXPECT_EQ(reader.strength, 0.25);
    EXPECT_EQ(reader.name, "All");
    Image back;
    EXPECT_TRUE(reader.LoadImage(Memory(block), 'imgi', &back));
    EXPECT_EQ(back.pixels[1].argb, 0x80405060u);
    EXPECT_FALSE(reader.LoadImage(Memory(block), 'imgo', &back));
}

// A render thread walks the chain under the render lock while looks are loaded and saved: it must
// never see a chain half-replaced (run under ThreadSanitizer as well).
TEST(PresetFileLoad, LoadAndSaveHoldTheRenderLock) {
    SmallLookPipeline fixture;
    Pipeline& pipeline = fixture.pipeline;
    std::vector<uint8_t> bytes = SmallLook::Expected(1.0).bytes;
    std::atomic<bool> stop{false};
    std::atomic<int> oddChains{0};
    std::thread render([&] {
        while (!stop.load()) {
            CriticalSectionLock lock(pipeline.renderLock);
            // The fixture chain and the loaded chain both have 3 tools with 'expo' at 0.5 first.
            // Any other view means the thread saw a replacement midway.
            if (pipeline.ToolCount() != 3 || pipeline.ToolAt(0)->values[0] != 0.5) oddChains.fetch_add(1);
        }
    });
    for (int i = 0; i < 200; ++i) {
        PresetFile look;
        EXPECT_TRUE(look.Load(Memory(bytes), 29));
        // The save takes mask 15 with the fixture's icon and name, the same parts as the loaded
        // stream, so the block needs the same size.
        std::vector<uint8_t> saved(bytes.size());
        EXPECT_TRUE(look.Save(Memory(saved), 15, &fixture.look.icon, nullptr, nullptr, SmallLook::kName, 5));
    }
    stop = true;
    render.join();
    EXPECT_EQ(oddChains.load(), 0);
}

}  // namespace
