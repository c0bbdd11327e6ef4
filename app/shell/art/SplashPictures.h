#pragma once
#include <cstddef>
#include <cstdint>

class ImageBuffer;

// The about box's title pictures, 1001 and 1002, each 570 x 270; false for another id or data that
// does not decode to that size.
bool LoadSplashPicture(int id, ImageBuffer& target);

// Written by SplashGenerator (app/shell/art/generator).
namespace SplashPictureData {
extern const uint8_t kPicture1001[];
extern const uint8_t kPicture1002[];
extern const size_t kPicture1001Size, kPicture1002Size;
}  // namespace SplashPictureData
