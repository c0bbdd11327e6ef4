#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

// The per-user settings store that replaces the registry: one file per key path under the user's
// configuration folder, holding typed values. Key paths use '\' between their parts, as the registry
// did ("Software\KestruneSoftware\RozuvodoreZU").
enum class SettingType : uint32_t { String = 1, Binary = 3, Dword = 4 };

struct SettingValue {
    SettingType type = SettingType::Binary;
    std::vector<uint8_t> bytes;  // a string without its terminating NUL; a Dword as 4 little-endian bytes
};

// False when the key or the value is missing, or the key path is not acceptable.
bool ReadSetting(const std::string& keyPath, const std::string& name, SettingValue& value);
// Every value of the key, read at once, in the order the file first names them.
std::vector<std::pair<std::string, SettingValue>> ReadSettings(const std::string& keyPath);
// Replaces the whole file at once (temporary file, then rename), so a crash mid-write loses nothing.
// A file under the key's name that cannot be read is left as it is (false): its values are unknown.
bool WriteSetting(const std::string& keyPath, const std::string& name, const SettingValue& value);

// True when the key's folder exists or can be made, and new files can be written into it and into
// the folder its file's links lead to.
bool CanWriteSettings(const std::string& keyPath);
// True when the key's file is missing or can be read.
bool CanReadSettings(const std::string& keyPath);

bool ReadSettingDword(const std::string& keyPath, const std::string& name, uint32_t& value);
bool WriteSettingDword(const std::string& keyPath, const std::string& name, uint32_t value);
bool ReadSettingString(const std::string& keyPath, const std::string& name, std::string& value);
bool WriteSettingString(const std::string& keyPath, const std::string& name, const std::string& value);

}  // namespace Platform
