/*
 * Formats fragment-program text without depending on the locale. Numbers are first clamped by
 * SafeConstant and then written by std::to_chars. AppendFormatted walks a printf-like template and
 * takes one typed argument per conversion through Take. Any missing, mistyped or leftover argument
 * throws std::invalid_argument. AppendFixed is a public helper and also the path every %f
 * conversion takes.
 */
#include "render/gpu/ProgramText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ProgramText {

double SafeConstant(double v) {
    if (std::isnan(v)) return 0.0;
    // Infinities fall into these comparisons as well: +inf becomes the float maximum and -inf its
    // negative.
    const double limit = std::numeric_limits<float>::max();
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}

void AppendFixed(std::string& out, double v, int decimals) {
    // 39 integer digits at most after the clamp, a sign, a point and the decimals.
    char buffer[64 + std::numeric_limits<double>::max_digits10];
    // Decimals are held to 0..max_digits10, so the widest output (39 digits, sign, point and
    // decimals) stays well inside the buffer.
    if (decimals < 0) decimals = 0;
    if (decimals > std::numeric_limits<double>::max_digits10) decimals = std::numeric_limits<double>::max_digits10;
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, SafeConstant(v), std::chars_format::fixed, decimals);
    out.append(buffer, r.ptr);
}

namespace {

template <class T>
const T& Take(const Arg* args, size_t count, size_t& next, std::string_view fmt) {
    // next moves only after a kind match, so it always names the first argument not yet used.
    if (next >= count) throw std::invalid_argument("program line without enough arguments: " + std::string(fmt));
    const T* value = std::get_if<T>(&args[next]);
    if (!value) throw std::invalid_argument("program line argument of the wrong kind: " + std::string(fmt));
    ++next;
    return *value;
}

}  // namespace

void AppendFormatted(std::string& out, std::string_view fmt, const Arg* args, size_t count) {
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out.push_back(fmt[i]);
            continue;
        }
        // The width digits after '%' are skipped and ignored. The precision defaults to 6 as in
        // printf, so "%1.5f" skips the '1' and reads a precision of 5.
        ++i;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') ++i;  // width
        int precision = 6;
        if (i < fmt.size() && fmt[i] == '.') {
            precision = 0;
            for (++i; i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9'; ++i) precision = precision * 10 + (fmt[i] - '0');
        }
        // A template that ends right after '%' or inside its digits, such as "...%1.", throws
        // here.
        if (i >= fmt.size()) throw std::invalid_argument("program line ends inside a conversion: " + std::string(fmt));
        switch (fmt[i]) {
            case '%': out.push_back('%'); break;
            case 'd': {
                char buffer[16];
                const auto r = std::to_chars(buffer, buffer + sizeof buffer, Take<int>(args, count, next, fmt));
                out.append(buffer, r.ptr);
                break;
            }
            case 'f': AppendFixed(out, Take<double>(args, count, next, fmt), precision); break;
            case 's': {
                const char* text = Take<const char*>(args, count, next, fmt);
                // A null string appends nothing but still uses up its argument.
                if (text) out.append(text);
                break;
            }
            case 'c': out.push_back(Take<char>(args, count, next, fmt)); break;
            default: throw std::invalid_argument("unknown conversion in program line: " + std::string(fmt));
        }
    }
    if (next != count) throw std::invalid_argument("program line with arguments left over: " + std::string(fmt));
}

}  // namespace ProgramText
