#pragma once
// An effect's copy of its look: the bytes of a look stream, owned.
#include <cstdint>
#include <string>
#include <utility>

class LookDataBuffer {
public:
    LookDataBuffer() = default;
    ~LookDataBuffer() { Free(); }
    LookDataBuffer(const LookDataBuffer&) = delete;
    LookDataBuffer& operator=(const LookDataBuffer&) = delete;

    // n bytes (not initialised unless unchanged), or null for 0 bytes or a failed allocation.
    uint8_t* Resize(uint32_t n);
    void Free();

    // The parameter text of the look; empty for a look of 4 bytes or fewer.
    void ToText(std::string& text) const;
    // Takes the look of a parameter text. An empty text or a count of 4 or fewer keeps the current
    // look; a damaged text leaves no look and answers false.
    bool FromText(const std::string& text);

    void Swap(LookDataBuffer& other) {
        std::swap(bytes_, other.bytes_);
        std::swap(count_, other.count_);
    }

    const uint8_t* Bytes() const { return bytes_; }
    uint32_t Count() const { return count_; }
    // A look is present when the buffer holds more than 4 bytes.
    bool HasLook() const { return bytes_ && count_ > 4; }

private:
    uint8_t* bytes_ = nullptr;
    uint32_t count_ = 0;
};
