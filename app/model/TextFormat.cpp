/*
 * Fills printf-style placeholders from a typed list of values without ever passing an unchecked
 * format to printf. FormatChecked walks the format, copies plain characters, and hands each
 * placeholder to ReadPlaceholder. It then checks the placeholder's kind against the next value
 * through KindOf, and Append rebuilds a spec from the parsed parts and prints that one value with
 * snprintf. FormatTranslated tries the translation, then the English text, then returns the
 * English text unfilled; FormatText feeds it the catalogue's lookup.
 */
#include "app/model/TextFormat.h"

#include <cstdio>
#include <vector>

namespace {

// One placeholder as read from the format: the spec printf receives is rebuilt from these parts, so
// only a conversion checked against its value ever reaches it.
struct Placeholder {
    // A width or precision of -1 means none was written.
    std::string flags;
    int width = -1, precision = -1;
    char conversion = 0;
};

// Reads the placeholder after the '%' at i; false for any form outside the checked ones.
bool ReadPlaceholder(std::string_view f, size_t& i, Placeholder& p) {
    // A number longer than three digits fails, so 999 is the most accepted, and "%1000d" is
    // rejected.
    auto number = [&](int& value) {
        int digits = 0;
        value = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
            if (++digits > 3) return false;
            value = value * 10 + (f[i++] - '0');
        }
        return true;
    };
    while (i < f.size() && std::string_view("-+ 0#").find(f[i]) != std::string_view::npos) p.flags += f[i++];
    // A leading '0' has already been taken as a flag, so a width only starts at 1 to 9.
    if (i < f.size() && f[i] >= '1' && f[i] <= '9' && !number(p.width)) return false;
    if (i < f.size() && f[i] == '.') {
        ++i;
        if (!number(p.precision)) return false;
    }
    // Length letters are skipped, not kept. Append adds its own "ll" for whole numbers, so "%ld"
    // and "%hd" both become "%lld".
    if (i < f.size() && (f[i] == 'h' || f[i] == 'z')) ++i;
    else if (i < f.size() && f[i] == 'l') {
        ++i;
        if (i < f.size() && f[i] == 'l') ++i;
    }
    // A format that ends after '%', its flags or its length letters fails here.
    if (i >= f.size()) return false;
    p.conversion = f[i++];
    // Any conversion outside the list fails; "%*d" lands here with '*' as its conversion.
    return std::string_view("diuxXfeEgGs").find(p.conversion) != std::string_view::npos;
}

TextArg::Kind KindOf(char conversion) {
    switch (conversion) {
    case 's': return TextArg::Kind::Text;
    case 'f': case 'e': case 'E': case 'g': case 'G': return TextArg::Kind::Real;
    // Only d, i, u, x and X reach this default, because ReadPlaceholder has already rejected every
    // other letter.
    default: return TextArg::Kind::Integer;
    }
}

void Append(std::string& out, const Placeholder& p, const TextArg& arg) {
    std::string spec = "%" + p.flags;
    if (p.width >= 0) spec += std::to_string(p.width);
    if (p.precision >= 0) {
        spec += '.';
        spec += std::to_string(p.precision);
    }
    int n = 0;
    std::vector<char> buffer;
    // The first snprintf only measures the output. A result of n <= 0 (an encoding error or empty
    // output) appends nothing. The buffer holds n + 1 bytes for the terminator, and only the n
    // text bytes are appended.
    auto print = [&](auto value) {
        n = std::snprintf(nullptr, 0, spec.c_str(), value);
        if (n <= 0) return;
        buffer.resize(static_cast<size_t>(n) + 1);
        std::snprintf(buffer.data(), buffer.size(), spec.c_str(), value);
        out.append(buffer.data(), static_cast<size_t>(n));
    };
    switch (arg.GetKind()) {
    case TextArg::Kind::Integer:
        // Whole numbers are always printed as long long. u, x and X get the unsigned cast, so -1
        // under %u prints the largest unsigned long long.
        spec += "ll";
        spec += p.conversion;
        if (p.conversion == 'd' || p.conversion == 'i') print(arg.Integer());
        else print(static_cast<unsigned long long>(arg.Integer()));
        break;
    case TextArg::Kind::Real:
        spec += p.conversion;
        print(arg.Real());
        break;
    case TextArg::Kind::Text: {
        // A copy, so that a view without a terminator prints its own bytes only.
        const std::string text(arg.Text());
        spec += 's';
        print(text.c_str());
        break;
    }
    }
}

}  // namespace

// The text is built in result and moved to out only on success, which leaves out untouched on any
// failure.
bool FormatChecked(std::string_view format, std::span<const TextArg> args, std::string& out) {
    std::string result;
    size_t next = 0;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i++];
        if (c != '%') {
            result += c;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            result += '%';
            ++i;
            continue;
        }
        Placeholder p;
        // Three checks fail the whole format: an unreadable placeholder, too few values, or a
        // value of the wrong kind. For example, "(%ld)…%s" with {5, "x"} fills in, while {5.0,
        // "x"} fails at %ld because 5.0 is Real.
        if (!ReadPlaceholder(format, i, p) || next >= args.size() || KindOf(p.conversion) != args[next].GetKind()) return false;
        Append(result, p, args[next++]);
    }
    // Values left over after the last placeholder fail as well.
    if (next != args.size()) return false;
    out = std::move(result);
    return true;
}

std::string FormatTranslated(const char* translated, const char* english, std::initializer_list<TextArg> args) {
    const std::span<const TextArg> values(args.begin(), args.size());
    std::string out;
    if (translated && FormatChecked(translated, values, out)) return out;
    if (english && FormatChecked(english, values, out)) return out;
    // With both texts failing, the English text comes back with its placeholders as written; a
    // null English gives "".
    return english ? english : "";
}

std::string FormatText(const TextCatalog& catalog, const char* key, const char* english, std::initializer_list<TextArg> args) {
    // When the key is missing, Lookup returns english itself, so FormatTranslated tries the same
    // text twice with the same result.
    return FormatTranslated(catalog.Lookup(key, english), english, args);
}
