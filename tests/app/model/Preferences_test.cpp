/*
 * Checks how Preferences reads, clamps, stores and applies its five values, and how the registry
 * helpers store integer lists. Each test runs inside TestSupport::ScopedUserFolders, whose
 * directory holds the settings store, so one test's writes do not reach the next. LoadFresh builds
 * a new Preferences and loads it, so a check sees the store as it is at that moment rather than
 * the shared Instance(). FakeMainPanel is the PreferenceEffects that Save is given; it records
 * which live effects a save triggers and in what order.
 */
#include "app/model/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/model/Registry.h"
#include "core/pipeline/Pipeline.h"
#include "engine/EditorLocation.h"
#include "platform/settings/Settings.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Settings key the registry helpers write under; the tests use it with Platform::ReadSetting and
// WriteSetting to inspect or plant raw values alongside those helpers.
const char* const kKey = "Software\\KestruneSoftware\\RozuvodoreZU";

// Snapshot of one load, so a table of cases can name a field through a member pointer.
struct Loaded {
    bool showIOTabs;
    int32_t sampleLook, fade, speed, method;
};

// A new object per call keeps earlier loads and the singleton out of the result.
Loaded LoadFresh() {
    Preferences p;
    p.Load();
    return {p.ShowIOTabs, p.SampleLook, p.AutoShowFade, p.AutoShowSpeed, p.RenderMethod};
}

// Defaults when nothing usable is stored: tabs off, look 0, fade 20, speed 30, method 0; what
// names the case in a failure message.
void ExpectDefaults(const Loaded& l, const char* what) {
    EXPECT_FALSE(l.showIOTabs) << what;
    EXPECT_EQ(l.sampleLook, 0) << what;
    EXPECT_EQ(l.fade, 20) << what;
    EXPECT_EQ(l.speed, 30) << what;
    EXPECT_EQ(l.method, 0) << what;
}

TEST(Preferences, NothingStoredLoadsTheDefaults) {
    TestSupport::ScopedUserFolders folders;
    ExpectDefaults(LoadFresh(), "no key");
    // Instance() hands back the same object on every call.
    const Preferences& global = Preferences::Instance();
    EXPECT_EQ(&global, &Preferences::Instance());
}

TEST(Preferences, LoadHoldsTheStoredValuesInRange) {
    TestSupport::ScopedUserFolders folders;
    const struct {
        const char* name;
        int32_t stored;
        int32_t Loaded::*field;
        int32_t loaded;
    } cases[] = {
        {"AutoShowSpeed", 0, &Loaded::speed, 30},  {"AutoShowSpeed", 150, &Loaded::speed, 100},
        {"AutoShowSpeed", -5, &Loaded::speed, 100}, {"AutoShowSpeed", 1, &Loaded::speed, 1},
        {"AutoShowSpeed", 99, &Loaded::speed, 99},  {"AutoShowFade", 0, &Loaded::fade, 20},
        {"AutoShowFade", 60, &Loaded::fade, 50},    {"AutoShowFade", -1, &Loaded::fade, 50},
        {"AutoShowFade", 1, &Loaded::fade, 1},      {"SampleLook", 3, &Loaded::sampleLook, 3},
        {"RenderMethod", 1, &Loaded::method, 1},
    };
    // Each case overwrites one value and reloads. A stored 0 gives the default (speed 30, fade
    // 20). Anything above the top or below zero gives the top, so 150 and -5 both load as speed
    // 100, and 60 and -1 as fade 50. Values of 1 or 99 pass unchanged.
    for (const auto& c : cases) {
        WriteRegistryDword(c.name, c.stored);
        EXPECT_EQ(LoadFresh().*c.field, c.loaded) << c.name << " " << c.stored;
    }
    // ShowIOTabs is on only for a stored 1; 2 and -1 count as off, not as any nonzero value.
    for (const auto& [stored, on] : {std::pair{1, true}, {2, false}, {0, false}, {-1, false}}) {
        WriteRegistryDword("ShowIOTabs", stored);
        EXPECT_EQ(LoadFresh().showIOTabs, on) << stored;
    }
}

// Values written by one process (the editor saving its preferences) survive it and are read by the
// next, the engine's reader of the render method included.
TEST(Preferences, SavedValuesReachTheNextProcessAsWritten) {
    TestSupport::ScopedUserFolders folders;
    // The lambda runs in a separate process, and its return value is the exit code that Wait gives
    // back.
    TestSupport::ChildProcess editor([](int) {
        Preferences chosen;
        chosen.ShowIOTabs = true;
        chosen.SampleLook = 1;
        chosen.AutoShowFade = 7;
        chosen.AutoShowSpeed = 150;
        chosen.RenderMethod = 1;
        Preferences::Instance().Save(chosen, nullptr);
        // Save keeps 150 in the shared record as given; clamping happens only in Load.
        return Preferences::Instance().AutoShowSpeed == 150 ? 0 : 1;
    });
    ASSERT_EQ(editor.Wait(), 0);
    EXPECT_EQ(ReadRegistryDword("AutoShowSpeed"), 150) << "written as it is";
    const Loaded next = LoadFresh();
    EXPECT_TRUE(next.showIOTabs);
    EXPECT_EQ(next.sampleLook, 1);
    EXPECT_EQ(next.fade, 7);
    EXPECT_EQ(next.speed, 100) << "held in range only when loaded";
    EXPECT_EQ(next.method, 1);
    // The engine's own reader finds the same render method the editor saved.
    EXPECT_EQ(ReadProgramSetting(1, "RenderMethod"), 1u);
}

TEST(Preferences, MalformedOrWrongSizedValuesFallBackToTheDefaults) {
    TestSupport::ScopedUserFolders folders;
    std::filesystem::create_directories(std::filesystem::path(folders.Dir().Path()) / "config/Software/KestruneSoftware");
    // Each line is written as type name=value, and every one is unusable by its text, its byte
    // count or a missing line end, so every field must come back as its default.
    std::ofstream(folders.Dir() / "config/Software/KestruneSoftware/RozuvodoreZU.conf")
        << "dword ShowIOTabs=one\n"          // not a number
        << "binary AutoShowSpeed=0a00\n"    // two bytes
        << "binary AutoShowFade=0a0000000000\n"  // six bytes
        << "string SampleLook=5\n"          // one byte
        << "dword RenderMethod=1";          // cut short: no line end
    ExpectDefaults(LoadFresh(), "damaged store");
    // A null name reads as 0 rather than failing.
    EXPECT_EQ(ReadRegistryDword(nullptr), 0);
}

TEST(Registry, IntArraysReadWholeIntegersOnly) {
    TestSupport::ScopedUserFolders folders;
    std::vector<int32_t> list = {9, 9, 9};
    // A missing value empties the list, even one that held entries.
    ReadRegistryIntArray("SelectedLook", list);
    EXPECT_TRUE(list.empty()) << "missing";

    WriteRegistryIntArray("SelectedLook", {-2, 7});
    ReadRegistryIntArray("SelectedLook", list);
    EXPECT_EQ(list, (std::vector<int32_t>{-2, 7}));
    Platform::SettingValue raw;
    ASSERT_TRUE(Platform::ReadSetting(kKey, "SelectedLook", raw));
    EXPECT_EQ(raw.type, Platform::SettingType::Binary);
    // Integers are stored as four little-endian bytes each, so -2 becomes FE FF FF FF and 7
    // becomes 07 00 00 00.
    EXPECT_EQ(raw.bytes, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0}));

    // Ten bytes hold two whole integers plus two spare bytes, which are dropped; three bytes hold
    // none, so the list comes back empty.
    ASSERT_TRUE(Platform::WriteSetting(kKey, "LookSubDir", {Platform::SettingType::Binary, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0}}));
    ReadRegistryIntArray("LookSubDir", list);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2})) << "a 10-byte value holds two integers";
    ASSERT_TRUE(Platform::WriteSetting(kKey, "LookSubDir", {Platform::SettingType::Binary, {1, 2, 3}}));
    ReadRegistryIntArray("LookSubDir", list);
    EXPECT_TRUE(list.empty()) << "3 bytes";

    WriteRegistryIntArray("LookSubDir", {});
    ASSERT_TRUE(Platform::ReadSetting(kKey, "LookSubDir", raw));
    EXPECT_EQ(raw.type, Platform::SettingType::Binary);
    EXPECT_TRUE(raw.bytes.empty()) << "an empty list writes an empty value";
}

// Records each effect a save triggers; hiddenWhenTold keeps the pipeline's ioToolsHidden as it was
// at the moment ShowTabStrip ran, to check that the flag is set first.
struct FakeMainPanel : PreferenceEffects {
    void ShowTabStrip(bool show) override {
        tabStrip.push_back(show);
        if (pipeline) hiddenWhenTold.push_back(pipeline->ioToolsHidden);
    }
    void RefreshSampleThumbnails() override { ++thumbnailRefreshes; }
    Pipeline* LookPipeline() override { return look; }
    Pipeline* look = nullptr;  // the editor's
    const Pipeline* pipeline = nullptr;  // watched as the tab strip is told
    std::vector<bool> tabStrip, hiddenWhenTold;
    int thumbnailRefreshes = 0;
};

TEST(Preferences, SavingAppliesOnlyWhatChanged) {
    TestSupport::ScopedUserFolders folders;
    Pipeline pipeline;
    std::vector<std::pair<uint32_t, int32_t>> requests;
    pipeline.SetRenderRequestHook([&](uint32_t kind, int32_t flags) { requests.push_back({kind, flags}); });
    pipeline.ioToolsHidden = true;
    Preferences record;
    FakeMainPanel panel;
    panel.look = &pipeline;

    Preferences next = record;
    next.SampleLook = 1;
    next.AutoShowFade = 5;
    // Only SampleLook and AutoShowFade differ here. The look change refreshes thumbnails once,
    // while the fade change has no live effect, and neither one touches the tab strip or asks for
    // a render.
    record.Save(next, &panel);
    EXPECT_EQ(panel.thumbnailRefreshes, 1);
    EXPECT_TRUE(panel.tabStrip.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(record.AutoShowFade, 5);
    EXPECT_EQ(ReadRegistryDword("SampleLook"), 1);

    next.RenderMethod = 1;
    // Changing only RenderMethod sets it on the panel's look pipeline and asks for exactly one
    // render through the hook, with no further thumbnail refresh.
    record.Save(next, &panel);
    EXPECT_EQ(panel.thumbnailRefreshes, 1);
    EXPECT_EQ(pipeline.RenderMethod(), 1);
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, int32_t>>{{0, 1}}));

    requests.clear();
    next.ShowIOTabs = true;
    panel.pipeline = &pipeline;
    // Turning the tabs on clears ioToolsHidden before the panel is told, and also asks for one
    // render.
    record.Save(next, &panel);
    EXPECT_EQ(panel.tabStrip, std::vector<bool>{true});
    EXPECT_FALSE(pipeline.ioToolsHidden);
    EXPECT_EQ(panel.hiddenWhenTold, std::vector<bool>{false}) << "the flag is set before the panel lays out for it";
    EXPECT_EQ(requests, (std::vector<std::pair<uint32_t, int32_t>>{{0, 1}}));
    next.ShowIOTabs = false;
    record.Save(next, &panel);
    EXPECT_TRUE(pipeline.ioToolsHidden);
    EXPECT_EQ(ReadRegistryDword("ShowIOTabs"), 0);

    // Without a main panel nothing live happens, but the record and the store still change.
    requests.clear();
    next.RenderMethod = 0;
    next.ShowIOTabs = true;
    // With a null panel the pipeline keeps method 1 and hidden tools, yet the record and the store
    // take the new values.
    record.Save(next, nullptr);
    EXPECT_EQ(pipeline.RenderMethod(), 1);
    EXPECT_TRUE(pipeline.ioToolsHidden);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(record.RenderMethod, 0);
    EXPECT_TRUE(LoadFresh().showIOTabs);
}

}  // namespace
