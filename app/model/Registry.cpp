/*
 * Stores the editor's settings as named values under one key through the platform settings layer.
 * Four-byte values are read as little-endian signed integers, and integers and byte arrays are
 * written back. Every write reports its success to Written, which tracks under a mutex whether the
 * current spell of failures has been reported and calls the reporter outside the lock.
 * RegistryValues reads the whole key into a map once, for callers such as Preferences::Load that
 * need several values.
 */
#include "app/model/Registry.h"

#include "platform/settings/Settings.h"

#include <mutex>
#include <utility>

namespace {

const char* const kEditorKey = "Software\\KestruneSoftware\\RozuvodoreZU";

int32_t LittleEndianInt(const uint8_t* bytes) {
    // Byte 0 is the lowest: bytes 01 00 00 00 give 1, and four FF bytes give -1 after the cast to
    // signed.
    const uint32_t u = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(u);
}

struct WriteFailures {
    std::mutex lock;
    std::function<void()> report;
    // Whether the current spell of failures has already been reported.
    bool said = false;
};

WriteFailures& Failures() {
    static WriteFailures failures;
    return failures;
}

void Written(bool ok) {
    WriteFailures& f = Failures();
    std::function<void()> report;
    {
        std::lock_guard<std::mutex> hold(f.lock);
        if (ok || f.said) {
            // A success clears said, so the next failure reports again; a failure while said keeps
            // it set and reports nothing.
            f.said = f.said && !ok;
            return;
        }
        f.said = true;
        // The reporter is copied under the lock and called after it is released, so it can write
        // settings or replace itself without deadlocking on this non-recursive mutex.
        report = f.report;
    }
    if (report) report();
}

}  // namespace

void SetRegistryWriteFailureReport(std::function<void()> report, bool alreadySaid) {
    WriteFailures& f = Failures();
    std::lock_guard<std::mutex> hold(f.lock);
    f.report = std::move(report);
    f.said = alreadySaid;
}

bool RegistryKept() { return Platform::CanWriteSettings(kEditorKey) && Platform::CanReadSettings(kEditorKey); }

int32_t ReadRegistryDword(const char* name) {
    Platform::SettingValue value;
    if (!name || !Platform::ReadSetting(kEditorKey, name, value)) return 0;
    // As the registry did, the stored type is not checked, but a value of another size is no number.
    return value.bytes.size() == 4 ? LittleEndianInt(value.bytes.data()) : 0;
}

void WriteRegistryDword(const char* name, int32_t value) {
    if (name) Written(Platform::WriteSettingDword(kEditorKey, name, static_cast<uint32_t>(value)));
}

void ReadRegistryIntArray(const char* name, std::vector<int32_t>& list) {
    list.clear();
    Platform::SettingValue value;
    if (!name || !Platform::ReadSetting(kEditorKey, name, value)) return;
    // Ten bytes give two integers; the last two bytes are left out.
    for (size_t at = 0; at + 4 <= value.bytes.size(); at += 4) list.push_back(LittleEndianInt(value.bytes.data() + at));
}

void WriteRegistryIntArray(const char* name, const std::vector<int32_t>& list) {
    std::vector<uint8_t> bytes;
    for (int32_t v : list)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    WriteRegistryBinary(name, bytes);
}

bool ReadRegistryBinary(const char* name, std::vector<uint8_t>& bytes) {
    bytes.clear();
    Platform::SettingValue value;
    if (!name || !Platform::ReadSetting(kEditorKey, name, value)) return false;
    bytes = std::move(value.bytes);
    return true;
}

void WriteRegistryBinary(const char* name, const std::vector<uint8_t>& bytes) {
    if (!name) return;
    Platform::SettingValue value;
    value.type = Platform::SettingType::Binary;
    value.bytes = bytes;
    Written(Platform::WriteSetting(kEditorKey, name, value));
}

RegistryValues::RegistryValues() {
    // Only the bytes are kept, not the type, so Dword reads any four-byte value as
    // ReadRegistryDword does.
    for (auto& [name, value] : Platform::ReadSettings(kEditorKey)) values_[name] = std::move(value.bytes);
}

int32_t RegistryValues::Dword(const char* name) const {
    // A null name gives end(), and so 0.
    const auto found = name ? values_.find(name) : values_.end();
    return found != values_.end() && found->second.size() == 4 ? LittleEndianInt(found->second.data()) : 0;
}
