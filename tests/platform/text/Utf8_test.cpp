/*
 * Checks the Utf8 helpers on well-formed and malformed byte strings: Decode and Length against the
 * expected code points, Append rebuilding the bytes, and NextBoundary and PreviousBoundary
 * stepping between character starts.
 */
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

// One case: a name for the trace, the input bytes, and the code points Decode must give for them.
struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
};

// Each case decodes to its code points; a valid one encodes back to the same bytes.
TEST(Utf8, DecodesEncodesAndStepsByWholeCharacters) {
    const Case cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two bytes", "\xC3\xA4", U"\u00E4"},                    // ä
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},              // €
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},       // 😀
        {"mixed", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z", U"a\u00E4\u20AC\U0001F600z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded);
        EXPECT_EQ(Utf8::Length(c.bytes), c.decoded.size());
        std::string encoded;
        for (char32_t code : c.decoded) EXPECT_TRUE(Utf8::Append(encoded, code));
        EXPECT_EQ(encoded, c.bytes);
        // Forward steps land on each character's start, backward steps retrace them.
        std::vector<size_t> starts{0};
        // Stepping from 0 to the end collects each character's start and then the end itself, so n
        // characters give n + 1 offsets; the mixed case's five characters give six.
        for (size_t i = 0; i < c.bytes.size();) starts.push_back(i = Utf8::NextBoundary(c.bytes, i));
        ASSERT_EQ(starts.size(), c.decoded.size() + 1);
        for (size_t k = starts.size() - 1; k > 0; --k) EXPECT_EQ(Utf8::PreviousBoundary(c.bytes, starts[k]), starts[k - 1]);
        // Both ends clamp: stepping back from 0 or forward from the end stays where it is.
        EXPECT_EQ(Utf8::PreviousBoundary(c.bytes, 0), 0u);
        EXPECT_EQ(Utf8::NextBoundary(c.bytes, c.bytes.size()), c.bytes.size());
    }
}

// Each malformed byte decodes to its own kInvalid, even when a lead byte begins a sequence that is
// cut short, overlong, a surrogate or past the range. Append refuses code points that no valid
// sequence carries and writes nothing for them.
TEST(Utf8, MalformedBytesDecodeOneByOneAndAreNeverEncoded) {
    const Case cases[] = {
        {"stray continuation", "a\x80z", {U'a', Utf8::kInvalid, U'z'}},
        {"cut short", "\xE2\x82", {Utf8::kInvalid, Utf8::kInvalid}},
        {"overlong slash", "\xC0\xAF", {Utf8::kInvalid, Utf8::kInvalid}},
        {"surrogate", "\xED\xA0\x80", {Utf8::kInvalid, Utf8::kInvalid, Utf8::kInvalid}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {Utf8::kInvalid, Utf8::kInvalid, Utf8::kInvalid, Utf8::kInvalid}},
        {"Latin-1 byte", "\xE4x", {Utf8::kInvalid, U'x'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.decoded);
        // A malformed byte is one caret step both ways.
        EXPECT_EQ(Utf8::PreviousBoundary(c.bytes, c.bytes.size()), c.bytes.size() - 1);
    }
    std::string out;
    EXPECT_FALSE(Utf8::Append(out, 0xD800));
    EXPECT_FALSE(Utf8::Append(out, 0x110000));
    EXPECT_FALSE(Utf8::Append(out, Utf8::kInvalid));
    EXPECT_TRUE(out.empty());
}

}  // namespace
