#pragma once
#include <functional>
#include <string>

#include "core/tools/GenericWorld.h"
#include "lookfiles/XFile.h"

namespace SampleLook {
class Builder;
}

// The picture the look library shows every look on: 120 pixels wide, made from the ungraded frame or
// from a sample file beside the program (sample.jpg, sample.tif or sample.raw), else a black 120 x 90
// stand-in. Used on the user-interface thread.
class SampleImage {
public:
    using Image = GenericWorld<Int8PixelARGB>;
    // Decodes a picture file into target (sized to it, 4-byte pixels 0xAARRGGBB). False or a throw
    // when it cannot; the shell passes its JPEG and TIFF readers in.
    using PictureReader = std::function<bool(const std::string& path, Image& target)>;

    static constexpr int kWidth = 120;
    static constexpr int kFallbackHeight = 90;

    Image image;             // empty until the first Load
    std::string folderPath;  // where the sample files are looked for, set by Load

    static SampleImage& Instance();

    SampleImage() = default;
    SampleImage(const SampleImage&) = delete;
    SampleImage& operator=(const SampleImage&) = delete;

    void SetReaders(PictureReader jpeg, PictureReader tiff);
    // The folder of the sample files; the program's own folder when never set.
    void SetProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

    // Rebuilds the picture: from the Pipeline's input view (the ungraded source) when currentFrame is
    // asked for and that view is at least 120 x 90, else from the first sample file that exists. A file that cannot
    // be decoded gives the fallback (or keeps the picture already held); it never throws.
    void Load(bool currentFrame);
    // A new sample look for the look file (null: an empty look), its thumbnail a copy of the picture.
    // Null only when the builder cannot be allocated.
    SampleLook::Builder* BuildSampleLook(const XFileSpec* spec);

    // Copies the picture into target, sized to it.
    bool CopyTo(Image& target) const;

private:
    bool FromSourceView(Image& working);
    bool FromFiles(Image& working);
    // Halves a source 240 or more wide, then fits it to 120 wide.
    void Fit(const Image& source);

    PictureReader jpeg_, tiff_;
    std::string programFolder_;
    bool currentFrame_ = false;  // the choice of the last Load, for a picture made on demand
};
