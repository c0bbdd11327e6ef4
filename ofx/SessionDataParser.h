#pragma once
// The text form of a look in the "customLookData" parameter: the byte count as eight hexadecimal
// digits and a line end, then two digits per byte with a line end after every 32nd byte and after
// the last one.
#include <cstddef>
#include <cstdint>
#include <string>

class SessionDataParser {
public:
    virtual ~SessionDataParser() = default;

    // Characters to reserve for a look of n bytes, the terminating zero included.
    static uint32_t EncodedSize(uint32_t count);

    // Writes the text of the bytes into output, which it starts empty.
    void Encode(const uint8_t* bytes, uint32_t count, std::string& output, size_t room);

    // The count of the text's first line; 0 when the text does not start with a hexadecimal number.
    // White space before it is skipped, here and by Decode alike.
    static uint32_t ReadCount(const std::string& text);

    // Reads the bytes into the destination. False, with nothing promised about the destination, when
    // the count is above the capacity or the text does not hold that many well-formed byte pairs.
    // Line ends may be "\n" or "\r\n".
    bool Decode(const std::string& text, uint8_t* destination, uint32_t capacity);

    void PutByte(uint8_t b);

private:
    void Append(const char* item);
    // The count into `count`; answers the position after its digits.
    static size_t ParseCount(const std::string& text, uint32_t& count);

    std::string* output_ = nullptr;
    size_t outputRoom_ = 0;
    uint8_t* destination_ = nullptr;
    uint32_t writePosition_ = 0;
    uint32_t capacity_ = 0;
};
