/*
 * Tests how help entries are found and shown. ToolHelpEntry maps each palette kind to a HelpEntry,
 * and tool tiles and edit-panel rows answer hover queries through HelpPaneAt, HelpEntryAt and
 * HelpFlags. The help strip shows whatever the hovered pane answers. Each test builds a
 * PanelFixture, loads a chain with LoadLook and selects a tool so its edit panel opens. It then
 * hovers window points and compares the entry returned with the expected one. Cases end by
 * deselecting and hiding the edit panel so the next case opens a fresh one.
 */
#include "ui/panels/PanelFixture.h"

#include "app/model/Parameter.h"
#include "app/model/TextCatalog.h"
#include "core/tools/ToolCatalogue.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/HelpPanel.h"
#include "ui/panels/PanelHelp.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"
#include "ui/tools/ToolHelp.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// Replaces the pipeline's tools with one new tool per id, in the given order, then shows the chain
// on the panel and lets the fixture apply the changes.
void LoadLook(PanelFixture& f, std::initializer_list<ToolId> ids) {
    {
        // The tool list is cleared and rebuilt while renderLock is held; the panel is refreshed
        // only once the lock's scope has closed.
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (ToolId id : ids) f.pipeline.AppendTool(CreateTool(id));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Changes();
}

// Turns a four-character ToolId back into its text, high byte first, for trace messages and
// catalogue keys; an id built from 'c','o','n','t' gives "cont".
std::string Name(ToolId id) {
    std::string name;
    // Shifts of 24, 16, 8 and 0 take the bytes from highest to lowest.
    for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>(id >> shift & 0xFF);
    return name;
}

}  // namespace

// Every palette kind has an entry; kinds that show one effect share it, the utility kinds get "Tool".
TEST(ToolHelp, EveryKindHasItsEntryInBothLanguages) {
    // The German catalogue is used to check that each kind with its own entry has a translated
    // body that differs from the English one.
    const TextCatalog german("de");
    int own = 0;
    for (int i = 0; i < PaletteToolCount(); ++i) {
        const ToolId id = PaletteToolId(i);
        SCOPED_TRACE(Name(id));
        const HelpEntry* entry = ToolHelpEntry(id);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->title, nullptr);
        ASSERT_NE(entry->body, nullptr);
        EXPECT_EQ(entry->subtitle, nullptr);
        // Kinds that fall back to the generic Tool entry are not counted and need no text of their
        // own.
        if (entry == PanelHelp(PanelHelpTopic::Tool)) continue;
        ++own;
        EXPECT_GT(std::strlen(entry->body), 40u);
        const std::string key = "toolhelp." + Name(id);
        // A missing German body is accepted only for the second kind of a shared entry, because
        // the catalogue key is built from the first kind's name.
        if (const char* body = german.Lookup((key + ".body").c_str(), nullptr)) EXPECT_STRNE(body, entry->body);
        else EXPECT_TRUE(id == 'dif2' || id == 'shfl' || id == 'ssfl') << "a shared entry is keyed by its first kind";
    }
    EXPECT_EQ(own, 48 - 7) << "all but mask, ranged HSL, hue, keyer, intermediate, mask 2 and test";
    EXPECT_EQ(ToolHelpEntry('diff'), ToolHelpEntry('dif2'));
    EXPECT_EQ(ToolHelpEntry('fill'), ToolHelpEntry('shfl'));
    EXPECT_EQ(ToolHelpEntry('spfi'), ToolHelpEntry('ssfl'));
    EXPECT_STREQ(ToolHelpEntry('mask')->title, "Tool");
    EXPECT_STREQ(ToolHelpEntry('blby')->title, "Print Bleach Bypass");
    EXPECT_EQ(ToolHelpEntry('cini'), PanelHelp(PanelHelpTopic::Tool));
}

// Over the lamp of a tool in the chain the switch's entry with flag 0; elsewhere the tool's, flagged
// when the tool is off. A tool outside the chain has no lamp corner.
TEST(ToolHelp, TheTileAnswersWithItsKindOrItsLamp) {
    PanelFixture f;
    LoadLook(f, {'expo', 'cont'});
    // The second tool is bypassed so that the flag path can be checked.
    ToolControl* tool = ChainOf(f.Look())->ToolAt(1);
    tool->bypassed = true;
    Rect b;
    tool->GetBounds(b);
    tool->LocalToWindow(b);
    // The compact layout hides the chain view; the tile answers for itself.
    ControlPane* pane = tool->HelpPaneAt({b.right - 20, b.top + 5});
    ASSERT_EQ(pane, tool) << (pane && pane->HelpEntryAt({}) ? pane->HelpEntryAt({})->title : "none");
    EXPECT_EQ(pane->HelpEntryAt({}), PanelHelp(PanelHelpTopic::ToolOnOff));
    // The lamp answers with flag 0 even though the tool is bypassed.
    EXPECT_EQ(pane->HelpFlags(), 0);
    // A point 40 px into the body, away from the lamp, gets the kind's entry together with the
    // bypassed flag.
    pane = tool->HelpPaneAt({b.left + 40, b.top + 40});
    ASSERT_EQ(pane, tool);
    EXPECT_STREQ(pane->HelpEntryAt({})->title, "Contrast");
    EXPECT_EQ(pane->HelpFlags(), HelpPanel::kBypassed);

    // This control is made directly rather than through a chain; the same point, 20 px from the
    // right of its 100 px wide bounds, must still give the kind's entry.
    std::unique_ptr<ToolControl> loose(CreateToolControl(nullptr, {0, 0, 100, 132}, 'cont', &f.pipeline));
    loose->DeclareParameters();
    EXPECT_EQ(loose->HelpPaneAt({100 - 20, 5}), loose.get());
    EXPECT_STREQ(loose->HelpEntryAt({})->title, "Contrast") << "no lamp outside the chain";
    EXPECT_EQ(loose->HelpFlags(), 0);
}

// A row carries its help topic's entry; rows without one, none; pickers say which picker they are.
TEST(ToolHelp, RowsAndPickersCarryTheirEntries) {
    // helpRow is the parameter index whose row should carry the ExposureCompensation entry; -1
    // means no row of that tool carries it.
    struct Case {
        ToolId id;
        int helpRow;
    };
    const Case cases[] = {{'cont', 2}, {'ccon', 1}, {'fltr', 3}, {'diff', 5}, {'dif2', 4}, {'dsat', 6}, {'lggn', 2}, {'chab', -1}};
    PanelFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.id));
        LoadLook(f, {c.id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        ToolControl* tool = ToolOf(f.Look().ToolAt(0));
        int rows = 0, helped = 0, pickers = 0;
        // The walk counts a ColorPicker without descending into it. A child whose first child is
        // bound to a parameter and whose parent is a SubGroup counts as a row. Anything else is
        // walked into.
        std::function<void(ControlPane*)> walk = [&](ControlPane* pane) {
            for (int i = 0; i < pane->ChildCount(); ++i) {
                ControlPane* child = pane->ChildAt(i);
                if (auto* picker = dynamic_cast<ColorPicker*>(child)) {
                    ++pickers;
                    EXPECT_TRUE(picker->HelpEntryAt({}) == PanelHelp(PanelHelpTopic::ColorPicker) ||
                                picker->HelpEntryAt({}) == PanelHelp(PanelHelpTopic::ColorPickerHDR));
                    continue;
                }
                if (ControlPane* value = child->ChildCount() > 0 ? child->ChildAt(0) : nullptr)
                    if (Parameter* p = value->BoundParameter(0); p && dynamic_cast<EditPanel::SubGroup*>(pane)) {
                        ++rows;
                        const bool expected = tool->IndexOfParameter(p) == c.helpRow;
                        // Only the row at helpRow carries the entry; every other row answers null.
                        EXPECT_EQ(child->HelpEntryAt({}), expected ? PanelHelp(PanelHelpTopic::ExposureCompensation) : nullptr)
                            << p->Name();
                        helped += expected;
                        continue;
                    }
                walk(child);
            }
        };
        walk(edit);
        EXPECT_GT(rows, 0);
        // Exactly one row carries the entry when helpRow is 0 or more, and none when it is -1.
        EXPECT_EQ(helped, c.helpRow >= 0 ? 1 : 0);
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}

// The strip over every tool's edit panel, which lies over the picture: a row shows its own entry
// where it has one, anything else on the panel (rows without one, group headers, the room between)
// the tool's entry; never the picture's, never the empty default.
TEST(ToolHelp, TheStripOverEveryEditPanelShowsTheRowsOrTheToolsEntry) {
    PanelFixture f;
    f.Look().ShowHelpPanel();
    ASSERT_TRUE(f.Look().IsHelpPanelShown());
    // Hovers a window point and returns what the help strip shows afterwards.
    const auto shownAt = [&](Point p) {
        f.panel->OnMouseHover(p.x, p.y, ModifierKeys{});
        return f.Look().GetHelpPanel()->Entry();
    };
    // Gives the centre of a pane in window coordinates; bounds of 10..110 by 20..60 give (60, 40).
    const auto centre = [](const ControlPane& pane) {
        Rect r;
        pane.GetBounds(r);
        pane.LocalToWindow(r);
        return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    int panels = 0, ownRows = 0, toolRows = 0;
    for (int i = 0; i < PaletteToolCount(); ++i) {
        const ToolId id = PaletteToolId(i);
        // IO kinds are skipped, so only kinds whose edit panel is opened here are checked.
        if (IsIOToolId(id)) continue;
        SCOPED_TRACE(Name(id));
        LoadLook(f, {id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        ASSERT_NE(edit, nullptr);
        ++panels;
        const HelpEntry* kind = ToolHelpEntry(id);
        Rect top;
        edit->GetBounds(top);
        edit->LocalToWindow(top);
        // A point 5 px inside the panel's top-left corner must show the kind's entry.
        EXPECT_EQ(shownAt({top.left + 5, top.top + 5}), kind) << "the panel's top";
        std::function<void(ControlPane*)> walk = [&](ControlPane* pane) {
            for (int k = 0; k < pane->ChildCount(); ++k) {
                ControlPane* child = pane->ChildAt(k);
                if (!child->IsVisible()) continue;
                const HelpEntry* shown = shownAt(centre(*child));
                // The trace prints 1 for direct children of the edit panel and 0 deeper down.
                EXPECT_NE(shown, PanelHelp(PanelHelpTopic::Preview)) << "pane " << k << " of depth " << (pane == edit);
                EXPECT_NE(shown, PanelHelp(PanelHelpTopic::Default));
                ControlPane* value = child->ChildCount() > 0 ? child->ChildAt(0) : nullptr;
                // Rows are found as in the previous test, but pickers are excluded here so they
                // are walked into like other panes.
                if (value && value->BoundParameter(0) && dynamic_cast<EditPanel::SubGroup*>(pane) && !dynamic_cast<ColorPicker*>(child)) {
                    ToolControl* tool = ToolOf(f.Look().ToolAt(0));
                    // A row's own entry comes from its parameter's help topic; a null result means
                    // the strip should fall back to the kind's entry.
                    const HelpEntry* own = ToolRowHelpEntry(tool->ParameterHelp(tool->IndexOfParameter(value->BoundParameter(0))));
                    EXPECT_EQ(shownAt(centre(*value)), own ? own : kind) << value->BoundParameter(0)->Name();
                    // Counts which of the two cases each row hit.
                    ++(own ? ownRows : toolRows);
                    continue;
                }
                walk(child);
            }
        };
        walk(edit);
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
    // These lower bounds make the test fail if the walk matches few panels or rows.
    EXPECT_GT(panels, 40);
    EXPECT_GT(ownRows, 5);
    EXPECT_GT(toolRows, 100);
}

// The rows the strip was seen wrong over: Exposure's "Stops", the Vignette's rows, the test tool's.
TEST(ToolHelp, TheStripOverRowsSeenWrong) {
    // row is a parameter index, and title is the entry title expected at that row's centre.
    struct Case {
        ToolId id;
        int row;
        const char* title;
    };
    const Case cases[] = {{'expo', 0, "Exposure Compensation"}, {'vign', 2, "Vignette"}, {'vign', 4, "Vignette"}, {'test', 0, "Tool"}};
    PanelFixture f;
    f.Look().ShowHelpPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.id));
        LoadLook(f, {c.id});
        f.Look().SelectToolAt(0);
        EditPanel* edit = f.panel->ActiveEditPanel();
        ToolControl* tool = ToolOf(f.Look().ToolAt(0));
        ASSERT_TRUE(edit && tool);
        Parameter* parameter = tool->At(c.row);
        Point centre;
        // RowCentre finds the window centre of the row bound to the parameter; the case stops if
        // no such row exists.
        ASSERT_TRUE(RowCentre(edit, parameter, centre));
        f.panel->OnMouseHover(centre.x, centre.y, ModifierKeys{});
        const HelpEntry* shown = f.Look().GetHelpPanel()->Entry();
        ASSERT_NE(shown, nullptr);
        EXPECT_STREQ(shown->title, c.title) << parameter->Name();
        f.Look().DeselectTools();
        f.Look().HideEditPanel();
    }
}
