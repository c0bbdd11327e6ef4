// Ending the editor while it writes a large look: the end of the program (SIGTERM, or the window's
// close) lands at several moments of the save of a 10,000-tool look over an older one. The program
// ends, and the look's file is the old one or the new one, whole; nothing half-written stays beside it.
#include "EditorProgram.h"

#include <csignal>

using namespace EditorProgramTest;

namespace {
namespace fs = std::filesystem;

constexpr int kTools = 10000;

// The tools the file holds, or -1 when it does not read as a look.
int ToolsIn(const fs::path& path) {
    PipelineScope::ToolList tools;
    if (!LookPreset::PresetFile().LoadToolsInto(XFileSpec(path.string()), tools)) return -1;
    return static_cast<int>(tools.size());
}

}  // namespace

TEST_F(EditorProgram, EndingDuringALargeSaveLeavesTheOldLookOrTheNewOneWhole) {
    const fs::path data = fs::path(dir_ / "data") / "Revivazero", custom = data / "Dovuz" / "Custom";
    LookContents big;
    big.tools.assign(kTools, LookTool{'expo', {{0, 0.0001}}});
    WriteLook(custom / "Big.vu5", big);
    WriteExposureLook(custom / "Saved.vu5", 1.0);
    const auto old = ReadBytes((custom / "Saved.vu5").string());

    struct Moment {
        int afterMs;  // from the answer that starts the save
        bool signal;  // SIGTERM, else the window's close
    };
    const Moment moments[] = {{0, true}, {40, true}, {150, true}, {600, true}, {60, false}};
    int replaced = 0, round = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::to_string(m.afterMs) + " ms, " + (m.signal ? "SIGTERM" : "close"));
        // Each start as the first: no session and no selected look from the round before.
        WriteBytes((custom / "Saved.vu5").string(), old);
        fs::remove(data / "CurrentSession.vu5");
        ASSERT_TRUE(StartEditor(Environment(dir_ / ("config" + std::to_string(round++))))) << Errors();
        ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
        const int customHeader = FolderHeaderTop(kCustomFolder);
        const Point first = SubFolderFrame(customHeader, 0);
        // The header toggles: clicked once, since a second click would shut a folder still turning
        // open on a slow machine.
        auto open = [&] { return Capture() && shot_.At(first.x, first.y) == 0x6A6A6A; };
        ClickBeforeToggles();
        Click(12, customHeader + 9);
        if (!Poll(open, 60)) WriteShot("close_during_save_custom_shut.png");
        ASSERT_TRUE(open()) << "Custom did not open";
        const Rect name{462, 760 - 45, 700, 760 - 27};
        auto applied = [&] { return Capture() && TextPixels(shot_, name) > 10; };
        for (int tries = 0; tries < 5 && !applied(); ++tries) {
            Click(first.x + 60, first.y + 40);  // "Big"
            Poll(applied, 30);
        }
        ASSERT_TRUE(applied()) << "the large look was not applied";
        Click(480, name.top + 8);
        SleepMs(300);
        Key("ctrl+a");
        Type("--delay 40 'Saved'");
        Key("Return");
        const bool asked = Poll([&] { return Capture() && Dimmed(); }, 60);
        if (!asked) WriteShot("close_during_save_no_question.png");
        ASSERT_TRUE(asked) << "no question before replacing";
        Key("Return");
        SleepMs(m.afterMs);
        if (m.signal) {
            editor_->Signal(SIGTERM);
            EXPECT_EQ(editor_->WaitExit(120), 0) << "the editor did not end\n" << Errors();
        } else {
            EXPECT_EQ(Close(120), 0) << "the editor did not end\n" << Errors();
        }
        editor_.reset();
        const auto now = ReadBytes((custom / "Saved.vu5").string());
        if (now != old) {
            EXPECT_EQ(ToolsIn(custom / "Saved.vu5"), kTools) << "a half-written look";
            ++replaced;
        }
        if (fs::exists(data / "CurrentSession.vu5")) {
            EXPECT_GT(ToolsIn(data / "CurrentSession.vu5"), 0) << "a half-written session";
        }
        for (const auto& entry : fs::directory_iterator(custom))
            EXPECT_NE(entry.path().filename().string().rfind(".rzsave-", 0), 0u) << entry.path();
    }
    std::printf("[ INFO     ] the new look was in place after %d of %zu ends\n", replaced, std::size(moments));
}
