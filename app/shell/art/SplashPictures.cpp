/*
 * Decodes one of the two embedded JPEG title pictures, chosen by id, and copies it into target.
 * Only a decode of exactly 570 x 270 is accepted.
 */
#include "app/shell/art/SplashPictures.h"

#include "app/shell/images/JpegReader.h"
#include "ui/toolkit/ImageBuffer.h"

bool LoadSplashPicture(int id, ImageBuffer& target) {
    const uint8_t* data = id == 1001 ? SplashPictureData::kPicture1001 : id == 1002 ? SplashPictureData::kPicture1002 : nullptr;
    if (!data) return false;
    // Only 1001 or 1002 get this far, so any id other than 1001 takes 1002's size.
    const size_t size = id == 1001 ? SplashPictureData::kPicture1001Size : SplashPictureData::kPicture1002Size;
    ImageBuffer picture;
    JpegReader reader;
    if (!reader.ReadMemory(data, size, picture, 0, 0) || picture.Width() != 570 || picture.Height() != 270) return false;
    target.Allocate(570, 270, false);
    picture.Blit({0, 0, 570, 270}, target, 0, 0, 256, nullptr);
    return true;
}
