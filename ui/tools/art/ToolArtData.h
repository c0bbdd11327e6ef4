#pragma once
#include <cstddef>
#include <cstdint>

// The tool art as ToolArtGenerator writes it; read only through ToolArt.h.
namespace ToolArtData {
// Runs of (count, R, G, B) for colour pictures, (count, grey) for the exposure strip.
struct Runs {
    const uint8_t* bytes;
    size_t size;
};
extern const Runs kIconRuns[24];
extern const Runs kCorrectorSecond;
extern const Runs kExposureStrip;
extern const uint8_t kBypassSign[50 * 50];
extern const uint8_t kCustomWord[24 * 9];
extern const uint8_t kLampSprite[36 * 6 * 3];
}  // namespace ToolArtData
