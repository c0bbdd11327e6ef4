/*
 * Implements the descriptor used while the host describes an effect, and the base class for effect
 * instances. Both fetch their property set and parameter set from the host when built, and host
 * failures surface as SuiteError through Check. The descriptor appends supported contexts and
 * depths at rising indices and owns the clip and parameter descriptors it defines. An instance
 * creates Clip and parameter wrappers by name on first use and caches them. The virtual hooks
 * return no answer by default, and Dispatch turns that into a default reply.
 */
#include "ofx/support/ImageEffect.h"

#include "ofx/support/Suites.h"

namespace OFX {

namespace {
// Index 0 is the empty slot for eContextNone, and each other index equals its ContextEnum value.
// MapContext and addSupportedContext both depend on this order.
const char* const kContextTokens[] = {"", kOfxImageEffectContextGenerator, kOfxImageEffectContextFilter,
                                      kOfxImageEffectContextTransition, kOfxImageEffectContextPaint,
                                      kOfxImageEffectContextGeneral, kOfxImageEffectContextRetimer};
}

// The search starts at 1, so the empty string never matches. For example, the filter context
// string matches at index 2 and is cast to the enum value 2.
ContextEnum MapContext(const std::string& token) {
    for (int c = 1; c <= eContextRetimer; ++c)
        if (token == kContextTokens[c]) return static_cast<ContextEnum>(c);
    return eContextNone;
}

ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle) : handle_(handle) {
    OfxPropertySetHandle props = nullptr;
    Check(Suites().effect->getPropertySet(handle, &props), "effect properties");
    props_ = PropertySet(props);
    Check(Suites().effect->getParamSet(handle, &params_), "effect parameters");
}

void ImageEffectDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                      const std::string& longLabel) {
    props_.setString(kOfxPropLabel, label);
    props_.setString(kOfxPropShortLabel, shortLabel);
    props_.setString(kOfxPropLongLabel, longLabel);
}
void ImageEffectDescriptor::setPluginGrouping(const std::string& group) {
    props_.setString(kOfxImageEffectPluginPropGrouping, group);
}
void ImageEffectDescriptor::setPluginDescription(const std::string& description) {
    props_.setString(kOfxPropPluginDescription, description);
}
// Each call writes at the next index, so contexts accumulate in the order they are added.
void ImageEffectDescriptor::addSupportedContext(ContextEnum context) {
    props_.setString(kOfxImageEffectPropSupportedContexts, kContextTokens[context], contexts_++);
}
void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum depth) {
    // The blue-first depths are image tokens only; a descriptor never advertises them.
    const char* token = depth == eBitDepthUByte    ? kOfxBitDepthByte
                        : depth == eBitDepthUShort ? kOfxBitDepthShort
                        : depth == eBitDepthHalf   ? kOfxBitDepthHalf
                        : depth == eBitDepthFloat  ? kOfxBitDepthFloat
                                                   : nullptr;
    // The throw happens before anything is written, and depths_ does not advance, so a rejected
    // depth leaves no gap in the list.
    if (!token) throw SuiteError{kOfxStatErrValue, "bit depth a descriptor cannot advertise"};
    props_.setString(kOfxImageEffectPropSupportedPixelDepths, token, depths_++);
}
void ImageEffectDescriptor::setSingleInstance(bool on) { props_.setInt(kOfxImageEffectPluginPropSingleInstance, on); }
void ImageEffectDescriptor::setHostFrameThreading(bool on) {
    props_.setInt(kOfxImageEffectPluginPropHostFrameThreading, on);
}
// Any value other than the two named ones is advertised as fully safe.
void ImageEffectDescriptor::setRenderThreadSafety(RenderSafetyEnum safety) {
    props_.setString(kOfxImageEffectPluginRenderThreadSafety,
                     safety == eRenderUnsafe         ? kOfxImageEffectRenderUnsafe
                     : safety == eRenderInstanceSafe ? kOfxImageEffectRenderInstanceSafe
                                                     : kOfxImageEffectRenderFullySafe);
}
void ImageEffectDescriptor::setSupportsMultiResolution(bool on) {
    props_.setInt(kOfxImageEffectPropSupportsMultiResolution, on);
}
void ImageEffectDescriptor::setSupportsTiles(bool on) { props_.setInt(kOfxImageEffectPropSupportsTiles, on); }
void ImageEffectDescriptor::setRenderTwiceAlways(bool on) {
    props_.setInt(kOfxImageEffectPluginPropFieldRenderTwiceAlways, on);
}
void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool on) {
    props_.setInt(kOfxImageEffectPropSupportsMultipleClipPARs, on);
}
void ImageEffectDescriptor::setTemporalClipAccess(bool on) {
    props_.setInt(kOfxImageEffectPropTemporalClipAccess, on);
}

// Each descriptor is kept on the heap, so the returned reference stays valid when clips_ grows.
ClipDescriptor& ImageEffectDescriptor::defineClip(const std::string& name) {
    OfxPropertySetHandle props = nullptr;
    Check(Suites().effect->clipDefine(handle_, name.c_str(), &props), name.c_str());
    clips_.push_back(std::make_unique<ClipDescriptor>(props));
    return *clips_.back();
}

// The host defines the parameter first. If Check throws, nothing is stored. The reference is taken
// before the move, and the heap object itself does not move.
template <class D>
D& ImageEffectDescriptor::defineParam(const char* type, const std::string& name) {
    OfxPropertySetHandle props = nullptr;
    Check(Suites().param->paramDefine(params_, type, name.c_str(), &props), name.c_str());
    auto descriptor = std::make_unique<D>(name, props);
    D& result = *descriptor;
    paramDescriptors_.push_back(std::move(descriptor));
    return result;
}

PageParamDescriptor& ImageEffectDescriptor::definePageParam(const std::string& name) {
    return defineParam<PageParamDescriptor>(kOfxParamTypePage, name);
}
PushButtonParamDescriptor& ImageEffectDescriptor::definePushButtonParam(const std::string& name) {
    return defineParam<PushButtonParamDescriptor>(kOfxParamTypePushButton, name);
}
CustomParamDescriptor& ImageEffectDescriptor::defineCustomParam(const std::string& name) {
    return defineParam<CustomParamDescriptor>(kOfxParamTypeCustom, name);
}
BooleanParamDescriptor& ImageEffectDescriptor::defineBooleanParam(const std::string& name) {
    return defineParam<BooleanParamDescriptor>(kOfxParamTypeBoolean, name);
}

// The property name is the RoI prefix followed by the clip's name, so a clip named "Source" writes
// under the prefix plus "Source". set_ is what anySet reports to Dispatch.
void RegionOfInterestSetter::setRegionOfInterest(const Clip& clip, const OfxRectD& region) {
    const std::string name = kOfxImageClipPropRoI_ + clip.name();
    out_.setDouble(name.c_str(), region.x1, 0);
    out_.setDouble(name.c_str(), region.y1, 1);
    out_.setDouble(name.c_str(), region.x2, 2);
    out_.setDouble(name.c_str(), region.y2, 3);
    set_ = true;
}

ImageEffect::ImageEffect(OfxImageEffectHandle handle) : handle_(handle) {
    OfxPropertySetHandle props = nullptr;
    Check(Suites().effect->getPropertySet(handle, &props), "effect properties");
    props_ = PropertySet(props);
    Check(Suites().effect->getParamSet(handle, &params_), "effect parameters");
    // When the context property is missing, the empty fallback maps to eContextNone.
    context_ = MapContext(props_.getStringOr(kOfxImageEffectPropContext, ""));
}

ImageEffect::~ImageEffect() = default;

// These defaults give no answer, so Dispatch replies with the default and the host uses its own
// behaviour.
bool ImageEffect::isIdentity(const IsIdentityArguments&, Clip*&, double&) { return false; }
bool ImageEffect::getRegionOfDefinition(const RegionOfDefinitionArguments&, OfxRectD&) { return false; }
void ImageEffect::getRegionsOfInterest(const RegionsOfInterestArguments&, RegionOfInterestSetter&) {}
void ImageEffect::changedParam(const InstanceChangedArgs&, const std::string&) {}
void ImageEffect::changedClip(const InstanceChangedArgs&, const std::string&) {}

// operator[] inserts an empty entry first. If Check then throws, the entry stays empty and the
// next call tries again.
Clip* ImageEffect::fetchClip(const std::string& name) {
    auto& clip = clips_[name];
    if (!clip) {
        OfxImageClipHandle handle = nullptr;
        Check(Suites().effect->clipGetHandle(handle_, name.c_str(), &handle, nullptr), name.c_str());
        clip = std::make_unique<Clip>(name, handle);
    }
    return clip.get();
}

OfxParamHandle ImageEffect::paramHandle(const std::string& name) const {
    OfxParamHandle handle = nullptr;
    Check(Suites().param->paramGetHandle(params_, name.c_str(), &handle, nullptr), name.c_str());
    return handle;
}

// Custom and boolean parameters share one cache keyed by name, so a name first fetched as another
// kind makes this throw.
CustomParam* ImageEffect::fetchCustomParam(const std::string& name) {
    auto& param = paramObjects_[name];
    if (!param) param = std::make_unique<CustomParam>(name, paramHandle(name));
    auto* custom = dynamic_cast<CustomParam*>(param.get());
    if (!custom) throw SuiteError{kOfxStatErrUnknown, name + " is not a custom parameter"};
    return custom;
}

BooleanParam* ImageEffect::fetchBooleanParam(const std::string& name) {
    auto& param = paramObjects_[name];
    if (!param) param = std::make_unique<BooleanParam>(name, paramHandle(name));
    auto* boolean = dynamic_cast<BooleanParam*>(param.get());
    if (!boolean) throw SuiteError{kOfxStatErrUnknown, name + " is not a boolean parameter"};
    return boolean;
}

// Returns 0 both when the host has no timeline suite and when the call fails, so these cases
// cannot be told apart from a real time of 0.
double ImageEffect::timeLineGetTime() const {
    double time = 0;
    if (!Suites().timeLine || Suites().timeLine->getTime(handle_, &time) != kOfxStatOK) return 0;
    return time;
}

bool ImageEffect::sendMessage(const char* type, const std::string& id, const std::string& text) const {
    return SendHostMessage(handle_, type, id.c_str(), text);
}

}  // namespace OFX
