#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The one UTF-8 codec of the program: the window's typed text, the text drawing and the text fields
// all read and write through it, so that a text means the same bytes everywhere.
namespace Utf8 {

// What a malformed sequence decodes to.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point at byte i, moving i past it. A malformed sequence (stray continuation byte, overlong
// form, surrogate, beyond U+10FFFF, cut short) yields kInvalid and moves i on by one byte only, so
// the bytes after it are still read.
char32_t Next(std::string_view text, size_t& i);
std::u32string Decode(std::string_view text);

// Appends the code point's bytes; false (nothing appended) for a surrogate or a value beyond U+10FFFF.
bool Append(std::string& text, char32_t c);

// Caret steps by whole characters: the start of the character after byte i, and of the one before
// it (a malformed byte counts as one character). Both stay within [0, size].
size_t NextBoundary(std::string_view text, size_t i);
size_t PreviousBoundary(std::string_view text, size_t i);
// The number of characters, as Next counts them.
size_t Length(std::string_view text);

}  // namespace Utf8
