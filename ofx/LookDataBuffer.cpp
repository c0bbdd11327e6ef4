#include "ofx/LookDataBuffer.h"

#include <cctype>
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

bool LookDataBuffer::FromText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;
    // Our own writer always starts with the count: a text that does not is no look of ours.
    if (!std::isxdigit(static_cast<unsigned char>(text[first]))) {
        Free();
        return false;
    }
    const uint32_t n = SessionDataParser::ReadCount(text);
    if (n <= 4) return true;
    // A count beyond what the text can hold is refused before anything is allocated for it.
    if (n > text.size() / 2) {
        Free();
        return false;
    }
    uint8_t* bytes = Resize(n);
    SessionDataParser parser;
    if (bytes && parser.Decode(text, bytes, n)) return true;
    Free();
    return false;
}
