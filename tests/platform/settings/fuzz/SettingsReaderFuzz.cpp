// Feeds one byte string to the settings store as its file: reading never fails on it, every value
// read is one of the three kinds, and a value written next to what was read reads back as written
// while every value read before keeps its bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/settings/Settings.h"

namespace {
namespace fs = std::filesystem;
const char* const kKey = "Software\\KestruneSoftware\\RozuvodoreZU";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = fs::temp_directory_path() / ("rz_settings_fuzz_" + std::to_string(getpid()));
    static const bool pointed = setenv("XDG_CONFIG_HOME", root.c_str(), 1) == 0;
    if (!pointed || size > 1u << 20) return 0;
    const fs::path folder = root / "Software" / "KestruneSoftware";
    fs::create_directories(folder);
    std::ofstream(folder / "RozuvodoreZU.conf", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const auto before = Platform::ReadSettings(kKey);
    for (const auto& [name, value] : before) {
        if (value.type != Platform::SettingType::String && value.type != Platform::SettingType::Dword &&
            value.type != Platform::SettingType::Binary)
            std::abort();
        if (value.type == Platform::SettingType::Dword && value.bytes.size() != 4) std::abort();
    }
    if (!Platform::WriteSettingDword(kKey, "FuzzWritten", 0x12345678u)) return 0;  // a file over the bound
    uint32_t back = 0;
    if (!Platform::ReadSettingDword(kKey, "FuzzWritten", back) || back != 0x12345678u) std::abort();
    for (const auto& [name, value] : Platform::ReadSettings(kKey)) {
        if (name == "FuzzWritten") continue;
        bool found = false;
        for (const auto& [oldName, oldValue] : before)
            if (oldName == name) found = oldValue.type == value.type && oldValue.bytes == value.bytes;
        if (!found) std::abort();
    }
    return 0;
}
