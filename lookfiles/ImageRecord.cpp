/*
 * Writes and reads one image as a chunk record: a big-endian head of width, height and row bytes,
 * then the rows, with each pixel's four bytes reversed between memory order and file order.
 * WriteChunk emits the chunk's id and length itself. Read starts after them and checks every size
 * before allocating.
 */
#include "lookfiles/ImageRecord.h"

#include <vector>

namespace ImageRecord {

void WriteChunk(XFile& file, uint32_t id, const Image& image) {
    // An image without pixels, or with sides that are not positive, is written as a 0 by 0 record
    // of 12 bytes.
    const int64_t w = image.pixels && image.width > 0 ? image.width : 0;
    const int64_t h = image.pixels && image.height > 0 ? image.height : 0;
    // For example, a 32768 by 32768 image needs 2^32 pixel bytes, which together with the 12-byte
    // head cannot fit the 32-bit length, so it throws before anything is written.
    if (w * h * 4 > 0xFFFFFFFFll - kHeadBytes) throw Damaged{};
    file.WriteInt32(id, true);
    file.WriteInt32(static_cast<uint32_t>(kHeadBytes + w * h * 4), true);
    file.WriteInt32(static_cast<uint32_t>(w), true);
    file.WriteInt32(static_cast<uint32_t>(h), true);
    file.WriteInt32(static_cast<uint32_t>(w * 4), true);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int64_t y = 0; y < h; ++y) {
        const auto* source = reinterpret_cast<const uint8_t*>(image.Row(static_cast<int>(y)));
        for (size_t i = 0; i < row.size(); i += 4) {
            row[i] = source[i + 3];
            row[i + 1] = source[i + 2];
            row[i + 2] = source[i + 1];
            row[i + 3] = source[i];
        }
        file.Write(row.data(), static_cast<uint32_t>(row.size()));
    }
}

void Read(XFile& file, uint32_t bytesLeft, Image* target) {
    if (bytesLeft < kHeadBytes) throw Damaged{};
    const uint32_t w = file.ReadInt32(true);
    const uint32_t h = file.ReadInt32(true);
    const uint32_t rowBytes = file.ReadInt32(true);
    // For example, rowBytes 0x80000000 with h 2 gives 2^32, which would wrap to 0 in 32 bits but
    // here exceeds every bytesLeft.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF || uint64_t{rowBytes} < uint64_t{w} * 4 ||
        uint64_t{rowBytes} * h > bytesLeft - kHeadBytes)
        throw Damaged{};
    if (!target) return;
    if (!target->AllocatePixels(static_cast<int>(w), static_cast<int>(h), false)) throw Damaged{};
    // Each row is read at the file's rowBytes; only the first w*4 bytes are used, and any padding
    // is dropped.
    std::vector<uint8_t> row(rowBytes);
    for (uint32_t y = 0; y < h; ++y) {
        file.Read(row.data(), rowBytes);
        auto* out = reinterpret_cast<uint8_t*>(target->Row(static_cast<int>(y)));
        for (size_t i = 0; i < size_t{w} * 4; i += 4) {
            out[i] = row[i + 3];
            out[i + 1] = row[i + 2];
            out[i + 2] = row[i + 1];
            out[i + 3] = row[i];
        }
    }
}

}  // namespace ImageRecord
