// Feeds one byte string to the look reader as a file on disk, as the library and the session read
// looks: it must load exactly when the same bytes load from memory, into the same tools and values,
// and every value it loads must be finite.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"

namespace {

using LookPreset::PresetFile;

struct Loaded {
    bool ok = false;
    PipelineScope::ToolList tools;
};

void LoadFrom(const XFileSpec& spec, Loaded& into) {
    PresetFile file;
    into.ok = file.LoadToolsInto(spec, into.tools);
}

bool Same(const Loaded& a, const Loaded& b) {
    if (a.ok != b.ok || a.tools.size() != b.tools.size()) return false;
    for (size_t i = 0; i < a.tools.size(); ++i) {
        const auto& x = *a.tools[i];
        const auto& y = *b.tools[i];
        if (x.toolId != y.toolId || x.values.size() != y.values.size() || x.bypassed != y.bypassed) return false;
        if (!x.values.empty() && std::memcmp(x.values.data(), y.values.data(), x.values.size() * sizeof(double)) != 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Pipeline pipeline;
    static const std::string path = "/tmp/rz_look_file_fuzz_" + std::to_string(getpid()) + ".vu5";
    if (size > 1u << 20) return 0;
    std::vector<uint8_t> input(data, data + size);
    Loaded memory, disk;
    LoadFrom(XFileSpec(input.data(), static_cast<uint32_t>(input.size())), memory);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    LoadFrom(XFileSpec(path), disk);

    PresetFile whole;
    const bool loaded = whole.Load(XFileSpec(path), 29);
    std::remove(path.c_str());
    if (!Same(memory, disk)) std::abort();
    for (const auto& tool : disk.tools)
        for (double v : tool->values)
            if (!std::isfinite(v)) std::abort();
    if (loaded) {
        CriticalSectionLock lock(pipeline.renderLock);
        for (int i = 0; i < pipeline.ToolCount(); ++i)
            for (double v : pipeline.ToolAt(i)->values)
                if (!std::isfinite(v)) std::abort();
        if (!std::isfinite(whole.strength)) std::abort();
    }
    whole.ReleaseIOTools();
    return 0;
}
