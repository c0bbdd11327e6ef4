#pragma once
#include <array>
#include <string>
#include <string_view>
#include <variant>

// Formatting of fragment-program lines. The card parses numbers with a point whatever the user's
// locale, so numbers go through std::to_chars, never through printf.
namespace ProgramText {

// The largest magnitude a program constant may have: what a 32-bit float holds. Larger values and
// infinities are clamped to it with their sign, NaN becomes 0, so no constant ever prints as "inf",
// "nan" or hundreds of digits.
double SafeConstant(double v);

// v, made safe as above, in fixed-point notation with the given number of decimals ("%1.5f").
void AppendFixed(std::string& out, double v, int decimals);

using Arg = std::variant<int, double, const char*, char>;

// Appends fmt with its conversions filled from args in order: "%d", "%s", "%c", "%1.Nf" (any width
// and precision, width ignored as it never exceeds 1) and "%%". A conversion that does not match
// its argument, or a missing argument, throws std::invalid_argument: the templates are fixed, so
// that is a programming error.
void AppendFormatted(std::string& out, std::string_view fmt, const Arg* args, size_t count);

template <class... A>
void Append(std::string& out, std::string_view fmt, const A&... args) {
    const std::array<Arg, sizeof...(A)> list{Arg(args)...};
    AppendFormatted(out, fmt, list.data(), list.size());
}

}  // namespace ProgramText
