#include "PanelFixture.h"

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "core/tools/IOBase.h"
#include "PanelShot.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/IOPanes.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/tools/IOTool.h"
#include "ui/tools/cini_CineonInputTool.h"
#include "ui/tools/pani_PanalogInputTool.h"
#include "ui/tools/vido_VideoOutputTool.h"
#include "lookfiles/PresetFile.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/toolkit/NumericScrubber.h"
#include "support/ToolsOf.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

namespace {

using IOBase = PipelineScope::IOBase;
constexpr int kPicker = 'rgbP';

// The panel on one of its I/O tabs, with the stage's tools chosen first.
struct IOFixture : PanelFixture {
    IOFixture() : PanelFixture(1200, 760) {}

    void Install(ToolId input, ToolId output) {
        {
            CriticalSectionLock hold(pipeline.renderLock);
            if (input) pipeline.CreateInputTool(input);
            if (output) pipeline.CreateOutputTool(output);
        }
        panel->RefreshIOPanes();
        ShowPipelineChain(*panel, pipeline);
    }
    InputPane& Show(int tab) {
        RenderTurn();
        panel->SwitchTab(tab);
        InputPane* pane = panel->PaneOfTab(tab);
        pane->RefreshIOToolPanel();
        pane->ShowIOToolPanel();
        return *pane;
    }
    // What a render does first: the edits queued so far reach the tools, and the tools as they are
    // (with what a test wrote into them) are what the panels show.
    void RenderTurn() {
        CriticalSectionLock hold(pipeline.renderLock);
        pipeline.ApplyParamChanges();
        pipeline.PublishIOState();
    }
    // The stage's tool as the next render finds it; what a test writes into it is published with the
    // end of the statement, as a look loaded into the Pipeline is.
    struct ToolRef {
        IOFixture& fixture;
        IOBase& tool;
        std::vector<double>& values;
        std::vector<double>& effectiveValues;
        ToolId toolId;
        ~ToolRef() { fixture.RenderTurn(); }
    };
    ToolRef Tool(int stage) {
        RenderTurn();
        IOBase& tool = *(stage == 0 ? pipeline.InputTool() : stage == 3 ? pipeline.OutputTool() : pipeline.PreviewTool());
        return {*this, tool, tool.values, tool.effectiveValues, tool.toolId};
    }
    EditPanel& Edit() { return *panel->ShownEditPanel(); }
    bool Enabled(uint32_t id) {
        ControlPane* control = Edit().FindById(id);
        EXPECT_NE(control, nullptr) << std::string(reinterpret_cast<const char*>(&id), 4);
        return control && control->IsEnabled();
    }
    bool Has(uint32_t id) { return Edit().FindById(id) != nullptr; }
    // A click of the shown panel's reset button of a group, committed as the press's end commits it;
    // false when the group has no such button.
    bool ResetGroup(InputPane& pane, int group) {
        ControlPane* box = Edit().FindById(static_cast<uint32_t>(group));
        ControlPane* reset = box ? box->FindById('rset') : nullptr;
        if (!reset) return false;
        pane.NotifyValueChanged(reset, 0);
        panel->CommitAction();
        return true;
    }
};

void SaveScreenshot(MainPanel& panel, const char* name) {
    panel.LayoutChildren();
    const std::filesystem::path png = std::filesystem::path(IO_PNG_DIR) / name;
    EXPECT_TRUE(TestSupport::WritePanelPng(panel, {0, 0, panel.GetRect().Width(), panel.GetRect().Height()}, png.string())) << png;
}

}  // namespace

// ---- The tray

TEST(IOTray, FacesStandInTwoColumnsOfCells) {
    const PanelToolMaker maker;
    struct Case {
        int kind;
        std::vector<ToolId> ids;
    };
    for (const Case& c : {Case{0, {'vidp'}}, Case{1, {'vidi', 'pani', 'cini'}}, Case{2, {'vido', 'cino'}}, Case{7, {}}}) {
        IOTray tray(nullptr, {0, 0, 232, 320}, "Tools", c.kind, maker, nullptr);
        tray.Populate();
        ASSERT_EQ(tray.ChildCount(), static_cast<int>(c.ids.size())) << c.kind;
        for (int i = 0; i < tray.ChildCount(); ++i) {
            auto* face = dynamic_cast<ToolControl*>(tray.ChildAt(tray.ChildCount() - 1 - i));
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->toolId, c.ids[static_cast<size_t>(i)]);
            EXPECT_EQ(face->GetRect(), (Rect{i % 2 ? 122 : 10, i / 2 ? 166 : 30, (i % 2 ? 122 : 10) + 100, (i / 2 ? 166 : 30) + 132}));
        }
        // The tray reaches 136 below its last row's top.
        EXPECT_EQ(tray.GetRect().bottom, c.ids.size() > 2 ? 302 : c.ids.empty() ? 172 : 166) << c.kind;
    }
    // A tray without a parent never slides; one already out or in stays.
    IOTray lone(nullptr, {0, 0, 232, 320}, "Tools", 1, maker, nullptr);
    lone.SlideIn();
    EXPECT_FALSE(lone.IsShown());
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    IOTray& tray = *pane.Tray();
    tray.SlideOut();
    EXPECT_FALSE(tray.IsShown());
    tray.SlideIn();
    Rect target;
    tray.AnimationTargetRect(target);
    EXPECT_EQ(target.right, pane.GetRect().Width());
    tray.SlideIn();
    EXPECT_TRUE(tray.IsShown());
    EXPECT_EQ(f.panel->PaneOfTab(MainPanel::kPreviewTab)->Tray(), nullptr);
}

TEST(IOTray, SlidesInAfterATenthAtTheEdgeAndOutATenthAfterLeaving) {
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    double now = 100.0;
    pane.clock = [&] { return now; };
    const int edge = pane.GetRect().Width() - 5;
    struct Step {
        double t;
        int x, y;
        bool shown;
    };
    // Below the tray (y 324 and more) the edge is cold; beside it the tray opens once 0.1 s passed.
    for (const Step s : {Step{0.0, edge, 330, false}, Step{0.2, edge, 330, false}, Step{0.3, edge, 100, false},
                         Step{0.35, edge, 100, false}, Step{0.4, edge, 100, true}, Step{0.5, 200, 400, true},
                         Step{0.55, 200, 400, true}, Step{0.6, 200, 400, false}}) {
        now = 100.0 + s.t;
        pane.TrackTrayHover(s.x, s.y);
        EXPECT_EQ(pane.Tray()->IsShown(), s.shown) << s.t;
    }
    // The main panel's tool-tray command closes it at the next step.
    pane.Tray()->SlideIn();
    pane.toolTray = true;
    pane.TrackTrayHover(edge, 100);
    EXPECT_FALSE(pane.Tray()->IsShown());
}

// ---- Pixel aspect and region

TEST(InputPane, PixelAspectPresetsSetTheToolAndThePipeline) {
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    const double expected[8] = {1.0, 0.9, 1.2, 1.07, 1.42, 1.33, 1.5, 2.0};
    for (int i = 0; i < 8; ++i) {
        pane.SetPixelAspectPreset(i);
        f.RenderTurn();  // the aspect reaches the Pipeline with the next render
        EXPECT_DOUBLE_EQ(f.pipeline.StoredPixelAspect(), expected[i]) << i;
        EXPECT_DOUBLE_EQ(f.Tool(0).values[9], expected[i]) << i;
        EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(9), expected[i]);
        EXPECT_TRUE(f.pipeline.TestAndClearChange(Pipeline::kChangeGeometry, true)) << i;
    }
    for (int bad : {8, -1}) {
        pane.SetPixelAspectPreset(bad);
        f.RenderTurn();  // the aspect reaches the Pipeline with the next render
        EXPECT_DOUBLE_EQ(f.pipeline.StoredPixelAspect(), 2.0);
    }
    // A later refresh shows the Pipeline's aspect even when the tool's own value differs.
    pane.SetPixelAspectPreset(4);
    f.Tool(0).values[9] = 1.0;
    pane.RefreshIOToolPanel();
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(9), 1.42);
    // The popup's items are the same eight.
    EXPECT_STREQ(IOPixelAspect::kTexts[3], "D1/DV PAL (1.07)");
    EXPECT_DOUBLE_EQ(IOPixelAspect::kValues[3], 1.07);
}

TEST(InputPane, OnlyTheVideoInputPicksARegion) {
    IOFixture f;
    for (const auto& [id, region] : {std::pair{ToolId('vidi'), true}, {ToolId('pani'), false}, {ToolId('cini'), false}}) {
        f.Install('vidi', 0);
        InputPane& pane = f.Show(MainPanel::kInputTab);
        pane.InputImage()->selection = {5, 5, 40, 40};
        f.Install(id, 0);
        pane.RefreshIOToolPanel();
        EXPECT_EQ(pane.InputImage()->regionSelection, region);
        EXPECT_TRUE(pane.InputImage()->selection.IsEmpty());
    }
    // The output pane's images never pick.
    InputPane& out = f.Show(MainPanel::kOutputTab);
    EXPECT_FALSE(out.InputImage()->regionSelection);
}

TEST(InputPane, TheSliceGraphShowsTheMarkerOnTheTabsMainImage) {
    IOFixture f;
    for (int tab : {MainPanel::kInputTab, MainPanel::kOutputTab, MainPanel::kPreviewTab}) {
        InputPane& pane = f.Show(tab);
        pane.Analyzer()->SelectGraph(2);
        EXPECT_TRUE(pane.MainImage()->showSliceMarker) << tab;
        for (IOPaneImage* other : {pane.InputImage(), pane.LookImage(), pane.OutputImage()})
            if (other != pane.MainImage()) {
                EXPECT_FALSE(other->showSliceMarker);
            }
        pane.Analyzer()->SelectGraph(1);
        EXPECT_FALSE(pane.MainImage()->showSliceMarker);
    }
    EXPECT_EQ(f.panel->PaneOfTab(MainPanel::kOutputTab)->MainImage()->imageIndex, 2);
    EXPECT_EQ(f.panel->PaneOfTab(MainPanel::kPreviewTab)->MainImage()->imageIndex, 0);
}

// ---- Links

TEST(IOLinks, VideoToVideoDefaultsShowTheInputsValuesAndLockTheRows) {
    IOFixture f;
    f.Tool(0).values[0] = 2.4;   // input gamma
    f.Tool(0).values[1] = 0.0;   // sRGB off
    f.Tool(0).values[7] = 0.3;   // roll-on
    f.Tool(3).values[12] = 0.9;  // the output's own roll-off
    InputPane& pane = f.Show(MainPanel::kOutputTab);
    ToolControl& out = *ToolOf(pane.IOToolPanel());
    EXPECT_DOUBLE_EQ(out.ValueAsDouble(7), 2.4);
    EXPECT_DOUBLE_EQ(out.ValueAsDouble(8), 0.0);
    EXPECT_DOUBLE_EQ(out.ValueAsDouble(12), 0.3);
    for (uint32_t id : {'gama', 'sRGB', 'ITUR', 'stre', 'sbrk', 'roll', kPicker, 'lnkg', 'lnks', 'lnki', 'lnkt', 'lnkr', 'lkgr'})
        EXPECT_FALSE(f.Enabled(id)) << std::string(reinterpret_cast<const char*>(&id), 4);
    EXPECT_TRUE(f.Has('link'));
    // A linked row is never written; the switches read on whatever they hold.
    out.At(3)->SetStep(0);
    out.ValueChanged(out.At(3));
    EXPECT_EQ(f.Tool(3).values[3], 0.0) << "a switch keeps its own value";
    EXPECT_TRUE(out.ValueAsDouble(3) != 0.0) << "shown on while link-all is on";
    static_cast<DoubleParameter*>(out.At(12))->StoreValue(0.5);
    out.ValueChanged(out.At(12));
    EXPECT_DOUBLE_EQ(f.Tool(3).values[12], 0.9);

    // Link-all off, only "LinkStretch" on: only the stretch rows follow.
    for (int i = 0; i <= 6; ++i) f.Tool(3).values[static_cast<size_t>(i)] = i == 4 ? 1.0 : 0.0;
    f.Tool(0).values[3] = 0.25, f.Tool(0).values[4] = 0.4;
    pane.RefreshIOToolPanel();
    pane.ShowIOToolPanel();
    ToolControl& out2 = *ToolOf(pane.IOToolPanel());
    EXPECT_DOUBLE_EQ(out2.ValueAsDouble(10), 0.25);
    EXPECT_DOUBLE_EQ(out2.ValueAsDouble(11), 0.4);
    EXPECT_DOUBLE_EQ(out2.ValueAsDouble(12), 0.9);
    EXPECT_FALSE(f.Enabled('stre'));
    EXPECT_FALSE(f.Enabled('sbrk'));
    for (uint32_t id : {'roll', 'ITUR', 'lnkg', 'lnks', 'lnki', 'lnkt', 'lnkr', 'lkgr'}) EXPECT_TRUE(f.Enabled(id));
    static_cast<DoubleParameter*>(out2.At(12))->StoreValue(0.5);
    out2.ValueChanged(out2.At(12));
    EXPECT_DOUBLE_EQ(f.Tool(3).values[12], 0.5);
    // With every switch off the output is its own again.
    f.Tool(3).values[4] = 0.0;
    EXPECT_DOUBLE_EQ(out2.ValueAsDouble(10), 0.0);
}

TEST(IOLinks, OnlySharedLinksFollowAndTheOthersAreWritten) {
    IOFixture f;
    // Panalog input: only "linkITUR601" is shared.
    f.Install('pani', 'vido');
    f.Tool(0).values[0] = 1.0;
    InputPane& pane = f.Show(MainPanel::kOutputTab);
    ToolControl* out = ToolOf(pane.IOToolPanel());
    EXPECT_DOUBLE_EQ(out->ValueAsDouble(9), 1.0);
    EXPECT_FALSE(f.Enabled('ITUR'));
    EXPECT_TRUE(f.Has('lnki'));
    for (uint32_t id : {'lnkg', 'lnks', 'lnkt', 'lnkr', 'lkgr'}) EXPECT_FALSE(f.Has(id));
    EXPECT_TRUE(f.Enabled('roll'));
    static_cast<DoubleParameter*>(out->At(7))->StoreValue(3.0);
    out->ValueChanged(out->At(7));
    EXPECT_DOUBLE_EQ(f.Tool(3).values[7], 3.0) << "a row no shared link covers is the output's own";

    // Cineon input: nothing shared, no toggles, every row enabled and written.
    f.Install('cini', 'vido');
    pane.RefreshIOToolPanel();
    pane.ShowIOToolPanel();
    out = ToolOf(pane.IOToolPanel());
    EXPECT_FALSE(f.Has('link'));
    for (uint32_t id : {'lnkg', 'lnks', 'lnki', 'lnkt', 'lnkr', 'lkgr'}) EXPECT_FALSE(f.Has(id));
    f.panel->SwitchTab(MainPanel::kOutputTab);
    for (uint32_t id : {'sRGB', 'ITUR', 'stre', 'sbrk', 'roll', kPicker}) EXPECT_TRUE(f.Enabled(id));
    for (int i = 7; i < out->Count(); ++i) {
        out->ValueChanged(out->At(i));
        EXPECT_DOUBLE_EQ(f.Tool(3).values[static_cast<size_t>(i)], out->ValueAsDouble(i)) << i;
    }
}

TEST(IOLinks, CineonOutputFollowsTheCineonInput) {
    IOFixture f;
    f.Install('cini', 'cino');
    InputPane& pane = f.Show(MainPanel::kOutputTab);
    ToolControl* out = ToolOf(pane.IOToolPanel());
    const double shown[5] = {0.49, 0.57, 0.6, 445, 0.18};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(out->ValueAsDouble(4 + i), shown[i]);
    for (uint32_t id : {kPicker, 'ladc', 'midg', 'lnkg', 'lkla', 'lkgr'}) EXPECT_FALSE(f.Enabled(id));
    // Link-all off, only "Link LAD:" on: only LAD follows.
    f.Tool(3).values = {0, 0, 1, 0, 0.3, 0.3, 0.3, 500, 0.5};
    f.Tool(0).values[3] = 600;
    pane.RefreshIOToolPanel();
    pane.ShowIOToolPanel();
    out = ToolOf(pane.IOToolPanel());
    EXPECT_DOUBLE_EQ(out->ValueAsDouble(7), 600);
    EXPECT_DOUBLE_EQ(out->ValueAsDouble(6), 0.3);
    EXPECT_DOUBLE_EQ(out->ValueAsDouble(8), 0.5);
    EXPECT_FALSE(f.Enabled('ladc'));
    EXPECT_TRUE(f.Enabled('midg'));
    EXPECT_TRUE(f.Enabled(kPicker));
}

TEST(IOLinks, TheMonitorFollowsTheOutputWhichFollowsTheInput) {
    IOFixture f;
    f.Tool(0).values[0] = 3.1;
    InputPane& pane = f.Show(MainPanel::kPreviewTab);
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(7), 3.1);
    EXPECT_FALSE(f.Has('ITUR')) << "the monitor shows no Setup: row";
    EXPECT_FALSE(f.Has('lnki'));
    EXPECT_TRUE(f.Has('link'));
    // The preview's Setup: row still exists and follows.
    f.Tool(0).values[2] = 1.0;
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(9), 1.0);
}

TEST(IOLinks, GroupResetsTurnTheSwitchesBackOnInOrder) {
    struct Recording : VideoOutputTool {
        using VideoOutputTool::VideoOutputTool;
        void ResetParameter(int index) override {
            order.push_back(index);
            VideoOutputTool::ResetParameter(index);
        }
        std::vector<int> order;
    };
    struct CineonRecording : CineonOutputTool {
        using CineonOutputTool::CineonOutputTool;
        void ResetParameter(int index) override {
            order.push_back(index);
            CineonOutputTool::ResetParameter(index);
        }
        std::vector<int> order;
    };
    IOFixture f;
    Recording video(nullptr, {0, 0, 100, 100});
    video.DeclareParameters();
    for (int i = 0; i <= 6; ++i) video.At(i)->SetStep(0);
    video.ResetGroup(0);
    EXPECT_EQ(video.order, (std::vector<int>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 0}));
    video.order.clear();
    video.ResetGroup(1);
    EXPECT_EQ(video.order, (std::vector<int>{13, 14, 15, 6}));
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(f.Tool(3).values[static_cast<size_t>(i)], 1.0) << i;
    CineonRecording cineon(nullptr, {0, 0, 100, 100});
    cineon.DeclareParameters();
    cineon.ResetGroup(0);
    cineon.ResetGroup(1);
    EXPECT_EQ(cineon.order, (std::vector<int>{7, 8, 2, 3, 0, 4, 5, 6, 1}));
}

// ---- Faults mended

TEST(IOFaults, TheCineonOutputsBlueGammaIsNeverAnAspect) {
    IOFixture f;
    f.Install('cini', 'cino');
    f.Tool(3).values[0] = 0.0;  // link-all off: the gammas are the output's own
    f.Tool(3).values[1] = 0.0;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.SetPixelAspect(1.42);
    }
    InputPane& pane = f.Show(MainPanel::kOutputTab);
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(6), 0.6) << "loaded, not replaced by the aspect";
    pane.SetPixelAspectPreset(7);
    pane.SetSelectedParameterValue(2.0);
    EXPECT_DOUBLE_EQ(f.Tool(3).values[6], 0.6);
    f.RenderTurn();  // the aspect reaches the Pipeline with the next render
    EXPECT_DOUBLE_EQ(f.pipeline.StoredPixelAspect(), 1.42);
    // The input keeps its aspect at its index 6.
    InputPane& in = f.Show(MainPanel::kInputTab);
    in.SetPixelAspectPreset(6);
    EXPECT_DOUBLE_EQ(f.Tool(0).values[6], 1.5);
}

// A store never waits for a render: while the render thread holds the lock it returns, the panel
// shows the value, and the tool has it once the render comes to it.
TEST(IOFaults, PanelStoresNeverWaitForTheRenderLock) {
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    std::atomic<bool> held{false}, done{false};
    std::thread render([&] {
        CriticalSectionLock hold(f.pipeline.renderLock);
        held = true;
        while (!done) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    ToolControl* in = ToolOf(pane.IOToolPanel());
    std::future<void> store = std::async(std::launch::async, [&] {
        static_cast<DoubleParameter*>(in->At(0))->StoreValue(3.0);
        in->ValueChanged(in->At(0));
    });
    EXPECT_EQ(store.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the store waited for the lock";
    done = true;
    store.wait();
    render.join();
    EXPECT_DOUBLE_EQ(in->ValueAsDouble(0), 3.0);
    EXPECT_DOUBLE_EQ(f.Tool(0).values[0], 3.0);
}

TEST(IOFaults, LinkedGettersLeaveThePipelinesEffectiveListsAlone) {
    IOFixture f;
    f.Tool(0).values[0] = 2.6;
    InputPane& pane = f.Show(MainPanel::kOutputTab);
    std::vector<double>& effective = f.Tool(3).effectiveValues;
    std::fill(effective.begin(), effective.end(), -7.0);
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(7), 2.6);
    for (double v : effective) EXPECT_EQ(v, -7.0) << "only the render thread writes the effective values";
    // While the render thread holds the lock, the getter shows its last answer instead of waiting.
    std::atomic<bool> held{false}, done{false};
    std::thread render([&] {
        CriticalSectionLock hold(f.pipeline.renderLock);
        held = true;
        while (!done) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(7), 2.6);
    done = true;
    render.join();
}

// ---- Installing from the tray and undo

TEST(IOTray, ADoubleClickInstallsAndOneUndoPutsTheVideoInputBack) {
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    pane.Tray()->SlideIn();
    ToolControl* panalog = nullptr;
    for (int i = 0; i < pane.Tray()->ChildCount(); ++i)
        if (auto* face = dynamic_cast<ToolControl*>(pane.Tray()->ChildAt(i)); face && face->toolId == 'pani') panalog = face;
    ASSERT_NE(panalog, nullptr);
    panalog->BeginPress(&f.context, 0, 0, {}, true, 0);
    panalog->MouseDown(&f.context, 10, 10);
    EXPECT_EQ(f.Tool(0).toolId, ToolId('pani'));
    EXPECT_EQ(ToolOf(pane.IOToolPanel())->toolId, ToolId('pani'));
    EXPECT_EQ(f.Edit().FindById('ITUR') != nullptr, true);
    f.panel->UpdateTree();
    pane.TrackTrayHover(pane.GetRect().Width() - 5, 100);
    EXPECT_FALSE(pane.Tray()->IsShown()) << "the tool-tray command closes the tray at the next hover step";
    ASSERT_EQ(f.panel->UndoCount(), 1);
    f.panel->Undo();
    EXPECT_EQ(f.Tool(0).toolId, ToolId('vidi'));
    EXPECT_EQ(ToolOf(pane.IOToolPanel())->toolId, ToolId('vidi'));
    f.panel->Redo();
    EXPECT_EQ(f.Tool(0).toolId, ToolId('pani'));
}

TEST(IOTray, AGhostStartsAtFivePixelsAndInstallsOnlyOutsideTheTray) {
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    pane.Tray()->SlideIn();
    pane.Tray()->SetRect({pane.GetRect().Width() - 232, 4, pane.GetRect().Width(), 324});
    auto* cineon = dynamic_cast<ToolControl*>(pane.Tray()->ChildAt(0));
    ASSERT_EQ(cineon->toolId, ToolId('cini'));
    Point at{50, 50};
    cineon->LocalToWindow(at);
    const int before = f.panel->ChildCount();
    ASSERT_TRUE(f.panel->OnMouseDown(at.x, at.y, {}, false, 0));
    f.panel->OnMouseMove(at.x + 4, at.y + 4, 4, 4, {}, 0);
    EXPECT_EQ(f.panel->ChildCount(), before) << "4 pixels each way makes no ghost";
    f.panel->OnMouseMove(at.x + 5, at.y, 1, -4, {}, 0);
    ASSERT_EQ(f.panel->ChildCount(), before + 1);
    // Released over the tray: nothing is installed.
    f.panel->OnMouseUp(at.x + 5, at.y, 0);
    EXPECT_EQ(f.Tool(0).toolId, ToolId('vidi'));
    // Dragged well out of the tray: installed.
    ASSERT_TRUE(f.panel->OnMouseDown(at.x, at.y, {}, false, 0));
    f.panel->OnMouseMove(at.x - 500, at.y + 100, -500, 100, {}, 0);
    f.panel->OnMouseUp(at.x - 500, at.y + 100, 0);
    EXPECT_EQ(f.Tool(0).toolId, ToolId('cini'));
    EXPECT_EQ(f.panel->UndoCount(), 1);
    // On the Preview tab nothing is installed.
    f.Show(MainPanel::kPreviewTab);
    IOGhostTool ghost(nullptr, {0, 0, 100, 132}, 'vido');
    f.panel->DropIOTool(&ghost);
    EXPECT_EQ(f.Tool(3).toolId, ToolId('vido'));
    EXPECT_EQ(f.Tool(2).toolId, ToolId('vidp'));
}

TEST(IOTool, FamilyIconsAreSharedAndThirtySixHigh) {
    const ImageBuffer* panalog = IOToolIcon('pani');
    ASSERT_NE(panalog, nullptr);
    EXPECT_EQ(IOToolIcon('pano'), panalog);
    EXPECT_EQ(panalog->Height(), 36);
    EXPECT_EQ(panalog->Width(), 100 * 36 / 132) << "the whole face, scaled";
    // Each family's picture shows in the middle of its icon.
    const uint32_t middle = panalog->PixelAt(13, 14);
    EXPECT_NE(IOToolIcon('cini')->PixelAt(13, 14), middle);
    EXPECT_NE(IOToolIcon('vidi')->PixelAt(13, 14), middle);
    EXPECT_EQ(IOToolIcon('cini'), IOToolIcon('cino'));
    EXPECT_EQ(IOToolIcon('vidi'), IOToolIcon('vidp'));
    EXPECT_NE(IOToolIcon('vidi'), panalog);
    EXPECT_EQ(IOToolIcon('expo'), nullptr);
    EXPECT_EQ(IOLinkPicture(true)->Width(), 70);
    EXPECT_EQ(IOLinkPicture(false)->Height(), 12);
    for (ToolId id : {'vidi', 'vido', 'vidp', 'pani', 'pano', 'cini', 'cino'}) {
        std::unique_ptr<ToolControl> control(CreateIOToolControl(nullptr, {3, 4, 50, 50}, id, nullptr));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetRect(), (Rect{3, 4, 103, 136}));
        control->DeclareParameters();
        EXPECT_FALSE(control->HasLivePreview());
    }
    EXPECT_EQ(CreateIOToolControl(nullptr, {0, 0, 1, 1}, 'expo', nullptr), nullptr);
}

TEST(IOPanes, EachTabDrawsItsPanesAndPanels) {
    IOFixture f;
    f.SetDisplay(64, 48, 0.8f, 0.4f, 0.2f);
    {
        CriticalSectionLock hold(f.pipeline.displayLock);
        for (int v : {1, 2}) {
            f.pipeline.viewImages[v].AllocatePixels(64, 48, false);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) f.pipeline.viewImages[v].Row(y)[x] = {x / 64.0f, y / 48.0f, v * 0.4f, 1.0f};
        }
    }
    f.Install('cini', 'cino');
    InputPane& inPane = f.Show(MainPanel::kInputTab);
    inPane.Tray()->SlideIn();
    inPane.LayoutChildren();
    SaveScreenshot(*f.panel, "io_input_tab.png");
    f.Show(MainPanel::kOutputTab);
    SaveScreenshot(*f.panel, "io_output_tab.png");
    f.Install('vidi', 'vido');
    f.Show(MainPanel::kPreviewTab);
    SaveScreenshot(*f.panel, "io_preview_tab.png");
}

// A look with Cineon input and output values of its own goes through the I/O tabs (shown, refreshed,
// every value published back) and is saved again: the file is the same, byte for byte.
TEST(IOPanes, ACineonLookComesBackByteForByte) {
    IOFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.CreateInputTool('cini');
        f.pipeline.CreateOutputTool('cino');
        f.pipeline.SetPixelAspect(1.42);
    }
    f.Tool(0).values = {0.45, 0.55, 0.65, 400, 0.2, 0.5, 1.42};
    // Link-all off, the LAD link on: the gammas and the middle gray are the output's own.
    f.Tool(3).values = {0, 0, 1, 0, 0.52, 0.58, 0.61, 470, 0.16};
    auto save = [&] {
        LookPreset::PresetFile writer;
        std::vector<uint8_t> bytes(static_cast<size_t>(writer.SaveSize(31, nullptr, nullptr, nullptr, "Cineon", 6)));
        EXPECT_TRUE(writer.Save(XFileSpec(bytes.data(), static_cast<uint32_t>(bytes.size())), 31, nullptr, nullptr, nullptr,
                                "Cineon", 6));
        return bytes;
    };
    std::vector<uint8_t> before = save();
    {
        LookPreset::PresetFile reader;
        ASSERT_TRUE(reader.Load(XFileSpec(before.data(), static_cast<uint32_t>(before.size())), 31));
    }
    f.panel->RefreshIOPanes();
    ShowPipelineChain(*f.panel, f.pipeline);
    for (int tab : {MainPanel::kInputTab, MainPanel::kOutputTab, MainPanel::kPreviewTab}) {
        InputPane& pane = f.Show(tab);
        ToolOf(pane.IOToolPanel())->PublishAllValues();
        pane.SetPixelAspectPreset(4);
        f.panel->UpdateTree();
    }
    EXPECT_DOUBLE_EQ(f.Tool(3).values[6], 0.61) << "the output's blue gamma";
    EXPECT_EQ(save(), before);
}

TEST(InputPane, TheAspectMenuAndValueEditsAreUndoable) {
    IOFixture f;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    // Choosing "D1/DV PAL (1.07)" in the row's menu: the notice reaches the main panel.
    auto* popup = dynamic_cast<NumericPopup*>(f.Edit().FindById('aspe'));
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->Menu(), nullptr);
    popup->Menu()->SetSelectedIndex(3);
    f.panel->NotifyCommand(popup->Menu());
    f.RenderTurn();  // the aspect reaches the Pipeline with the next render
    EXPECT_DOUBLE_EQ(f.pipeline.StoredPixelAspect(), 1.07);
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(9), 1.07);
    // A value edit is one undo step that puts the whole input tool back.
    Parameter* gamma = ToolOf(pane.IOToolPanel())->At(0);
    gamma->EditPosition(1.0);
    f.panel->CommitAction();
    EXPECT_DOUBLE_EQ(f.Tool(0).values[0], 5.0);
    ASSERT_EQ(f.panel->UndoCount(), 1);
    f.panel->Undo();
    EXPECT_DOUBLE_EQ(f.Tool(0).values[0], 2.2);
    EXPECT_DOUBLE_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(0), 2.2);
    // Turning "sRGB:" off enables the gamma row at once.
    EXPECT_FALSE(f.Enabled('gama'));
    ToolOf(pane.IOToolPanel())->At(1)->EditStep(0);
    EXPECT_TRUE(f.Enabled('gama'));
}

// The render thread applies the queued edits, synchronises and reads the I/O tools while the panels
// edit them and read what is published: the two sides share only the queue and the published state
// (run under ThreadSanitizer as well).
TEST(IOFaults, PanelsAndTheRenderThreadShareTheIOToolsUnderTheLock) {
    IOFixture f;
    InputPane& out = f.Show(MainPanel::kOutputTab);
    ToolControl* panel = ToolOf(out.IOToolPanel());
    f.Tool(3).values[0] = 0.0;  // link-all off: "Highlight Roll-off:" is the output's own
    f.Tool(3).values[5] = 0.0;
    std::atomic<bool> stop{false};
    std::thread render([&] {
        double sum = 0;
        while (!stop) {
            CriticalSectionLock hold(f.pipeline.renderLock);
            f.pipeline.ApplyParamChanges();
            f.pipeline.SyncOutputFromInput();
            f.pipeline.SyncPreviewFromOutput();
            sum += f.pipeline.OutputEffectiveValue(12) + f.pipeline.InputTool()->values[0];
        }
        EXPECT_GE(sum, 0.0);
    });
    auto* roll = static_cast<DoubleParameter*>(panel->At(12));
    for (int i = 0; i < 200; ++i) {
        roll->StoreValue(i / 200.0);
        panel->ValueChanged(roll);
        EXPECT_GE(panel->ValueAsDouble(7), 0.5);
    }
    stop = true;
    render.join();
    EXPECT_DOUBLE_EQ(f.Tool(3).values[12], 199 / 200.0);
}

// The edit panel's reset button of the output's first group: one undo step, the values and the link
// switches back to their defaults in the tool.
TEST(IOLinks, TheResetButtonOfAGroupResetsTheToolsSwitches) {
    IOFixture f;
    for (int i = 0; i <= 6; ++i) f.Tool(3).values[static_cast<size_t>(i)] = 0.0;
    f.Tool(3).values[7] = 3.0;
    ASSERT_TRUE(f.ResetGroup(f.Show(MainPanel::kOutputTab), 0));
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(f.Tool(3).values[static_cast<size_t>(i)], 1.0) << i;
    EXPECT_EQ(f.Tool(3).values[6], 0.0) << "the colour group's switch is the colour group's";
    EXPECT_EQ(f.Tool(3).values[7], 2.2) << "the rows are reset before the switches come back on";
    EXPECT_EQ(f.panel->UndoCount(), 1);
    f.panel->Undo();
    EXPECT_EQ(f.Tool(3).values[0], 0.0);
}

// A look may hold a value the panel cannot show. Resetting another group of the panel leaves it as
// the tool holds it, and undo and redo give the tool back bit for bit.
TEST(InputPane, AGroupResetKeepsAValueItsRowCannotShow) {
    IOFixture f;
    f.Tool(0).values[3] = 1.5;  // "Black Stretch:" shows 0 to 1
    f.Tool(0).values[10] = 0.3;
    InputPane& pane = f.Show(MainPanel::kInputTab);
    ASSERT_EQ(ToolOf(pane.IOToolPanel())->ValueAsDouble(3), 1.0) << "the row shows what it can";
    const std::vector<double> before = f.Tool(0).values;
    ASSERT_TRUE(f.ResetGroup(pane, 2));
    const std::vector<double> after = f.Tool(0).values;
    EXPECT_EQ(after[10], 0.18) << "the gray reference is reset";
    EXPECT_EQ(after[3], 1.5) << "a row the reset did not touch";
    ASSERT_EQ(f.panel->UndoCount(), 1);
    f.panel->Undo();
    EXPECT_EQ(f.Tool(0).values, before);
    f.panel->Redo();
    EXPECT_EQ(f.Tool(0).values, after);
}

TEST(IOPanes, APanalogOutputShowsAnEmptyPanelTitledPanalog) {
    IOFixture f;
    f.Install('vidi', 'pano');
    InputPane& pane = f.Show(MainPanel::kOutputTab);
    ASSERT_EQ(ToolOf(pane.IOToolPanel())->toolId, ToolId('pano'));
    EXPECT_EQ(ToolOf(pane.IOToolPanel())->Count(), 0);
    std::string title;
    f.Edit().GetTitle(title);
    EXPECT_EQ(title, "Panalog");
    EXPECT_EQ(f.Edit().GroupCount(), 1);
    EXPECT_FALSE(f.Has('link')) << "the Panalog output carries no link";
    // The output tray never offers it.
    for (int i = 0; i < pane.Tray()->ChildCount(); ++i)
        EXPECT_NE(static_cast<ToolControl*>(pane.Tray()->ChildAt(i))->toolId, ToolId('pano'));
}
