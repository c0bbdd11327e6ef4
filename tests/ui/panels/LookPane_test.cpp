/*
 * Tests the look pane inside a PanelFixture: zoom stepping and fitting, the bypass button and its
 * faces, the trash can, palette buttons, loading look files, the chain snapshot and tool selection
 * by key. Most tests build a pipeline under renderLock and call ShowPipelineChain so the chain
 * view mirrors it. They then act through the pane or the main panel. Finally they read back the
 * undo lists, the last message, the changes posted to the pipeline and f.requests.
 */
#include "PanelFixture.h"
#include "app/model/TextCatalog.h"
#include "ui/panels/IOPanes.h"

#include "core/tools/ToolCatalogue.h"
#include "ui/panels/ImagePanel.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Palette.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "support/ChildProcess.h"
#include "support/LookFileWriter.h"
#include "support/ToolsOf.h"

#include <fstream>
#include <memory>

TEST(LookPane, ZoomStepsInAndOutAtTheirEnds) {
    struct Case {
        double from, in, out;
    };
    // Finer steps below 1x, coarser above; nothing past 32x and 12.5%.
    const Case cases[] = {{1, 1.25, 0.875}, {2, 3, 1.75}, {8, 10, 7}, {10, 12, 8}, {16, 20, 14},
                          {20, 24, 16}, {32, 32, 28}, {0.125, 0.25, 0.125}};
    PanelFixture f;
    for (const Case& c : cases) {
        // Both directions start from the same factor. So 2 steps in to 3 and out to 1.75, while 32
        // in and 0.125 out stay where they are.
        f.panel->SetZoomFactor(c.from);
        f.Look().ZoomIn();
        EXPECT_DOUBLE_EQ(f.panel->ZoomFactor(), c.in) << "in from " << c.from;
        f.panel->SetZoomFactor(c.from);
        f.Look().ZoomOut();
        EXPECT_DOUBLE_EQ(f.panel->ZoomFactor(), c.out) << "out from " << c.from;
    }
}

TEST(LookPane, TheCaptionFitsTheImageAndNeverEnlarges) {
    PanelFixture f;
    f.SetDisplay(4000, 1000, 0.5f, 0.5f, 0.5f);
    Rect view;
    f.Look().ImageArea()->ViewRect(view);
    f.Look().FitZoom();
    // The fit divides the view's width, less 34 pixels, by the picture's 4000-pixel width. The 100
    // × 80 picture below already fits and stays at 1 rather than growing.
    EXPECT_DOUBLE_EQ(f.panel->ZoomFactor(), (view.Width() - 34.0) / 4000);
    f.SetDisplay(100, 80, 0.5f, 0.5f, 0.5f);
    f.Look().FitZoom();
    EXPECT_DOUBLE_EQ(f.panel->ZoomFactor(), 1.0);
}

TEST(LookPane, TheBypassSwitchPostsTheMasterBypassAndIsOneUndoStep) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    LookPane::BypassButton* button = f.Look().GetBypassButton();
    ASSERT_NE(button, nullptr);
    // This first call drains earlier posts, so the later call returns only what the click posted.
    f.Changes();
    f.requests.clear();
    Rect r;
    button->GetBounds(r);
    button->LocalToWindow(r);
    ModifierKeys keys;
    // The press and release go through the main panel's event path at a point inside the button,
    // in window coordinates.
    ASSERT_TRUE(p.OnMouseDown(r.left + 2, r.top + 2, keys, false, 0));
    p.OnMouseUp(r.left + 2, r.top + 2, 0);
    EXPECT_TRUE(f.Look().IsMasterBypassed());
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    // The click's single change carries tool index −1 with the kSetBypass parameter, value 1 for
    // bypassed.
    EXPECT_EQ(changes[0].toolIndex, -1);
    EXPECT_EQ(changes[0].paramIndex, Pipeline::kSetBypass);
    EXPECT_EQ(changes[0].value, 1.0);
    EXPECT_EQ(f.requests.back(), (std::pair<uint32_t, int32_t>{0, 0}));
    EXPECT_EQ(p.UndoCount(), 1);
    // Undo posts the reverse change, value 0, as its own single change.
    p.Undo();
    EXPECT_FALSE(f.Look().IsMasterBypassed());
    changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, 0.0);
}

TEST(LookPane, TheBypassFacesShowTheLampLitWhileTheLookApplies) {
    PanelFixture f;
    const ImageBuffer& faces = f.Look().BypassFaces();
    // The strip is 36 × 6 and the button draws 12 × 6, so it holds three 12-pixel faces. The
    // checks at x 5, 17 and 29 sample the same spot in each.
    ASSERT_EQ(faces.Width(), 36);
    ASSERT_EQ(faces.Height(), 6);
    EXPECT_EQ(faces.PixelAt(0, 3), 0xFF565656u);
    EXPECT_EQ(faces.PixelAt(5, 5), 0xFF565656u);
    EXPECT_EQ(faces.PixelAt(5, 0), 0xFF2E2E2Eu);
    EXPECT_EQ(faces.PixelAt(5, 3), 0xFF000000u);
    EXPECT_EQ(faces.PixelAt(17, 3), 0xFFFF0000u);
    EXPECT_EQ(faces.PixelAt(29, 3), 0xFFFF4242u);
    EXPECT_EQ(faces.PixelAt(29, 1), 0xFF7B7B7Bu);

    // Off (the look applies) draws the red frame, on the black one; disabled at opacity 150.
    LookPane::BypassButton* button = f.Look().GetBypassButton();
    ImageBuffer target;
    target.Allocate(12, 6, false);
    // Up, the button shows the middle face: red at (5, 3), as at (17, 3) in the strip.
    // SetDown(true) switches it to the first face, black there.
    button->Draw({0, 0, 12, 6}, target, {0, 0});
    EXPECT_EQ(target.PixelAt(5, 3), 0xFFFF0000u);
    button->SetDown(true);
    button->Draw({0, 0, 12, 6}, target, {0, 0});
    EXPECT_EQ(target.PixelAt(5, 3), 0xFF000000u);
}

TEST(LookPane, TheTrashCanTurnsWhiteWhileHighlighted) {
    PanelFixture f;
    LookPane::TrashCan* can = f.Look().GetTrashCan();
    ImageBuffer target;
    target.Allocate(35, 44, false);
    target.FillRect(0, 0, 35, 44, 0xFF808080, 256, nullptr);
    // Highlighting sets the can's state to 2 and clearing it sets 0; the draw in between must show
    // many white pixels.
    f.panel->HighlightTrashCan(true);
    EXPECT_EQ(can->State(), 2);
    can->Draw({0, 0, 35, 44}, target, {0, 0});
    int white = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 35; ++x) white += target.PixelAt(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 100) << "the figure and the bin show";
    f.panel->HighlightTrashCan(false);
    EXPECT_EQ(can->State(), 0);
}

TEST(LookPane, APaletteButtonStacksItsTitleInACentredColumn) {
    PanelFixture f;
    LookPane::PaletteButton button(&f.Look(), {0, 0, 12, 300});
    button.SetOnLabel("Dovuz");
    ImageBuffer target;
    target.Allocate(12, 300, false);
    button.Draw({0, 0, 12, 300}, target, {0, 0});
    // A 300-pixel button draws its five 20-pixel cells in the middle 100 pixels; the rest is dark.
    auto rowHasText = [&](int y) {
        for (int x = 0; x < 12; ++x)
            if (target.PixelAt(x, y) != ColorGray25) return true;
        return false;
    };
    for (int y = 0; y < 100; ++y) EXPECT_FALSE(rowHasText(y)) << y;
    for (int y = 200; y < 300; ++y) EXPECT_FALSE(rowHasText(y)) << y;
    int inked = 0;
    for (int y = 100; y < 200; ++y) inked += rowHasText(y);
    EXPECT_GT(inked, 20);
}

TEST(LookPane, AnUnreadableLookFileChangesNothingAndSaysSo) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(p, f.pipeline);
    p.SetValueByName("Strength", 40);
    p.UpdateTree();
    const std::string path = f.folders->Dir() / "broken.vu5";
    // The file exists but its content is not a look.
    std::ofstream(path) << "not a look";
    EXPECT_FALSE(f.Look().ApplyLookFile(path, true, true));
    EXPECT_DOUBLE_EQ(p.GetValueByName("Strength"), 40) << "the strength stays";
    EXPECT_EQ(p.UndoCount(), 0) << "no empty undo step";
    EXPECT_EQ(p.PendingAction(), nullptr);
    EXPECT_EQ(f.pipeline.ToolCount(), 1) << "the look stays";
    EXPECT_EQ(ChainOf(f.Look())->ToolCount(), 1);
    EXPECT_FALSE(p.LastMessage().empty()) << "the failure is shown";
    // A missing file fails too, here with both flags false.
    EXPECT_FALSE(f.Look().ApplyLookFile(f.folders->Dir() / "missing.vu5", false, false));
}

// A look that others read (another stream of this editor, or another process with a shared lock)
// applies. One that a writer holds is not called damaged: the message says that another program is
// writing it, nothing changes, and it applies once the writer is done.
TEST(LookPane, ALookOthersReadAppliesAndOneAWriterHoldsSaysSo) {
    struct Case {
        const char* what;
        bool otherProcess;
        bool writer;
    };
    const Case cases[] = {
        {"a stream of this editor reads it", false, false},
        {"another process holds a shared lock", true, false},
        {"a stream of this editor writes it", false, true},
        {"another process holds an exclusive lock", true, true},
    };
    PanelFixture f;
    MainPanel& p = *f.panel;
    const std::string path = f.folders->Dir() / "Low Key.vu5";
    const std::string writing = CatalogText("err.why.writing", ""), damaged = CatalogText("err.why.damaged", "");
    // A non-empty writer text keeps the message check below from passing on a bare reason.
    ASSERT_FALSE(writing.empty());
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(p, f.pipeline);
    // Counts the tools of the look last applied. ++tools makes the four rounds write looks of 2,
    // 3, 4 and 5 tools.
    int tools = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round's look is one tool longer than the last: the chain tells which was applied.
        TestSupport::LookContents look;
        look.tools.assign(static_cast<size_t>(++tools), {'expo', {{0, -1.0}}});
        TestSupport::WriteLook(path, look);
        // The undo list and the message are cleared each round, so the counts and messages checked
        // belong to that round alone.
        p.ClearUndoList();
        p.ShowError("");
        XFile stream;
        std::unique_ptr<TestSupport::ChildProcess> child;
        if (c.otherProcess) {
            // The child holds the lock until it is reset; LOCK_EX makes it a writer, LOCK_SH a
            // reader.
            child = TestSupport::HoldFileLocks({path}, c.writer ? LOCK_EX : LOCK_SH);
            ASSERT_NE(child, nullptr);
        } else {
            // A stream of this editor opened for read-write counts as a writer; one opened
            // read-only does not.
            stream.Open(XFileSpec(path), c.writer ? XFile::OpenMode::kReadWrite : XFile::OpenMode::kRead);
        }
        if (c.writer) {
            // While a writer holds the file, the load fails. The chain keeps tools − 1 tools, the
            // previous round's look, and no undo step is added.
            EXPECT_FALSE(f.Look().ApplyLookFile(path, true, true));
            EXPECT_EQ(p.LastMessage(), WithReason(CatalogText("err.look.read", ""), writing.c_str()));
            EXPECT_EQ(p.LastMessage().find(damaged), std::string::npos) << p.LastMessage();
            EXPECT_EQ(ChainOf(f.Look())->ToolCount(), tools - 1) << "the look stays";
            EXPECT_EQ(p.UndoCount(), 0);
            // Closing the stream and resetting the child release the hold before the retry. In the
            // reader cases both stay open through the load below, which must still succeed.
            stream.Close();
            child.reset();
            p.ShowError("");
        }
        EXPECT_TRUE(f.Look().ApplyLookFile(path, true, true));
        EXPECT_EQ(p.LastMessage(), "");
        EXPECT_EQ(ChainOf(f.Look())->ToolCount(), tools);
        EXPECT_EQ(p.UndoCount(), 1);
    }
}

TEST(LookPane, TheChainSnapshotScalesTo48RowsAndSurvivesAnEmptyChain) {
    PanelFixture f;
    ToolChain* chain = ChainOf(f.Look());
    // The chain is given 400 × 80, but after ShowPipelineChain it is 656 wide: 256 for the column
    // with both tools and 100 for each of four empty columns.
    chain->SetRect({0, 0, 400, 80});
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.AppendTool(CreateTool('expo'));
        f.pipeline.AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    // A selection is made so the test can check that taking a snapshot leaves it in place.
    chain->MarkSelected(chain->ToolAt(1));
    // Two tools in the first column (256) and four empty ones (100 each).
    const int w = chain->GetRect().Width(), h = chain->GetRect().Height();
    ASSERT_EQ(w, 656);
    ASSERT_GT(h, 0);
    std::unique_ptr<GenericWorld<Int8PixelARGB>> picture(f.Look().SnapshotChain(false));
    ASSERT_NE(picture, nullptr);
    // The snapshot is 48 rows high and keeps the chain's proportions, 48 × 656 / h in integer
    // arithmetic.
    EXPECT_EQ(picture->width, 48 * w / h);
    EXPECT_EQ(picture->height, 48);
    EXPECT_EQ(chain->SelectedIndex(), 1) << "the chain on screen keeps its selection";
    picture.reset(f.Look().SnapshotChain(true));
    ASSERT_NE(picture, nullptr);
    // With I/O icons the picture grows by 64 pixels; each icon is asserted below to be at most 32
    // wide.
    EXPECT_EQ(picture->width, 48 * w / h + 64);
    auto at = [&](int x, int y) { return picture->Row(y)[x].argb; };

    // With I/O tools the Input and Output tabs' icons stand at the sides, from row 3.
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.CreateInputTool('cini');
        f.pipeline.CreateOutputTool('vido');
    }
    // Refreshing the I/O panes, the chain and each pane's tool panel makes the new input and
    // output tools appear before the snapshot.
    f.panel->RefreshIOPanes();
    ShowPipelineChain(*f.panel, f.pipeline);
    for (int tab : {MainPanel::kInputTab, MainPanel::kOutputTab}) f.panel->PaneOfTab(tab)->RefreshIOToolPanel();
    picture.reset(f.Look().SnapshotChain(true));
    ASSERT_NE(picture, nullptr);
    const std::unique_ptr<ImageBuffer> in = f.panel->PaneOfTab(MainPanel::kInputTab)->IOToolPanel()->IconImage(36);
    const std::unique_ptr<ImageBuffer> out = f.panel->PaneOfTab(MainPanel::kOutputTab)->IOToolPanel()->IconImage(36);
    ASSERT_EQ(in->Height(), 36);
    ASSERT_LE(in->Width(), 32);
    // Centre of each 36-pixel-high icon. The input icon starts at column 0 and the output icon
    // ends at the picture's right edge, both from row 3.
    const int cx = in->Width() / 2, cy = in->Height() / 2;
    EXPECT_EQ(at(cx, 3 + cy), in->PixelAt(cx, cy)) << "the input's icon at the left";
    EXPECT_EQ(at(picture->width - out->Width() + cx, 3 + cy), out->PixelAt(cx, cy)) << "the output's ending at the right";
    EXPECT_NE(in->PixelAt(cx, cy), out->PixelAt(cx, cy)) << "two kinds, two icons";
    EXPECT_EQ(at(cx, 1), 0u) << "above row 3 nothing";
    EXPECT_EQ(at(cx, 3 + 36), 0u) << "below the icon nothing";
    // A long chain: the picture shows its start, no wider than the library can show.
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        // Three hundred more tools make the scaled chain too wide, so the width is capped at
        // kChainIconWidth and only the chain's start shows.
        for (int i = 0; i < 300; ++i) f.pipeline.AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    picture.reset(f.Look().SnapshotChain(false));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, LookPane::kChainIconWidth);
    EXPECT_EQ(picture->height, 48);
    // A chain view of no height has no picture, and no division by zero.
    chain->SetRect({0, 0, 400, 0});
    EXPECT_EQ(f.Look().SnapshotChain(false), nullptr);
}

TEST(LookPane, StepsThroughToolsAndWrapsAround) {
    PanelFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        for (int i = 0; i < 3; ++i) f.pipeline.AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    LookPane& look = f.Look();
    // With nothing selected, stepping selects nothing.
    look.SelectNextTool(true);
    EXPECT_EQ(look.SelectedIndex(), -1) << "no selection: nothing";
    look.SelectToolAt(2);
    EXPECT_TRUE(f.panel->ShownEditPanel() != nullptr);
    // From the last of three tools, next wraps to 0, and previous from 0 wraps back to 2.
    look.SelectNextTool(true);
    EXPECT_EQ(look.SelectedIndex(), 0);
    look.SelectNextTool(false);
    EXPECT_EQ(look.SelectedIndex(), 2);
    // Escape clears the selection and hides the edit panel.
    ModifierKeys keys;
    EXPECT_TRUE(f.panel->OnKeyDown(27, keys));
    EXPECT_EQ(look.SelectedIndex(), -1);
    EXPECT_EQ(f.panel->ShownEditPanel(), nullptr);
    // Delete removes the selected tool as one undo step; without a render thread the chain is
    // installed at once and a render asked for.
    look.SelectToolAt(1);
    f.requests.clear();
    // Key 127 deletes tool 1 of 3. The pane's chain and the pipeline both drop to 2, as a single
    // undo step, and request {0, 0} is posted.
    EXPECT_TRUE(f.panel->OnKeyDown(127, keys));
    EXPECT_EQ(look.Chain()->ToolCount(), 2);
    EXPECT_EQ(f.pipeline.ToolCount(), 2);
    EXPECT_EQ(f.panel->UndoCount(), 1);
    EXPECT_EQ(f.requests.back(), (std::pair<uint32_t, int32_t>{0, 0}));
    // '`' selects the first tool; with no tool the trackball edits, it stays the first.
    EXPECT_TRUE(f.panel->OnKeyDown(27, keys));
    EXPECT_TRUE(f.panel->OnKeyDown('`', keys));
    EXPECT_TRUE(f.panel->TrackballMode());
    EXPECT_EQ(look.SelectedIndex(), 0);
    EXPECT_TRUE(f.panel->OnKeyDown(29, keys));
    EXPECT_EQ(look.SelectedIndex(), 1) << "the arrows still step";
    // A last Escape leaves nothing selected when the fixture ends.
    EXPECT_TRUE(f.panel->OnKeyDown(27, keys));
}
