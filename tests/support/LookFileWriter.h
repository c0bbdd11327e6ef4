#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"

namespace TestSupport {

// One tool of a test look: its kind and the values set on it, the others as the tool makes them.
struct LookTool {
    ToolId id = 'expo';
    std::vector<std::pair<int, double>> values;
};

// A look file as the tests need it: its tools, and a recorded name, strength and 2 x 2 icon when asked.
struct LookContents {
    std::vector<LookTool> tools{LookTool{}};
    const char* name = nullptr;
    double strength = 1.0;
    bool icon = false;
};

// Writes the look, making its folder; a write that fails fails the test.
inline void WriteLook(const std::filesystem::path& path, const LookContents& look) {
    std::filesystem::create_directories(path.parent_path());
    PipelineScope::ToolList tools;
    for (const LookTool& tool : look.tools) {
        tools.push_back(CreateTool(tool.id));
        for (const auto& [index, value] : tool.values) tools.back()->values[static_cast<size_t>(index)] = value;
    }
    using LookPreset::PresetFile;
    uint32_t kinds = PresetFile::kTools;
    PresetFile::Image icon;
    if (look.icon) {
        kinds |= PresetFile::kImages;
        icon.AllocatePixels(2, 2, false);
    }
    ASSERT_TRUE(PresetFile().Write(XFileSpec(path.string()), kinds, tools, look.icon ? &icon : nullptr, nullptr, nullptr, look.name,
                                   look.name ? static_cast<int>(std::strlen(look.name)) : 0, look.strength));
}

// The common case: one exposure tool at the given stops.
inline void WriteExposureLook(const std::filesystem::path& path, double stops, LookContents look = {}) {
    look.tools = {{'expo', {{0, stops}}}};
    WriteLook(path, look);
}

}  // namespace TestSupport
