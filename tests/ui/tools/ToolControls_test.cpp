/*
 * Tests for tool controls, the factory that makes them, their prototype map, edit panels,
 * trackball zones and trackball mode. A test either makes a loose control with Make, which has no
 * parent and no Pipeline, or builds a look in the fixture's Pipeline with LoadLook and then works
 * on the controls of the shown chain. Edits are checked at three points: the records they queue
 * (read and drained by f.Changes()), the Pipeline's values after ApplyParamChanges under the
 * render lock, and the state of the panel. LoadLook must run before a test looks up controls by
 * chain position, since it rebuilds the chain and empties both queues.
 */
#include "ui/panels/PanelFixture.h"

#include "app/model/DoubleParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/tools/GhostTool.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/expo_ExposureTool.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<ToolControl> Make(ToolId id) {
    std::unique_ptr<ToolControl> tool(CreateToolControl(nullptr, {0, 0, 10, 10}, id, nullptr));
    // The factory returns null for ids it has no control for; DeclareParameters runs only on a
    // control that was made, so such ids come back as a null pointer instead of failing here.
    if (tool) tool->DeclareParameters();
    return tool;
}

// A look of the given ids in the fixture's Pipeline, shown in the chain view.
void LoadLook(PanelFixture& f, std::initializer_list<ToolId> ids) {
    {
        // The Pipeline's tools are replaced while the render lock is held, and the lock is
        // released at the end of the block, so ShowPipelineChain runs outside it.
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (ToolId id : ids) f.pipeline.AppendTool(CreateTool(id));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    // Draining the queued changes and clearing the requests means each test counts only the
    // records its own steps post.
    f.Changes();
    f.requests.clear();
}

}  // namespace

TEST(ToolPanels, PositionsFollowTheRangeAndDecimals) {
    struct Case {
        double range;
        int decimals, positions;
    };
    // Each case is range, decimals and the expected StepCount. Range 1 with 0 or 1 decimals and
    // range 2 with 0 decimals all give 257, range 1 with 2 decimals gives 321, and range 400 with
    // 2 decimals gives 4001, so the count is not simply the range times a power of ten.
    const Case cases[] = {{1, 0, 257}, {1, 1, 257}, {1, 2, 321}, {1, 3, 201}, {1, 4, 1001}, {400, 2, 4001}, {2, 0, 257}};
    for (const Case& c : cases) {
        DoubleParameter p(nullptr, "p", "", 0, c.range, 0, c.decimals, 0, 0, 0);
        EXPECT_EQ(p.StepCount(), c.positions) << "range " << c.range << " decimals " << c.decimals;
    }
    DoubleParameter target(nullptr, "Target:", "", 0, 2, 0, 0, 0, 0, 0);
    double v = 0;
    // Over the range 0..2, the small increment is 2/256 and the large one is 10/256, which is five
    // small steps.
    target.GetSmallIncrement(v);
    EXPECT_DOUBLE_EQ(v, 2.0 / 256);
    target.GetLargeIncrement(v);
    EXPECT_DOUBLE_EQ(v, 10.0 / 256);
}

TEST(ToolPanels, TheExposureFaceFrameFollowsTheStops) {
    // Each pair is stops and frame. Zero stops is the middle frame, 32. Positive stops lower the
    // frame and negative stops raise it, reaching 0 and 64 by ±4. A value of 0.1 still gives 32,
    // while 0.125 already gives 31.
    const std::pair<double, int> cases[] = {{0, 32}, {16, 0}, {-16, 64}, {4, 0}, {-4, 64}, {0.1, 32}, {0.125, 31}};
    for (auto [stops, frame] : cases) EXPECT_EQ(ExposureTool::FaceFrame(stops), frame) << stops;
}

TEST(ToolFactory, CategoriesMasksAndUnknownIds) {
    // Category indexes outside 0..4 report no tools instead of reading past the table.
    EXPECT_EQ(CategoryToolCount(5), 0);
    EXPECT_EQ(CategoryToolCount(-1), 0);
    const int lengths[] = {16, 10, 9, 18, 18};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CategoryToolCount(i), lengths[i]);
    // An index one past the end of category 0, which has 16 tools, or a negative index yields id
    // 0. Index 17 is the last of the 18 tools in category 4.
    EXPECT_EQ(CategoryToolId(0, 16), 0u);
    EXPECT_EQ(CategoryToolId(0, -1), 0u);
    EXPECT_EQ(CategoryToolId(4, 17), static_cast<ToolId>('ashl'));
    // The masks hold one bit per column, as the Matte-only mask 2 in the chain tests shows. The
    // mask 31 allows all five columns, and 0 marks a tool that is in no category list.
    const std::pair<ToolId, int> masks[] = {{'diff', 2}, {'dif2', 0}, {'expo', 31}, {'wmcl', 27}, {'fill', 0}};
    for (auto [id, mask] : masks) {
        auto tool = Make(id);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->allowedCategories, mask);
        EXPECT_EQ(tool->GetRect().Width(), 100);
        EXPECT_EQ(tool->GetRect().Height(), 132);
    }
    // A tool in no list stays where it is (no window, so no Ctrl).
    auto dif2 = Make('dif2');
    // With a mask of 0, the tool still accepts category 3 because it is already there. With no
    // window, Ctrl cannot be held, so this result comes from the mask alone.
    dif2->category = 3;
    EXPECT_TRUE(dif2->AcceptsCategory(3));
    // These ids get no control. 'cdl1' still exists as a grading tool, which the panel-less tests
    // below create through CreateTool.
    for (ToolId id : {ToolId('cini'), ToolId('vidi'), ToolId('zzzz'), ToolId('cdl1')})
        EXPECT_EQ(CreateToolControl(nullptr, {}, id, nullptr), nullptr);
    // Every palette id must produce a control carrying that same id. The palette holds 48 entries.
    for (int i = 0; i < PaletteToolCount(); ++i) {
        std::unique_ptr<ToolControl> tool(CreateToolControl(nullptr, {}, PaletteToolId(i), nullptr));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolId, PaletteToolId(i));
    }
    EXPECT_EQ(PaletteToolCount(), 48);
}

TEST(ToolFactory, ThePrototypeMapIsReadOnlyOnceComplete) {
    // Destroying the map first makes the test start from an empty map, whatever earlier tests
    // built.
    DestroyToolPrototypes();
    EXPECT_FALSE(ToolPrototypesReady());
    EXPECT_EQ(FindToolPrototype('expo'), nullptr) << "nothing is read before the map is done";
    BuildToolPrototypes(nullptr);
    ASSERT_TRUE(ToolPrototypesReady());
    for (int i = 0; i < PaletteToolCount(); ++i) {
        ToolControl* prototype = FindToolPrototype(PaletteToolId(i));
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<PipelineScope::ToolBase> grading(CreateTool(prototype->toolId));
        ASSERT_NE(grading, nullptr);
        // Film grain, mask and mask 2 leave their last values to the grading tool's defaults.
        const ToolId id = prototype->toolId;
        // A prototype edits every value of its grading tool except the last ones of these kinds:
        // two for 'msk2' and one each for 'fgrn' and 'mask'. So prototype Count plus this number
        // must equal ValueCount.
        const int unedited = id == 'msk2' ? 2 : id == 'fgrn' || id == 'mask' ? 1 : 0;
        EXPECT_EQ(prototype->Count() + unedited, grading->ValueCount()) << "every prototype holds the values its panel edits";
    }
    DestroyToolPrototypes();
    // A second destroy on an empty map must do nothing, and lookups return null again afterwards.
    DestroyToolPrototypes();
    EXPECT_EQ(FindToolPrototype('expo'), nullptr);
}

TEST(ToolControl, AnEditPostsItsRecordsAtTheToolsChainPosition) {
    PanelFixture f;
    LoadLook(f, {'expo', 'dflr'});
    ToolControl* deflare = ChainOf(f.Look())->ToolAt(1);
    ASSERT_NE(deflare, nullptr);
    EXPECT_TRUE(deflare->IsInChain());
    EXPECT_EQ(deflare->ToolPosition(), 1);
    // A user name set before an edit makes that edit post a kClearCustomName record ahead of the
    // value record, and the name is emptied once it is posted.
    std::strcpy(deflare->userName, "Mine");
    dynamic_cast<DoubleParameter*>(deflare->At(0))->SetValue(75);
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].toolIndex, 1);
    EXPECT_EQ(changes[0].paramIndex, Pipeline::kClearCustomName) << "the user name goes first";
    EXPECT_EQ(changes[1].toolIndex, 1);
    EXPECT_EQ(changes[1].paramIndex, 0);
    // 75 is posted as shown, not scaled down to a fraction.
    EXPECT_EQ(changes[1].value, 75.0) << "a percentage is posted as shown";
    EXPECT_EQ(deflare->userName[0], '\0');
    EXPECT_EQ(f.requests.back(), (std::pair<uint32_t, int32_t>{0, 1}));
    // The timer pass posts the changed value once more, then forgets it.
    deflare->UpdateTree();
    // The first UpdateTree pass posts the changed value a second time. The next pass posts nothing
    // because the change has been forgotten.
    changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, 75.0);
    deflare->UpdateTree();
    EXPECT_TRUE(f.Changes().empty());
    // Outside the chain the position is -1.
    auto loose = Make('dflr');
    // A control outside any chain reports position -1.
    EXPECT_EQ(loose->ToolPosition(), -1);
}

TEST(ToolControl, TheLampSwitchesTheToolUnlessTheLookIsBypassed) {
    PanelFixture f;
    LoadLook(f, {'expo', 'expo'});
    ToolControl* tool = ChainOf(f.Look())->ToolAt(1);
    Rect b;  // the press arrives in the control's own coordinates
    tool->GetBounds(b);
    // b.right - 10 lies outside the lamp box and b.right - 30 inside it. A press outside only
    // selects the tool.
    tool->MouseDown(&f.context, b.right - 10, b.top);  // right edge of the lamp box: outside
    EXPECT_FALSE(tool->bypassed);
    EXPECT_EQ(ToolOf(f.Look().SelectedTool()), tool) << "the press selects the tool";
    f.Changes();
    // A press on the lamp sets bypassed, posts one kSetBypass record with value 1 at position 1,
    // and covers the active edit panel.
    tool->MouseDown(&f.context, b.right - 30, b.top);
    EXPECT_TRUE(tool->bypassed);
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].toolIndex, 1);
    EXPECT_EQ(changes[0].paramIndex, Pipeline::kSetBypass);
    EXPECT_EQ(changes[0].value, 1.0);
    EXPECT_TRUE(f.panel->ActiveEditPanel()->Covered());
    // With the master bypass on, a further lamp press is ignored, so the flag stays set.
    f.Look().SetMasterBypass(true);
    tool->MouseDown(&f.context, b.right - 30, b.top);
    EXPECT_TRUE(tool->bypassed) << "the master bypass blocks the lamp";
}

// A look from a host or the library may hold kinds without a panel. Each keeps its place.
TEST(ToolControl, AToolWithoutAPanelKeepsItsPlaceAndItsValues) {
    PanelFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        f.pipeline.AppendTool(CreateTool('expo'));
        PipelineScope::ToolBase* plain = CreateTool('cdl1');
        ASSERT_NE(plain, nullptr);
        ASSERT_GT(plain->ValueCount(), 0);
        // Each value gets its own number, 0.25 + i, so the values can be matched one by one after
        // the delete.
        for (int i = 0; i < plain->ValueCount(); ++i) plain->values[static_cast<size_t>(i)] = 0.25 + i;
        f.pipeline.AppendTool(plain);
        f.pipeline.AppendTool(CreateTool('expo'));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Changes();
    ToolChain* chain = ChainOf(f.Look());
    ASSERT_EQ(chain->ToolCount(), 3) << "no tool is skipped";
    EXPECT_FALSE(chain->ToolAt(1)->HasPanel());
    EXPECT_EQ(chain->ToolAt(1)->toolId, static_cast<ToolId>('cdl1'));
    // Editing the second exposure reaches position 2 only.
    dynamic_cast<DoubleParameter*>(chain->ToolAt(2)->At(0))->SetValue(1.5);
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    // The edit on the third control is posted at index 2, so the panel-less control counts as a
    // chain position.
    EXPECT_EQ(changes[0].toolIndex, 2);
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ApplyParamChanges();
        EXPECT_EQ(f.pipeline.ToolAt(2)->values[0], 1.5);
        EXPECT_EQ(f.pipeline.ToolAt(0)->values[0], 0.0);
    }
    // Deleting the first keeps the panel-less tool and its values in the look.
    f.Look().SelectToolAt(0);
    // After the first exposure is deleted, 'cdl1' moves to position 0 and the edited exposure to
    // position 1, still at 1.5.
    f.Look().DeleteSelectedTool(true);
    CriticalSectionLock hold(f.pipeline.renderLock);
    ASSERT_EQ(f.pipeline.ToolCount(), 2);
    const PipelineScope::ToolBase* kept = f.pipeline.ToolAt(0);
    EXPECT_EQ(kept->toolId, static_cast<ToolId>('cdl1'));
    for (int i = 0; i < kept->ValueCount(); ++i) EXPECT_EQ(kept->values[static_cast<size_t>(i)], 0.25 + i);
    EXPECT_EQ(f.pipeline.ToolAt(1)->values[0], 1.5);
}

// A copy of a tool without a panel is its caller's (an undo step keeps a chain's copy past the chain
// it was taken from): the parent of the original neither owns nor deletes it.
TEST(ToolControl, APanelLessToolsCopyOutlivesTheParentOfItsOriginal) {
    // keeper outlives the inner block, so the copy is checked after the pane that held the
    // original is destroyed.
    ControlPane keeper(nullptr, {0, 0, 200, 80});
    {
        ControlPane chain(nullptr, {0, 0, 200, 80});
        ToolControl* tool = CreateChainToolControl(&chain, {0, 0, 60, 60}, 'cdl1', nullptr);
        ASSERT_NE(dynamic_cast<PanelLessTool*>(tool), nullptr);
        chain.AddChild(tool, true);
        ToolControl* copy = tool->Clone();
        ASSERT_NE(copy, nullptr);
        // Clone does not make the copy a child of the original's parent. That is why the parent's
        // destruction at the end of the block leaves the copy alone.
        EXPECT_FALSE(chain.Owns(copy));
        keeper.AddChild(copy, true);
    }
    // The copy is still there, with its id, after chain has been destroyed.
    ASSERT_EQ(keeper.ChildCount(), 1);
    EXPECT_EQ(dynamic_cast<ToolControl*>(keeper.ChildAt(0))->toolId, static_cast<ToolId>('cdl1'));
}

// The look written to the session file after a delete still holds the tool without a panel.
TEST(ToolControl, TheSessionFileKeepsAPanelLessToolAfterADelete) {
    PanelFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        f.pipeline.AppendTool(CreateTool('expo'));
        PipelineScope::ToolBase* plain = CreateTool('cdl1');
        for (int i = 0; i < plain->ValueCount(); ++i) plain->values[static_cast<size_t>(i)] = 0.5 + i;
        f.pipeline.AppendTool(plain);
        f.pipeline.AppendTool(CreateTool('dflr'));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    // The edit is queued for 'dflr' at position 2. The delete then moves 'dflr' to position 1
    // before ApplyParamChanges runs, and the record must follow the tool.
    dynamic_cast<DoubleParameter*>(ToolOf(f.Look().ToolAt(2))->At(0))->SetValue(40);
    f.Look().SelectToolAt(0);
    f.Look().DeleteSelectedTool(true);
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ApplyParamChanges();
    }
    const XFileSpec session(f.folders->Dir() / "CurrentSession.vu5");
    LookPreset::PresetFile writer;
    // The session file is written with the tools section and read back. It must hold 'cdl1' with
    // its values and 'dflr' with the edited 40.
    ASSERT_TRUE(writer.Save(session, LookPreset::PresetFile::kTools, nullptr, nullptr, nullptr, "Session", 7));
    LookPreset::PresetFile reader;
    PipelineScope::ToolList tools;
    ASSERT_TRUE(reader.LoadToolsInto(session, tools));
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0]->toolId, static_cast<ToolId>('cdl1'));
    for (int i = 0; i < tools[0]->ValueCount(); ++i) EXPECT_EQ(tools[0]->values[static_cast<size_t>(i)], 0.5 + i);
    EXPECT_EQ(tools[1]->toolId, static_cast<ToolId>('dflr'));
    EXPECT_EQ(tools[1]->values[0], 40.0) << "the edit reached the tool it was made on";
}

TEST(ToolControl, DraggingAToolOutOfTheChainTouchesNothingOfItAfterwards) {
    PanelFixture f;
    LoadLook(f, {'expo', 'dflr'});
    ToolChain* chain = ChainOf(f.Look());
    ToolControl* tool = chain->ToolAt(1);
    ModifierKeys keys;
    Rect r = tool->GetRect();
    tool->ParentToWindow(r);
    // BeginPress takes window coordinates, while MouseDrag takes the control's local ones, so the
    // press point is converted before dragging.
    tool->BeginPress(&f.context, r.left + 10, r.top + 10, keys, false, 0);
    Point press{r.left + 10, r.top + 10};
    tool->WindowToLocal(press);
    // A move of 4 pixels on each axis starts no drag; 5 pixels on one axis does.
    tool->MouseDrag(&f.context, press.x + 4, press.y + 4);  // 4 and 4: no drag yet
    ASSERT_EQ(chain->ToolCount(), 2);
    // Starting the drag removes the control from the chain and deletes it. The captured pane
    // becomes a GhostTool with the same id, its 3 values, and dragState 1, the value the chain
    // tests use for a tool taken from the chain.
    tool->MouseDrag(&f.context, press.x + 5, press.y);  // deletes the tool under AddressSanitizer's eye
    EXPECT_EQ(chain->ToolCount(), 1);
    auto* ghost = dynamic_cast<GhostTool*>(f.panel->CapturedPane());
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->toolId, static_cast<ToolId>('dflr'));
    EXPECT_EQ(ghost->dragState, 1);
    EXPECT_EQ(ghost->Count(), 3) << "the ghost carries the values";
}

TEST(EditPanel, RowsLetGoOfADeletedToolsParameters) {
    PanelFixture f;
    LoadLook(f, {'expo', 'lift'});
    f.Look().SelectToolAt(1);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Tool(), ToolOf(f.Look().ToolAt(1)));
    EXPECT_GT(edit->ChildCount(), 0);
    // Deleting the selected tool must unbind the edit panel and drop its rows. Otherwise the
    // UpdateTree below would reach parameters that were freed with the control.
    f.Look().DeleteSelectedTool(true);
    EXPECT_EQ(edit->Tool(), nullptr);
    EXPECT_EQ(edit->ChildCount(), 0) << "no row is left bound to the freed parameters";
    f.panel->UpdateTree();  // would read freed parameters
    // A control deleted by anyone else lets go of the panel too.
    f.Look().SelectToolAt(0);
    ToolControl* first = ToolOf(f.Look().ToolAt(0));
    EXPECT_EQ(edit->Tool(), first);
    // The control is removed and deleted directly rather than through the look, and the panel is
    // still unbound, so the unbinding happens when the control itself is destroyed.
    ChainOf(f.Look())->RemoveChild(first);
    delete first;
    EXPECT_EQ(edit->Tool(), nullptr);
    f.panel->UpdateTree();
}

TEST(EditPanel, GrowsUpwardCoversOnceAndCountsZones) {
    struct Case {
        ToolId id;
        int height, groups, zones;
    };
    // Exposure: 30 + 33 + 3 = 66, raised to 200. Crush: 30 + 53 + 193. Shoulder: 30 + 67 + 3, raised.
    const Case cases[] = {{'expo', 200, 1, 1}, {'lift', 276, 2, 3}, {'shol', 200, 1, 3}, {'shfl', 259, 2, 2}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LoadLook(f, {c.id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        const Rect before = edit->GetRect();
        const int bottom = before.bottom;
        EXPECT_EQ(edit->GroupCount(), c.groups);
        EXPECT_EQ(edit->GetRect().Height(), c.height);
        // The panel keeps its bottom edge, so any growth goes upward.
        EXPECT_EQ(edit->GetRect().bottom, bottom);
        EXPECT_EQ(edit->ZoneCount(), c.zones);
        // Indexes just past either end return null.
        EXPECT_EQ(edit->ZoneAt(c.zones), nullptr);
        EXPECT_EQ(edit->ZoneAt(-1), nullptr);
        // Deselecting and hiding the panel before the next LoadLook makes each case bind a fresh
        // edit panel.
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
    // A bypassed tool under the master bypass gets one cover; removing it enables the rows again.
    LoadLook(f, {'expo'});
    ChainOf(f.Look())->ToolAt(0)->bypassed = true;
    // The tool's own bypass and the master bypass together must still give one cover, not two.
    f.Look().SetMasterBypass(true);
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ASSERT_TRUE(edit->Covered());
    int covers = 0;
    for (int i = 0; i < edit->ChildCount(); ++i) covers += dynamic_cast<EditPanel::Cover*>(edit->ChildAt(i)) != nullptr;
    EXPECT_EQ(covers, 1);
    edit->RemoveCover();
    EXPECT_FALSE(edit->Covered());
    for (int i = 0; i < edit->ChildCount(); ++i) EXPECT_TRUE(edit->ChildAt(i)->IsEnabled());
    // A second RemoveCover, when no cover is left, must do nothing.
    edit->RemoveCover();
}

TEST(EditPanel, ZoneFocusWrapsBothWays) {
    PanelFixture f;
    LoadLook(f, {'shol'});
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    ASSERT_EQ(edit->ZoneCount(), 3);
    // With 3 zones, stepping forward from focus 2 wraps to 0, and stepping back from 0 wraps to 2.
    tool->trackballFocus = 2;
    edit->StepZoneFocus(true);
    EXPECT_EQ(tool->trackballFocus, 0);
    edit->StepZoneFocus(false);
    EXPECT_EQ(tool->trackballFocus, 2);
    tool->trackballFocus = 7;  // stale
    // After a drag while the focus holds a stale 7, the focus ends at 0.
    edit->ApplyZoneDrag(1, 0, 0);
    EXPECT_EQ(tool->trackballFocus, 0);
}

TEST(TrackballZones, PlainXYPolarAndColourArithmetic) {
    auto tool = Make('expo');
    auto* stops = dynamic_cast<DoubleParameter*>(tool->At(0));
    EditPanel::SubGroup group(nullptr, {0, 0, 200, 100});
    // The zone's rectangle is grown by one pixel on each side, so left becomes 9 and bottom
    // becomes 21.
    auto* plain = group.AddTrackballZone({10, 10, 20, 20}, stops, stops, stops, 0.1, 0.1, 0.1);
    EXPECT_EQ(plain->rect.left, 9) << "one pixel larger";
    EXPECT_EQ(plain->rect.bottom, 21);
    struct Move {
        double dx, dy, dz, expected;
    };
    // Small step 0.1: (3, -5) moves +5 x 0.1 steps, (4, 4) +4 x 0.1, a wheel of 2.5 +2.5 x 0.1.
    const Move moves[] = {{3, -5, 0, 0.05}, {4, 4, 0, 0.04}, {0, 0, 2.5, 0.025}, {-2, 1, 0, -0.02}};
    for (const Move& m : moves) {
        stops->StoreValue(0);
        // The expected values fit taking the larger of dx and -dy by magnitude, with x winning a
        // tie. For example, (3, -5) gives 5 and so 0.05, and (-2, 1) gives -2 and so -0.02.
        plain->Apply(m.dx, m.dy, m.dz);
        double v = 0;
        stops->GetValue(v);
        EXPECT_NEAR(v, m.expected, 1e-12) << m.dx << "," << m.dy << "," << m.dz;
    }
    // XY: both values as one edit, dy not negated; the wheel only without motion.
    auto crush = Make('lift');
    auto* a = dynamic_cast<DoubleParameter*>(crush->At(0));
    auto* b = dynamic_cast<DoubleParameter*>(crush->At(1));
    auto* xy = group.AddXYTrackballZone({0, 0, 10, 10}, a, b, b, 0.02, 0.02, 0.5);
    a->StoreValue(2.5);
    b->StoreValue(0);
    // dx 10 times 0.02 adds 0.2 to a, making 2.7. dy 5 times 0.02 adds 0.1 to b without negation.
    // The wheel's 4 is ignored because there is motion.
    xy->Apply(10, 5, 4);
    double va = 0, vb = 0;
    a->GetValue(va);
    b->GetValue(vb);
    EXPECT_NEAR(va, 2.7, 1e-12);
    EXPECT_NEAR(vb, 0.1, 1e-12);
    // Polar: 170 degrees pushed past the negative x axis wraps to a negative angle.
    DoubleParameter angle(tool.get(), "Angle", "", -180, 180, 170, 1, 0, 0, 0);
    auto* polar = group.AddPolarTrackballZone({0, 0, 10, 10}, &angle, nullptr, &angle, 0.01, 0.01, 0.1);
    // The unit vector at 170 degrees is about (-0.985, 0.174). dy 30 times 0.01 lowers y by 0.3 to
    // about -0.126, so atan2 gives roughly -172.7 degrees.
    polar->Apply(0, 30, 0);
    double deg = 0;
    angle.GetValue(deg);
    EXPECT_LT(deg, 0);
    EXPECT_GT(deg, -180);
    const double x = std::cos(170 / 360.0 * 6.28318530717958), y = std::sin(170 / 360.0 * 6.28318530717958) - 0.3;
    EXPECT_NEAR(deg, std::atan2(y, x) * 180 / M_PI, 1e-9);
    // The plain, XY and polar zones were all added to this group, so it counts 3.
    EXPECT_EQ(group.ZoneCount(), 3);
}

TEST(TrackballZones, TheColourZoneMovesHueSaturationAndLightness) {
    PanelFixture f;
    LoadLook(f, {'fill'});
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    ASSERT_EQ(edit->ZoneCount(), 3);
    EditPanel::TrackballZone* zone = edit->ZoneAt(2);
    ASSERT_NE(dynamic_cast<EditPanel::ColorPickerTrackballZone*>(zone), nullptr);
    // Values 2, 3 and 4 start away from their extremes, so a move in any direction can change
    // them.
    tool->StoreValueAt(2, 0.8);
    tool->StoreValueAt(3, 0.4);
    tool->StoreValueAt(4, 0.4);
    f.Changes();
    const double before[3] = {tool->ValueAsDouble(2), tool->ValueAsDouble(3), tool->ValueAsDouble(4)};
    // One Apply must change at least one of the three values and post a record to the Pipeline.
    zone->Apply(200, -100, 2.5);
    bool changed = false;
    for (int i = 0; i < 3; ++i) changed = changed || std::fabs(tool->ValueAsDouble(2 + i) - before[i]) > 1e-9;
    EXPECT_TRUE(changed);
    EXPECT_FALSE(f.Changes().empty()) << "the picker's edit reaches the grading tool";
}

TEST(TrackballMode, ThePointerComesBackOnEveryWayOut) {
    struct Way {
        const char* name;
        std::function<void(PanelFixture&)> leave;
    };
    // Each entry is one way out of trackball mode; the test is run once per way.
    const Way ways[] = {
        {"Escape", [](PanelFixture& f) { f.panel->OnKeyDown(27, {}); }},
        {"Enter", [](PanelFixture& f) { f.panel->OnKeyDown(13, {}); }},
        {"`", [](PanelFixture& f) { f.panel->OnKeyDown('`', {}); }},
        {"click", [](PanelFixture& f) {
             f.panel->OnMouseDown(5, 5, {}, false, 0);
             f.panel->OnMouseUp(5, 5, 0);
         }},
        {"focus", [](PanelFixture& f) { f.panel->OnWindowFocusLost(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        PanelFixture f;
        LoadLook(f, {'expo'});
        // The backtick key enters trackball mode.
        ASSERT_TRUE(f.panel->OnKeyDown('`', {}));
        ASSERT_TRUE(f.panel->TrackballMode());
        // Pointer motion in trackball mode hides the cursor.
        f.panel->OnMouseMove(100, 100, 3, 0, {}, 0);
        EXPECT_FALSE(f.window.CursorShown());
        way.leave(f);
        EXPECT_FALSE(f.panel->TrackballMode());
        // The cursor must be shown again after every way out.
        EXPECT_TRUE(f.window.CursorShown());
    }
}

// A press on a chain tool while the look theater runs ends the show keeping its look; the press does
// nothing else, and the tool is selected once the queued look is in place.
TEST(ToolControl, APressStopsTheLookTheaterAndSelectsTheToolAfterwards) {
    PanelFixture f;
    LoadLook(f, {'expo', 'expo'});
    AutoShow& theater = f.Look().Theater();
    theater.Start();
    ToolControl* tool = ChainOf(f.Look())->ToolAt(1);
    Rect b;
    tool->GetBounds(b);
    // The press lands on the lamp, yet it only stops the theater. The selection waits until
    // UpdateTree puts the queued look in place.
    tool->MouseDown(&f.context, b.right - 30, b.top);  // on the lamp
    EXPECT_FALSE(theater.Running());
    EXPECT_FALSE(tool->bypassed) << "the press went no further";
    EXPECT_EQ(ToolOf(f.Look().SelectedTool()), nullptr);
    f.panel->UpdateTree();
    EXPECT_EQ(f.Look().SelectedIndex(), 1);
}
