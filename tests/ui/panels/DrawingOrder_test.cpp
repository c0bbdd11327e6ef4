// The order in which each panel draws and hit-tests its children, in every state that shows other
// panes: who owns a pane may change, this order may not. The expectation was recorded from the
// editor as it is; a tool's own rows and the edit panel's content are its tables' business and are
// left out.
#include "PanelFixture.h"

#include "core/tools/ToolCatalogue.h"
#include "support/ToolsOf.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/IOPanes.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

namespace {

// A tool's control by its kind: which class draws a kind is the tools' business.
std::string NameOf(const ControlPane& pane) {
    if (const auto* tool = dynamic_cast<const ToolPane*>(&pane)) {
        const char id[5] = {char(tool->toolId >> 24), char(tool->toolId >> 16), char(tool->toolId >> 8), char(tool->toolId), 0};
        return std::string("tool '") + id + "'";
    }
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(pane).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(pane).name();
}

// One line per pane with children: its path from the root, then its children front to back.
void Record(const ControlPane& pane, const std::string& path, std::ostringstream& out) {
    if (pane.ChildCount() == 0 || dynamic_cast<const ToolPane*>(&pane) || dynamic_cast<const EditPanel*>(&pane)) return;
    out << path << ":";
    for (int i = 0; i < pane.ChildCount(); ++i) out << " " << NameOf(*pane.ChildAt(i));
    out << "\n";
    for (int i = 0; i < pane.ChildCount(); ++i)
        Record(*pane.ChildAt(i), path + "/" + std::to_string(i) + "." + NameOf(*pane.ChildAt(i)), out);
}

}  // namespace

TEST(DrawingOrder, EveryPanelKeepsTheOrderOfItsChildren) {
    PanelFixture f;
    std::ostringstream order;
    const auto state = [&](const char* name) {
        f.panel->UpdateTree();
        order << "== " << name << "\n";
        Record(*f.panel, "MainPanel", order);
    };
    state("look tab");
    {
        CriticalSectionLock hold(f.pipeline.renderLock);
        for (ToolId id : {'expo', 'spex', 'dflr'}) f.pipeline.AppendTool(CreateTool(id));
    }
    ShowPipelineChain(*f.panel, f.pipeline);
    f.Look().SelectToolAt(1);  // a spot: its handles over the picture
    state("look tab, a spot tool selected");
    for (auto [tab, name] : {std::pair{MainPanel::kInputTab, "input tab"}, std::pair{MainPanel::kOutputTab, "output tab"},
                             std::pair{MainPanel::kPreviewTab, "preview tab"}}) {
        f.panel->SwitchTab(tab);
        InputPane* pane = f.panel->PaneOfTab(tab);
        ASSERT_NE(pane, nullptr);
        pane->RefreshIOToolPanel();
        pane->ShowIOToolPanel();
        for (int graph = 0; graph < 3; ++graph) {
            pane->Analyzer()->SelectGraph(graph);
            state((std::string(name) + ", graph " + std::to_string(graph)).c_str());
        }
    }
    f.panel->SwitchTab(MainPanel::kLookTab);
    state("look tab again");

    const std::string path = DRAWING_ORDER_FILE;
    if (std::getenv("RZ_RECORD_DRAWING_ORDER")) std::ofstream(path) << order.str();
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(order.str(), expected.str());
}
