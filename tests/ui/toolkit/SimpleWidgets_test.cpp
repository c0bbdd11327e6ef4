/*
 * Tests several small widgets: TextLabel fitting, colouring and double-click notices, Divider
 * drawing, the Twirly's timed turn, and version-string formatting. Render draws one pane by itself
 * onto a filled buffer, and Ink finds the bounding box of everything that differs from the fill.
 * The interactive tests drive a HeadlessWindow through a WindowHost, with a NoticeRoot logging
 * notices. Each creates the shared back buffer before the host's scope and frees it after that
 * scope ends.
 */
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TextLabel.h"
#include "ui/toolkit/Twirly.h"
#include "ui/toolkit/VersionString.h"

#include "platform/window/HeadlessWindow.h"
#include "support/ToolkitPanes.h"

#include <gtest/gtest.h>

using namespace TestSupport;
using S = Platform::ScriptStep;

namespace {

// Draws one pane on its own into a buffer of the pane's parent's size, as a repaint would.
ImageBuffer Render(ControlPane& pane, int width, int height, uint32_t background) {
    ImageBuffer b;
    b.Allocate(width, height, false);
    b.FillRect(0, 0, width, height, background, 256, nullptr);
    const Rect r = pane.GetRect();
    // The local rect starts at 0, and the buffer offset is the pane's own top-left, so pixels land
    // at the coordinates they would have in the parent.
    pane.Draw({0, 0, r.Width(), r.Height()}, b, {r.left, r.top});
    return b;
}

// The columns and rows holding something other than the background.
Rect Ink(const ImageBuffer& b, uint32_t background) {
    // The box starts inverted, with left at the width and right at 0, so a buffer holding only
    // background yields an empty rect.
    Rect ink{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.PixelAt(x, y) != background)
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    return ink;
}

TEST(TextLabelTest, FitsItsRectToTheText) {
    Labeler& l = Labeler::Shared();
    l.SetFont(GetFont10_13());
    const int w = l.TextWidth("Einstellungen");
    TextLabel left(nullptr, {100, 0, 200, 20}, "Einstellungen", TextLabel::kLeft, nullptr, nullptr);
    TextLabel centred(nullptr, {100, 0, 200, 20}, "Einstellungen", TextLabel::kCentre, nullptr, nullptr);
    TextLabel right(nullptr, {100, 0, 200, 20}, "Einstellungen", TextLabel::kRight, nullptr, nullptr);
    TextLabel empty(nullptr, {100, 0, 200, 20}, nullptr, TextLabel::kCentre, nullptr, nullptr);
    EXPECT_EQ(left.GetRect(), (Rect{100, 0, 100 + w, 20}));
    // The text is centred in the 100-wide rect, using (100 - w) >> 1 as the left margin.
    EXPECT_EQ(centred.GetRect(), (Rect{100 + ((100 - w) >> 1), 0, 100 + ((100 - w) >> 1) + w, 20}));
    EXPECT_EQ(right.GetRect(), (Rect{200 - w, 0, 200, 20}));
    // With no title, the label keeps the rect it was given.
    EXPECT_EQ(empty.GetRect(), (Rect{100, 0, 200, 20}));
    right.SetRect({0, 30, 300, 50});
    // Setting a new rect refits the width, and a right-aligned label stays against the new right
    // edge at 300.
    EXPECT_EQ(right.GetRect(), (Rect{300 - w, 30, 300, 50}));
    // A new title alone does not refit.
    left.SetTitle("Ein");
    EXPECT_EQ(left.GetRect().Width(), w);
}

TEST(TextLabelTest, StateChoosesTheColour) {
    struct Case {
        int state;
        uint32_t colour;
    };
    // States 0, 2 and 3 select the gray 192, white and gray 128 text colours.
    for (const Case& c : {Case{0, ColorGray192}, Case{2, ColorWhite}, Case{3, ColorGray128}}) {
        TextLabel label(nullptr, {2, 2, 60, 20}, "Mm", TextLabel::kLeft, GetFont17_16(), nullptr);
        label.SetState(c.state);
        const ImageBuffer b = Render(label, 64, 24, 0xFF000000);
        bool found = false;  // a fully inked pixel shows the text colour unmixed
        for (int y = 0; y < 24 && !found; ++y)
            for (int x = 0; x < 64 && !found; ++x) found = b.PixelAt(x, y) == c.colour;
        EXPECT_TRUE(found) << c.state;
        const Rect ink = Ink(b, 0xFF000000);
        EXPECT_GE(ink.left, 2);
        // The ink must stay inside the label's fitted rect.
        EXPECT_LE(ink.right, label.GetRect().right);
    }
    TextLabel empty(nullptr, {2, 2, 60, 20}, "", TextLabel::kLeft, nullptr, nullptr);
    EXPECT_TRUE(Ink(Render(empty, 64, 24, 0xFF000000), 0xFF000000).IsEmpty());
}

// Logs the notices that reach the root.
class NoticeRoot : public TestRoot {
public:
    NoticeRoot() : TestRoot({0, 0, 80, 40}) {}
    // Each notice is logged as its kind, the sender's id and, for value changes, the flag.
    int NotifyValueChanged(ControlPane* s, int flag) override {
        log.push_back("value " + std::to_string(s->Id()) + " " + std::to_string(flag));
        return 0;
    }
    int NotifyCommand(ControlPane* s) override {
        log.push_back("command " + std::to_string(s->Id()));
        return 0;
    }
    std::vector<std::string> log;
};

TEST(TextLabelTest, DoubleClickNotifiesOnlyWithAnId) {
    Platform::HeadlessWindow window(80, 40);
    EnsureBackBuffer(80, 40);
    NoticeRoot root;
    auto* named = new TextLabel(&root, {0, 0, 80, 20}, "Named", TextLabel::kLeft, nullptr, nullptr);
    named->SetId(7);
    auto* anonymous = new TextLabel(&root, {0, 20, 80, 40}, "Anonymous", TextLabel::kLeft, nullptr, nullptr);
    root.AddChild(named, true);
    root.AddChild(anonymous, true);
    {
        WindowHost host(window);
        host.SetRoot(&root);
        // The 300 ms wait separates the single click from the double click. Only the double click
        // on the label with an id should be logged. The unnamed label's double click adds nothing.
        PlayScript(window, host, {Step(S::MoveTo, 5, 5), Step(S::Press), Step(S::Release), Step(S::Wait, 300),
                                  Step(S::DoubleClick), Step(S::Release), Step(S::MoveTo, 5, 25), Step(S::DoubleClick),
                                  Step(S::Release), Step(S::Wait, 30)});
    }
    FreeBackBuffer();
    EXPECT_EQ(root.log, (std::vector<std::string>{"value 7 1"}));
}

TEST(DividerTest, FillsItsBoundsWithinTheClip) {
    Divider d(nullptr, {2, 1, 8, 3});
    ImageBuffer b;
    b.Allocate(10, 4, false);
    d.Draw({1, 0, 4, 2}, b, {3, 1});  // local columns 1..3 of both rows, at buffer (3, 1)
    // Local columns 1 to 3 of both rows, drawn at (3, 1), give ink spanning columns 3 to 5 and
    // rows 1 to 2.
    EXPECT_EQ(Ink(b, 0), (Rect{3, 1, 6, 3}));
    EXPECT_EQ(b.PixelAt(3, 1), Divider::kDefaultColour);
}

TEST(TwirlyTest, ClickTurnsItInAFifthOfASecondAndReportsTheEnd) {
    Platform::HeadlessWindow window(80, 40);
    EnsureBackBuffer(80, 40);
    NoticeRoot root;
    auto* twirly = new Twirly(&root, {10, 10, 24, 24}, ColorGray230);
    twirly->SetId(9);
    root.AddChild(twirly, true);
    auto frameAt = [&](int left, int top) {
        std::vector<uint32_t> f;
        for (int y = top; y < top + 14; ++y)
            for (int x = left; x < left + 14; ++x) f.push_back(window.Frame()[size_t(y * 80 + x)]);
        return f;
    };
    {
        WindowHost host(window);
        host.SetRoot(&root);
        // The resize and the wait let the first frame paint before the closed picture is captured.
        PlayScript(window, host, {Step(S::Resize, 80, 40), Step(S::Wait, 40)});
        const std::vector<uint32_t> closed = frameAt(10, 10);
        // Pointing right: ink right of the centre on the middle row, none below the triangle's tip.
        EXPECT_NE(window.Frame()[size_t(17 * 80 + 19)], 0xFF2E2E2Eu);
        EXPECT_EQ(window.Frame()[size_t(22 * 80 + 17)], 0xFF2E2E2Eu);
        PlayScript(window, host, {Step(S::MoveTo, 15, 15), Step(S::Press), Step(S::Release), Step(S::Wait, 60)});
        EXPECT_TRUE(twirly->IsAnimating());
        EXPECT_GT(twirly->Position(), 0.0);
        EXPECT_LT(twirly->Position(), 1.0);
        // A second click during the turn reverses it from where it is.
        const double midway = twirly->Position();
        PlayScript(window, host, {Step(S::Press), Step(S::Release), Step(S::Wait, 20)});
        // The position must not advance more than 0.2 past where it was, and the twirly must
        // report itself closed.
        EXPECT_LE(twirly->Position(), midway + 0.2);
        EXPECT_FALSE(twirly->IsOpen());
        PlayScript(window, host, {Step(S::Wait, 300)});
        EXPECT_FALSE(twirly->IsAnimating());
        EXPECT_EQ(twirly->Position(), 0.0);
        EXPECT_EQ(frameAt(10, 10), closed);
        PlayScript(window, host, {Step(S::Press), Step(S::Release), Step(S::Wait, 300)});
        EXPECT_EQ(twirly->Position(), 1.0);
        // Pointing down: ink below the centre, none right of the tip.
        EXPECT_NE(window.Frame()[size_t(20 * 80 + 17)], 0xFF2E2E2Eu);
        EXPECT_EQ(window.Frame()[size_t(17 * 80 + 22)], 0xFF2E2E2Eu);
    }
    FreeBackBuffer();
    // Each click logs a value notice with flag 0, and each turn that runs to its end logs a
    // command. The three clicks and two completed turns give this order.
    EXPECT_EQ(root.log, (std::vector<std::string>{"value 9 0", "value 9 0", "command 9", "value 9 0", "command 9"}));
}

TEST(VersionStringTest, DropsTrailingZeroParts) {
    struct Case {
        uint32_t ms, ls;
        const char* text;
    };
    // The version words hold two parts each, high half first. Trailing zero parts are dropped, but
    // at least two parts remain, and an inner zero is kept, as in 2.1.0.4. In the last case,
    // 0x0102 and 0x0103 keep only their low bytes, 2 and 3.
    const Case cases[] = {
        {0x00020000, 0x00000000, "2.0"},
        {0x00020001, 0x00030000, "2.1.3"},
        {0x00020001, 0x00000004, "2.1.0.4"},
        {0x01020103, 0x00000000, "2.3"},  // only the low byte of each part
    };
    for (const Case& c : cases) {
        std::string text = "unchanged";
        FormatFileVersion(c.ms, c.ls, text);
        EXPECT_EQ(text, c.text);
    }
    std::string version;
    // In this test build, the version read back is "1.0".
    ReadVersionString(version);
    EXPECT_EQ(version, "1.0");
}

}  // namespace
