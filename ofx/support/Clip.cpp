/*
 * Translates the host's pixel-depth and component strings into the library's enums, and wraps host
 * clip and image handles. ClipDescriptor writes clip properties during description. Clip asks the
 * effect suite for images and regions. Each Image reads every property it needs once, when it is
 * built, and returns its host image in the destructor, so each Image owns exactly one host image
 * reference.
 */
#include "ofx/support/Clip.h"

#include <cstring>

#include "ofx/support/Suites.h"

namespace OFX {

// Scans the table in order. A token that matches no entry, such as one a newer host adds, maps to
// eBitDepthCustom instead of failing.
BitDepthEnum MapBitDepth(const std::string& token) {
    static const struct { const char* token; BitDepthEnum depth; } kDepths[] = {
        {kOfxBitDepthNone, eBitDepthNone},         {kOfxBitDepthByte, eBitDepthUByte},
        {kOfxBitDepthShort, eBitDepthUShort},      {kOfxBitDepthHalf, eBitDepthHalf},
        {kOfxBitDepthFloat, eBitDepthFloat},       {kOfxBitDepthByteBGR, eBitDepthUByteBGR},
        {kOfxBitDepthShortBGR, eBitDepthUShortBGR}, {kOfxBitDepthFloatBGR, eBitDepthFloatBGR},
    };
    for (const auto& d : kDepths)
        if (token == d.token) return d.depth;
    return eBitDepthCustom;
}

// Works like MapBitDepth. Any unrecognised component string maps to ePixelComponentCustom.
PixelComponentEnum MapPixelComponents(const std::string& token) {
    if (token == kOfxImageComponentNone) return ePixelComponentNone;
    if (token == kOfxImageComponentRGBA) return ePixelComponentRGBA;
    if (token == kOfxImageComponentRGB) return ePixelComponentRGB;
    if (token == kOfxImageComponentAlpha) return ePixelComponentAlpha;
    return ePixelComponentCustom;
}

// Each call writes at the next index, so adding RGBA and then Alpha fills indices 0 and 1. Custom
// or None writes the None token.
void ClipDescriptor::addSupportedComponent(PixelComponentEnum components) {
    const char* token = components == ePixelComponentRGBA   ? kOfxImageComponentRGBA
                        : components == ePixelComponentRGB  ? kOfxImageComponentRGB
                        : components == ePixelComponentAlpha ? kOfxImageComponentAlpha
                                                              : kOfxImageComponentNone;
    props_.setString(kOfxImageEffectPropSupportedComponents, token, components_++);
}
void ClipDescriptor::setTemporalClipAccess(bool on) { props_.setInt(kOfxImageEffectPropTemporalClipAccess, on); }
void ClipDescriptor::setSupportsTiles(bool on) { props_.setInt(kOfxImageEffectPropSupportsTiles, on); }
void ClipDescriptor::setIsMask(bool on) { props_.setInt(kOfxImageClipPropIsMask, on); }

// Every host read happens here, so the getters below never go back to the host.
Image::Image(OfxPropertySetHandle props) : props_(props) {
    try {
        data_ = props_.getPointer(kOfxImagePropData);
        bounds_ = {props_.getInt(kOfxImagePropBounds, 0), props_.getInt(kOfxImagePropBounds, 1),
                   props_.getInt(kOfxImagePropBounds, 2), props_.getInt(kOfxImagePropBounds, 3)};
        rowBytes_ = props_.getInt(kOfxImagePropRowBytes);
        depthToken_ = props_.getString(kOfxImageEffectPropPixelDepth);
        componentsToken_ = props_.getString(kOfxImageEffectPropComponents);
        // A missing aspect ratio counts as square pixels, 1.0.
        pixelAspect_ = props_.getDoubleOr(kOfxImagePropPixelAspectRatio, 1.0);
    } catch (...) {
        Suites().effect->clipReleaseImage(props);
        throw;
    }
    // Mapping the strings needs no host calls, so it stays outside the try block.
    depth_ = MapBitDepth(depthToken_);
    components_ = MapPixelComponents(componentsToken_);
}

Image::~Image() { Suites().effect->clipReleaseImage(props_.handle()); }

// When the host does not report premultiplication, the image is treated as opaque.
std::string Image::getPreMultiplication() const {
    return props_.getStringOr(kOfxImageEffectPropPreMultiplication, kOfxImageOpaque);
}

// A failed status or a null image gives an empty pointer instead of an exception, but the Image
// constructor can still throw.
std::unique_ptr<Image> Clip::fetchImage(double time) const {
    OfxPropertySetHandle image = nullptr;
    if (Suites().effect->clipGetImage(handle_, time, nullptr, &image) != kOfxStatOK || !image) return nullptr;
    return std::make_unique<Image>(image);
}

OfxRectD Clip::getRegionOfDefinition(double time) const {
    OfxRectD rod{};
    // A failing status throws, with the clip's name as context, so rod is returned only when the
    // call succeeded.
    Check(Suites().effect->clipGetRegionOfDefinition(handle_, time, &rod), name_.c_str());
    return rod;
}

}  // namespace OFX
