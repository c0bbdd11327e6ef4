// The look theater in the headless editor: the program's end while the theater shows a look keeps
// the user's look as the session, not the shown one.
#include "EditorFixture.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/PresetList.h"
#include "support/LookFileWriter.h"
#include "ui/panels/MainPanel.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using TestSupport::WriteExposureLook;

// Under the render lock, takes in pending handovers and parameter changes before reading, so the
// value is what the next render uses; -99 marks a pipeline with no tools.
double FirstExposure(Pipeline& pipeline) {
    CriticalSectionLock hold(pipeline.renderLock);
    pipeline.InstallHandovers();  // what the next render finds
    pipeline.ApplyParamChanges();
    return pipeline.ToolCount() > 0 ? pipeline.ToolAt(0)->values[0] : -99;
}

// The same settings and data for both starts: set after the editor's own folders.
struct Folders {
    // Each member points one variable at a folder under dir, so both starts read the same settings
    // and session.
    TestSupport::ScopedEnv home, config, data, cache;
    explicit Folders(const std::string& dir)
        : home("HOME", dir + "/home"), config("XDG_CONFIG_HOME", dir + "/config"), data("XDG_DATA_HOME", dir + "/data"),
          cache("XDG_CACHE_HOME", dir + "/cache") {}
};

}  // namespace

TEST(Theater, ClosingWhileItRunsKeepsTheLookFromBeforeItAsTheSession) {
    TestSupport::TempDir dir;
    fs::create_directories(dir.Path() + "/data");
    const fs::path library = fs::path(dir.Path()) / "program";
    WriteExposureLook(library / "Dovuz" / "Dark.vu5", -1.0);
    WriteExposureLook(library / "Dovuz" / "Darker.vu5", -2.0);
    WriteExposureLook(dir.Path() + "/mine.vu5", 0.5);
    // Emptied here and at the end, so the only look the second start can find is the one the first
    // start saved.
    LookSelection::Current() = {};
    {
        HeadlessEditor e;
        Folders in(dir.Path());
        ASSERT_TRUE(e.app.InitInstance());
        MainPanel& panel = *e.app.ActiveView()->MainPanel();
        panel.UpdateTree();
        PresetList::Instance().InitFolders(library.string(), dir.Path() + "/data");
        PresetList::Instance().Reload();
        // The user's own look, exposure 0.5, applied before the theater starts.
        ASSERT_TRUE(panel.GetLookPane()->ApplyLookFile(dir.Path() + "/mine.vu5", true, true));
        AutoShow& theater = panel.GetLookPane()->Theater();
        theater.Start();
        // The assert below expects Dark's -1.0 in the pipeline, not 0.5.
        theater.Next();
        ASSERT_DOUBLE_EQ(FirstExposure(e.app.GetPipeline()), -1.0) << "the theater shows a library look";
        // Closing while the theater still shows the library look.
        e.app.PostClose();
        ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 20));
        EXPECT_EQ(e.app.ExitInstance(), 0);
        // Emptied so the second start's pipeline gets nothing from the first start's list.
        PresetList::Instance().Clear();
    }
    {
        HeadlessEditor e;
        Folders in(dir.Path());
        ASSERT_TRUE(e.app.InitInstance());
        e.app.ActiveView()->MainPanel()->UpdateTree();
        // Nothing is applied in this start: 0.5 can only come from the saved session.
        EXPECT_DOUBLE_EQ(FirstExposure(e.app.GetPipeline()), 0.5) << "the next start has the user's look";
        e.app.PostClose();
        ASSERT_TRUE(e.PumpUntil([&] { return e.app.QuitPosted(); }, 20));
        EXPECT_EQ(e.app.ExitInstance(), 0);
    }
    LookSelection::Current() = {};
}
