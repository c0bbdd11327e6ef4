#pragma once
#include "app/model/TextCatalog.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// One value for a placeholder of a catalogue text: a whole number, a real number or a text.
class TextArg {
public:
    enum class Kind { Integer, Real, Text };

    TextArg(int v) : kind_(Kind::Integer), integer_(v) {}
    TextArg(long v) : kind_(Kind::Integer), integer_(v) {}
    TextArg(long long v) : kind_(Kind::Integer), integer_(v) {}
    TextArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    TextArg(unsigned long v) : kind_(Kind::Integer), integer_(static_cast<long long>(v)) {}
    TextArg(double v) : kind_(Kind::Real), real_(v) {}
    TextArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    TextArg(const std::string& v) : kind_(Kind::Text), text_(v) {}

    Kind GetKind() const { return kind_; }
    long long Integer() const { return integer_; }
    double Real() const { return real_; }
    std::string_view Text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0;
    std::string_view text_;
};

// Catalogue texts are data, never printf formats: a translation may hold any bytes. FormatChecked
// fills the placeholders of format in order (d i u x X for whole numbers, f e g E G for real
// numbers, s for texts, each with the usual flags, a width and a precision up to 999 and the length
// letters h l ll z, which change nothing here; %% is a percent sign). False, out untouched, when
// the placeholders do not match args in number and kind, or one is of any other sort (%n, %p, %*d).
bool FormatChecked(std::string_view format, std::span<const TextArg> args, std::string& out);

// The translated text filled with args when its placeholders fit them; otherwise the English text
// filled with them; otherwise the English text as it stands.
std::string FormatTranslated(const char* translated, const char* english, std::initializer_list<TextArg> args);

// The catalogue's text for key, filled with args as FormatTranslated fills it.
std::string FormatText(const TextCatalog& catalog, const char* key, const char* english, std::initializer_list<TextArg> args);
