// Feeds one byte string to every reader of the look stream, from memory as session data arrives.
// Besides not crashing, a look that loads must save, and its saved form must load and save again
// to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"

namespace {

using LookPreset::PresetFile;

XFileSpec Memory(std::vector<uint8_t>& bytes) { return XFileSpec(bytes.data(), static_cast<uint32_t>(bytes.size())); }

std::vector<uint8_t> SaveWhole(PresetFile& look) {
    const int32_t size = look.SaveSize(31, nullptr, nullptr, nullptr, look.name.c_str(), static_cast<int>(look.name.size()));
    if (size <= 0) std::abort();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!look.Save(Memory(bytes), 31, nullptr, nullptr, nullptr, look.name.c_str(), static_cast<int>(look.name.size())))
        std::abort();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Pipeline pipeline;
    if (size > 1u << 20) return 0;
    std::vector<uint8_t> input(data, data + size);

    PresetFile reader;
    PipelineScope::ToolList list;
    reader.LoadToolsInto(Memory(input), list);
    ToolId inputId = 0, outputId = 0;
    reader.ReadIOToolIds(Memory(input), inputId, outputId);
    for (uint32_t id : {uint32_t{'imag'}, uint32_t{'imgi'}, uint32_t{'imgo'}}) {
        PresetFile::Image image;
        reader.LoadImage(Memory(input), id, &image);
        reader.LoadImage(Memory(input), id, nullptr);
    }

    PresetFile look;
    if (!look.Load(Memory(input), 29)) return 0;
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.lookStrength = look.strength;
    }
    std::vector<uint8_t> first = SaveWhole(look);
    PresetFile again;
    if (!again.Load(Memory(first), 29)) std::abort();
    if (again.strength != look.strength || again.name != look.name) std::abort();
    if (SaveWhole(again) != first) std::abort();
    return 0;
}
