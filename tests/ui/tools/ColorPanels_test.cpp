// The colour, corrector, film, mask, contrast and diffusion panels: what each shows and does of its
// own (threshold records, the band grid, the square, the filter face), each drawn in the edit panel.
#include "ui/panels/PanelFixture.h"
#include "support/PngWriter.h"

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/ListParameter.h"
#include "core/tools/ToolCatalogue.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/ColorSquare.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/fltr_ColorFilterTool.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The panels of this file, each drawn in the edit panel.
constexpr ToolId kPanels[] = {'lggn', 'oggn', '3wcc', 'satu', 'dsat', 'wmcl', 'mono', 'huer', 'rhsl', 'crev', '2stp', '3stp', 'fgrn',
                              'flex', 'tele', 'mask', 'msk2', 'keyr', 'intr', 'test', 'cont', 'ccon', 'blby', 'nbby', 'fltr', 'diff',
                              'dif2', 'chab'};

// A look of the given ids in the fixture's Pipeline, shown in the chain view.
void LoadLook(PanelFixture& f, std::initializer_list<ToolId> ids) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (ToolId id : ids) f.pipeline.AppendTool(CreateTool(id));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Changes();
    f.requests.clear();
}

// Every pane under root, depth first.
template <class T, class Fn> void ForEach(ControlPane* root, Fn&& fn) {
    for (int i = 0; i < root->ChildCount(); ++i) {
        ControlPane* c = root->ChildAt(i);
        if (auto* t = dynamic_cast<T*>(c)) fn(t);
        ForEach<T>(c, fn);
    }
}

}  // namespace

// The corrector's and the range desaturation's thresholds tell the render thread which one to show;
// no other row does, not even the one with the same label.
TEST(ColorPanels, ThresholdRowsPostTheirShowRecord) {
    struct Case {
        ToolId id;
        int index;
        bool threshold;
    };
    const Case cases[] = {{'3wcc', 0, true}, {'3wcc', 1, true}, {'3wcc', 2, true}, {'3wcc', 3, false}, {'3wcc', 7, false},
                          {'dsat', 1, false}, {'dsat', 3, true}, {'dsat', 4, true}, {'dsat', 5, true}, {'dsat', 6, false}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(reinterpret_cast<const char*>(&c.id), 4) + " " + std::to_string(c.index));
        LoadLook(f, {'expo', c.id});
        ToolControl* tool = ChainOf(f.Look())->ToolAt(1);
        dynamic_cast<DoubleParameter*>(tool->At(c.index))->SetValue(0.5);
        const auto changes = f.Changes();
        ASSERT_EQ(changes.size(), c.threshold ? 2u : 1u);
        EXPECT_EQ(changes[0].toolIndex, 1);
        EXPECT_EQ(changes[0].paramIndex, c.index);
        EXPECT_EQ(changes[0].value, 0.5);
        if (!c.threshold) continue;
        EXPECT_EQ(changes[1].toolIndex, 1);
        EXPECT_EQ(changes[1].paramIndex, Pipeline::kShowParameter);
        EXPECT_EQ(changes[1].value, c.index);
    }
}

// Popups post the item index, toggles 1 or 0, and the show-mask toggle in a title band its value.
TEST(ColorPanels, ChoicesAndTogglesPostIndexAndState) {
    PanelFixture f;
    LoadLook(f, {'mask'});
    ToolControl* mask = ChainOf(f.Look())->ToolAt(0);
    dynamic_cast<ListParameter*>(mask->At(0))->SetValue(1);
    dynamic_cast<ListParameter*>(mask->At(1))->SetValue(1);
    auto changes = f.Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].paramIndex, 0);
    EXPECT_EQ(changes[0].value, 1.0) << "\"Ellipse\"";
    EXPECT_EQ(changes[1].paramIndex, 1);
    EXPECT_EQ(changes[1].value, 1.0) << "\"Show\"";

    LoadLook(f, {'fgrn'});
    dynamic_cast<BoolParameter*>(ChainOf(f.Look())->ToolAt(0)->At(0))->SetValue(false);
    changes = f.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].paramIndex, 0);
    EXPECT_EQ(changes[0].value, 0.0) << "colour mode off";

    for (ToolId id : {ToolId('3wcc'), ToolId('dsat')}) {
        LoadLook(f, {id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        auto* toggle = dynamic_cast<ButtonControl*>(edit->FindById('shmk'));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->OnLabel(), "Show Mask");
        toggle->MouseDown(&f.context, 2, 2);
        toggle->MouseUp(&f.context, 2, 2);
        changes = f.Changes();
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back().paramIndex, id == '3wcc' ? 13 : 10);
        EXPECT_EQ(changes.back().value, 1.0);
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}

// Band b's row binds hue 3 + b, saturation 11 + b and lightness 19 + b, left to right.
TEST(ColorPanels, TheRangedHSLGridBindsEachBandsThreeOffsets) {
    PanelFixture f;
    LoadLook(f, {'rhsl'});
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    auto* grid = dynamic_cast<EditPanel::SubGroup*>(edit->FindById(1));
    ASSERT_NE(grid, nullptr);
    const int column = (grid->GetRect().Width() - 20) / 3;
    int found = 0;
    ForEach<ControlPane>(grid, [&](ControlPane* pane) {
        Parameter* p = pane->BoundParameter(0);
        if (!p) return;
        const int index = tool->IndexOfParameter(p);
        ASSERT_GE(index, 3);
        const int band = (index - 3) % 8, k = (index - 3) / 8;
        // The scrubber's row is its titled composite, in the group's coordinates.
        EXPECT_EQ(pane->Parent()->GetRect(), (Rect{k * column, 16 + band * 18, 20 + (k + 1) * column, 16 + (band + 1) * 18}))
            << p->Name();
        ++found;
    });
    EXPECT_EQ(found, 24);
    // The "G" row: indices 6, 14 and 22.
    const char* green[] = {"HueG:", "SatG:", "LumG:"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(tool->IndexOfParameter(tool->Find(green[k])), 6 + 8 * k);
    EXPECT_EQ(grid->ZoneCount(), 0) << "the grid has no trackball zones";
}

// The square edits the first two values; the rows above show the same parameters.
TEST(ColorPanels, TheWarmCoolSquareBindsWarmthThenTint) {
    PanelFixture f;
    LoadLook(f, {'wmcl'});
    f.Look().SelectToolAt(0);
    EditPanel* edit = f.panel->ActiveEditPanel();
    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
    ColorSquare* square = nullptr;
    ForEach<ColorSquare>(edit, [&](ColorSquare* s) { square = s; });
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->BoundParameter(0), tool->At(0));
    EXPECT_EQ(square->BoundParameter(1), tool->At(1));
    EXPECT_EQ(square->GetRect(), (Rect{10, 0, 160, 150}));
    EXPECT_EQ(edit->ZoneCount(), 3 + 1) << "three rows and the square's zone";
}

// The filter face brightens toward the filter colour, in display bytes.
TEST(ColorPanels, TheColorFilterFaceAddsTheDisplayColour) {
    ColorFilterTool tool(nullptr, {0, 0, 100, 132});
    ImageBuffer face;
    face.Allocate(100, 100, false);
    const Rect icon{10, 10, 90, 90};
    auto fill = [&] {
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) face.SetPixel(x, y, 0x80101010);
    };
    fill();
    tool.RefreshPreview(face, icon);
    EXPECT_EQ(face.PixelAt(10, 10), 0x80FFFFFFu) << "no values yet: white";
    EXPECT_EQ(face.PixelAt(9, 10), 0x80101010u) << "outside the icon untouched";
    tool.DeclareParameters();
    fill();
    tool.RefreshPreview(face, icon);
    EXPECT_EQ(face.PixelAt(89, 89), 0x80000000u | 255u << 16 | (0x10u + 217u) << 8 | (0x10u + 158u)) << "255, 217, 158 added, red limited";
    EXPECT_EQ(face.PixelAt(90, 90), 0x80101010u);
    for (int c = 0; c < 3; ++c) dynamic_cast<DoubleParameter*>(tool.At(c))->SetValue(0);
    fill();
    tool.RefreshPreview(face, icon);
    EXPECT_EQ(face.PixelAt(50, 50), 0x80101010u) << "black leaves the icon as it was";
}

// Each panel drawn in the edit panel of a headless main panel, one picture per panel beside the
// test program: labels, wheels and squares must be seen to fit. A drawn colour group is not flat.
TEST(ColorPanels, EachPanelDrawsInTheEditPanel) {
    PanelFixture f(1200, 900);
    for (ToolId kind : kPanels) {
        std::string id;
        for (int shift = 24; shift >= 0; shift -= 8) id += static_cast<char>(kind >> shift & 0xFF);
        SCOPED_TRACE(id);
        LoadLook(f, {kind});
        // A new grading tool holds zeros; the panel shows the values a tool from the palette starts with.
        ToolControl* tool = ChainOf(f.Look())->ToolAt(0);
        for (int i = 0; i < tool->Count(); ++i) tool->ResetParameter(i);
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        ASSERT_NE(edit, nullptr);
        ImageBuffer frame;
        frame.Allocate(1200, 900, false);
        f.panel->DrawTree({0, 0, 1200, 900}, {0, 0}, frame);
        Rect r = edit->GetRect();
        edit->Parent()->LocalToWindow(r);
        r = Intersect(r, {0, 0, 1200, 900});
        ASSERT_FALSE(r.IsEmpty());
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(frame.PixelAt(x, y));
        EXPECT_TRUE(TestSupport::WritePng(std::string(TOOL_PNG_DIR) + "/panel_" + id + ".png", pixels, r.Width(), r.Height()));
        ForEach<ColorPicker>(edit, [&](ColorPicker* picker) {
            Rect p = picker->GetRect();
            picker->Parent()->LocalToWindow(p);
            std::set<uint32_t> colours;
            for (int y = p.top; y < p.bottom; y += 3)
                for (int x = p.left; x < p.right; x += 3) colours.insert(frame.PixelAt(x, y) & 0xFFFFFF);
            EXPECT_GT(colours.size(), 50u) << "the picker's wheel draws";
        });
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}

// Film grain and the masks edit fewer values than their grading tools hold: the look's values past
// the panel survive the chain being applied again (here by deleting another tool) and a clone.
TEST(ColorPanels, ValuesPastThePanelSurviveTheChainAppliedAgain) {
    PanelFixture f;
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        f.pipeline.AppendTool(CreateTool('expo'));
        for (ToolId id : {ToolId('fgrn'), ToolId('mask'), ToolId('msk2')}) {
            PipelineScope::ToolBase* tool = CreateTool(id);
            for (size_t k = 10; k < tool->values.size(); ++k) tool->values[k] = 0.5 + static_cast<double>(k);
            f.pipeline.AppendTool(tool);
        }
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    std::unique_ptr<ToolControl> copy(ChainOf(f.Look())->ToolAt(3)->Clone());
    EXPECT_EQ(copy->hiddenValues, (std::vector<double>{10.5, 11.5})) << "a clone of the second mask keeps them";
    f.Look().SelectToolAt(0);
    f.Look().DeleteSelectedTool(true);
    CriticalSectionLock hold(f.pipeline.renderLock);
    ASSERT_EQ(f.pipeline.ToolCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const PipelineScope::ToolBase* tool = f.pipeline.ToolAt(i);
        SCOPED_TRACE(i);
        const size_t shown = tool->toolId == 'fgrn' ? 12 : 10;
        for (size_t k = shown; k < tool->values.size(); ++k) EXPECT_EQ(tool->values[k], 0.5 + static_cast<double>(k)) << k;
    }
}

// Each row's value control, a picker's three fields and every cell of the band grid take the
// keyboard focus in turn with Tab.
TEST(ColorPanels, RowsPickersAndTheGridJoinTheTabOrder) {
    struct Case {
        ToolId id;
        int focusables;
    };
    const Case cases[] = {{'satu', 2 + 3}, {'rhsl', 3 + 24}, {'mask', 10}, {'lggn', 3 + 9}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focusables);
        LoadLook(f, {c.id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        std::set<int> indices;
        ForEach<ControlPane>(edit, [&](ControlPane* pane) {
            if (const int index = f.panel->FocusableIndex(pane); index >= 0) indices.insert(index);
        });
        EXPECT_EQ(static_cast<int>(indices.size()), c.focusables);
        ASSERT_FALSE(indices.empty());
        // A click in a field gives it the focus; from there Tab walks the panel's fields.
        ControlPane* first = nullptr;
        ForEach<ControlPane>(edit, [&](ControlPane* pane) {
            if (!first && f.panel->FocusableIndex(pane) == *indices.begin()) first = pane;
        });
        f.panel->SetFocusControl(first, true);
        ASSERT_TRUE(f.panel->OnKeyDown(9, {}));
        EXPECT_EQ(f.panel->FocusableIndex(f.panel->FocusControl()), *std::next(indices.begin())) << "Tab moves on";
        EXPECT_TRUE(edit->IsAncestorOf(f.panel->FocusControl()));
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}
