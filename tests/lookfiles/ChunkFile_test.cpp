/*
 * Tests ChunkFile's walk over a chunk stream, using a subclass whose OnChunk records each chunk's
 * id, data position and bytes left, then reads a set number of words or throws. ReadAll reads the
 * header's type and creator, then hands each chunk to OnChunk and resumes at the next chunk
 * whatever the handler consumed. Damaged streams, a throwing handler, and streams past the size or
 * chunk limits all make ReadAll return false and leave the file closed. Create must replace an
 * existing file outright, and a failed Create must leave no file open and no new entry.
 */
#include "lookfiles/ChunkFile.h"

#include <gtest/gtest.h>

#include "StreamBytes.h"

namespace {

// Records each chunk as the walk hands it over, reading as many bytes as told.
class RecordingChunks : public ChunkFile {
public:
    struct Seen {
        uint32_t id;
        uint32_t position;
        uint32_t bytesLeft;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    uint32_t readPerChunk = 0;
    // Chunks whose id matches throwAt make the handler throw; the default of 0 matches chunks of
    // id 0.
    uint32_t throwAt = 0;

protected:
    void OnChunk(uint32_t id) override {
        seen.push_back({id, Tell(), ChunkBytesLeft()});
        if (id == throwAt) throw 1;
        for (uint32_t i = 0; i < readPerChunk; ++i) ReadInt32(true);
    }
};

// Walks the stream from memory rather than from disk.
bool Walk(RecordingChunks& file, StreamBytes stream) {
    return file.ReadAll(XFileSpec(stream.bytes.data(), static_cast<uint32_t>(stream.bytes.size())));
}

TEST(ChunkFile, WalksEveryChunkFromItsDataStartWhateverTheHandlerReads) {
    for (uint32_t reads : {0u, 1u, 5u}) {
        RecordingChunks file;
        file.readPerChunk = reads;
        const bool whole = Walk(file, StreamBytes()
                                          .Header('VU5t', 2)
                                          .Chunk('aaaa', StreamBytes().U32(1).U32(2))
                                          .Chunk('empt', StreamBytes())
                                          .Chunk('zzzz', StreamBytes().U32(3)));
        EXPECT_TRUE(whole);
        EXPECT_EQ(file.type, uint32_t{'VU5t'});
        EXPECT_EQ(file.creator, 2u);
        // Traced: 'aaaa' data starts at 16, after the 8-byte header and its own id and length, and
        // runs 8 bytes to 24; 'empt' then has its data at 32, and 'zzzz' at 40. These positions
        // must not change with the handler's reads.
        const std::vector<RecordingChunks::Seen> expected{{'aaaa', 16, 8}, {'empt', 32, 0}, {'zzzz', 40, 4}};
        EXPECT_EQ(file.seen, expected) << reads << " words read per chunk";
    }
    RecordingChunks headerOnly;
    EXPECT_TRUE(Walk(headerOnly, StreamBytes().Header()));
    EXPECT_TRUE(headerOnly.seen.empty());
    // A header-only stream is a whole walk with no chunks, and it keeps the header's default type.
    EXPECT_EQ(headerOnly.type, uint32_t{'VU5p'});
}

TEST(ChunkFile, DamagedStreamsEndTheWalkAndReportIt) {
    struct Case {
        const char* what;
        StreamBytes stream;
        size_t chunksSeen;
        uint32_t lastBytesLeft;
    };
    // The 'long' chunk still reaches the handler, with bytes left clamped to the 4 the stream
    // still holds. The wrapping chunk likewise sees only the 8 bytes behind it before the walk
    // stops.
    const Case cases[] = {
        {"shorter than a header", StreamBytes().Raw({'V', 'U', '5'}), 0, 0},
        {"length past the end", StreamBytes().Header().Chunk('good', StreamBytes()).U32('long').U32(100).U32(7), 2, 4},
        // Lengths near 2^32 would wrap a 32-bit position back to the start and walk forever.
        {"length that wraps", StreamBytes().Header().U32('wrap').U32(0xFFFFFFF8u).U32('wrap').U32(0), 1, 8},
        {"cut chunk head", StreamBytes().Header().Chunk('good', StreamBytes()).Raw({'t', 'o', 'o'}), 1, 0},
    };
    for (const Case& c : cases) {
        RecordingChunks file;
        EXPECT_FALSE(Walk(file, c.stream)) << c.what;
        ASSERT_EQ(file.seen.size(), c.chunksSeen) << c.what;
        if (!file.seen.empty()) {
            EXPECT_EQ(file.seen.back().bytesLeft, c.lastBytesLeft) << c.what;
        }
        EXPECT_FALSE(file.IsOpen());
    }
    RecordingChunks failing;
    failing.throwAt = 'bad!';
    // The exception ends the walk at 'bad!', so 'next' is never handed over and ReadAll returns
    // false.
    EXPECT_FALSE(Walk(failing, StreamBytes().Header().Chunk('bad!', StreamBytes()).Chunk('next', StreamBytes())));
    EXPECT_EQ(failing.seen.size(), 1u);
    EXPECT_FALSE(failing.IsOpen());
}

// A file of zeros after its looks reads as millions of empty chunks: walking them all held the
// library's listing for minutes. The walk ends at the chunk limit however large the stream; a stream
// of 2 GiB or more, beyond the format's positions, is not walked at all.
TEST(ChunkFile, StreamsBeyondTheSizeOrChunkLimitsAreNotWalkedToTheEnd) {
    TempFolder folder;
    const std::string path = folder.File("zeros.vu5");
    struct Case {
        const char* what;
        uint64_t size;
        size_t chunksSeen;
    };
    const Case sized[] = {
        {"a quarter of a gigabyte of zeros", uint64_t{256} << 20, ChunkFile::kMostChunks},
        {"at the size limit", ChunkFile::kLargestStream, ChunkFile::kMostChunks},
        {"one byte over the size limit", uint64_t{ChunkFile::kLargestStream} + 1, 0},
        {"a size beyond 32 bits", (uint64_t{1} << 32) + 16, 0},
    };
    for (const Case& c : sized) {
        WriteWholeFile(path, StreamBytes().Header().Chunk('good', StreamBytes().U32(1)).bytes);
        std::filesystem::resize_file(path, c.size);  // sparse: no disk used
        RecordingChunks file;
        file.throwAt = 'none';  // the zeros are chunks of id 0
        // Even the first two cases fail, because the walk stops after kMostChunks chunks instead
        // of reaching the end.
        EXPECT_FALSE(file.ReadAll(XFileSpec(path))) << c.what;
        EXPECT_EQ(file.seen.size(), c.chunksSeen) << c.what;
        if (!file.seen.empty()) {
            EXPECT_EQ(file.seen[0].id, uint32_t{'good'}) << c.what;
        }
        EXPECT_FALSE(file.IsOpen());
    }

    // Exactly kMostChunks chunks still make a whole walk; one more fails, and the handler never
    // sees it.
    for (const uint32_t chunks : {ChunkFile::kMostChunks, ChunkFile::kMostChunks + 1}) {
        StreamBytes stream;
        stream.Header();
        for (uint32_t i = 0; i < chunks; ++i) stream.Chunk('tool', StreamBytes());
        RecordingChunks file;
        EXPECT_EQ(Walk(file, stream), chunks <= ChunkFile::kMostChunks) << chunks << " chunks";
        EXPECT_EQ(file.seen.size(), std::min(chunks, ChunkFile::kMostChunks)) << chunks << " chunks";
    }
}

TEST(ChunkFile, CreateReplacesTheWholeFileAndFailsCleanly) {
    TempFolder folder;
    const std::string path = folder.File("x.vu5");
    // The 64 bytes of 0xAB must all be gone after Create, leaving exactly the header and the one
    // word written.
    WriteWholeFile(path, std::vector<uint8_t>(64, 0xAB));
    ChunkFile file;
    ASSERT_TRUE(file.Create(XFileSpec(path), 'VU5p', 8));
    file.WriteInt32('flag', true);
    file.Commit();
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), StreamBytes().Header().U32('flag').bytes);

    RecordingChunks reader;
    EXPECT_FALSE(reader.ReadAll(XFileSpec(folder.File("none.vu5"))));
    EXPECT_TRUE(reader.seen.empty());
    // ReadHeader fills type and creator without walking; on a missing file the type reads 0.
    reader.ReadHeader(XFileSpec(path));
    EXPECT_EQ(reader.type, uint32_t{'VU5p'});
    EXPECT_EQ(reader.creator, 8u);
    reader.ReadHeader(XFileSpec(folder.File("none.vu5")));
    EXPECT_EQ(reader.type, 0u);

    EXPECT_FALSE(file.Create(XFileSpec(folder.File("no/such/folder.vu5")), 'VU5p', 8));
    uint8_t small[7];
    // Seven bytes cannot hold the 8-byte header that the positions above show.
    EXPECT_FALSE(file.Create(XFileSpec(small, sizeof small), 'VU5p', 8));
    EXPECT_FALSE(file.IsOpen());
    // Only x.vu5 remains, so the failed creates left nothing behind.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

}  // namespace
