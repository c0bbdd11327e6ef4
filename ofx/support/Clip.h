#pragma once
// Clip descriptors, clip instances and the images fetched from them.
#include <memory>
#include <string>

#include "ofx/api/OfxImageEffect.h"
#include "ofx/support/PropertySet.h"

namespace OFX {

enum BitDepthEnum {
    eBitDepthNone,
    eBitDepthUByte,
    eBitDepthUShort,
    eBitDepthHalf,
    eBitDepthFloat,
    eBitDepthUByteBGR,
    eBitDepthUShortBGR,
    eBitDepthFloatBGR,
    eBitDepthCustom,  // any token this library does not know
};

enum PixelComponentEnum {
    ePixelComponentNone,
    ePixelComponentRGBA,
    ePixelComponentRGB,
    ePixelComponentAlpha,
    ePixelComponentCustom,
};

BitDepthEnum MapBitDepth(const std::string& token);
PixelComponentEnum MapPixelComponents(const std::string& token);

class ClipDescriptor {
public:
    explicit ClipDescriptor(OfxPropertySetHandle props) : props_(props) {}
    void addSupportedComponent(PixelComponentEnum components);
    void setTemporalClipAccess(bool on);
    void setSupportsTiles(bool on);
    void setIsMask(bool on);

private:
    PropertySet props_;
    int components_ = 0;
};

// An image fetched from a clip; the destructor hands it back to the host.
class Image {
public:
    explicit Image(OfxPropertySetHandle props);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void* getPixelData() const { return data_; }
    OfxRectI getBounds() const { return bounds_; }
    int getRowBytes() const { return rowBytes_; }
    BitDepthEnum getPixelDepth() const { return depth_; }
    PixelComponentEnum getPixelComponents() const { return components_; }
    const std::string& getPixelDepthToken() const { return depthToken_; }
    const std::string& getPixelComponentsToken() const { return componentsToken_; }
    std::string getPreMultiplication() const;
    double getPixelAspectRatio() const { return pixelAspect_; }

private:
    PropertySet props_;
    void* data_ = nullptr;
    OfxRectI bounds_{};
    int rowBytes_ = 0;
    std::string depthToken_, componentsToken_;
    BitDepthEnum depth_ = eBitDepthNone;
    PixelComponentEnum components_ = ePixelComponentNone;
    double pixelAspect_ = 1.0;
};

class Clip {
public:
    Clip(std::string name, OfxImageClipHandle handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }

    // The image at a time, or null when the host has none there.
    std::unique_ptr<Image> fetchImage(double time) const;
    OfxRectD getRegionOfDefinition(double time) const;

private:
    std::string name_;
    OfxImageClipHandle handle_;
};

}  // namespace OFX
