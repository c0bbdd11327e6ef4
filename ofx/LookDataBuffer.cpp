#include "ofx/LookDataBuffer.h"

#include <new>

#include "ofx/SessionDataParser.h"

uint8_t* LookDataBuffer::Resize(uint32_t n) {
    if (n == count_) return bytes_;
    Free();
    if (n == 0) return nullptr;
    bytes_ = new (std::nothrow) uint8_t[n];
    if (bytes_) count_ = n;
    return bytes_;
}

void LookDataBuffer::Free() {
    delete[] bytes_;
    bytes_ = nullptr;
    count_ = 0;
}

void LookDataBuffer::ToText(std::string& text) const {
    text.clear();
    if (!HasLook()) return;
    SessionDataParser parser;
    parser.Encode(bytes_, count_, text, SessionDataParser::EncodedSize(count_));
}

void LookDataBuffer::FromText(const std::string& text) {
    if (text.empty()) return;
    const uint32_t n = SessionDataParser::ReadCount(text);
    if (n <= 4) return;
    // A count beyond what the text can hold is refused before anything is allocated for it.
    if (text.size() < 9 || n > (text.size() - 9) / 2) {
        Free();
        return;
    }
    uint8_t* bytes = Resize(n);
    SessionDataParser parser;
    if (!bytes || !parser.Decode(text, bytes, n)) Free();
}
