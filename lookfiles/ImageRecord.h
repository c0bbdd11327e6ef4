#pragma once
#include <cstdint>

#include "core/tools/GenericWorld.h"
#include "lookfiles/XFile.h"

// The image record that look files and custom tool files share: width, height and row bytes as
// big-endian words, then the rows, each pixel as alpha, red, green, blue (memory holds blue, green,
// red, alpha).
namespace ImageRecord {

using Image = GenericWorld<Int8PixelARGB>;

constexpr uint32_t kHeadBytes = 12;

// Thrown when a record cannot be written or read as its sizes say.
struct Damaged {};

// The chunk (id, length, record) of an image with pixels; throws Damaged for one too large for a chunk.
void WriteChunk(XFile& file, uint32_t id, const Image& image);
// Reads the record at the stream position, bytesLeft being what its chunk still holds. Every size is
// checked in 64 bits against bytesLeft before anything is allocated; throws Damaged when they do not
// fit or target cannot take the picture. A null target only checks.
void Read(XFile& file, uint32_t bytesLeft, Image* target);

}  // namespace ImageRecord
