/*
 * Exercises PresetFile's write and read paths on streams built byte by byte. A look is an 8-byte
 * header followed by chunks, each a 32-bit id and a 32-bit big-endian length ahead of its payload.
 * Write takes the chain, images, name and strength as arguments, and fails rather than write past
 * a memory block or leave a file half-replaced. LoadToolsInto fills a caller's list, while
 * ReadIOToolIds and LoadImage pick out single chunks. A failing read leaves the caller's list or
 * image as it was. Unknown chunks, unknown tool kinds and non-finite values are tolerated.
 */
#include "lookfiles/PresetFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LookFixtures.h"

namespace {

using namespace lookfixture;
using LookPreset::PresetFile;

// Prefills the block with 0xEE, so bytes that Write skips show up in the comparison. A failed
// write returns an empty vector, and a null name passes length 0.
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
    // Without a Pipeline, the input record carries 1.0 where the tool holds 3.0.
    const std::vector<uint8_t> expected = SmallLook::Expected(1.0).bytes;

    // Mask 31, but with no preview tool and no input or output images, so the bytes equal the
    // hand-written look.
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
    // 48 bytes: 8 of header, 12 for 'flag', 12 for '#tls' and 16 for 'strn', whose payload is the
    // big-endian double 1.0.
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
    // The failed write must neither touch Keep.vu5 nor leave another file in the folder.
    EXPECT_FALSE(look.Write(XFileSpec(path), 31, small.tools, &small.icon, &broken, nullptr, "x", 1, 1.0));
    EXPECT_EQ(ReadWholeFile(path), good);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(PresetFileRead, EveryToolKindRoundTrips) {
    PipelineScope::ToolList tools;
    FillEveryKind(tools);
    // FillEveryKind walks the catalogue, which holds 66 kinds.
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
    // Besides filling the caller's list, the reader keeps the name, strength and the '#tls' count.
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
    // At the exempt index the value reads back as 1.0, not the writer's. Every other input value
    // round trips.
    for (int i = 0; i < reader.inputTool->ValueCount(); ++i)
        EXPECT_EQ(reader.inputTool->Value(i), i == aspect ? 1.0 : writer.inputTool->Value(i)) << i;
    EXPECT_EQ(reader.outputTool->values, writer.outputTool->values);

    // Checks the icon 'imag', input 'imgi' and output 'imgo' pixel by pixel. The input image's row
    // padding was not stored.
    for (auto [id, image] : {std::pair<uint32_t, const Image*>{'imag', &icon}, {'imgi', &in}, {'imgo', &out}}) {
        Image back;
        ASSERT_TRUE(reader.LoadImage(Memory(block), id, &back)) << ToolIdText(id);
        ASSERT_EQ(back.width, image->width);
        ASSERT_EQ(back.height, image->height);
        for (int y = 0; y < back.height; ++y)
            for (int x = 0; x < back.width; ++x) EXPECT_EQ(back.Row(y)[x].argb, image->Row(y)[x].argb);
    }
}

// The user's look, as a list that a failed read must leave alone.
struct KeptList {
    // Holds one 'expo' tool. Untouched is true only while that tool is still the whole list.
    PipelineScope::ToolList tools;
    KeptList() { tools.push_back(Make('expo')); }
    bool Untouched() const { return tools.size() == 1 && tools[0]->toolId == uint32_t{'expo'}; }
};

// A cut between chunks reads whole, except inside the run of tools that '#tls' counts: that would
// render part of the chain.
TEST(PresetFileRead, EveryCutOfALookFailsUnlessItEndsBetweenChunksOutsideTheCountedTools) {
    const std::vector<uint8_t> whole = SmallLook::Expected(1.0).bytes;
    std::vector<size_t> boundaries{8};
    size_t countAt = 0, toolsEnd = 0;
    // Walks the chunks from offset 8: each head gives an id and a length, and the next boundary
    // lies 8 + length further on. Here '#tls' starts at 48 (header 8, 'flag' 12, 'imag' 28). The
    // tool run ends at 272: from 60, 'tool' adds 28, 'cust' 164 and 'tool' 20.
    for (size_t at = 8; at + 8 <= whole.size();) {
        const uint32_t id = uint32_t{whole[at]} << 24 | uint32_t{whole[at + 1]} << 16 | uint32_t{whole[at + 2]} << 8 | whole[at + 3];
        const size_t start = at;
        at += 8 + (size_t{whole[at + 4]} << 24 | size_t{whole[at + 5]} << 16 | size_t{whole[at + 6]} << 8 | whole[at + 7]);
        if (id == '#tls') countAt = start;
        if (id == 'tool' || id == 'cust') toolsEnd = at;
        boundaries.push_back(at);
    }
    // At least one tool chunk must follow the 12-byte count chunk, or no boundary could fall
    // inside the counted run.
    ASSERT_GT(toolsEnd, countAt + 12) << "the fixture counts tools";
    int refusedBoundaries = 0;
    // Tries every prefix shorter than the whole. Ending mid-chunk fails. A boundary inside the
    // counted tools, such as 60 right after '#tls', fails. Any other boundary, including the
    // header-only length 8, loads.
    for (size_t length = 0; length < whole.size(); ++length) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        PresetFile look;
        KeptList kept;
        const bool atBoundary = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        const bool toolsShort = length > countAt && length < toolsEnd;
        if (atBoundary && toolsShort) ++refusedBoundaries;
        EXPECT_EQ(look.LoadToolsInto(Memory(cut), kept.tools), atBoundary && !toolsShort) << length;
        // Only failures promise an untouched list; a success may replace it.
        if (!atBoundary || toolsShort) {
            EXPECT_TRUE(kept.Untouched()) << length;
        }
    }
    EXPECT_GT(refusedBoundaries, 0);
}

// Each stream is damaged in one way, and the list must keep its single 'expo' tool. Several cases
// follow a whole tool chunk, so a partly read chain must never reach the list.
TEST(PresetFileRead, DamagedLooksFailAndLeaveTheTargetAlone) {
    const auto look = [](const StreamBytes& chunks) {
        StreamBytes s = StreamBytes().Header();
        s.bytes.insert(s.bytes.end(), chunks.bytes.begin(), chunks.bytes.end());
        return s;
    };
    const StreamBytes goodTool = StreamBytes().Chunk('tool', StreamBytes().U32('expo').U32(0).U32(1).F64(2.0));
    struct Case {
        const char* what;
        StreamBytes stream;
    };
    // A count of 0x20000000 times 8 bytes is 2^32, which is 0 in 32 bits. The name claims 1000
    // bytes from a 13-byte payload. The strength has 4 of its 8 bytes. The custom record has 24
    // bytes.
    const Case cases[] = {
        {"empty stream", StreamBytes()},
        {"custom tool file", StreamBytes().Header('VU5t', 2).Chunk('tool', StreamBytes().U32('expo').U32(0).U32(0))},
        {"length past the end", look(goodTool).U32('strn').U32(100).F64(1.0)},
        {"length 2^32 - 1", look(goodTool).U32('zzzz').U32(0xFFFFFFFFu).Zeros(16)},
        {"more values than data", look(StreamBytes().Chunk('tool', StreamBytes().U32('blby').U32(0).U32(2).F64(1.0)))},
        {"value count that wraps 32 bits", look(StreamBytes().Chunk('tool', StreamBytes().U32('expo').U32(0).U32(0x20000000u)))},
        {"tool head cut", look(StreamBytes().Chunk('tool', StreamBytes().U32('expo').U32(0)))},
        {"custom record cut", look(StreamBytes().Chunk('cust', StreamBytes().Text("Mine").Zeros(20)))},
        {"name longer than its chunk", look(StreamBytes().Chunk('name', StreamBytes().U32(1000).Raw({'N', 'i', 0, 'g', 'h', 't'}).Zeros(3)))},
        {"strength cut", look(StreamBytes().Chunk('strn', StreamBytes().U32(0)))},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = c.stream.bytes;
        PresetFile reader;
        KeptList kept;
        EXPECT_FALSE(reader.LoadToolsInto(Memory(bytes), kept.tools)) << c.what;
        EXPECT_TRUE(kept.Untouched()) << c.what;
    }
    PresetFile reader;
    KeptList kept;
    // A missing file also fails and leaves the list as it was.
    EXPECT_FALSE(reader.LoadToolsInto(XFileSpec("/no/such/look.vu5"), kept.tools));
    EXPECT_TRUE(kept.Untouched());
}

// These must still load: an unknown kind is dropped, and a non-finite value takes the tool's
// default. Extra values are dropped and missing ones take defaults. An unknown chunk is skipped,
// and the name stops at its first zero byte. A NaN strength reads as 1.0. An 'expo' record in the
// input slot is not taken as an I/O tool.
TEST(PresetFileRead, ToleratedOddities) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    StreamBytes record;
    record.bytes.assign(128, 'x');  // no terminator
    // The flags word 0x1FF splits into flags 0xFF in the low byte and the bypass bit 0x100, the
    // bit the fixture writes for a bypassed 'expo'.
    record.U32('blby').U32(0x1FF).U32(1).F64(nan);
    std::vector<uint8_t> bytes = StreamBytes()
                                     .Header('VU5p', 7)
                                     .Chunk('#tls', StreamBytes().U32(4))
                                     .Chunk('tool', StreamBytes().U32('expo').U32(0).U32(3).F64(inf).F64(5).F64(6))
                                     .Chunk('tool', StreamBytes().U32('zz?z').U32(0).U32(1).F64(1.0))
                                     .Chunk('cust', record)
                                     .Chunk('tool', StreamBytes().U32('blby').U32(0).U32(3).F64(0.25).F64(0.5).F64(0.75))
                                     .Chunk('xtra', StreamBytes().U32(1))
                                     .Chunk('name', StreamBytes().U32(6).Raw({'N', 'i', 0, 'g', 'h', 't'}).Zeros(2))
                                     .Chunk('strn', StreamBytes().F64(nan))
                                     .Chunk('inpt', StreamBytes().U32('expo').U32(0).U32(1).F64(1.0))
                                     .bytes;
    PresetFile reader;
    PipelineScope::ToolList read;
    ASSERT_TRUE(reader.LoadToolsInto(Memory(bytes), read));
    ASSERT_EQ(read.size(), 3u);  // the unknown kind is left out, the order kept
    // 'expo' holds one value: inf is replaced by its default, and 5 and 6 are dropped.
    EXPECT_EQ(read[0]->values, std::vector<double>{read[0]->DefaultValue(0)});
    EXPECT_EQ(read[1]->toolId, uint32_t{'blby'});
    EXPECT_EQ(std::strlen(read[1]->customName), 128u) << "a full-length name is kept whole";
    EXPECT_EQ(read[1]->flags, 0xFF);
    EXPECT_TRUE(read[1]->bypassed);
    // 'blby' takes two values: the NaN becomes default 0, and the missing second value becomes
    // default 1.
    EXPECT_EQ(read[1]->values, (std::vector<double>{read[1]->DefaultValue(0), read[1]->DefaultValue(1)}));
    EXPECT_EQ(read[2]->values, (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(reader.name, "Ni");
    EXPECT_EQ(reader.strength, 1.0);
    // toolCount is the '#tls' word 4, even though only 3 tools were kept.
    EXPECT_EQ(reader.toolCount, 4u);

    // 'keep' shows that ReadIOToolIds left both ids alone.
    ToolId in = 'keep', out = 'keep';
    reader.ReadIOToolIds(Memory(bytes), in, out);  // 'expo' cannot be an input tool; no 'outp' at all
    EXPECT_EQ(in, uint32_t{'keep'});
    EXPECT_EQ(out, uint32_t{'keep'});
}

TEST(PresetFileRead, ImagesAreFoundOnlyWhenWholeAndWanted) {
    // An image payload is width, height and bytes per row, followed by the pixel data.
    const auto withImage = [](uint32_t id, uint32_t w, uint32_t h, uint32_t rowBytes, size_t dataBytes) {
        return StreamBytes().Header().Chunk(id, StreamBytes().U32(w).U32(h).U32(rowBytes).Zeros(dataBytes)).bytes;
    };
    Image target;
    FillIcon(target);
    PresetFile reader;
    std::vector<uint8_t> iconOnly = withImage('imag', 2, 1, 8, 8);
    EXPECT_FALSE(reader.LoadImage(Memory(iconOnly), 'imgi', &target));
    // A null target asks only whether the chunk is there.
    EXPECT_TRUE(reader.LoadImage(Memory(iconOnly), 'imag', nullptr));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Width 2 needs 8 bytes per row, not 4. Three rows of 8 need 24 bytes, not 16. 0x40000000
    // squared pixels cannot be backed by 8 bytes. Width 0 is refused.
    const Case damaged[] = {
        {"rows narrower than the width", withImage('imag', 2, 1, 4, 8)},
        {"more rows than data", withImage('imag', 2, 3, 8, 16)},
        {"size beyond memory", withImage('imag', 0x40000000, 0x40000000, 0, 8)},
        {"empty", withImage('imag', 0, 5, 0, 0)},
    };
    for (const Case& c : damaged) {
        std::vector<uint8_t> bytes = c.bytes;
        EXPECT_FALSE(reader.LoadImage(Memory(bytes), 'imag', &target)) << c.what;
        EXPECT_EQ(target.width, 2) << c.what;
        EXPECT_EQ(target.pixels[0].argb, 0xFF102030u) << c.what;
    }
    std::vector<uint8_t> padded = withImage('imgo', 1, 2, 8, 16);
    padded[28] = 0xAA;  // alpha of the first pixel; the 4 bytes after it in each row are padding
    // Width 1 with 8 bytes per row: only the first 4 bytes of each row are read, so the target
    // becomes 1 x 2 with first pixel 0xAA000000.
    ASSERT_TRUE(reader.LoadImage(Memory(padded), 'imgo', &target));
    EXPECT_EQ(target.width, 1);
    EXPECT_EQ(target.Row(0)[0].argb, 0xAA000000u);
}

}  // namespace
