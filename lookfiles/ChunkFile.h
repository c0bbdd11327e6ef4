#pragma once
#include <cstdint>

#include "lookfiles/XFile.h"

// The container of the look and custom tool files: an 8-byte header (type, creator) and then chunks
// of a four-character id, a 32-bit length and that many data bytes, to the end of the stream. Every
// integer is big-endian.
class ChunkFile : public XFile {
public:
    uint32_t type = 0;     // of the header last read or written
    uint32_t creator = 0;
    // The last ReadAll or ReadHeader found the file held by a writer and read nothing: the file may
    // be whole, and reads again once the writer is done.
    bool heldByWriter = false;

    ChunkFile() = default;
    ~ChunkFile() override;

    // Opens a new stream and writes the header. The format's writer then writes its chunks, calls
    // Commit and closes; a file stream replaces the file at the path only at that Commit, so a
    // failure on the way leaves whatever file was there untouched. False, with the stream closed,
    // when the stream cannot be made or the header not written.
    bool Create(const XFileSpec& spec, uint32_t fileType, uint32_t fileCreator);
    // A stream of 2 GiB or more lies beyond the format's 32-bit positions and is not walked at all.
    // Below that any size is a look's (an image record of another program's look may be tens of
    // megabytes), but a look holds a few hundred chunks: the walk ends at kMostChunks, so a file of
    // zeros (millions of empty chunks) is left after half a megabyte.
    static constexpr uint32_t kLargestStream = 0x7FFFFFFFu;
    static constexpr uint32_t kMostChunks = 1u << 16;

    // Walks every chunk through OnChunk and closes the stream. Never throws. True only when the
    // header and every chunk were whole up to the end of the stream and no handler failed; a chunk
    // that runs past the end still reaches its handler, and the walk ends after it. A stream larger
    // than kLargestStream reaches no handler; one of more than kMostChunks chunks ends there.
    bool ReadAll(const XFileSpec& spec);
    // Sets type and creator from the header, both 0 when it cannot be read; closes the stream.
    // kReadUnlocked reads a file a writer holds too.
    void ReadHeader(const XFileSpec& spec, OpenMode mode = OpenMode::kRead);

protected:
    // Called with the stream at the chunk's first data byte; the walk moves on by the chunk's
    // length whatever the handler read. Throwing ends the walk.
    virtual void OnChunk(uint32_t id);
    // The current chunk's data bytes from the stream position on, counting only bytes the stream
    // really has. Handlers bound every count they read by it.
    uint32_t ChunkBytesLeft();
    // A handler that has what its reader came for ends the walk after its chunk; ReadAll then
    // reports the stream as it stood so far.
    void EndWalk() { walkEnded_ = true; }

private:
    uint64_t chunkEnd_ = 0;
    bool walkEnded_ = false;
};
