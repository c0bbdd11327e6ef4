#pragma once
#include <cstdint>
#include <string>

// What a byte stream is opened on: a file path, or a memory block that the caller owns and keeps
// alive while the stream is open (session data in memory and in shared memory).
struct XFileSpec {
    std::string path;
    uint8_t* memoryBlock = nullptr;  // when set, the path is never touched
    uint32_t memoryBlockSize = 0;

    XFileSpec() = default;
    explicit XFileSpec(std::string filePath) : path(std::move(filePath)) {}
    XFileSpec(void* block, uint32_t size) : memoryBlock(static_cast<uint8_t*>(block)), memoryBlockSize(size) {}

    // Replaces the extension of the last path component (a dot within its last 8 characters, never
    // its first) by the given one, or appends it: Night.alt -> Night.vu5, Night -> Night.vu5.
    void SetExtension(const char* extension);
    // Same path (memory blocks are not compared). File names are case sensitive here.
    bool SamePath(const XFileSpec& other) const { return path == other.path; }
};
