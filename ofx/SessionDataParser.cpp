#include "ofx/SessionDataParser.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Past the line end at pos: "\n" as the writer puts it, or "\r\n" as a text copied through
// another system may carry it.
size_t SkipLineEnd(const std::string& text, size_t pos) {
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    return pos;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

uint32_t SessionDataParser::EncodedSize(uint32_t count) { return ((count + 31) >> 5) + 2 * count + 10; }

void SessionDataParser::Append(const char* item) {
    // The room holds the terminating zero too.
    if (output_ && output_->size() + std::strlen(item) < outputRoom_) output_->append(item);
}

void SessionDataParser::Encode(const uint8_t* bytes, uint32_t count, std::string& output, size_t room) {
    output_ = &output;
    outputRoom_ = room;
    output.clear();
    output.reserve(room);
    char item[16];
    std::snprintf(item, sizeof item, "%08x\n", count);
    Append(item);
    for (uint32_t i = 0; i < count; ++i) {
        std::snprintf(item, sizeof item, "%02x", bytes[i]);
        Append(item);
        if (i % 32 == 31 || i == count - 1) Append("\n");
    }
    output_ = nullptr;
}

// Like "%8x": leading white space skipped, then at most eight hexadecimal digits. Answers the
// position after the digits, where the count's line end is.
size_t SessionDataParser::ParseCount(const std::string& text, uint32_t& count) {
    size_t i = 0;
    while (i < text.size() && IsLineSpace(text[i])) ++i;
    count = 0;
    for (size_t digits = 0; digits < 8 && i < text.size(); ++digits, ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0) break;
        count = count << 4 | static_cast<uint32_t>(d);
    }
    return i;
}

uint32_t SessionDataParser::ReadCount(const std::string& text) {
    uint32_t count = 0;
    ParseCount(text, count);
    return count;
}

void SessionDataParser::PutByte(uint8_t b) {
    if (destination_ && writePosition_ < capacity_) destination_[writePosition_++] = b;
}

bool SessionDataParser::Decode(const std::string& text, uint8_t* destination, uint32_t capacity) {
    uint32_t count = 0;
    // The pairs start after the count's own line, wherever white space before it put that.
    size_t pos = SkipLineEnd(text, ParseCount(text, count));
    if (count > capacity) return false;
    destination_ = destination;
    writePosition_ = 0;
    capacity_ = count;
    if (count == 0) return true;
    // A stored project is outside input: every pair must be there and be two digits, never read past
    // the text's end, so a damaged text is refused rather than turned into a look of guessed bytes.
    for (uint32_t i = 0; i < count; ++i) {
        if (pos + 2 > text.size()) return false;
        const int hi = HexDigit(text[pos]), lo = HexDigit(text[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        PutByte(static_cast<uint8_t>(hi << 4 | lo));
        pos += 2;
        pos = SkipLineEnd(text, pos);
    }
    return true;
}
