#pragma once
#include <cstdint>
#include <string>

// The program's version for the about box: "%d.%d.%d.%d", or "%d.%d.%d" when the fourth part is 0,
// or "%d.%d" when the third is 0 as well.
void ReadVersionString(std::string& text);

// The same text from a file version's two double words (major.minor, third.fourth, 16 bits each;
// only the low byte of each part is used).
void FormatFileVersion(uint32_t mostSignificant, uint32_t leastSignificant, std::string& text);
