/*
 * Walks a chunked look stream of big-endian words. The stream is two header words, then chunks,
 * each an id word, a length word and a payload. HandleChunk decodes the known chunk kinds and
 * reports them through virtual On hooks that do nothing by default, so a subclass such as
 * TileModeScanner overrides only what it needs. Every read is clamped to the buffer, and bytes
 * past the end read as zero. After each chunk the position moves to the chunk's start plus its
 * length, whatever the handler consumed.
 */
#include "engine/LookDataParser.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/tools/Tileability.h"
#include "engine/TileModeScanner.h"

LookDataParser::~LookDataParser() = default;

void LookDataParser::OnToolCount(uint32_t) {}
void LookDataParser::OnEnd() {}
void LookDataParser::OnTool(ToolId, uint8_t, const char*, int, const std::vector<double>&) {}
void LookDataParser::OnInput(ToolId, int, const std::vector<double>&) {}
void LookDataParser::OnOutput(ToolId, int, const std::vector<double>&) {}
void LookDataParser::OnPreview(ToolId, int, const std::vector<double>&) {}

// Copies at most what remains, so readPosition never passes dataSize. A short read leaves the rest
// of the target as it was; the callers zero it, so missing bytes read as zero.
void LookDataParser::ReadBytes(void* into, int32_t count) {
    const int32_t left = dataSize - readPosition;
    const int32_t n = std::min(count, left);
    if (!data || n <= 0) return;
    std::memcpy(into, data + readPosition, static_cast<size_t>(n));
    readPosition += n;
}

// Big-endian: bytes 00 00 01 02 give 258.
uint32_t LookDataParser::ReadWord() {
    uint8_t b[4] = {};
    ReadBytes(b, 4);
    return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

// Eight big-endian bytes taken as the bit pattern of a double. A truncated value gets zero low
// bytes.
double LookDataParser::ReadDouble() {
    uint8_t b[8] = {};
    ReadBytes(b, 8);
    uint64_t bits = 0;
    for (uint8_t byte : b) bits = bits << 8 | byte;
    return std::bit_cast<double>(bits);
}

// The count goes to the hooks as read and can exceed values.size(). A word above INT_MAX turns
// negative, and then no values are read.
void LookDataParser::ReadToolFields(ToolId& id, uint32_t& second, int& count, std::vector<double>& values) {
    id = ReadWord();
    second = ReadWord();
    count = static_cast<int>(ReadWord());
    // The count is the peer's word: only the doubles the block still holds are read, so a huge
    // count costs neither memory nor time.
    for (int i = 0; i < count && readPosition < dataSize; ++i) values.push_back(ReadDouble());
}

// Each chunk gets a fresh values vector, so one chunk's doubles never carry into the next.
void LookDataParser::HandleChunk(uint32_t chunkId) {
    std::vector<double> values;
    ToolId id = 0;
    uint32_t second = 0;
    int count = 0;
    switch (chunkId) {
        case 'flag':
            flagValue = ReadWord();
            break;
        case '#tls':
            toolCount = ReadWord();
            OnToolCount(toolCount);
            break;
        case 'tool':
            ReadToolFields(id, second, count, values);
            OnTool(id, static_cast<uint8_t>(second), nullptr, count, values);
            break;
        // The fixed-width name comes before the same tool fields a 'tool' chunk holds.
        case 'cust': {
            char name[kCustomNameBytes] = {};
            ReadBytes(name, kCustomNameBytes);
            ReadToolFields(id, second, count, values);
            OnTool(id, static_cast<uint8_t>(second), name, count, values);
            break;
        }
        case 'inpt':
            ReadToolFields(id, second, count, values);
            OnInput(id, count, values);
            break;
        case 'outp':
            ReadToolFields(id, second, count, values);
            OnOutput(id, count, values);
            break;
        case 'prvu':
            ReadToolFields(id, second, count, values);
            OnPreview(id, count, values);
            break;
        default:
            break;  // images and chunks of later writers carry nothing the walk reports
    }
}

// Every call resets the walk's state. A null pointer or a negative size gives an empty walk.
void LookDataParser::Parse(const void* bytes, int32_t size) {
    flagValue = 0;
    toolCount = 0;
    readPosition = 0;
    data = static_cast<const uint8_t*>(bytes);
    dataSize = data ? std::max(size, 0) : 0;
    try {
        // The two header words are stored but not checked.
        streamType = ReadWord();
        creator = ReadWord();
        while (readPosition < dataSize) {
            const uint32_t id = ReadWord();
            // Read as signed, so a word of 0x80000000 or more is negative.
            const auto length = static_cast<int32_t>(ReadWord());
            const int32_t start = readPosition;
            HandleChunk(id);
            // A negative length would walk backwards, possibly over the same chunk for ever.
            if (length < 0) break;
            // Example: start 16 and length 12 put the next chunk at 28, even when the handler read
            // 4 bytes or 40. The 64-bit sum cannot overflow, and clamping to dataSize ends the
            // loop.
            readPosition = static_cast<int32_t>(std::min<int64_t>(int64_t{start} + length, dataSize));
        }
    } catch (...) {
        // A handler that ran out of memory ends the walk; what was read so far stands.
    }
    // Runs even after a break or a caught exception.
    OnEnd();
}

// ---- TileModeScanner

TileModeScanner::~TileModeScanner() = default;

// Only 'tool' and 'cust' chunks reach here. Once one id fails TileabilityTable, tileable stays
// false and later ids are not looked up.
void TileModeScanner::OnTool(ToolId id, uint8_t, const char*, int, const std::vector<double>&) {
    if (tileable) tileable = TileabilityTable(id);
}
