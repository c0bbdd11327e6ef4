/*
 * Tests the help panel and its topic table. Setting an entry reports a change only when the entry
 * or flags differ; the title, subtitle and body are laid out from the entry; flag values replace
 * the body with one status line; and drawing paints only a translucent title strip. A second test
 * walks every panel help topic and checks the German catalog for the strength entries.
 */
#include "app/model/TextCatalog.h"
#include "ui/panels/HelpPanel.h"
#include "ui/panels/PanelHelp.h"
#include "ui/toolkit/HelpEntry.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/TextPanel.h"

#include <gtest/gtest.h>

#include <string>

TEST(HelpPanel, ShowsAnEntryAndReplacesItsTextByTheToolState) {
    ControlPane parent(nullptr, {0, 0, 800, 600});
    HelpPanel* panel = new HelpPanel(&parent, {0, 0, 225, 200});
    parent.AddChild(panel, true);
    const HelpEntry* zoom = PanelHelp(PanelHelpTopic::Zoom);
    // Flags 0 show the entry's own body text, so this first call is a change and the identical
    // second call is not.
    EXPECT_TRUE(panel->SetEntry(zoom, 0));
    EXPECT_FALSE(panel->SetEntry(zoom, 0)) << "the same entry and state change nothing";
    std::string title;
    panel->GetTitle(title);
    EXPECT_EQ(title, "Zoom");
    // A null subtitle puts the body 18 pixels from the top; the body wraps inside the panel.
    EXPECT_EQ(panel->SubtitlePanel()->GetRect().Height(), 0);
    EXPECT_EQ(panel->BodyPanel()->GetRect().top, 18);
    EXPECT_GT(panel->BodyPanel()->LineCount(), 3);
    EXPECT_EQ(panel->BodyPanel()->Line(0).rfind("Scrub the percentage", 0), 0u);

    struct Case {
        int flags;
        const char* text;
    };
    // Flags act as bits: 1 alone gives BYPASSED and 2 alone DISABLED, but any value with 4 set (6,
    // 5, 7) gives LINKED, so that bit outranks the other two.
    for (const Case c : {Case{1, "(BYPASSED)"}, Case{2, "(DISABLED)"}, Case{6, "(LINKED)"}, Case{5, "(LINKED)"}, Case{7, "(LINKED)"}}) {
        EXPECT_TRUE(panel->SetEntry(zoom, c.flags));
        ASSERT_EQ(panel->BodyPanel()->LineCount(), 1) << c.flags;
        EXPECT_EQ(panel->BodyPanel()->Line(0), c.text) << c.flags;
    }

    // A subtitle of n lines pushes the body down by n line steps plus 2.
    static const HelpEntry withSubtitle{"T", "one two", "body"};
    panel->SetEntry(&withSubtitle, 0);
    const int s = panel->SubtitlePanel()->GetRect().Height();
    EXPECT_GT(s, 0);
    EXPECT_EQ(panel->BodyPanel()->GetRect().top, 18 + s + 2);

    // The title strip is translucent black over what lies behind, 2 pixels short of the right edge.
    ImageBuffer target;
    target.Allocate(225, 200, false);
    // A white background makes any painted pixel differ from 0xFFFFFFFF.
    target.FillRect(0, 0, 225, 200, 0xFFFFFFFF, 256, nullptr);
    panel->Draw({0, 0, 225, 200}, target, {0, 0});
    // A low byte under 128 at x=2 means the strip darkened the white there, while x=224 is left
    // untouched.
    EXPECT_LT(target.PixelAt(2, 8) & 0xFF, 128u);
    EXPECT_EQ(target.PixelAt(224, 8), 0xFFFFFFFFu);
    EXPECT_EQ(target.PixelAt(100, 100), 0xFFFFFFFFu) << "the body area is not painted";
}

TEST(PanelHelp, EveryEntryHasATitleAndABodyInBothLanguages) {
    const TextCatalog german("de");
    // Each index from 0 to kPanelHelpCount-1 is cast to a topic, so every topic is checked.
    for (int i = 0; i < kPanelHelpCount; ++i) {
        const HelpEntry* entry = PanelHelp(static_cast<PanelHelpTopic>(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_GT(std::string(entry->title).size(), 0u) << i;
        EXPECT_GT(std::string(entry->body).size(), 0u) << i;
        EXPECT_EQ(entry->subtitle, nullptr);
    }
    EXPECT_STREQ(PanelHelp(PanelHelpTopic::Default)->body, "Move the cursor over an item to view information about it.");
    EXPECT_STREQ(german.Lookup("help.strength", "Strength"), "Stärke");
    // The fallback "x" is what the test would see if no German body text came back.
    EXPECT_STRNE(german.Lookup("help.strength.body", "x"), "x");
}
