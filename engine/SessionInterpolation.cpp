// Blending two sessions of one look value by value, directly on their chunk streams.
#include <algorithm>
#include <cstring>

#include "engine/RenderEngine.h"
#include "lookfiles/XFile.h"

namespace {

constexpr uint32_t kHeaderBytes = 8;      // type and creator
constexpr uint32_t kChunkHeadBytes = 8;   // id and length
constexpr uint32_t kToolHeadBytes = 12;   // tool id, flags, value count
constexpr uint32_t kCustomNameBytes = 128;

void OpenBlock(XFile& stream, const void* block, int size) {
    stream.Open(XFileSpec(const_cast<void*>(block), static_cast<uint32_t>(size)), XFile::OpenMode::kReadWrite);
}

// Blends the doubles of one tool chunk whose data starts at a's and b's current positions. Tools that
// differ in kind or value count stay as a has them, as does a value list that would run past its
// chunk: the writer must never leave the chunk it blends.
void BlendTool(XFile& a, XFile& b, XFile& out, uint32_t chunkEnd, double t) {
    if (chunkEnd - a.Tell() < kToolHeadBytes) return;
    const uint32_t idA = a.ReadInt32(true), flagsA = a.ReadInt32(true), countA = a.ReadInt32(true);
    const uint32_t idB = b.ReadInt32(true), flagsB = b.ReadInt32(true), countB = b.ReadInt32(true);
    (void)flagsA;
    (void)flagsB;
    if (idA != idB || countA != countB) return;
    if (uint64_t{countA} * 8 > chunkEnd - a.Tell()) return;
    out.Seek(a.Tell());
    for (uint32_t i = 0; i < countA; ++i) {
        const double va = a.ReadInt64(true), vb = b.ReadInt64(true);
        out.WriteDouble(va + (vb - va) * t, true);
    }
}

}  // namespace

void RenderEngine::InterpolateSessionData(const void* a, int sizeA, const void* b, int sizeB, double t,
                                          void* out) const {
    if (!a || !out || sizeA <= 0) return;
    std::memmove(out, a, static_cast<size_t>(sizeA));
    if (sizeA != sizeB || !b) return;
    try {
        XFile readerA, readerB, writer;
        OpenBlock(readerA, a, sizeA);
        OpenBlock(readerB, b, sizeB);
        OpenBlock(writer, out, sizeA);
        const uint32_t size = static_cast<uint32_t>(sizeA);
        readerA.Seek(kHeaderBytes);
        // Chunks are matched by position: a's chunk at p with whatever starts at p in b.
        while (readerA.Tell() + kChunkHeadBytes <= size) {
            const uint32_t p = readerA.Tell();
            readerB.Seek(p);
            const uint32_t idB = readerB.ReadInt32(true), lengthB = readerB.ReadInt32(true);
            const uint32_t idA = readerA.ReadInt32(true), lengthA = readerA.ReadInt32(true);
            const uint32_t d = readerA.Tell();
            // Lengths are unsigned here and cut to the block, so the walk always moves forward.
            const uint32_t chunkEnd = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{d} + lengthA, size));
            if (idA == idB && lengthA == lengthB) {
                switch (idA) {
                    case 'tool': BlendTool(readerA, readerB, writer, chunkEnd, t); break;
                    case 'cust':
                        if (chunkEnd - d >= kCustomNameBytes) {
                            readerA.Skip(kCustomNameBytes);
                            readerB.Skip(kCustomNameBytes);
                            BlendTool(readerA, readerB, writer, chunkEnd, t);
                        }
                        break;
                    case 'strn':
                        if (chunkEnd - d >= 8) {
                            const double va = readerA.ReadInt64(true), vb = readerB.ReadInt64(true);
                            writer.Seek(d);
                            writer.WriteDouble(va + (vb - va) * t, true);
                        }
                        break;
                    default: break;
                }
            }
            readerA.Seek(chunkEnd);
        }
    } catch (...) {
        // Memory streams only throw for a write past the block, which the bounds above rule out.
    }
}
