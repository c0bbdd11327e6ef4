/*
 * Writes a chunk file's header and reads files back: Create opens a replacing stream and writes
 * type and creator, ReadHeader reads only those, and ReadAll walks the chunks after them, handing
 * each to the virtual OnChunk with chunkEnd_ set so ChunkBytesLeft can bound the handler's reads.
 * Each path closes the stream and keeps exceptions inside.
 */
#include "lookfiles/ChunkFile.h"

#include <algorithm>

ChunkFile::~ChunkFile() = default;

bool ChunkFile::Create(const XFileSpec& spec, uint32_t fileType, uint32_t fileCreator) {
    try {
        Open(spec, OpenMode::kReplace);
        Seek(0);
        WriteInt32(fileType, true);
        WriteInt32(fileCreator, true);
        type = fileType;
        creator = fileCreator;
        return true;
    } catch (...) {
        CloseQuietly();
        return false;
    }
}

bool ChunkFile::ReadAll(const XFileSpec& spec) {
    type = creator = 0;
    bool complete = false;
    walkEnded_ = false;
    heldByWriter = false;
    try {
        Open(spec, OpenMode::kRead);
        Seek(0);
        const uint64_t size = GetSize();
        // A file of exactly 8 bytes is a header with no chunks and reads as complete; one shorter
        // or over kLargestStream walks nothing and is incomplete.
        if (size >= 8 && size <= kLargestStream) {
            type = ReadInt32(true);
            creator = ReadInt32(true);
            complete = true;
            // 64-bit positions: no length, however large, can wrap the walk back to an earlier chunk.
            uint64_t next = 8;
            for (uint32_t chunks = 0; next < size && !walkEnded_; ++chunks) {
                // A tail of 1 to 7 bytes cannot hold a chunk's id and length, so the file counts
                // as incomplete.
                if (size - next < 8 || chunks == kMostChunks) {
                    complete = false;
                    break;
                }
                const uint32_t id = ReadInt32(true);
                const uint64_t dataStart = next + 8;
                // A chunk at 8 with length 100 in a 50-byte file: data runs 16 to 116, chunkEnd_
                // is clipped to 50, the handler sees 34 bytes and the walk then stops as
                // incomplete.
                const uint64_t dataEnd = dataStart + ReadInt32(true);
                chunkEnd_ = std::min(dataEnd, size);
                OnChunk(id);
                if (dataEnd > size) {
                    complete = false;
                    break;
                }
                next = dataEnd;
                // next never exceeds size here, which is at most kLargestStream, so the cast keeps
                // it whole.
                Seek(static_cast<uint32_t>(next));
            }
        }
    } catch (long error) {
        complete = false;
        heldByWriter = error == kHeldElsewhere;
    } catch (...) {
        complete = false;
    }
    // Outside a walk ChunkBytesLeft then reports 0.
    chunkEnd_ = 0;
    CloseQuietly();
    return complete;
}

void ChunkFile::ReadHeader(const XFileSpec& spec, OpenMode mode) {
    type = creator = 0;
    heldByWriter = false;
    try {
        Open(spec, mode);
        Seek(0);
        if (GetSize() >= 8) {
            const uint32_t t = ReadInt32(true);
            const uint32_t c = ReadInt32(true);
            type = t;
            creator = c;
        }
    } catch (long error) {
        type = creator = 0;
        heldByWriter = error == kHeldElsewhere;
    } catch (...) {
        type = creator = 0;
    }
    CloseQuietly();
}

void ChunkFile::OnChunk(uint32_t) {}

uint32_t ChunkFile::ChunkBytesLeft() {
    const uint64_t at = Tell();
    return at < chunkEnd_ ? static_cast<uint32_t>(chunkEnd_ - at) : 0;
}
