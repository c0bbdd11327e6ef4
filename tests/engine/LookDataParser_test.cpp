/*
 * These tests drive the look-stream walker through a Recorder subclass that turns each report
 * callback into one text line, so a whole walk can be compared as a list of lines. They check the
 * header fields the walk stores, the order of the reports (tool count, tools, input, output,
 * preview, then a final end), and how a chunk's declared length picks where the walk resumes. The
 * last test runs TileModeScanner over built streams to see which tools clear its tileable flag.
 */
#include "engine/LookDataParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/Tileability.h"
#include "core/tools/ToolCatalogue.h"
#include "engine/TileModeScanner.h"
#include "tests/engine/EngineTestLook.h"
#include "tests/lookfiles/StreamBytes.h"

namespace {

// Writes every report as one line, so a test compares the whole walk at once.
struct Recorder : LookDataParser {
    // One entry per report, in the order Parse made them.
    std::vector<std::string> calls;

    // Writes the reported count, which need not match values.size(), then each value at six
    // decimals: count 2 with 2.2 and 0 gives "2: 2.200000 0.000000".
    static std::string Values(int count, const std::vector<double>& values) {
        std::string s = std::to_string(count);
        s += ':';
        for (double v : values) {
            s += ' ';
            s += std::to_string(v);
        }
        return s;
    }
    void OnToolCount(uint32_t count) override { calls.push_back("count " + std::to_string(count)); }
    void OnEnd() override { calls.push_back("end"); }
    void OnTool(ToolId id, uint8_t flags, const char* name, int count, const std::vector<double>& values) override {
        std::string line = "tool " + ToolIdText(id) + " f" + std::to_string(flags);
        // strnlen stops at kCustomNameBytes, so a name that fills its field with no terminator is
        // still read within bounds.
        if (name) line += " '" + std::string(name, strnlen(name, kCustomNameBytes)) + "'";
        calls.push_back(line + " " + Values(count, values));
    }
    void OnInput(ToolId id, int count, const std::vector<double>& v) override { calls.push_back("inpt " + ToolIdText(id) + " " + Values(count, v)); }
    void OnOutput(ToolId id, int count, const std::vector<double>& v) override { calls.push_back("outp " + ToolIdText(id) + " " + Values(count, v)); }
    void OnPreview(ToolId id, int count, const std::vector<double>& v) override { calls.push_back("prvu " + ToolIdText(id) + " " + Values(count, v)); }
};

// Lays out the fields of a tool-like chunk: id, flags and value count as 32-bit words, then each
// value as a 64-bit float.
StreamBytes ToolFields(uint32_t id, uint32_t flags, std::initializer_list<double> values) {
    StreamBytes s;
    s.U32(id).U32(flags).U32(static_cast<uint32_t>(values.size()));
    for (double v : values) s.F64(v);
    return s;
}

// The flag starts true, so the result shows only whether the walk cleared it.
bool Tileable(const std::vector<uint8_t>& look) {
    TileModeScanner scanner;
    scanner.tileable = true;
    scanner.Parse(look.data(), static_cast<int32_t>(look.size()));
    return scanner.tileable;
}

}  // namespace

TEST(LookDataParser, WalksALookTheLookFileWrote) {
    Pipeline pipeline;
    EngineTest::BuildLook(pipeline, 0.25, -0.5);
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ToolAt(1)->bypassed = true;  // stored as bit 0x100, not part of the flags byte
        std::strcpy(pipeline.ToolAt(2)->customName, "Lift");
    }
    const std::vector<uint8_t> look = EngineTest::SaveLook();
    ASSERT_FALSE(look.empty());

    Recorder r;
    r.Parse(look.data(), static_cast<int32_t>(look.size()));
    // A multi-character constant holding the four tag letters as one word.
    EXPECT_EQ(r.streamType, uint32_t{'VU5p'});
    EXPECT_EQ(r.creator, 8u);
    EXPECT_EQ(r.toolCount, 4u);
    // Guards the indexing below; the exact count is checked at the end: four tool lines, then
    // input, output and preview, then end.
    ASSERT_GE(r.calls.size(), 9u);
    EXPECT_EQ(r.calls[0], "count 4");
    EXPECT_EQ(r.calls[1], "tool inga f0 2: 2.200000 0.000000");
    EXPECT_EQ(r.calls[2], "tool dens f0 2: 0.250000 -0.500000");
    // rfind at position 0 is a starts-with check, so only the prefix of the line is compared.
    EXPECT_EQ(r.calls[3].rfind("tool expo f0 'Lift' ", 0), 0u) << r.calls[3];
    EXPECT_EQ(r.calls[5].rfind("inpt vidi ", 0), 0u);
    EXPECT_EQ(r.calls[6].rfind("outp vido ", 0), 0u);
    EXPECT_EQ(r.calls[7].rfind("prvu vidp ", 0), 0u);
    EXPECT_EQ(r.calls.back(), "end");
    EXPECT_EQ(r.calls.size(), 9u);
}

TEST(LookDataParser, ChunkLengthsDecideWhereTheWalkGoesOn) {
    struct Case {
        const char* what;
        StreamBytes stream;
        std::vector<std::string> calls;
    };
    const double extra = 9.5;
    Case cases[] = {
        {"header only", StreamBytes().Header(), {"end"}},
        {"surplus skipped",
         StreamBytes().Header().Chunk('tool', ToolFields('expo', 0x1FF, {1.5}).F64(extra)).Chunk('#tls', StreamBytes().U32(7)),
         {"tool expo f255 1: 1.500000", "count 7", "end"}},
        // Declared 12: the walk goes on right after the value count, reading the value as a chunk
        // header ('?' 0x3FF80000 0 ...), which has a length of 0.
        {"short length continues inside",
         StreamBytes().Header().U32('tool').U32(12).Append(ToolFields('expo', 0, {1.5})).Chunk('#tls', StreamBytes().U32(3)),
         {"tool expo f0 1: 1.500000", "count 3", "end"}},
        {"length past the end", StreamBytes().Header().U32('tool').U32(1000).Append(ToolFields('cont', 0, {2.0})),
         {"tool cont f0 1: 2.000000", "end"}},
        {"negative length ends the walk",
         StreamBytes().Header().U32('#tls').U32(0xFFFFFFF0u).U32(5).Chunk('#tls', StreamBytes().U32(6)),
         {"count 5", "end"}},
        {"huge value count reads what is there",
         StreamBytes().Header().Chunk('inpt', StreamBytes().U32('vidi').U32(0).U32(0x7FFFFFFF).F64(0.5)),
         {"inpt vidi 2147483647: 0.500000", "end"}},
        {"negative count reads nothing",
         StreamBytes().Header().Chunk('outp', StreamBytes().U32('vido').U32(0).U32(0x80000000u).F64(0.5)),
         {"outp vido -2147483648:", "end"}},
        {"cut word reads its missing bytes as zero", StreamBytes().Header().U32('#tls').U32(4).Raw({0x01, 0x02}),
         {"count 16908288", "end"}},
        {"images and unknown chunks report nothing",
         StreamBytes().Header().Chunk('imag', StreamBytes().U32(1).U32(1).U32(4).U32(0)).Chunk('zzzz', StreamBytes().U32(1)),
         {"end"}},
    };
    for (Case& c : cases) {
        Recorder r;
        // A fresh Recorder per case, so no case sees the lines of another.
        r.Parse(c.stream.bytes.data(), static_cast<int32_t>(c.stream.bytes.size()));
        EXPECT_EQ(r.calls, c.calls) << c.what;
    }

    Recorder none;
    // A null pointer with a nonzero size still gets the end report and nothing else.
    none.Parse(nullptr, 100);
    EXPECT_EQ(none.calls, std::vector<std::string>{"end"}) << "no data pointer reads nothing";
}

TEST(LookDataParser, FlagChunkIsStoredAndEveryParseStartsAfresh) {
    // The 'flag' chunk's word is kept in flagValue rather than reported through a callback.
    const StreamBytes s = StreamBytes().Header('abcd', 3).Chunk('flag', StreamBytes().U32(0x55)).Chunk('#tls', StreamBytes().U32(2));
    Recorder r;
    r.Parse(s.bytes.data(), static_cast<int32_t>(s.bytes.size()));
    EXPECT_EQ(r.streamType, uint32_t{'abcd'}) << "any stream type is walked";
    EXPECT_EQ(r.flagValue, 0x55u);
    const StreamBytes empty = StreamBytes().Header();
    // A second Parse on the same object must not carry over flagValue or toolCount from the first.
    r.Parse(empty.bytes.data(), static_cast<int32_t>(empty.bytes.size()));
    EXPECT_EQ(r.flagValue, 0u);
    EXPECT_EQ(r.toolCount, 0u);
}

TEST(TileModeScanner, EveryToolOfTheChainDecides) {
    const auto look = [](std::initializer_list<std::pair<uint32_t, uint32_t>> chunks) {
        StreamBytes s;
        // Every generated look opens with the same input chunk, so any change in the result comes
        // from the chunks that follow.
        s.Header().Chunk('inpt', ToolFields('diff', 0, {}));  // never looked at
        for (auto [chunk, id] : chunks) {
            StreamBytes fields;
            // A 'cust' chunk carries 128 bytes before its tool fields; the scanner must skip them
            // to reach the id.
            if (chunk == 'cust') fields.Zeros(128);
            // 0x100 is the bypass bit, set only on the 'diff' tool, to show that a bypassed tool
            // still counts.
            fields.Append(ToolFields(id, chunk == 'tool' && id == 'diff' ? 0x100 : 0, {0.5}));
            s.Chunk(chunk, fields);
        }
        return s.bytes;
    };
    // With no tools after the input, nothing clears the flag.
    EXPECT_TRUE(Tileable(look({})));
    // An id outside the catalogue ('qqqq') leaves the flag set.
    EXPECT_TRUE(Tileable(look({{'tool', 'expo'}, {'tool', 'qqqq'}})));
    EXPECT_FALSE(Tileable(look({{'tool', 'expo'}, {'tool', 'diff'}}))) << "bypassed, still counted";
    EXPECT_FALSE(Tileable(look({{'cust', 'strk'}, {'tool', 'expo'}})));

    int wholeImage = 0;
    // Counts the catalogue kinds whose table entry is false, so the total catches a kind being
    // added or removed from that table.
    for (const ToolKind& kind : ToolCatalogue()) wholeImage += TileabilityTable(kind.id) ? 0 : 1;
    EXPECT_EQ(wholeImage, 11);
}
