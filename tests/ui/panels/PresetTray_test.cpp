// The preset tray on the main panel: its lists and columns, folding kept in the settings, thumbnail
// servicing, clicks that apply looks, the look name field's save, and the library reloading while
// the thumbnail pass renders.
#include "PanelFixture.h"

#include "app/model/Registry.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "PanelShot.h"
#include "support/LookFileWriter.h"
#include "ui/panels/PresetTray.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"
#include "ui/toolkit/Twirly.h"
#include "ui/tools/IOTool.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

using TestSupport::WriteExposureLook;

// The library in a program folder of its own: four looks at the top, and the sub-folders asked for
// with three looks each. The panel is made after the library, as at start-up.
struct TrayFixture {
    TestSupport::ScopedUserFolders folders;
    TestSupport::TempDir program;
    std::optional<PanelFixture> f;

    explicit TrayFixture(std::vector<std::string> subFolders = {"Cool", "Warm"}, int width = 1200, bool make = true) {
        LookSelection::Current() = {};
        fs::create_directories(folders.Dir() / "data");
        for (int i = 0; i < 4; ++i) WriteExposureLook(Top() / ("Top" + std::to_string(i) + ".vu5"), 0.1 * i);
        for (const std::string& sub : subFolders)
            for (int i = 0; i < 3; ++i) WriteExposureLook(Top() / sub / (sub + std::to_string(i) + ".vu5"), -0.1 * i);
        if (make) Make(width);
    }
    ~TrayFixture() {
        f.reset();
        PresetList::Instance().Clear();
        PresetList::Instance().SetHooks({});
        LookSelection::Current() = {};
    }
    void Make(int width = 1200) {
        f.reset();
        SampleImage::Instance().SetProgramFolder(program.Path());
        SampleImage::Instance().Load(false);  // no sample file: the 120 x 90 stand-in
        PresetList::Instance().InitFolders(program.Path(), folders.Dir() / "data");
        PresetList::Instance().Reload();
        f.emplace(width, 760, false);
        f->pipeline.SetRenderMethod(1, false);
        // The tool faces drawn as the panels are made ask for their own thumbnails: only the tray's count.
        f->requests.clear();
    }
    fs::path Top() const { return fs::path(program.Path()) / "Dovuz"; }
    PresetTray& Tray() { return *f->Look().GetPresetTray(); }
    PresetTray::ListPane& List(int category) { return *Tray().Directory()->List(category); }
    // The item's centre in window coordinates.
    Point Centre(int category, int index) {
        Rect r;
        List(category).ItemAt(index)->GetWindowRect(r);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    int Requests(uint32_t kind) const {
        int n = 0;
        for (const auto& [k, flags] : f->requests) n += k == kind;
        return n;
    }
};

}  // namespace

// The column count of a list is its width (less the header's indent) over 136, never 0; cells share
// the width and the items stand centred in them.
TEST(PresetTray, ListWidthsGiveColumnsCellsAndMargins) {
    struct Case {
        int listWidth, category, columns, cell, x0;
    } cases[] = {
        {429, 0, 3, 143, 3},   // the tray 452 wide
        {429, 1, 3, 139, 11},  // under a header: indent 10
        {289, 0, 2, 144, 4},   // the narrow side column (312)
        {289, 1, 2, 139, 11},
        {100, 0, 1, 100, -18},  // narrower than one cell: one column, no division by zero
        {100, 1, 1, 90, -13},
    };
    TrayFixture t;
    for (const Case& c : cases) {
        PresetTray::DirPane& dir = *t.Tray().Directory();
        Rect r = dir.GetRect();
        r.right = r.left + c.listWidth;
        dir.SetRect(r);
        t.Tray().Reload();
        PresetTray::ListPane& list = t.List(c.category);
        if (list.Triangle()) list.Triangle()->SetOpen(true);
        list.Layout();
        ASSERT_EQ(list.GetRect().Width(), c.listWidth);
        const int n = list.LookCount();
        ASSERT_GE(n, 3);
        int rowTop = list.ItemAt(0)->GetRect().top;
        EXPECT_EQ(rowTop, c.category == 0 ? 2 : 20) << c.listWidth;
        for (int k = 0; k < n; ++k) {
            const Rect it = list.ItemAt(k)->GetRect();
            EXPECT_EQ(it.left, c.x0 + (k % c.columns) * c.cell) << c.listWidth << " item " << k;
            EXPECT_EQ(it.Width(), SampleImage::kWidth + 16);
            if (k % c.columns == 0 && k > 0) {
                EXPECT_EQ(it.top, list.ItemAt(k - 1)->GetRect().bottom) << "a row starts under the last one";
                rowTop = it.top;
            }
            EXPECT_EQ(it.top, rowTop);
        }
        // The last row may be short and still ends the list.
        EXPECT_EQ(list.GetRect().Height(), list.ItemAt(n - 1)->GetRect().bottom) << c.listWidth;
    }
}

// A library with only its top folder: one list without header, open, its items from y 2. With
// sub-folders: a header of 20 rows each, folded lists are 20 high and the next starts under them.
TEST(PresetTray, HeadedAndTopOnlyLibraries) {
    {
        TrayFixture t(std::vector<std::string>{});
        PresetTray::DirPane& dir = *t.Tray().Directory();
        ASSERT_EQ(dir.ChildCount(), 1);
        EXPECT_EQ(t.List(0).Triangle(), nullptr);
        EXPECT_TRUE(t.List(0).Expanded());
        EXPECT_EQ(t.List(0).ItemAt(0)->GetRect().top, 2);
        EXPECT_EQ(dir.GetRect().Height(), t.List(0).GetRect().Height());
    }
    TrayFixture t;
    PresetTray::DirPane& dir = *t.Tray().Directory();
    ASSERT_EQ(dir.ChildCount(), 3);
    EXPECT_EQ(t.List(0).Triangle(), nullptr);
    int y = t.List(0).GetRect().bottom;
    for (int c : {1, 2}) {
        PresetTray::ListPane& list = t.List(c);
        ASSERT_NE(list.Triangle(), nullptr);
        EXPECT_FALSE(list.Expanded()) << "no stored state: folded";
        EXPECT_EQ(list.GetRect().top, y);
        EXPECT_EQ(list.GetRect().Height(), 20);
        y = list.GetRect().bottom;
    }
    EXPECT_EQ(dir.GetRect().Height(), y);
    EXPECT_EQ(t.List(1).Name(), "Cool");
    EXPECT_EQ(t.List(2).Name(), "Warm");
}

// Folding is kept in "LookSubDir", one entry per list; a stored list of another length folds every
// header. Unfolding stacks the next list under the open one once the triangle has turned.
TEST(PresetTray, FoldingIsKeptInTheSettingsAcrossReloadsAndRestarts) {
    struct Case {
        std::vector<int32_t> stored;
        bool cool, warm;
    } cases[] = {
        {{1, 0, 1}, false, true},
        {{1, 1, 0}, true, false},
        {{1, 1}, false, false},        // one entry too few
        {{1, 1, 1, 1}, false, false},  // one too many
        {{}, false, false},
    };
    TrayFixture t({"Cool", "Warm"}, 1200, false);
    for (const Case& c : cases) {
        t.f.reset();  // its lists write their state as they go
        WriteRegistryIntArray("LookSubDir", c.stored);
        t.Make();
        EXPECT_EQ(t.List(1).Expanded(), c.cool) << c.stored.size();
        EXPECT_EQ(t.List(2).Expanded(), c.warm) << c.stored.size();
    }
    // A click on the triangle of Cool: it opens, and when the turn ends the lists restack.
    t.f->panel->UpdateTree();
    Twirly& triangle = *t.List(1).Triangle();
    Rect r;
    triangle.GetWindowRect(r);
    t.f->panel->OnMouseDown(r.left + 5, r.top + 5, {}, false, 0);
    t.f->panel->OnMouseUp(r.left + 5, r.top + 5, 0);
    EXPECT_TRUE(t.List(1).Expanded());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    t.f->panel->TickTree();
    EXPECT_GT(t.List(1).GetRect().Height(), 20);
    EXPECT_EQ(t.List(2).GetRect().top, t.List(1).GetRect().bottom);
    // A reload keeps it, and so does the next start.
    t.Tray().Reload();
    EXPECT_TRUE(t.List(1).Expanded());
    t.Make();
    EXPECT_TRUE(t.List(1).Expanded());
    EXPECT_FALSE(t.List(2).Expanded());
    std::vector<int32_t> stored;
    t.f.reset();
    ReadRegistryIntArray("LookSubDir", stored);
    EXPECT_EQ(stored, (std::vector<int32_t>{1, 1, 0}));
    // A folder that appears (a first custom look) leaves the others as the user left them.
    WriteExposureLook(t.Top() / "Black" / "Ink.vu5", 0.0);
    t.Make();
    ASSERT_EQ(t.List(1).Name(), "Black");
    EXPECT_FALSE(t.List(2).Expanded()) << "a stored list of another length folds all at start-up";
    t.List(3).Triangle()->SetOpen(true);
    PresetList::Instance().Reload();
    t.Tray().Reload();
    EXPECT_TRUE(t.List(3).Expanded()) << "a reload finds Warm by its name";
}

// Each poll requests at most one thumbnail; once the pass has rendered it, the next poll repaints
// that item and requests the next one. Only open lists in view are served.
TEST(PresetTray, AtMostOneThumbnailRequestPerPoll) {
    TrayFixture t;
    PresetTray& tray = t.Tray();
    const int top = t.List(0).LookCount();
    for (int poll = 1; poll <= top; ++poll) {
        tray.ServiceThumbnails();
        EXPECT_EQ(t.Requests(6), poll) << "one request per poll";
    }
    tray.ServiceThumbnails();
    EXPECT_EQ(t.Requests(6), top) << "the folded lists are not served";
    t.f->pipeline.RunThumbnails();
    SampleLook::Builder* first = PresetList::Instance().GetSampleLook(0, 0);
    ASSERT_TRUE(first->thumbnailDone);
    t.f->panel->UpdateTree();
    tray.ServiceThumbnails();
    EXPECT_FALSE(first->thumbnailDone) << "the flag is taken";
    EXPECT_TRUE(t.List(0).ItemAt(0)->NeedsUpdate()) << "and the item repainted";
    // A pass holding the thumbnail lock is not waited for: the flags wait for a later poll.
    t.f->pipeline.QueueThumbnail(first);
    t.f->pipeline.RunThumbnails();
    std::thread holder;
    std::atomic<bool> held{false}, release{false};
    holder = std::thread([&] {
        CriticalSectionLock hold(t.f->pipeline.thumbnailPassLock);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    tray.ServiceThumbnails();
    EXPECT_TRUE(first->thumbnailDone);
    release = true;
    holder.join();
    tray.ServiceThumbnails();
    EXPECT_FALSE(first->thumbnailDone);
}

// A click applies the look as one undo step, selects it and shows its name; the second click of a
// double click does nothing more.
TEST(PresetTray, AClickAppliesTheLookAndADoubleClickDoesNotApplyItAgain) {
    TrayFixture t;
    MainPanel& p = *t.f->panel;
    p.UpdateTree();
    const Point at = t.Centre(0, 2);
    ASSERT_TRUE(p.OnMouseDown(at.x, at.y, {}, false, 0));
    EXPECT_EQ(t.List(0).ItemAt(2)->DragMode(), ControlPane::kPressDrag) << "shown pressed";
    p.OnMouseUp(at.x, at.y, 0);
    EXPECT_EQ(t.List(0).ItemAt(2)->DragMode(), ControlPane::kNoDrag);
    EXPECT_EQ(LookSelection::Current().category, 0);
    EXPECT_EQ(LookSelection::Current().index, 2);
    EXPECT_EQ(p.UndoCount(), 1);
    {
        CriticalSectionLock hold(t.f->pipeline.renderLock);
        ASSERT_EQ(t.f->pipeline.ToolCount(), 1);
        EXPECT_DOUBLE_EQ(t.f->pipeline.ToolAt(0)->values[0], 0.2);
    }
    ASSERT_TRUE(t.f->Look().GetNameEditor()->Parent());
    std::string shown;
    t.f->Look().GetNameEditor()->GetTitle(shown);
    EXPECT_EQ(shown, "Top2");
    EXPECT_GT(t.Requests(0), 0) << "the picture is rendered again";

    ASSERT_TRUE(p.OnMouseDown(at.x, at.y, {}, true, 0));
    p.OnMouseUp(at.x, at.y, 0);
    EXPECT_EQ(p.UndoCount(), 1) << "the double click did not apply it again";

    // Another look, by file and by name the library finds the same pair.
    const Point other = t.Centre(0, 3);
    p.OnMouseDown(other.x, other.y, {}, false, 0);
    p.OnMouseUp(other.x, other.y, 0);
    EXPECT_EQ(p.UndoCount(), 2);
    int c = -1, i = -1;
    ASSERT_TRUE(PresetList::Instance().FindLookByFile(XFileSpec((t.Top() / "Top3.vu5").string()), c, i));
    EXPECT_EQ(LookSelection::Current().category, c);
    EXPECT_EQ(LookSelection::Current().index, i);
    ASSERT_TRUE(PresetList::Instance().FindLookByName(nullptr, "Top3", c, i));
    EXPECT_EQ(std::make_pair(c, i), std::make_pair(0, 3));
}

// A look file damaged after the library listed it: the click changes neither the look, the strength,
// the name shown nor the undo history, and says why.
TEST(PresetTray, ADamagedLookChangesNothingAndSaysWhy) {
    TrayFixture t;
    MainPanel& p = *t.f->panel;
    p.UpdateTree();
    const Point first = t.Centre(0, 0);
    p.OnMouseDown(first.x, first.y, {}, false, 0);
    p.OnMouseUp(first.x, first.y, 0);
    p.SetValueByName("Strength", 40);
    p.UpdateTree();
    const size_t size = fs::file_size(t.Top() / "Top1.vu5");
    fs::resize_file(t.Top() / "Top1.vu5", size - 7);
    const Point damaged = t.Centre(0, 1);
    p.OnMouseDown(damaged.x, damaged.y, {}, false, 0);
    p.OnMouseUp(damaged.x, damaged.y, 0);
    EXPECT_EQ(p.UndoCount(), 1);
    EXPECT_DOUBLE_EQ(p.GetValueByName("Strength"), 40);
    EXPECT_EQ(LookSelection::Current().index, 0);
    std::string shown;
    t.f->Look().GetNameEditor()->GetTitle(shown);
    EXPECT_EQ(shown, "Top0");
    EXPECT_NE(p.LastMessage().find("damaged"), std::string::npos) << p.LastMessage();
    fs::remove(t.Top() / "Top2.vu5");
    const Point gone = t.Centre(0, 2);
    p.OnMouseDown(gone.x, gone.y, {}, false, 0);
    p.OnMouseUp(gone.x, gone.y, 0);
    EXPECT_NE(p.LastMessage().find("does not exist"), std::string::npos) << p.LastMessage();
    EXPECT_EQ(p.UndoCount(), 1);
}

// The name field: a click edits, Enter saves the look under the typed name (asking before it
// replaces one), Escape or a click elsewhere puts the shown name back; a name that would leave the
// library folder is refused with a message.
TEST(PresetTray, TheNameFieldSavesATypedNameIntoTheLibrary) {
    TrayFixture t;
    MainPanel& p = *t.f->panel;
    std::vector<std::string> questions, messages;
    bool answer = false;
    PresetList::Instance().SetHooks({[&](const std::string& q) {
                                         questions.push_back(q);
                                         return answer;
                                     },
                                     [&](const std::string& m) { messages.push_back(m); }, {}, {}});
    p.UpdateTree();
    const Point first = t.Centre(0, 1);
    p.OnMouseDown(first.x, first.y, {}, false, 0);
    p.OnMouseUp(first.x, first.y, 0);
    LookPane::NameEditor& field = *t.f->Look().GetNameEditor();
    auto type = [&](const std::string& text, int end) {
        Rect r;
        field.GetWindowRect(r);
        p.OnMouseDown(r.left + 3, r.top + 3, {}, false, 0);
        p.OnMouseUp(r.left + 3, r.top + 3, 0);
        EXPECT_EQ(p.FocusControl(), &field) << "one click edits";
        for (char c : text) p.OnKeyDown(static_cast<unsigned char>(c), {});
        p.OnKeyDown(end, {});
        p.OnKeyUp(end, {});
    };
    auto shown = [&] {
        std::string s;
        t.f->Look().GetNameEditor()->GetTitle(s);
        return s;
    };
    const fs::path saved = fs::path(t.folders.Dir() / "data") / "Revivazero" / "Dovuz" / "Custom" / "Dusk.vu5";

    type("Dusk", 27);  // Escape
    EXPECT_FALSE(fs::exists(saved));
    EXPECT_EQ(shown(), "Top1");

    type("Dusk", 13);  // Enter
    ASSERT_TRUE(fs::exists(saved)) << (messages.empty() ? shown() : messages[0]);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(shown(), "Dusk");
    const LookSelection selection = LookSelection::Current();
    PresetList* custom = PresetList::Instance().GetCategory(selection.category);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetCategoryName(), "Custom");
    EXPECT_EQ(t.Tray().Directory()->ChildCount(), 4) << "the tray shows the new folder";

    // The same name again: asked, and Cancel keeps the first file.
    const auto before = fs::last_write_time(saved);
    const Point other = t.Centre(0, 3);
    p.OnMouseDown(other.x, other.y, {}, false, 0);
    p.OnMouseUp(other.x, other.y, 0);
    type("Dusk", 13);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("\"Dusk\""), std::string::npos);
    EXPECT_EQ(fs::last_write_time(saved), before);
    EXPECT_EQ(shown(), "Top3") << "nothing saved: the shown name stays";

    // Control characters cannot be typed; the library refuses them too.
    for (const std::string bad : {"../Out", "a/b", ".."}) {
        messages.clear();
        type(bad, 13);
        EXPECT_EQ(messages.size(), 1u) << bad;
        EXPECT_EQ(shown(), "Top3") << bad;
    }
    EXPECT_FALSE(fs::exists(fs::path(t.folders.Dir() / "data") / "Revivazero" / "Dovuz" / "Out.vu5"));
}

// The thumbnail pass on its own thread, as in the editor, while the tray polls and draws and the
// library reloads and refreshes: AddressSanitizer reports a sample look freed under the pass, and
// ThreadSanitizer a thumbnail read outside its lock.
TEST(PresetTray, ReloadingTheLibraryWhileThumbnailsRender) {
    TrayFixture t;
    Pipeline& pipeline = t.f->pipeline;
    std::mutex m;
    std::condition_variable wake;
    bool requested = false, stop = false;
    std::atomic<int> passes{0};
    pipeline.SetRenderRequestHook([&](uint32_t kind, int32_t) {
        if (kind != 6) return;
        std::lock_guard hold(m);
        requested = true;
        wake.notify_one();
    });
    std::thread renderThread([&] {
        for (;;) {
            {
                std::unique_lock hold(m);
                wake.wait(hold, [&] { return requested || stop; });
                if (stop) break;
                requested = false;
            }
            pipeline.RunThumbnails();
            ++passes;
        }
    });
    for (int c : {1, 2}) t.List(c).Triangle()->SetOpen(true);
    t.Tray().Reload();
    for (int round = 0; round < 40; ++round) {
        for (int poll = 0; poll < 4; ++poll) {
            t.Tray().ServiceThumbnails();
            t.f->panel->UpdateTree();
        }
        if (round % 5 == 4) {
            PresetList::Instance().Reload();
            t.Tray().Reload();
        } else if (round % 5 == 2) {
            PresetList::Instance().RefreshThumbnails();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 3)));
    }
    PresetList::Instance().Clear();
    t.Tray().Reload();
    {
        std::lock_guard hold(m);
        stop = true;
        wake.notify_one();
    }
    renderThread.join();
    EXPECT_GT(passes.load(), 0);
    pipeline.RunThumbnails();
    pipeline.SetRenderRequestHook({});
}

// "PresetIconMode" switches the shown tray to Chain View though its tab strip stays hidden: one look
// a row at the list's indent, 18 high without a chain picture; showing it again goes back to
// Sample View.
TEST(PresetTray, TheIconModeSwitchesToChainViewAndBack) {
    TrayFixture t;
    PresetTray& tray = t.Tray();
    ASSERT_TRUE(tray.Shown());
    EXPECT_EQ(tray.IconMode(), 0);
    EXPECT_FALSE(tray.Tabs()->IsVisible());
    t.f->panel->SetValueByName("PresetIconMode", 1);
    t.f->panel->UpdateTree();
    EXPECT_EQ(tray.IconMode(), 1);
    PresetTray::ListPane& top = t.List(0);
    for (int k = 0; k < top.LookCount(); ++k) {
        const Rect it = top.ItemAt(k)->GetRect();
        EXPECT_EQ(it.left, 0);
        EXPECT_EQ(it.Height(), 18);
        EXPECT_EQ(it.top, 2 + 18 * k);
    }
    tray.ServiceThumbnails();
    EXPECT_EQ(t.Requests(6), 0) << "Chain View asks for no thumbnails";
    tray.ShowSampleView();
    EXPECT_EQ(tray.IconMode(), 0);
    EXPECT_EQ(t.List(0).ItemAt(1)->GetRect().left, 3 + 143);
}

// A new picture makes every thumbnail anew from the sample; while a thumbnail pass holds its lock the
// user interface does not wait for it: the refresh follows on a later hover poll.
TEST(PresetTray, TheSampleRefreshNeverWaitsForAThumbnailPass) {
    TrayFixture t;
    LookPane& look = t.f->Look();
    PresetTray& tray = t.Tray();
    for (int k = 0; k < t.List(0).LookCount(); ++k) tray.ServiceThumbnails();
    SampleLook::Builder* first = PresetList::Instance().GetSampleLook(0, 0);
    ASSERT_FALSE(first->pending);
    std::atomic<bool> held{false}, release{false};
    std::thread holder([&] {
        CriticalSectionLock hold(t.f->pipeline.thumbnailPassLock);
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    look.RefreshSampleView();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(look.SampleRefreshDue());
    EXPECT_FALSE(first->pending);
    release = true;
    holder.join();
    look.ServiceThumbnails();
    EXPECT_FALSE(look.SampleRefreshDue());
    EXPECT_TRUE(PresetList::Instance().GetSampleLook(0, 1)->pending) << "every thumbnail waits for its render again";
}

// In Chain View a look's chain picture is flanked by the icons of its input and output kinds while
// the I/O tools are shown, and the item is at least wide enough for both; with them hidden the picture starts
// at the item's left edge, alone.
TEST(PresetTray, ChainViewFlanksTheChainPictureWithTheLooksIOKinds) {
    TrayFixture t({}, 1200, false);
    constexpr uint32_t kBlue = 0xFF3060C0;
    {
        LookPreset::PresetFile file;
        file.inputTool = dynamic_cast<PipelineScope::IOBase*>(CreateTool('cini'));
        file.outputTool = dynamic_cast<PipelineScope::IOBase*>(CreateTool('vido'));
        ASSERT_TRUE(file.inputTool && file.outputTool);
        PipelineScope::ToolList tools;
        tools.push_back(CreateTool('expo'));
        LookPreset::PresetFile::Image chain;
        ASSERT_TRUE(chain.AllocatePixels(160, 48, false));
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 160; ++x) chain.Row(y)[x].argb = kBlue;
        using Kind = LookPreset::PresetFile::Kind;
        ASSERT_TRUE(file.Write(XFileSpec((t.Top() / "Framed.vu5").string()), Kind::kTools | Kind::kImages | Kind::kInputTool | Kind::kOutputTool,
                               tools, &chain, nullptr, nullptr, "Framed", 6, 1.0));
    }
    t.Make();
    t.f->pipeline.ioToolsHidden = false;
    t.f->panel->SetValueByName("PresetIconMode", 1);
    t.f->panel->UpdateTree();
    ASSERT_EQ(t.Tray().IconMode(), 1);
    int index = -1;
    for (int k = 0; k < t.List(0).LookCount(); ++k) {
        std::string name;
        PresetList::Instance().GetLookName(0, k, name);
        if (name == "Framed") index = k;
    }
    ASSERT_GE(index, 0);
    const ImageBuffer* in = IOToolIcon('cini');
    const ImageBuffer* out = IOToolIcon('vido');
    ASSERT_TRUE(in && out && in->Width() > 0 && out->Width() > 0);
    ASSERT_NE(in, out);

    ImageBuffer frame;
    auto draw = [&](Rect& item) {
        t.List(0).ItemAt(index)->GetWindowRect(item);
        const Rect whole = t.f->panel->GetRect();
        frame.Allocate(whole.Width(), whole.Height(), false);
        t.f->panel->DrawTree({0, 0, whole.Width(), whole.Height()}, {0, 0}, frame);
    };
    // The icons' middles are opaque: the tray shows them unchanged there.
    auto shows = [&](const ImageBuffer& icon, int left, int top) {
        const int cx = icon.Width() / 2, cy = icon.Height() / 2;
        return (frame.PixelAt(left + cx, top + cy) & 0xFFFFFF) == (icon.PixelAt(cx, cy) & 0xFFFFFF);
    };
    Rect item;
    draw(item);
    EXPECT_GE(item.Width(), 160 + 64);
    EXPECT_EQ(frame.PixelAt(item.left + 32 + 80, item.top + 24) & 0xFFFFFF, kBlue & 0xFFFFFF) << "the picture 32 pixels in";
    EXPECT_TRUE(shows(*in, item.left, item.top + 4)) << "the input kind at the left";
    EXPECT_TRUE(shows(*out, item.left + 160 + 64 - out->Width(), item.top + 4)) << "the output kind ending at the right";
    EXPECT_FALSE(shows(*in, item.left + 160 + 64 - out->Width(), item.top + 4)) << "each side its own kind";
    Rect shot = item;
    shot.right = shot.left + 300;
    EXPECT_TRUE(TestSupport::WritePanelPng(*t.f->panel, shot, std::string(IO_PNG_DIR) + "/tray_chain_io.png"));

    t.f->pipeline.ioToolsHidden = true;
    t.Tray().Reload();
    draw(item);
    EXPECT_EQ(frame.PixelAt(item.left + 4, item.top + 24) & 0xFFFFFF, kBlue & 0xFFFFFF) << "the picture from the left edge";
    EXPECT_FALSE(shows(*in, item.left, item.top + 4));
}
