#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Single values under the editor's settings key ("Software\KestruneSoftware\RozuvodoreZU" in the
// per-user settings store). Each call opens, reads or writes, and closes; a write that fails is
// told to the reporter below, if one is set.

// A four-byte value; 0 when it is missing or holds any other number of bytes.
// True when the editor's settings can be kept: its key's folder exists or can be made and is
// writable, and its file is missing or readable (a file that cannot be read is never replaced).
bool RegistryKept();
// report is called on the first write that fails and then not again until a write succeeds: one
// notice per spell of failures, not one per value. alreadySaid: the user was told at start-up that
// nothing will be kept, so the spell counts as said. An empty report drops failures.
void SetRegistryWriteFailureReport(std::function<void()> report, bool alreadySaid);
int32_t ReadRegistryDword(const char* name);
void WriteRegistryDword(const char* name, int32_t value);
// Empties list, then appends the value's bytes as little-endian 32-bit integers (a tail shorter than
// four bytes is ignored).
void ReadRegistryIntArray(const char* name, std::vector<int32_t>& list);
// One binary value of four bytes per integer; an empty list writes an empty value.
void WriteRegistryIntArray(const char* name, const std::vector<int32_t>& list);
// A binary value's bytes; false (bytes empty) when it is missing.
bool ReadRegistryBinary(const char* name, std::vector<uint8_t>& bytes);
void WriteRegistryBinary(const char* name, const std::vector<uint8_t>& bytes);

// Every value under the editor's key, read from the store once; for a caller reading several.
class RegistryValues {
public:
    RegistryValues();
    // As ReadRegistryDword, from what was read.
    int32_t Dword(const char* name) const;

private:
    std::unordered_map<std::string, std::vector<uint8_t>> values_;
};
