#pragma once
#include <array>
#include <cstddef>

inline constexpr int kPanalogEntryCount = 1024;

// The Panalog decoding table: entry k (the 10-bit code k) is one linear value repeated four times, one
// float for each of red, green, blue and alpha. Shared by the tool's transfer curve and its renders.
extern const std::array<float, 4 * kPanalogEntryCount> PanalogDecodeTable;
