// The starter library the build writes reaches every tool kind that has a panel: a panel no shipped
// look holds could never be reached from the editor's compact layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolBase.h"
#include "lookfiles/PresetFile.h"
#include "ui/tools/ToolFactory.h"

TEST(StarterLibraryKinds, EveryKindWithAPanelIsInAShippedLook) {
    Pipeline pipeline;
    std::set<ToolId> shipped;
    int looks = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(RZ_BUILD_DIR) + "/Dovuz")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".vu5") continue;
        LookPreset::PresetFile file;
        PipelineScope::ToolList tools;
        ASSERT_TRUE(file.LoadToolsInto(XFileSpec(entry.path().string()), tools)) << entry.path();
        ++looks;
        for (const PipelineScope::ToolBase* tool : tools) shipped.insert(tool->toolId);
    }
    ASSERT_GT(looks, 0) << "no starter library in the build";
    EXPECT_EQ(PaletteToolCount(), 48);
    for (int i = 0; i < PaletteToolCount(); ++i) {
        const ToolId id = PaletteToolId(i);
        const std::string name{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8), static_cast<char>(id)};
        EXPECT_TRUE(shipped.count(id)) << "no shipped look holds '" << name << "'";
    }
}
