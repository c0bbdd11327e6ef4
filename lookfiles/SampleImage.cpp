#include "lookfiles/SampleImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/SampleLook.h"
#include "core/tools/ToolCatalogue.h"
#include "platform/imaging/Resize.h"
#include "platform/paths/Paths.h"

namespace {

constexpr uint32_t kRawBytes = 120 * 90 * 3;

uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 1.0f ? 255 : static_cast<uint8_t>(std::lround(v * 255.0f));
}

bool CopyImage(const SampleImage::Image& source, SampleImage::Image& target) {
    if (!source.pixels || !target.AllocatePixels(source.width, source.height, false)) return false;
    for (int y = 0; y < source.height; ++y)
        std::memcpy(target.Row(y), source.Row(y), static_cast<size_t>(source.width) * 4);
    return true;
}

// Scaled copy of the whole source into a w x h image, each pixel the mean of what it covers.
bool Reduce(const SampleImage::Image& source, int w, int h, SampleImage::Image& target) {
    if (!target.AllocatePixels(w, h, false)) return false;
    return Imaging::Resize(reinterpret_cast<const uint8_t*>(source.pixels), source.rowBytes, source.width,
                           source.height, reinterpret_cast<uint8_t*>(target.pixels), target.rowBytes, w, h, 4,
                           Imaging::ResizeMode::SuperSample) == Imaging::kOk;
}

// Halved, taking the larger half of an odd size, while 240 or more wide.
void HalvedSize(int& w, int& h) {
    while (w >= 2 * SampleImage::kWidth) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
}

}  // namespace

SampleImage& SampleImage::Instance() {
    static SampleImage sample;
    return sample;
}

void SampleImage::SetReaders(PictureReader jpeg, PictureReader tiff) {
    jpeg_ = std::move(jpeg);
    tiff_ = std::move(tiff);
}

bool SampleImage::FromSourceView(Image& working) {
    if (!Pipeline::Exists()) return false;
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock lock(pipeline.displayLock);
    // The source as the input tool decodes it, before the chain: each thumbnail then shows what its
    // look gives on this picture, whatever look is applied now.
    const FloatBufferRGBA& display = pipeline.viewImages[Pipeline::kInputView];
    if (!display.pixels || display.width < kWidth || display.height < kFallbackHeight) return false;
    // The render thread's thumbnail pass renders square pixels; the frame shown keeps its aspect.
    const double wide = std::floor(display.width * pipeline.StoredPixelAspect());
    if (!(wide >= 1.0 && wide < 65536.0)) return false;
    // Straight to the size the halvings of the frame as shown (pixel aspect applied) would give.
    int w = static_cast<int>(wide), h = display.height;
    HalvedSize(w, h);
    std::vector<float> scaled(static_cast<size_t>(w) * h * 4);
    if (Imaging::Resize(reinterpret_cast<const float*>(display.pixels), display.rowBytes, display.width, display.height,
                        scaled.data(), w * 16, w, h, 4, Imaging::ResizeMode::SuperSample) != Imaging::kOk)
        return false;
    // In 8 bits; blue, green, red, alpha in memory.
    if (!working.AllocatePixels(w, h, false)) return false;
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<uint8_t*>(working.Row(y));
        const float* in = scaled.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, in += 4, out += 4) {
            out[0] = ToByte(in[2]);
            out[1] = ToByte(in[1]);
            out[2] = ToByte(in[0]);
            out[3] = ToByte(in[3]);
        }
    }
    return true;
}

bool SampleImage::FromFiles(Image& working) {
    const std::string folder = programFolder_.empty() ? Platform::ModuleFolder() : programFolder_;
    if (!folder.empty()) folderPath = folder;
    const auto decode = [&](const PictureReader& reader, const std::string& path) {
        // A picture that cannot be read is no picture: start-up goes on with the fallback.
        try {
            return reader && reader(path, working) && working.pixels && working.width > 0 && working.height > 0;
        } catch (...) {
            return false;
        }
    };
    const std::string jpeg = Platform::JoinPath(folderPath, "sample.jpg");
    if (XFile::Stat(jpeg.c_str()) != 0) return decode(jpeg_, jpeg);
    const std::string tiff = Platform::JoinPath(folderPath, "sample.tif");
    if (XFile::Stat(tiff.c_str()) != 0) return decode(tiff_, tiff);
    const std::string raw = Platform::JoinPath(folderPath, "sample.raw");
    if (XFile::Stat(raw.c_str()) == 0) return false;
    try {
        XFile file;
        file.Open(XFileSpec(raw), XFile::OpenMode::kRead);
        if (file.GetSize() != kRawBytes) return false;
        std::vector<uint8_t> rgb(kRawBytes);
        file.Read(rgb.data(), kRawBytes);
        if (!working.AllocatePixels(kWidth, kFallbackHeight, false)) return false;
        const uint8_t* in = rgb.data();
        for (int y = 0; y < kFallbackHeight; ++y)
            for (int x = 0; x < kWidth; ++x, in += 3)
                working.Row(y)[x].argb = 0xFF000000u | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
        return true;
    } catch (...) {
        return false;
    }
}

void SampleImage::Fit(const Image& source) {
    // Halving first: the picture comes out at the size the successive halvings give.
    int w = source.width, h = source.height;
    HalvedSize(w, h);
    Image halved;
    const Image* fitted = &source;
    if (w != source.width) {
        if (!Reduce(source, w, h, halved)) return;
        fitted = &halved;
    }
    if (w == kWidth) {
        CopyImage(*fitted, image);
        return;
    }
    // Stretched to 120 wide over a rectangle 2 pixels larger on every side, which cuts off a border
    // of the source.
    const int newHeight = static_cast<int>(int64_t{h} * kWidth / w);
    Image result;
    if (newHeight <= 0 || !result.AllocatePixels(kWidth, newHeight, false)) return;
    const double xStep = static_cast<double>(w) / (kWidth + 4), yStep = static_cast<double>(h) / (newHeight + 4);
    for (int y = 0; y < newHeight; ++y) {
        const double sy = std::clamp((y + 2 + 0.5) * yStep - 0.5, 0.0, h - 1.0);
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, h - 1);
        const double fy = sy - y0;
        for (int x = 0; x < kWidth; ++x) {
            const double sx = std::clamp((x + 2 + 0.5) * xStep - 0.5, 0.0, w - 1.0);
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, w - 1);
            const double fx = sx - x0;
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const auto c = [&](int xx, int yy) { return (fitted->Row(yy)[xx].argb >> shift) & 0xFF; };
                const double top = c(x0, y0) + (c(x1, y0) - static_cast<double>(c(x0, y0))) * fx;
                const double bottom = c(x0, y1) + (c(x1, y1) - static_cast<double>(c(x0, y1))) * fx;
                out |= static_cast<uint32_t>(std::lround(top + (bottom - top) * fy)) << shift;
            }
            result.Row(y)[x].argb = out;
        }
    }
    CopyImage(result, image);
}

void SampleImage::Load(bool currentFrame) {
    currentFrame_ = currentFrame;
    Image working;
    const bool found = (currentFrame && FromSourceView(working)) || FromFiles(working);
    if (found && working.width >= 1 && working.height >= 1) Fit(working);
    if (!image.pixels || image.width <= 0 || image.height <= 0) {
        image.AllocatePixels(kWidth, kFallbackHeight, false);  // zeroed: black, alpha 0
    }
}

bool SampleImage::CopyTo(Image& target) const { return CopyImage(image, target); }

SampleLook::Builder* SampleImage::BuildSampleLook(const XFileSpec* spec) {
    SampleLook::Builder* builder = new (std::nothrow) SampleLook::Builder();
    if (!builder) return nullptr;
    try {
        if (image.width <= 0) Load(currentFrame_);
        CopyTo(builder->thumbnail);
        if (spec) {
            LookPreset::PresetFile look;
            look.LoadToolsInto(*spec, builder->tools);
            look.ReadIOToolIds(*spec, builder->inputToolId, builder->outputToolId);
            if (builder->inputToolId != 0) builder->inputTool.reset(CreateTool(builder->inputToolId));
        }
    } catch (...) {
        // What was read so far stays; a look that cannot be read shows the sample unchanged.
    }
    builder->thumbnailFlags = SampleLook::Builder::kThumbnailFlags;
    return builder;
}
