/*
 * Tests of the preferences panel on a headless window. Each fixture stores the given preferences
 * and the renderer flags, then builds the panel and loads it from those preferences. The tests
 * read or set controls by name, press the buttons' keys, and then read back what the next start
 * would load. Hold and fade times are stored in tenths and shown in whole seconds; accepting
 * stores seconds times ten plus one.
 */
#include "app/model/AppFeatureFlags.h"
#include "app/model/Preferences.h"
#include "app/model/Registry.h"
#include "platform/window/HeadlessWindow.h"
#include "support/TempDir.h"
#include "ui/panels/PrefsPanel.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/WindowContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A panel of the dialog's client size on a headless window, the settings in a temporary folder,
// the stored preferences as given.
struct PrefsFixture {
    // Declared first, so the settings folder exists before the constructor body saves the stored
    // preferences into it.
    TestSupport::ScopedUserFolders folders;
    Platform::HeadlessWindow window{535, 323};
    WindowContext context{&window};
    std::unique_ptr<PrefsPanel> panel;
    int closed = 0;

    // The flags and stored preferences are set before the panel is made, because its rows depend
    // on them. The GPU is always usable here, so bothRenderers decides whether the render row
    // appears.
    explicit PrefsFixture(const Preferences& stored, bool bothRenderers = true) {
        AppFeatureFlags::Instance().gpuUsable = true;
        AppFeatureFlags::Instance().cpuUsable = bothRenderers;
        Preferences::Instance().Save(stored, nullptr);
        EnsureBackBuffer(535, 323);
        panel = std::make_unique<PrefsPanel>(Rect{0, 0, 535, 323});
        panel->AttachWindowContext(&context);
        // Counts closes, so a test can see that both Accept and Cancel close the panel.
        panel->SetCloseHandler([this] { ++closed; });
        panel->LoadFromPreferences();
        panel->UpdateTree();
    }
    // Detaches before the panel is destroyed and clears cpuUsable, so a later fixture starts with
    // only the flags it sets itself.
    ~PrefsFixture() {
        panel->DetachWindowContext();
        panel.reset();
        AppFeatureFlags::Instance().cpuUsable = false;
        FreeBackBuffer();
    }
    // What the next start reads from the settings.
    static Preferences Stored() {
        Preferences read;
        read.Load();
        return read;
    }
};

// Preferences with just these five fields set; every other field keeps its default.
Preferences Stored(bool tabs, int sample, int fade, int speed, int method) {
    Preferences p;
    p.ShowIOTabs = tabs;
    p.SampleLook = sample;
    p.AutoShowFade = fade;
    p.AutoShowSpeed = speed;
    p.RenderMethod = method;
    return p;
}

// Returns the top of the child with this id, or of a titled wrapper whose first child has it, and
// -1 when no row has the id.
int TitledTop(PrefsPanel& panel, uint32_t id) {
    for (int i = 0; i < panel.ChildCount(); ++i)
        if (ControlPane* child = panel.ChildAt(i); child->Id() == id || (child->ChildAt(0) && child->ChildAt(0)->Id() == id))
            return child->GetRect().top;
    return -1;
}

}  // namespace

TEST(PrefsPanel, ShowsWholeSecondsAndStoresTenthsPlusOne) {
    PrefsFixture f(Stored(true, 1, 20, 35, 1));
    PrefsPanel& p = *f.panel;
    // 35 tenths is 3.5 seconds, shown as whole seconds: 3.
    EXPECT_DOUBLE_EQ(p.GetValueByName("AutoShowSpeed"), 3) << "35 tenths show as 3 seconds";
    EXPECT_DOUBLE_EQ(p.GetValueByName("AutoShowFade"), 2);
    EXPECT_DOUBLE_EQ(p.GetValueByName("SampleLook"), 1);
    EXPECT_DOUBLE_EQ(p.GetValueByName("RenderMethod"), 1);
    EXPECT_DOUBLE_EQ(p.GetValueByName("ShowIOTabs"), 1);
    p.Accept();
    EXPECT_EQ(f.closed, 1);
    Preferences read = PrefsFixture::Stored();
    // The shown 3 seconds is stored as 3 * 10 + 1 = 31, not as the loaded 35.
    EXPECT_EQ(read.AutoShowSpeed, 31) << "accepting unchanged stores 31";
    EXPECT_EQ(read.AutoShowFade, 21);
    EXPECT_EQ(read.SampleLook, 1);
    EXPECT_EQ(read.RenderMethod, 1);
    EXPECT_TRUE(read.ShowIOTabs) << "the value without a control goes back as it was loaded";

    // Zero seconds is stored as 1, never as the 0 that reads back as the default.
    p.SetValueByName("AutoShowSpeed", 0);
    p.SetValueByName("AutoShowFade", 7);
    p.Accept();
    read = PrefsFixture::Stored();
    EXPECT_EQ(read.AutoShowSpeed, 1);
    // The live instance keeps 7 * 10 + 1 = 71, but loading it clamps the value to the fade's top
    // of 50.
    EXPECT_EQ(read.AutoShowFade, 50) << "71 tenths are kept to the fade's top at the next start";
    EXPECT_EQ(Preferences::Instance().AutoShowFade, 71);
    // A stored hold time of 100 shows as 10 seconds; more is clamped to the range.
    PrefsFixture g(Stored(false, 0, 20, 100, 0));
    EXPECT_DOUBLE_EQ(g.panel->GetValueByName("AutoShowSpeed"), 10);
}

TEST(PrefsPanel, EnterAcceptsAndEscapeCancelsAsTheButtonsDo) {
    PrefsFixture f(Stored(false, 0, 20, 30, 0));
    PrefsPanel& p = *f.panel;
    ModifierKeys keys;
    p.SetValueByName("AutoShowSpeed", 5);
    // 27 is Escape; the panel takes it and presses Cancel.
    EXPECT_TRUE(p.OnKeyDown(27, keys));
    EXPECT_TRUE(p.CancelButton()->IsDown()) << "the key shows its button pressed";
    p.OnKeyUp(27, keys);
    EXPECT_FALSE(p.CancelButton()->IsDown());
    EXPECT_EQ(f.closed, 1);
    EXPECT_EQ(PrefsFixture::Stored().AutoShowSpeed, 30) << "Escape leaves the preferences untouched";
    // Opening again shows the stored value, not the cancelled one.
    p.LoadFromPreferences();
    EXPECT_DOUBLE_EQ(p.GetValueByName("AutoShowSpeed"), 3);

    p.SetValueByName("AutoShowSpeed", 6);
    // 13 is Enter, handled like a press of OK.
    EXPECT_TRUE(p.OnKeyDown(13, keys));
    EXPECT_TRUE(p.OkButton()->IsDown());
    p.OnKeyUp(13, keys);
    EXPECT_EQ(f.closed, 2);
    EXPECT_EQ(PrefsFixture::Stored().AutoShowSpeed, 61);
    EXPECT_FALSE(p.OnKeyDown('x', keys)) << "other keys are not the panel's";
}

TEST(PrefsPanel, TheRenderRowOnlyWithBothRenderers) {
    PrefsFixture both(Stored(false, 0, 20, 30, 0), true);
    // With the render row at 40, the sample row follows 30 lower and the hold row 50 below that.
    // Without the render row, each row moves up 30.
    EXPECT_EQ(TitledTop(*both.panel, 'rndm'), 40);
    EXPECT_EQ(TitledTop(*both.panel, 'smpl'), 70);
    EXPECT_EQ(TitledTop(*both.panel, 'hold'), 120);
    // Both buttons keep to the bottom right: OK ends 40 in from the right edge, and Cancel stands
    // 10 pixels to its left; each is 90 wide.
    EXPECT_EQ(both.panel->OkButton()->GetRect(), (Rect{535 - 130, 323 - 42, 535 - 40, 323 - 20}));
    EXPECT_EQ(both.panel->CancelButton()->GetRect(), (Rect{535 - 230, 323 - 42, 535 - 140, 323 - 20}));
    PrefsFixture one(Stored(false, 0, 20, 30, 0), false);
    EXPECT_EQ(TitledTop(*one.panel, 'rndm'), -1);
    EXPECT_EQ(TitledTop(*one.panel, 'smpl'), 40) << "the sample row moves up";
    EXPECT_EQ(TitledTop(*one.panel, 'hold'), 90);
}
