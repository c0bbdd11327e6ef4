#include "ui/panels/PanelFixture.h"

#include "app/model/DoubleParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "support/ToolsOf.h"
#include "ui/toolkit/HelpEntry.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/tools/GhostTool.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/art/ChainSectionArt.h"
#include "ui/toolkit/Palette.h"

#include <array>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// A look of (id, category) tools in the fixture's Pipeline, shown in the chain view.
void LoadLook(PanelFixture& f, std::initializer_list<std::pair<ToolId, int>> tools) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (auto [id, category] : tools) {
            PipelineScope::ToolBase* tool = CreateTool(id);
            tool->flags = category;
            f.pipeline.AppendTool(tool);
        }
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Changes();
    f.requests.clear();
}

// A dragged tool on the root whose centre stands at chain x cx, level with the chain; the last
// pointer position is put at the same place.
GhostTool* GhostAt(PanelFixture& f, ToolId id, int cx, int category) {
    ToolChain* chain = ChainOf(f.Look());
    Point at{cx, 20};
    chain->LocalToWindow(at);
    auto* ghost = new GhostTool(nullptr, {at.x - 50, at.y, at.x + 50, at.y + 132}, id, category);
    ghost->SetRect({at.x - 50, at.y, at.x + 50, at.y + 132});
    ghost->SetHost(f.panel.get());  // as the dragged control hands its editor to its ghost
    f.panel->AddChild(ghost, true);
    f.panel->SetCapturedPane(ghost);
    ModifierKeys keys;
    f.panel->OnMouseMove(at.x, at.y + 10, 0, 0, keys, 0);  // no drag mode: only the pointer is noted
    return ghost;
}

void HoldControl(PanelFixture& f, bool down) {
    Platform::ScriptStep step;
    step.kind = down ? Platform::ScriptStep::KeyPress : Platform::ScriptStep::KeyRelease;
    step.key = Platform::VirtualKey::Control;
    f.window.Inject(step);
    Platform::WindowEvent e;
    while (f.window.WaitEvent(e, 0) && e.kind != Platform::WindowEventKind::Timer) {
    }
}

}  // namespace

// Columns are max(100, 116 n + 24) wide; a tool of 100 x 132 stands 8 pixels into its slot and 10
// above the top of a 132-high view.
TEST(ToolChainView, ColumnWidthsAndPlacesFollowTheCounts) {
    struct Case {
        std::array<int, 5> counts;
        std::array<int, 5> widths;
        int total;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {100, 100, 100, 100, 100}, 500},
        {{1, 0, 0, 0, 0}, {140, 100, 100, 100, 100}, 540},
        {{0, 2, 0, 0, 5}, {100, 256, 100, 100, 604}, 1160},
        {{1, 1, 1, 1, 1}, {140, 140, 140, 140, 140}, 700},
    };
    for (const Case& c : cases) {
        ToolChain chain(nullptr, {0, 0, 10, 10}, nullptr, nullptr);
        for (int column = 0; column < 5; ++column)
            for (int k = 0; k < c.counts[column]; ++k) {
                ToolControl* tool = CreateToolControl(&chain, {0, 0, 1, 1}, 'expo', nullptr);
                tool->category = column;
                chain.AddChild(tool, false);
            }
        chain.LayoutTools();
        EXPECT_EQ(chain.GetRect(), (Rect{0, 0, c.total, 132}));
        int k = 0, left = 0;
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(chain.ColumnWidth(column), c.widths[column]) << "column " << column;
            EXPECT_EQ(chain.ColumnLeft(column), left);
            for (int j = 0; j < c.counts[column]; ++j, ++k)
                EXPECT_EQ(chain.ToolAt(k)->GetRect(), (Rect{left + 12 + 116 * j + 8, -10, left + 12 + 116 * j + 108, 122}));
            left += c.widths[column];
        }
    }
}

// One exposure in Subject: insertion edges at 12 and 128 (Subject), 152 (Matte), 252, 352 and 452.
TEST(ToolChainView, TheNearestInsertionEdgeAndRefusedColumns) {
    struct Case {
        const char* what;
        ToolId id;
        int cx, current, from;  // from: the column the dragged tool came from
        bool control;
        int column, index;
        bool allowed;
    };
    const Case cases[] = {
        {"left of the first edge", 'expo', 8, 0, 0, false, 0, 0, true},
        {"between 12 and 128 takes the left edge", 'expo', 70, 0, 0, false, 0, 0, true},
        {"between 128 and 152 takes the lower column", 'expo', 140, 0, 0, false, 0, 1, true},
        {"near the Matte edge", 'expo', 200, 0, 0, false, 1, 0, true},
        {"the Post edge", 'expo', 460, 0, 0, false, 4, 0, true},
        {"Matte-only over Subject falls back to the current Matte column", 'pola', 20, 1, 1, false, 1, 0, true},
        {"Matte-only over Subject with Subject current: nowhere", 'pola', 20, 0, 1, false, -1, -1, false},
        {"Matte-only over Subject with Lens current: nowhere", 'pola', 20, 2, 1, false, -1, -1, false},
        {"Control puts it on the Subject edge, marked refused", 'pola', 20, 0, 1, true, 0, 0, false},
        {"a tool is always taken back into its own column", 'pola', 20, 0, 0, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        PanelFixture f;
        LoadLook(f, {{'expo', 0}});
        ToolChain* chain = f.ShowChain();
        f.panel->SetCategory(c.current);
        f.panel->UpdateTree();
        ASSERT_EQ(chain->CurrentCategory(), c.current);
        if (c.control) HoldControl(f, true);
        GhostTool* ghost = GhostAt(f, c.id, c.cx, c.from);
        if (c.id == 'pola') {
            ASSERT_EQ(ghost->allowedCategories, 2) << "a Matte-only tool";
        }
        EXPECT_EQ(chain->TrackDrop(ghost), c.column >= 0) << c.what;
        EXPECT_EQ(chain->DropColumn(), c.column) << c.what;
        EXPECT_EQ(chain->DropIndex(), c.index) << c.what;
        if (c.column >= 0) {
            EXPECT_EQ(chain->DropAllowed(), c.allowed) << c.what;
        }
        // The same column again changes nothing; another one is the end of that column.
        chain->SetNeedsUpdate(false);
        chain->SetDropColumn(ghost, c.column);
        EXPECT_FALSE(chain->NeedsUpdate()) << c.what;
        chain->SetDropColumn(ghost, 0);
        if (c.column != 0) {
            EXPECT_EQ(chain->DropIndex(), 1) << c.what;
        }
        if (c.control) HoldControl(f, false);
        chain->EndInsert(false);
        EXPECT_EQ(chain->DropColumn(), -1);
        f.panel->SetCapturedPane(nullptr);
        f.panel->DeleteChild(ghost);
    }
}

TEST(ToolChainView, ADraggedToolAwayFromTheChainAndTheImageHasNoDropPosition) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}});
    ToolChain* chain = f.ShowChain();
    GhostTool* ghost = GhostAt(f, 'expo', 70, 0);
    ghost->SetRect({-500, -500, -400, -368});
    ModifierKeys keys;
    f.panel->OnMouseMove(2, 2, 0, 0, keys, 0);
    EXPECT_FALSE(chain->TrackDrop(ghost));
    EXPECT_EQ(chain->DropColumn(), -1);
    EXPECT_EQ(chain->ScrollSpeed(), 0.0);
    f.panel->SetCapturedPane(nullptr);
    f.panel->DeleteChild(ghost);
}

// A control acts on the editor it was made for only while it is shown there: not from an undo
// copy of the chain, not while its tab is switched out.
TEST(ToolChainView, ControlsActOnTheirEditorOnlyWhileShownThere) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'satu', 0}});
    ToolChain* chain = ChainOf(f.Look());
    ASSERT_EQ(chain->ToolCount(), 2);
    EXPECT_EQ(chain->ToolAt(1)->Host(), f.panel.get());
    EXPECT_EQ(chain->Host(), f.panel.get());
    const std::unique_ptr<ToolChain> copy(chain->Clone());
    ASSERT_EQ(copy->ToolCount(), 2);
    EXPECT_EQ(copy->ToolAt(1)->Host(), nullptr);
    ToolControl* tool = chain->ToolAt(0);
    f.panel->SwitchTab(MainPanel::kInputTab);
    EXPECT_EQ(tool->Host(), nullptr);
    EXPECT_EQ(chain->Host(), nullptr);
    f.panel->SwitchTab(MainPanel::kLookTab);
    EXPECT_EQ(tool->Host(), f.panel.get());
}

// A ghost let go on a place in the chain whose tool cannot be made says so; the chain stays.
TEST(ToolChainView, AGhostWhoseToolCannotBeMadeSaysSo) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}});
    ToolChain* chain = f.ShowChain();
    GhostTool* ghost = GhostAt(f, ToolId('zzzz'), 70, 0);  // a kind no factory makes
    ghost->accepted = true;
    ghost->SetDragMode(ControlPane::kMoveDrag);
    ghost->MouseUp(nullptr, 0, 0);
    EXPECT_EQ(f.panel->LastMessage(), "The tool could not be added to the look.");
    EXPECT_EQ(chain->ToolCount(), 1);
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo'}));
    f.panel->SetCapturedPane(nullptr);
    f.panel->DeleteChild(ghost);
}

// Insertion keeps the columns grouped, so the child index is the Pipeline position.
TEST(ToolChainView, InsertAndRemoveKeepTheColumnsGroupedAndApply) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'dflr', 2}});
    ToolChain* chain = ChainOf(f.Look());
    ToolControl* pola = CreateToolControl(nullptr, {300, 300, 400, 432}, 'pola', &f.pipeline);
    pola->DeclareParameters();
    Rect placed;
    int index = -2;
    ASSERT_TRUE(chain->InsertTool(pola, 1, placed, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(chain->ToolAt(1), pola);
    EXPECT_EQ(f.panel->Category(), 1);
    EXPECT_NE(f.panel->PendingAction(), nullptr) << "the first change of an edit begins its undo step";
    EXPECT_EQ(chain->DropColumn(), -1);
    chain->EndInsert(true);
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'pola', 'dflr'}));
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        EXPECT_EQ(f.pipeline.ToolAt(1)->flags, 1);
        EXPECT_EQ(f.pipeline.ToolAt(2)->flags, 2);
    }
    f.panel->CommitAction();
    chain->RemoveTool(chain->ToolAt(0));
    EXPECT_NE(f.panel->PendingAction(), nullptr);
    chain->EndInsert(true);
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'pola', 'dflr'}));
    EXPECT_EQ(chain->GetRect().Width(), 100 + 140 + 140 + 100 + 100);
    // Refused without a drop position.
    ToolControl* loose = CreateToolControl(nullptr, {0, 0, 1, 1}, 'expo', &f.pipeline);
    EXPECT_FALSE(chain->PlaceAtDropPosition(loose, placed, index));
    EXPECT_EQ(index, -1);
    delete loose;
}

// Records queued for the old chain would land on whatever tool now holds their position.
TEST(ToolChainView, ALookHandedOverDropsThePendingRecordsAndShowsItsValues) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'expo', 0}});
    ToolChain* chain = ChainOf(f.Look());
    dynamic_cast<DoubleParameter*>(chain->ToolAt(1)->At(0))->SetValue(2.0);
    ASSERT_FALSE(f.Changes().empty()) << "the edit is queued";
    PipelineScope::Handover look;  // a look loaded from elsewhere
    look.hasChain = true;
    for (double exposure : {-1.5, 0.0}) {
        look.tools.emplace_back(CreateTool('expo'));
        look.tools.back()->values[0] = exposure;
    }
    chain->Replace(std::move(look));
    EXPECT_EQ(chain->ToolAt(0)->ValueAsDouble(0), -1.5);
    EXPECT_EQ(chain->ToolAt(1)->ValueAsDouble(0), 0.0);
    CriticalSectionLock hold(f.pipeline.renderLock);
    f.pipeline.ApplyParamChanges();
    EXPECT_EQ(f.pipeline.ToolAt(1)->values[0], 0.0) << "the stale record was dropped";
    EXPECT_EQ(f.pipeline.ToolAt(0)->values[0], -1.5);
}

TEST(ToolChainView, SnapshotsCopyEveryToolAndAnEmptyOneEmptiesTheLook) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'cdl1', 0}, {'dflr', 2}});
    ToolChain* chain = ChainOf(f.Look());
    dynamic_cast<DoubleParameter*>(chain->ToolAt(2)->At(0))->SetValue(30);
    chain->ToolAt(0)->selected = chain->ToolAt(2)->selected = true;
    EXPECT_EQ(chain->SelectedIndex(), -1) << "two selected are none";
    EXPECT_EQ(chain->SelectedTool(), nullptr);
    std::unique_ptr<ToolChain> clone(chain->Clone());
    ASSERT_EQ(clone->ToolCount(), 3) << "the panel-less tool is copied too";
    EXPECT_EQ(clone->Parent(), nullptr);
    EXPECT_EQ(clone->ToolAt(1)->toolId, static_cast<ToolId>('cdl1'));
    EXPECT_EQ(clone->ToolAt(2)->ValueAsDouble(0), 30.0);
    EXPECT_EQ(clone->ToolAt(2)->category, 2);
    ToolChain empty(nullptr, {0, 0, 1, 1}, nullptr, nullptr);
    chain->CopyFrom(empty);
    EXPECT_EQ(chain->ToolCount(), 0);
    EXPECT_TRUE(f.PipelineIds().empty());
    chain->CopyFrom(*clone);
    EXPECT_EQ(f.PipelineIds(), (std::vector<ToolId>{'expo', 'cdl1', 'dflr'}));
    CriticalSectionLock hold(f.pipeline.renderLock);
    EXPECT_EQ(f.pipeline.ToolAt(2)->values[0], 30.0);
}

TEST(ToolChainView, APressPicksTheColumnAndTheLabelsCarryTheirHelp) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}});
    ToolChain* chain = ChainOf(f.Look());
    const int h = chain->ViewHeight();
    chain->MouseDown(&f.context, 140 + 50, 5);
    EXPECT_EQ(f.panel->Category(), 1);
    chain->MouseDown(&f.context, 700, 5);  // right of the last column
    EXPECT_EQ(f.panel->Category(), 1);
    Point label{340 + 10, h - 10};
    chain->LocalToWindow(label);
    EXPECT_STREQ(chain->HelpEntryAt(label)->title, "Camera");
    Point above{340 + 10, h - 60};
    chain->LocalToWindow(above);
    EXPECT_STREQ(chain->HelpEntryAt(above)->title, "Tool Chain");
}

// A control deleted while its face thumbnail is queued hands the grading tool to the Pipeline.
TEST(ToolControlTeardown, AQueuedPreviewLeavesTheQueueAndIsDeletedLater) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'dflr', 2}});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(1);
    // The faces queue their own previews as the chain is made; this one's is the one to follow.
    if (!tool->previewTool) {
        tool->previewTool = CreateTool('dflr');
        f.pipeline.QueueThumbnail(tool->previewTool);
    }
    const PipelineScope::ToolBase* queued = tool->previewTool;
    f.Look().SelectToolAt(1);
    f.Look().DeleteSelectedTool(true);
    std::vector<PipelineScope::ToolBase*> left;
    while (PipelineScope::ToolBase* next = f.pipeline.NextThumbnail()) left.push_back(next);
    EXPECT_EQ(std::count(left.begin(), left.end(), queued), 0) << "the request left the list";
    f.pipeline.DeleteDeferred();  // the end of the next thumbnail pass; a leak or a double delete fails here
    // A preview another control queued stays queued when a control goes.
    PipelineScope::ToolBase* other = CreateTool('expo');
    f.pipeline.QueueThumbnail(other);
    ChainOf(f.Look())->RemoveTool(ChainOf(f.Look())->ToolAt(0));
    left.clear();
    while (PipelineScope::ToolBase* next = f.pipeline.NextThumbnail()) left.push_back(next);
    EXPECT_EQ(std::count(left.begin(), left.end(), other), 1);
    delete other;
}

namespace {
// The chain view's own drawing (no tools), in a buffer of its size.
ImageBuffer DrawChain(ToolChain& chain) {
    const Rect r = chain.GetRect();
    ImageBuffer image;
    image.Allocate(r.Width(), r.Height(), false);
    chain.Draw({0, 0, r.Width(), r.Height()}, image, {0, 0});
    return image;
}
}  // namespace

// Each section's picture stands on its label band, centred on it, drawn in black at the first
// opacity in the current category's column and the second elsewhere; Matte, Lens and Camera lay
// their own part over the shared camera rig.
TEST(ToolChainView, EachSectionShowsItsPictureAboveItsBand) {
    struct Layer {
        ChainSection mask;
        int dx, dy, selected, other;
    };
    const Layer rig{ChainSection::kRig, -28, -36, 140, 60};
    const std::vector<Layer> columns[5] = {
        {{ChainSection::kSubject, -9, -32, 220, 120}},
        {rig, {ChainSection::kMatte, -28, -36, 220, 60}},
        {rig, {ChainSection::kLens, -28, -36, 220, 60}},
        {rig, {ChainSection::kCamera, -28, -36, 220, 60}},
        {{ChainSection::kPost, -15, -30, 220, 120}},
    };
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'dflr', 2}});
    ToolChain* chain = f.ShowChain();
    const int h = chain->ViewHeight();
    for (int current : {0, 2, 4}) {
        f.panel->SetCategory(current);
        f.panel->UpdateTree();
        const ImageBuffer drawn = DrawChain(*chain);
        const uint32_t background = drawn.PixelAt(2, 2);
        for (int column = 0; column < 5; ++column) {
            SCOPED_TRACE("column " + std::to_string(column) + ", current " + std::to_string(current));
            const int left = chain->ColumnLeft(column), w = chain->ColumnWidth(column);
            const int cx = (left + 2 + left + w - 2) / 2, t = h - 22;
            // The column above its band as it should look: the view's background with the masks.
            ImageBuffer expected;
            expected.Allocate(w, 40, false);
            expected.FillRect(0, 0, w, 40, background, 256, nullptr);
            int covered = 0;
            for (const Layer& layer : columns[column]) {
                const AlphaMask& mask = ChainSectionMask(layer.mask);
                mask.Draw(0, 0, mask.width, mask.height, expected, cx + layer.dx - left, 40 + layer.dy, ColorBlack,
                          column == current ? layer.selected : layer.other, nullptr);
                for (int i = 0; i < mask.width * mask.height; ++i) covered += mask.pixels[i] > 128;
            }
            EXPECT_GT(covered, 150) << "a picture, not a speck";
            int differing = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < w; ++x) differing += drawn.PixelAt(left + x, t - 40 + y) != expected.PixelAt(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// The drop marker: at the left of the column (its middle when empty) or right of the tool before the
// slot; 3 pixels wide, white and 4 taller where the tool may go, 2 wide and grey where Ctrl forced it.
TEST(ToolChainView, TheDropMarkerStandsAtItsSlotWhiteWhereAllowedGreyWhereNot) {
    struct Case {
        const char* what;
        ToolId id;
        int cx, from;
        bool control;
        int x;
        bool allowed;
    };
    // One exposure in Subject: Subject spans 0..140, the empty columns 100 each after it.
    const Case cases[] = {
        {"before the first tool", 'expo', 8, 0, false, 10, true},
        {"after the first tool", 'expo', 140, 0, false, 127, true},
        {"an empty column: its middle", 'expo', 200, 0, false, 189, true},
        {"the last empty column", 'expo', 470, 0, false, 489, true},
        {"forced into a column the tool refuses", 'pola', 20, 1, true, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture f;
        LoadLook(f, {{'expo', 0}});
        ToolChain* chain = f.ShowChain();
        f.panel->SetCategory(0);
        f.panel->UpdateTree();
        if (c.control) HoldControl(f, true);
        GhostTool* ghost = GhostAt(f, c.id, c.cx, c.from);
        ASSERT_TRUE(chain->TrackDrop(ghost));
        ASSERT_EQ(chain->DropAllowed(), c.allowed);
        const ImageBuffer drawn = DrawChain(*chain);
        const uint32_t colour = c.allowed ? ColorWhite : ColorGray179;
        const int h = chain->ViewHeight(), width = c.allowed ? 3 : 2;
        const int top = c.allowed ? h / 3 - 2 : h / 3, bottom = c.allowed ? h / 3 + 32 : h / 3 + 30;
        for (int x = c.x - 4; x < c.x + width + 4; ++x)
            EXPECT_EQ(drawn.PixelAt(x, h / 3 + 15) == colour, x >= c.x && x < c.x + width) << "x " << x;
        for (int y = top - 3; y < bottom + 3; ++y)
            EXPECT_EQ(drawn.PixelAt(c.x, y) == colour, y >= top && y < bottom) << "y " << y;
        if (c.control) HoldControl(f, false);
        chain->EndInsert(false);
        f.panel->SetCapturedPane(nullptr);
        f.panel->DeleteChild(ghost);
    }
}

// A ghost whose centre reaches the visible chain's left edge scrolls it left, 16 pixels a tick;
// nearer the middle it scrolls slower, at the middle not at all.
TEST(ToolChainView, AGhostAtTheLeftEdgeScrollsTheChainLeft) {
    PanelFixture f;
    LoadLook(f, {{'expo', 0}, {'expo', 0}, {'expo', 0}, {'dflr', 2}, {'dflr', 2}});
    ToolChain* chain = f.ShowChain(300);
    ScrollPane* view = f.Look().ChainView();
    const ControlPane* shown = chain->Parent();
    Rect visible;
    shown->GetWindowRect(visible);
    const int wp = visible.Width();
    struct Case {
        int fromLeft;  // the ghost's centre, from the visible part's left edge
        double speed;
    };
    for (const Case& c : {Case{0, -16.0}, Case{wp / 4, -4.0}, Case{wp / 2, 0.0}}) {
        SCOPED_TRACE(c.fromLeft);
        view->ScrollBy(-10000, 0);
        view->ScrollBy(100, 0);
        const int before = view->ScrollX();
        ASSERT_EQ(before, 100);
        Point at{visible.left + c.fromLeft, visible.top};
        chain->WindowToLocal(at);
        GhostTool* ghost = GhostAt(f, 'expo', at.x, 0);
        // The pointer inside the view: at its very edge the preset tray beside it would take the drop.
        f.panel->OnMouseMove(visible.left + 20, visible.top + 30, 0, 0, ModifierKeys{}, 0);
        ASSERT_TRUE(chain->TrackDrop(ghost));
        EXPECT_NEAR(chain->ScrollSpeed(), c.speed, 0.3);
        chain->Tick(&f.context);
        EXPECT_EQ(view->ScrollX(), before + static_cast<int>(chain->ScrollSpeed()));
        chain->EndInsert(false);
        EXPECT_EQ(chain->ScrollSpeed(), 0.0);
        f.panel->SetCapturedPane(nullptr);
        f.panel->DeleteChild(ghost);
    }
}

// The trash can lights while a tool taken from the chain is held where it would not be put back,
// and never for a palette item.
TEST(ToolChainView, TheTrashLightsUnderAChainToolThatWouldNotBePutBack) {
    struct Case {
        const char* what;
        ToolId id;
        int from;      // the column the tool came from
        bool fromChain;
        bool away;     // far from the chain and the picture
        bool lit;
    };
    const Case cases[] = {
        {"a chain tool over its column", 'expo', 0, true, false, false},
        {"a chain tool away from the chain", 'expo', 0, true, true, true},
        {"a Matte-only chain tool over Subject with Subject current", 'pola', 1, true, false, true},
        {"a palette item away from the chain", 'expo', 0, false, true, false},
        {"a palette item refused over Subject", 'pola', 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelFixture f;
        LoadLook(f, {{'expo', 0}});
        f.ShowChain();
        f.panel->SetCategory(0);
        f.panel->UpdateTree();
        GhostTool* ghost = GhostAt(f, c.id, 20, c.from);
        ghost->dragState = c.fromChain ? 1 : 0;
        if (c.away) {
            ghost->SetRect({-500, -500, -400, -368});
            f.panel->OnMouseMove(2, 2, 0, 0, ModifierKeys{}, 0);
        }
        ghost->DragMoved();
        EXPECT_EQ(ghost->accepted, !c.away && c.id == ToolId('expo'));
        EXPECT_EQ(f.Look().GetTrashCan()->State() == 2, c.lit);
        f.panel->HighlightTrashCan(false);
        f.panel->SetCapturedPane(nullptr);
        f.panel->DeleteChild(ghost);
    }
}
