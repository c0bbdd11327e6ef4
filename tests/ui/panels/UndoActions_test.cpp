#include "PanelFixture.h"

#include "app/model/DoubleParameter.h"
#include "app/model/Parameter.h"
#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetList.h"
#include "support/LookFileWriter.h"
#include "support/ToolkitPanes.h"
#include "support/ToolsOf.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The look shown as selected: a library look by its place, any other by the name the pane shows.
void Select(PanelFixture& f, int category, int index, const char* name) {
    LookSelection::Current() = {category, index};
    f.Look().ShowLookName(name);
}

std::string ShownLookName(PanelFixture& f) {
    std::string name;
    PresetList::Instance().GetSelectedLookName(name);
    if (name.empty() && f.Look().GetNameEditor()) f.Look().GetNameEditor()->GetTitle(name);
    return name;
}

// What the user sees and what the render thread renders: the Pipeline after it has applied every
// queued change, and the panels beside it.
struct LookState {
    struct Tool {
        ToolId id;
        std::vector<double> values;
        bool bypassed;
        bool operator==(const Tool&) const = default;
        friend void PrintTo(const Tool& t, std::ostream* os) {
            *os << std::string(reinterpret_cast<const char*>(&t.id), 4) << (t.bypassed ? " off" : "") << " [";
            for (double v : t.values) *os << v << " ";
            *os << "]";
        }
    };
    std::vector<Tool> pipelineChain, viewChain;
    std::vector<double> input, output, preview;
    bool pipelineMaster = false, buttonMaster = false;
    double pipelineStrength = 0, panelStrength = 0;
    int category = 0, index = 0;
    std::string lookName;
};

// What the panels show now, and the Pipeline once the render thread's next render has applied the queue.
LookState Read(PanelFixture& f) {
    MainPanel& p = *f.panel;
    LookState s;
    CriticalSectionLock hold(f.pipeline.renderLock);
    f.pipeline.ApplyParamChanges();
    for (int i = 0; i < f.pipeline.ToolCount(); ++i) {
        const PipelineScope::ToolBase* tool = f.pipeline.ToolAt(i);
        s.pipelineChain.push_back({tool->toolId, tool->values, tool->bypassed});
    }
    ToolChain* chain = ChainOf(f.Look());
    for (int i = 0; i < chain->ToolCount(); ++i) {
        const ToolControl* control = chain->ToolAt(i);
        std::vector<double> values;
        for (int k = 0; k < control->Count(); ++k) values.push_back(control->ValueAsDouble(k));
        s.viewChain.push_back({control->toolId, values, control->bypassed});
    }
    s.input = f.pipeline.InputTool()->values;
    s.output = f.pipeline.OutputTool()->values;
    s.preview = f.pipeline.PreviewTool()->values;
    s.pipelineMaster = f.pipeline.masterBypass;
    s.buttonMaster = f.Look().IsMasterBypassed();
    s.pipelineStrength = f.pipeline.lookStrength;
    s.panelStrength = p.GetValueByName("Strength");
    s.category = LookSelection::Current().category;
    s.index = LookSelection::Current().index;
    s.lookName = ShownLookName(f);
    return s;
}

// The panels settle (queued commands run, changed values are published), then as Read.
LookState Settle(PanelFixture& f) {
    f.panel->UpdateTree();
    f.panel->UpdateTree();
    return Read(f);
}

void ExpectSame(const LookState& got, const LookState& want, const std::string& what) {
    EXPECT_EQ(got.pipelineChain, want.pipelineChain) << what << ": the Pipeline's chain";
    EXPECT_EQ(got.viewChain, want.viewChain) << what << ": the chain view";
    EXPECT_EQ(got.input, want.input) << what << ": the input tool";
    EXPECT_EQ(got.output, want.output) << what << ": the output tool";
    EXPECT_EQ(got.preview, want.preview) << what << ": the preview tool";
    EXPECT_EQ(got.pipelineMaster, want.pipelineMaster) << what << ": the rendered master bypass";
    EXPECT_EQ(got.buttonMaster, want.buttonMaster) << what << ": the master bypass switch";
    EXPECT_DOUBLE_EQ(got.pipelineStrength, want.pipelineStrength) << what << ": the rendered strength";
    EXPECT_DOUBLE_EQ(got.panelStrength, want.panelStrength) << what << ": the strength control";
    EXPECT_EQ(got.category, want.category) << what << ": the look selection";
    EXPECT_EQ(got.index, want.index) << what << ": the look selection";
    EXPECT_EQ(got.lookName, want.lookName) << what << ": the look name";
}

// A look may hold values its panels cannot show: the colour filter's red and the input tool's black
// stretch lie above their rows' range of 0 to 1.
constexpr double kFilterRed = 1.12, kBlackStretch = 1.5;
constexpr int kFilter = 1;  // the colour filter's place in the chain
constexpr int kBlackStretchIndex = 3;

// A look of exposure, colour filter, deflare and crush, strength 80, picked from the library as "Warm".
void LoadLook(PanelFixture& f) {
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        f.pipeline.ClearTools();
        for (ToolId id : {'expo', 'fltr', 'dflr', 'lift'}) f.pipeline.AppendTool(CreateTool(id));
        f.pipeline.ToolAt(0)->values[0] = 0.5;
        f.pipeline.ToolAt(kFilter)->values = {kFilterRed, 0.96, 0.72, 0.0};
        f.pipeline.InputTool()->values[kBlackStretchIndex] = kBlackStretch;
        f.pipeline.PublishIOState();
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    // The chain as the view hands it on, so every state the test compares is one the editor itself
    // makes.
    ChainOf(f.Look())->EndInsert(true);
    f.panel->SetValueByName("Strength", 80);
    Select(f, 0, 3, "Warm");
}

// The colour filter's red as the Pipeline holds it (NaN without a colour filter).
double FilterRed(const LookState& s) {
    for (const LookState::Tool& tool : s.pipelineChain)
        if (tool.id == ToolId('fltr')) return tool.values[0];
    return std::nan("");
}

Point CentreOf(ControlPane* pane) {
    Rect r;
    pane->GetBounds(r);
    pane->LocalToWindow(r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string WriteLookFile(PanelFixture& f) {
    const std::string path = f.folders->Dir() / "Cool.vu5";
    TestSupport::WriteLook(path, {.tools = {{'shol', {}}, {'expo', {{0, -1.25}}}, {'fltr', {{1, 1.08}}}}, .name = "Cool"});
    return path;
}

struct EditCase {
    const char* name;
    // Makes the edit as the user does, through the panel or control that owns it.
    std::function<void(PanelFixture&)> edit;
    int tab = MainPanel::kLookTab;
    // The edit sets the colour filter's red or replaces the filter: nothing else may change it.
    bool setsFilterRed = false;
};

const std::vector<EditCase>& Edits() {
    static const std::vector<EditCase> edits = {
        {"a drag of a tool's value",
         [](PanelFixture& f) {
             ToolControl* tool = ChainOf(f.Look())->ToolAt(kFilter);
             f.Look().SelectTool(tool);
             auto* blue = dynamic_cast<DoubleParameter*>(tool->At(2));
             blue->SetValue(0.6);  // three changes of one drag
             blue->SetValue(0.5);
             blue->SetValue(0.45);
             f.panel->OnMouseUp(0, 0, 0);
         }},
        {"a tool's reset button",
         [](PanelFixture& f) {
             f.Look().SelectToolAt(kFilter);
             ControlPane sender(nullptr, {0, 0, 1, 1});
             sender.SetId('mrst');
             f.Look().NotifyValueChanged(&sender, 0);
             f.panel->OnMouseUp(0, 0, 0);
         },
         MainPanel::kLookTab, true},
        {"the trackball mode",
         [](PanelFixture& f) {
             f.Look().SelectToolAt(kFilter);
             ModifierKeys keys;
             ASSERT_TRUE(f.panel->OnKeyDown('`', keys));
             for (int i = 0; i < 3; ++i) f.panel->OnMouseMove(600, 400, 0, -20, keys, 0);
             ASSERT_TRUE(f.panel->OnKeyDown(13, keys));
         },
         MainPanel::kLookTab, true},
        {"a tool's lamp",
         [](PanelFixture& f) {
             ToolControl* tool = ChainOf(f.Look())->ToolAt(kFilter);
             // The lamp box in the control's own coordinates.
             tool->MouseDown(&f.context, tool->GetRect().Width() - 30, 0);
             f.panel->OnMouseUp(0, 0, 0);
         }},
        {"the master bypass",
         [](PanelFixture& f) {
             const Point at = CentreOf(f.Look().GetBypassButton());
             ModifierKeys keys;
             f.panel->OnMouseDown(at.x, at.y, keys, false, 0);
             f.panel->OnMouseUp(at.x, at.y, 0);
         }},
        {"the strength",
         [](PanelFixture& f) {
             f.panel->Find("Strength")->EditPosition(0.0);
             f.panel->OnMouseUp(0, 0, 0);
         }},
        {"deleting a tool with the Delete key",
         [](PanelFixture& f) {
             f.Look().SelectToolAt(2);
             ModifierKeys keys;
             f.panel->OnKeyDown(127, keys);
         }},
        {"inserting a tool",
         [](PanelFixture& f) {
             ToolChain* chain = ChainOf(f.Look());
             ToolControl* tool = CreateToolControl(chain, {0, 0, 100, 132}, 'shol', &f.pipeline);
             tool->DeclareParameters();
             int index = -1;
             Rect where;
             chain->InsertTool(tool, 0, where, index);
             chain->EndInsert(true);
             f.panel->OnMouseUp(0, 0, 0);
         }},
        {"moving a tool (taken out and put back in one gesture)",
         [](PanelFixture& f) {
             ToolChain* chain = ChainOf(f.Look());
             ToolControl* first = chain->ToolAt(kFilter);
             std::unique_ptr<ToolControl> carried(first->Snapshot());
             chain->RemoveTool(first);
             ToolControl* moved = CreateToolControl(chain, {0, 0, 100, 132}, carried->toolId, &f.pipeline);
             moved->CopyValuesFrom(*carried);
             int index = -1;
             Rect where;
             chain->InsertTool(moved, 0, where, index);
             chain->EndInsert(true);
             f.panel->OnMouseUp(0, 0, 0);
         }},
        {"applying a look file",
         [](PanelFixture& f) {
             ASSERT_TRUE(f.Look().ApplyLookFile(WriteLookFile(f), true, false));
             Select(f, 1, 0, "Cool");
         },
         MainPanel::kLookTab, true},
        {"changing the input tool",
         [](PanelFixture& f) {
             f.panel->BeginAction<EditIOToolAction>();
             std::unique_ptr<PipelineScope::IOBase> tool(f.panel->GetIOTool(MainPanel::kInputTab));
             tool->values[0] = 1.8;
             f.panel->SetIOTool(MainPanel::kInputTab, tool.get());
             f.panel->CommitAction();
         },
         MainPanel::kInputTab},
    };
    return edits;
}

// The look loaded on a panel, the case's tab shown and its edit made; what showed before and after it.
struct EditedLook {
    PanelFixture f;
    LookState before, after;
    explicit EditedLook(const EditCase& c) {
        LoadLook(f);
        f.panel->SwitchTab(c.tab);
        before = Settle(f);
        c.edit(f);
        after = Settle(f);
    }
};

}  // namespace

TEST(UndoActions, EachKindUndoneAndRedoneRestoresThePipelineAndThePanels) {
    for (const EditCase& c : Edits()) {
        SCOPED_TRACE(c.name);
        EditedLook e(c);
        PanelFixture& f = e.f;
        MainPanel& p = *f.panel;
        const LookState &before = e.before, &after = e.after;
        ASSERT_EQ(p.UndoCount(), 1) << "one gesture, one step";
        ASSERT_EQ(p.PendingAction(), nullptr);
        ASSERT_EQ(FilterRed(before), kFilterRed) << "the look holds a value its panel cannot show";
        ASSERT_EQ(before.input[kBlackStretchIndex], kBlackStretch);
        if (!c.setsFilterRed) {
            EXPECT_EQ(FilterRed(after), kFilterRed) << "the edit changed a value it did not touch";
        }
        EXPECT_EQ(after.input[kBlackStretchIndex], kBlackStretch) << "the edit changed a value it did not touch";
        EXPECT_FALSE(after.pipelineChain == before.pipelineChain && after.input == before.input &&
                     after.pipelineMaster == before.pipelineMaster && after.pipelineStrength == before.pipelineStrength)
            << "the edit changed what renders";
        ASSERT_TRUE(p.CanUndo());
        p.PostCommand(new MainPanel::UndoCommand);
        ExpectSame(Settle(f), before, "undone");
        ASSERT_TRUE(p.CanRedo());
        p.PostCommand(new MainPanel::RedoCommand);
        ExpectSame(Settle(f), after, "redone");
        // And once more each way: undo and redo install copies, never the snapshots themselves.
        p.Undo();
        ExpectSame(Settle(f), before, "undone again");
        p.Redo();
        ExpectSame(Settle(f), after, "redone again");
    }
}

// Undo and redo on a window that idles, posted as the frame posts them: for Ctrl+Z and
// Ctrl+Shift+Z it takes the key press itself, and the releases reach the view before the pass that
// runs the command; for a menu item nothing reaches the view at all. With no further input the
// window's own passes hand the step to the render side and leave no value unpublished.
TEST(UndoActions, EachKindUndoneAndRedoneFromIdleReachesTheRenderWithNoFurtherInput) {
    using Platform::ScriptStep;
    for (const EditCase& c : Edits()) {
        for (const bool shortcut : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (shortcut ? ", by the shortcut" : ", from the menu"));
            EditedLook e(c);
            PanelFixture& f = e.f;
            MainPanel& p = *f.panel;
            WindowHost host(f.window);
            host.SetRoot(&p);
            const struct {
                bool undo;
                const LookState& shows;
                const char* what;
            } steps[] = {{true, e.before, "undone"}, {false, e.after, "redone"}};
            for (const auto& step : steps) {
                host.RunFor(1000);
                ASSERT_FALSE(f.window.TimerRunning()) << "the window idles before the command";
                f.requests.clear();
                p.PostCommand(step.undo ? static_cast<MainPanel::Command*>(new MainPanel::UndoCommand) : new MainPanel::RedoCommand);
                if (shortcut) {
                    f.window.Inject(TestSupport::Step(ScriptStep::KeyRelease, 'Z'));
                    f.window.Inject(TestSupport::Step(ScriptStep::KeyRelease, Platform::VirtualKey::Control));
                }
                host.RunFor(1000);
                EXPECT_FALSE(f.requests.empty()) << step.what << ": no render was asked for";
                ExpectSame(Read(f), step.shows, step.what);
                for (int i = 0; i < p.Count(); ++i) EXPECT_FALSE(p.IsChangedAt(i)) << step.what << ": parameter " << i << " left unpublished";
            }
            host.SetRoot(nullptr);
        }
    }
}

TEST(UndoActions, AnEditShowsTheLookUntitledUntilItIsUndone) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    LoadLook(f);
    Settle(f);
    auto* stops = dynamic_cast<DoubleParameter*>(ChainOf(f.Look())->ToolAt(0)->At(0));
    stops->SetValue(1.0);
    EXPECT_EQ(LookSelection::Current().category, -2) << "untitled from the first change";
    EXPECT_EQ(ShownLookName(f), "Untitled Look");
    p.OnMouseUp(0, 0, 0);
    p.Undo();
    EXPECT_EQ(ShownLookName(f), "Warm");
    p.Redo();
    EXPECT_EQ(ShownLookName(f), "Untitled Look");
}

TEST(UndoActions, UndoOfAValueSelectsTheToolAndPostsEveryValueOnce) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    LoadLook(f);
    Settle(f);
    ToolControl* deflare = ChainOf(f.Look())->ToolAt(1);
    dynamic_cast<DoubleParameter*>(deflare->At(1))->SetValue(30);
    p.OnMouseUp(0, 0, 0);
    f.Look().SelectToolAt(0);
    f.Changes();
    f.requests.clear();
    p.Undo();
    EXPECT_EQ(f.Look().SelectedIndex(), 1) << "the undone tool is shown";
    const auto changes = f.Changes();
    ASSERT_EQ(static_cast<int>(changes.size()), deflare->Count());
    for (int i = 0; i < deflare->Count(); ++i) {
        EXPECT_EQ(changes[static_cast<size_t>(i)].toolIndex, 1);
        EXPECT_EQ(changes[static_cast<size_t>(i)].paramIndex, i);
    }
    EXPECT_EQ(std::count(f.requests.begin(), f.requests.end(), std::pair<uint32_t, int32_t>{0, 1}), 1) << "one render";
}

// The master bypass and a tool outside the chain used to share position -1: undoing the lamp of a
// loose tool switched the whole look off.
TEST(UndoActions, ALooseToolsBypassNeverTouchesTheMasterBypass) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    LoadLook(f);
    Settle(f);
    std::unique_ptr<ToolControl> loose(CreateToolControl(nullptr, {0, 0, 100, 132}, 'expo', &f.pipeline));
    ASSERT_EQ(loose->ToolPosition(), -1);
    const LookState before = Settle(f);
    p.BeginAction<EditToolBypassAction>(loose->ToolPosition());
    loose->bypassed = true;
    p.CommitAction();
    p.Undo();
    ExpectSame(Settle(f), before, "a loose tool's undo");
    EXPECT_FALSE(f.Look().IsMasterBypassed());

    // The master bypass as a bypass action's own target goes back and forth.
    f.Look().SetMasterBypass(true);
    p.BeginAction(EditToolBypassAction::ForMasterBypass());
    f.Look().OnMasterBypassChanged();
    p.CommitAction();
    EXPECT_TRUE(Settle(f).pipelineMaster);
    p.Undo();
    EXPECT_FALSE(f.Look().IsMasterBypassed());
    EXPECT_FALSE(Settle(f).pipelineMaster);
    p.Redo();
    EXPECT_TRUE(Settle(f).pipelineMaster);
}

TEST(UndoActions, UndoOfAChainEditOnAnotherTabWaitsForItsTab) {
    PanelFixture f;
    MainPanel& p = *f.panel;
    LoadLook(f);
    f.Look().SelectToolAt(0);
    ModifierKeys keys;
    p.OnKeyDown(127, keys);
    ASSERT_EQ(p.UndoCount(), 1);
    p.SwitchTab(MainPanel::kOutputTab);
    EXPECT_FALSE(p.CanUndo());
    // An I/O action made on the Look tab records nothing and changes nothing.
    p.SwitchTab(MainPanel::kLookTab);
    auto owned = std::make_unique<EditIOToolAction>();
    EditIOToolAction* io = owned.get();
    p.BeginAction(std::move(owned));
    EXPECT_EQ(io->before, nullptr);
    p.CommitAction();
    const LookState before = Settle(f);
    p.Undo();
    ExpectSame(Settle(f), before, "an empty I/O undo");
}
