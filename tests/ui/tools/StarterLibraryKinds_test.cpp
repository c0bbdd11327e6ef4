// The starter library the build writes against the panels: every kind with a panel is reachable
// through a shipped look, and every value a shipped look sets reads on its panel as it renders.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/model/ListParameter.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "lookfiles/PresetFile.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

namespace {

std::string Name(ToolId id) {
    return {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8), static_cast<char>(id)};
}

// The tools of every shipped look, in one list.
struct ShippedTools {
    Pipeline pipeline;
    std::deque<PipelineScope::ToolList> looks;  // a tool list cannot move
    std::vector<std::string> names;

    ShippedTools() {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(RZ_BUILD_DIR) + "/Dovuz")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".vu5") continue;
            LookPreset::PresetFile file;
            looks.emplace_back();
            names.push_back(entry.path().stem().string());
            EXPECT_TRUE(file.LoadToolsInto(XFileSpec(entry.path().string()), looks.back())) << entry.path();
        }
    }
};

}  // namespace

TEST(StarterLibraryKinds, EveryKindWithAPanelIsInAShippedLook) {
    ShippedTools library;
    std::set<ToolId> shipped;
    for (const auto& look : library.looks)
        for (const PipelineScope::ToolBase* tool : look) shipped.insert(tool->toolId);
    ASSERT_GT(library.looks.size(), 0u) << "no starter library in the build";
    EXPECT_EQ(PaletteToolCount(), 48);
    for (int i = 0; i < PaletteToolCount(); ++i) {
        const ToolId id = PaletteToolId(i);
        EXPECT_TRUE(shipped.count(id)) << "no shipped look holds '" << Name(id) << "'";
    }
}

// A choice row clamps what it is given to its items: a value past them would show another item than
// the one the look renders with, and choosing back would be impossible.
TEST(StarterLibraryKinds, EveryChoiceAShippedLookMakesReadsOnItsPanel) {
    ShippedTools library;
    int choices = 0;
    for (const auto& look : library.looks)
        for (const PipelineScope::ToolBase* tool : look) {
            std::unique_ptr<ToolControl> control(CreateChainToolControl(nullptr, {0, 0, 100, 132}, tool->toolId, nullptr));
            ASSERT_NE(control, nullptr);
            control->DeclareParameters();
            for (int i = 0; i < control->Count() && i < static_cast<int>(tool->values.size()); ++i) {
                auto* list = dynamic_cast<ListParameter*>(control->At(i));
                if (!list) continue;
                const double v = tool->values[static_cast<size_t>(i)];
                SCOPED_TRACE(Name(tool->toolId) + " row " + std::to_string(i) + " at " + std::to_string(v));
                ASSERT_EQ(v, static_cast<int>(v)) << "a choice is a whole number";
                ASSERT_GE(v, 0);
                ASSERT_LT(v, static_cast<double>(list->items.size())) << "the panel offers no item for it";
                control->StoreValueAt(i, v);
                EXPECT_EQ(control->ValueAsDouble(i), v);
                std::string shown;
                list->Text(shown);
                EXPECT_EQ(shown, list->items[static_cast<size_t>(v)]);
                ++choices;
            }
        }
    EXPECT_GE(choices, 4) << "the masks' shapes and modes of the shipped looks";
}

// What a panel shows of a shipped look is what renders: every value a shipped look holds for a row
// lies where the row can show it.
TEST(StarterLibraryKinds, EveryValueAShippedLookHoldsReadsOnItsPanel) {
    ShippedTools library;
    ASSERT_GT(library.looks.size(), 0u) << "no starter library in the build";
    for (size_t k = 0; k < library.looks.size(); ++k)
        for (const PipelineScope::ToolBase* tool : library.looks[k]) {
            std::unique_ptr<ToolControl> control(CreateChainToolControl(nullptr, {0, 0, 100, 132}, tool->toolId, nullptr));
            ASSERT_NE(control, nullptr);
            control->DeclareParameters();
            for (int i = 0; i < control->Count() && i < tool->ValueCount(); ++i) {
                const double v = tool->values[static_cast<size_t>(i)];
                control->StoreValueAt(i, v);
                EXPECT_EQ(control->ValueAsDouble(i), v) << library.names[k] << ": '" << Name(tool->toolId) << "' value " << i
                                                        << " lies outside what its row shows";
            }
        }
}
