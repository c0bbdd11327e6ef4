/*
 * Decodes and encodes UTF-8 by hand: Next reads one code point, and Decode, both boundary steps
 * and Length are all built on it, so a malformed byte is one kInvalid character to every one of
 * them. Append turns a valid scalar value back into its bytes.
 */
#include "platform/text/Utf8.h"

namespace Utf8 {

char32_t Next(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = 0;
    char32_t c = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kInvalid;
    }
    // The continuation bytes i+1 to i+extra must lie inside the text; a lead 0xE2 at the
    // last-but-one byte has only one of its two and is rejected.
    if (i + size_t(extra) >= text.size()) {
        ++i;
        return kInvalid;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalid;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // The per-length minimum rejects overlong forms: 0xC0 0x80 decodes to 0, below 0x80, so it is
    // kInvalid.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kInvalid;
    }
    i += size_t(extra) + 1;
    return c;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each byte yields at most one code point, so the text's size is enough.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

bool Append(std::string& text, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Four bytes cover U+10000 to U+10FFFF; U+1F600 gives F0 9F 98 80.
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

size_t NextBoundary(std::string_view text, size_t i) {
    // At or past the end, the boundary stays at the end.
    if (i >= text.size()) return text.size();
    Next(text, i);
    return i;
}

size_t PreviousBoundary(std::string_view text, size_t i) {
    if (i > text.size()) i = text.size();
    if (i == 0) return 0;
    // The character before i starts at most four bytes back; it is the one whose decoding ends at i.
    const size_t earliest = i >= 4 ? i - 4 : 0;
    for (size_t start = earliest; start < i; ++start) {
        size_t end = start;
        if (Next(text, end) != kInvalid && end == i) return start;
    }
    // No valid character ends at i, so the byte before it counts alone, as Next would step over
    // it.
    return i - 1;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) Next(text, i);
    return n;
}

}  // namespace Utf8
