#pragma once
#include "ui/toolkit/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The camera panel's six zone masks (0 subject, 1 matte box, 2 lens, 3 camera body, 4 reel, 5 the
// whole rig's silhouette), 8-bit coverage made by art/generator/CameraMaskGenerator and kept
// run-length coded: pairs of (run length 1..255, coverage).
namespace CameraMasks {

constexpr int kZoneCount = 6;
constexpr int kPictureWidth = 857;
constexpr int kPictureHeight = 266;

struct Record {
    Rect design;  // where the mask lies on the 857 x 266 picture; the mask is exactly its size
    const uint8_t* runs;
    size_t runBytes;
};

// Null for a zone outside 0..5.
const Record* At(int zone);
// The design rectangles alone (the generator draws into them); empty for a zone outside 0..5.
constexpr Rect DesignRect(int zone) {
    constexpr Rect kDesign[kZoneCount] = {
        {0, 72, 91, 236},    {182, 89, 282, 221}, {282, 112, 405, 189},
        {394, 94, 593, 234}, {695, 78, 857, 230}, {182, 0, 604, 266},
    };
    return zone >= 0 && zone < kZoneCount ? kDesign[zone] : Rect{};
}
// The mask's bytes, rows from the top, one byte per pixel. Runs that overfill the mask are cut and
// a short coding leaves the rest transparent, so a damaged table can never write past the mask.
std::vector<uint8_t> Decode(int zone);

}  // namespace CameraMasks
