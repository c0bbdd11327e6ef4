#include "ofx/LookDataBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ofx/SessionDataParser.h"

namespace {

std::vector<uint8_t> Bytes(size_t n, unsigned seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 37 + seed * 11 + (i >> 3)) & 0xFF);
    return v;
}

void Put(LookDataBuffer& buffer, const std::vector<uint8_t>& bytes) {
    uint8_t* p = buffer.Resize(static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(p || bytes.empty());
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
}

std::vector<uint8_t> Held(const LookDataBuffer& buffer) {
    return buffer.Bytes() ? std::vector<uint8_t>(buffer.Bytes(), buffer.Bytes() + buffer.Count())
                          : std::vector<uint8_t>{};
}

}  // namespace

TEST(LookDataText, KnownTextsAndLineEnds) {
    LookDataBuffer buffer;
    std::string text;
    Put(buffer, {1, 2, 3, 4, 5});
    buffer.ToText(text);
    EXPECT_EQ(text, "00000005\n0102030405\n");

    // 32 bytes end with one line end; 33 bytes break after the 32nd and end after the 33rd.
    std::string pairs32;
    for (int i = 0; i < 32; ++i) pairs32 += "ab";
    Put(buffer, std::vector<uint8_t>(32, 0xAB));
    buffer.ToText(text);
    EXPECT_EQ(text, "00000020\n" + pairs32 + "\n");
    Put(buffer, std::vector<uint8_t>(33, 0x0F));
    buffer.ToText(text);
    std::string pairs32f;
    for (int i = 0; i < 32; ++i) pairs32f += "0f";
    EXPECT_EQ(text, "00000021\n" + pairs32f + "\n0f\n");

    // 4 bytes or fewer are no look: the empty text.
    Put(buffer, {9, 8, 7, 6});
    buffer.ToText(text);
    EXPECT_EQ(text, "");
}

TEST(LookDataText, EveryLookRoundTripsWithTheReservedSize) {
    for (size_t n : {5u, 6u, 31u, 32u, 33u, 63u, 64u, 65u, 1000u, 4099u}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> look = Bytes(n, static_cast<unsigned>(n));
        LookDataBuffer buffer;
        Put(buffer, look);
        std::string text;
        buffer.ToText(text);
        const size_t lines = (n + 31) / 32;
        EXPECT_EQ(text.size(), 9 + 2 * n + lines);
        EXPECT_EQ(SessionDataParser::EncodedSize(static_cast<uint32_t>(n)), text.size() + 1);

        LookDataBuffer decoded;
        decoded.FromText(text);
        EXPECT_EQ(Held(decoded), look);
    }
}

TEST(LookDataText, ReaderAcceptsWhatTheFormatAllows) {
    LookDataBuffer buffer;
    // Count 16 followed by 32 digits without any line end; upper-case digits read like lower-case.
    buffer.FromText("00000010\n00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(Held(buffer), (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                                                   0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));

    // The empty text, and a count of 4 or less, keep the look the buffer had.
    const std::vector<uint8_t> before = Held(buffer);
    EXPECT_TRUE(buffer.FromText(""));
    EXPECT_EQ(Held(buffer), before);
    EXPECT_TRUE(buffer.FromText("00000004\n01020304\n"));
    EXPECT_EQ(Held(buffer), before);
}

// A text that passed through another system may carry "\r\n" line ends or white space before the
// count: the count and the pairs are read from the same place, so each reads as the writer's text.
TEST(LookDataText, CrLfLineEndsAndSpaceBeforeTheCountRead) {
    const std::vector<uint8_t> look = Bytes(70, 3);
    LookDataBuffer buffer;
    Put(buffer, look);
    std::string text, crlf;
    buffer.ToText(text);
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& variant : {crlf, "  " + text, "\t\r\n" + crlf, " 46\n" + text.substr(9)}) {
        SCOPED_TRACE(variant.substr(0, 12));
        EXPECT_EQ(SessionDataParser::ReadCount(variant), 70u);
        LookDataBuffer decoded;
        EXPECT_TRUE(decoded.FromText(variant));
        EXPECT_EQ(Held(decoded), look);
    }
}

TEST(LookDataText, HostileTextsAreRefusedWithoutReadingPastThem) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"odd number of digits", "00000005\n010203040"},
        {"one pair short", "00000005\n01020304\n"},
        {"bad digit", "00000005\n01020g0405\n"},
        {"sign in a pair", "00000005\n01-2030405\n"},
        {"count far past the data", "ffffffff\n0102030405\n"},
        {"count line alone", "00000010"},
        {"line end inside a pair", "00000005\n0\n102030405\n"},
        {"no count at all", "look data\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookDataBuffer buffer;
        Put(buffer, {1, 2, 3, 4, 5, 6});
        // A std::string with exactly the text's bytes: the sanitizer sees any read past its end.
        EXPECT_FALSE(buffer.FromText(std::string(c.text))) << "a damaged text is reported";
        EXPECT_FALSE(buffer.HasLook());
        EXPECT_EQ(buffer.Count(), 0u);
    }

    // The parser itself refuses a count above its capacity without writing.
    uint8_t dest[4] = {7, 7, 7, 7};
    SessionDataParser parser;
    EXPECT_FALSE(parser.Decode("00000005\n0102030405\n", dest, 4));
    EXPECT_EQ(dest[0], 7);
}

TEST(LookDataText, ResizeKeepsSameSizeAndEmptiesOnZero) {
    LookDataBuffer buffer;
    EXPECT_EQ(buffer.Resize(0), nullptr);
    uint8_t* p = buffer.Resize(10);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(buffer.Resize(10), p);
    EXPECT_EQ(buffer.Resize(0), nullptr);
    EXPECT_EQ(buffer.Count(), 0u);
    EXPECT_FALSE(buffer.HasLook());
}
