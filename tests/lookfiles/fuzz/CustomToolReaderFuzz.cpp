// Feeds one byte string to the custom-tool reader, from memory as from a file. Besides not crashing,
// a tool that loads names a known kind, carries finite values and reads the same both ways.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/CustomToolFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Pipeline pipeline;
    static const std::string path = "/tmp/rz_custom_tool_fuzz_" + std::to_string(getpid()) + ".vu5t";
    if (size > 1u << 20) return 0;
    std::vector<uint8_t> input(data, data + size);
    CustomToolFile memory;
    const auto fromMemory = memory.Load(XFileSpec(input.data(), static_cast<uint32_t>(input.size())));
    CustomToolFile::Image icon;
    memory.ReadIcon(XFileSpec(input.data(), static_cast<uint32_t>(input.size())), icon);

    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    CustomToolFile disk;
    const auto fromFile = disk.Load(XFileSpec(path));
    std::remove(path.c_str());
    if (!fromMemory != !fromFile) std::abort();
    if (!fromFile) return 0;
    if (!FindToolKind(fromFile->toolId)) std::abort();
    // The name is the file's title, which a block in memory has not: the rest must agree.
    if (fromMemory->toolId != fromFile->toolId || fromMemory->category != fromFile->category) std::abort();
    if (fromMemory->values.size() != fromFile->values.size()) std::abort();
    for (size_t i = 0; i < fromFile->values.size(); ++i)
        if (!std::isfinite(fromFile->values[i]) || std::memcmp(&fromFile->values[i], &fromMemory->values[i], sizeof(double)) != 0)
            std::abort();
    return 0;
}
