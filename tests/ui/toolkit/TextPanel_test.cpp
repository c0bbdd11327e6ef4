#include "ui/toolkit/TextPanel.h"

#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Width(const char* text) {
    Labeler::Shared().SetFont(GetFont10_13());
    return Labeler::Shared().TextWidth(text);
}

std::vector<std::string> Wrap(int width, const char* text) {
    TextPanel panel(nullptr, {0, 0, width, 5}, nullptr, nullptr);
    panel.WrapText(text, false);
    std::vector<std::string> lines;
    for (int i = 0; i < panel.LineCount(); ++i) lines.push_back(panel.Line(i));
    return lines;
}

TEST(TextPanel, WrapsWordsToTheWidth) {
    using L = std::vector<std::string>;
    const int word = Width("abc"), space = Width(" ");
    struct Case {
        int width;
        const char* text;
        L lines;
    };
    const Case cases[] = {
        // The first word and the space fit, the second word does not.
        {word + space + 1, "abc abc", {"abc ", "abc"}},
        // A token fits only when the line stays below the width: exactly equal does not.
        {word + space + word, "abc abc", {"abc ", "abc"}},
        {word + space + word + 1, "abc abc", {"abc abc"}},
        // A space that does not fit starts an empty line and is dropped; the next word goes there.
        {word + 1, "abc abc", {"abc", "abc"}},
        // A word wider than the panel stands alone and overflows; the space after it is dropped.
        {5, "abcdef gh", {"abcdef", "", "gh"}},
        {200, "a\nb", {"a", "\nb"}},
        {200, "a\r\nb", {"a", "\r", "\nb"}},
        {200, nullptr, {}},
        {200, "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.width, c.text), c.lines) << (c.text ? c.text : "null") << " in " << c.width;
}

TEST(TextPanel, HeightFollowsTheLinesAndAppendingStartsANewLine) {
    TextPanel panel(nullptr, {0, 10, 200, 11}, nullptr, nullptr);
    EXPECT_FALSE(panel.IsEnabled());
    EXPECT_EQ(panel.WrapText("one\ntwo\nthree", false), 14);
    EXPECT_EQ(panel.GetRect(), (Rect{0, 10, 200, 10 + 3 * 14}));
    panel.WrapText("four", true);
    EXPECT_EQ(panel.LineCount(), 4);
    EXPECT_EQ(panel.Line(3), "four");
    EXPECT_EQ(panel.GetRect().bottom, 10 + 4 * 14);
    panel.WrapText(nullptr, false);
    EXPECT_EQ(panel.GetRect().Height(), 0);
}

}  // namespace
