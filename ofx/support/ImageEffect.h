#pragma once
// The effect descriptor (describe actions) and the effect instance base class, with the argument
// records of the actions the library dispatches to it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ofx/api/OfxImageEffect.h"
#include "ofx/support/Clip.h"
#include "ofx/support/Param.h"
#include "ofx/support/PropertySet.h"

namespace OFX {

enum ContextEnum { eContextNone, eContextGenerator, eContextFilter, eContextTransition, eContextPaint,
                   eContextGeneral, eContextRetimer };
ContextEnum MapContext(const std::string& token);

enum RenderSafetyEnum { eRenderUnsafe, eRenderInstanceSafe, eRenderFullySafe };

class ImageEffectDescriptor {
public:
    explicit ImageEffectDescriptor(OfxImageEffectHandle handle);

    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void setPluginGrouping(const std::string& group);
    void setPluginDescription(const std::string& description);
    void addSupportedContext(ContextEnum context);
    void addSupportedBitDepth(BitDepthEnum depth);
    void setSingleInstance(bool on);
    void setHostFrameThreading(bool on);
    void setRenderThreadSafety(RenderSafetyEnum safety);
    void setSupportsMultiResolution(bool on);
    void setSupportsTiles(bool on);
    void setRenderTwiceAlways(bool on);
    void setSupportsMultipleClipPARs(bool on);
    void setTemporalClipAccess(bool on);

    ClipDescriptor& defineClip(const std::string& name);
    PageParamDescriptor& definePageParam(const std::string& name);
    PushButtonParamDescriptor& definePushButtonParam(const std::string& name);
    CustomParamDescriptor& defineCustomParam(const std::string& name);
    BooleanParamDescriptor& defineBooleanParam(const std::string& name);

private:
    template <class D> D& defineParam(const char* type, const std::string& name);

    OfxImageEffectHandle handle_;
    PropertySet props_;
    OfxParamSetHandle params_ = nullptr;
    int contexts_ = 0, depths_ = 0;
    std::vector<std::unique_ptr<ClipDescriptor>> clips_;
    std::vector<std::unique_ptr<ParamDescriptor>> paramDescriptors_;
};

struct RenderArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
    OfxRectI renderWindow{};
    std::string fieldToRender;
};

struct IsIdentityArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
    OfxRectI renderWindow{};
    std::string fieldToRender;
};

struct RegionOfDefinitionArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
};

struct RegionsOfInterestArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
    OfxRectD regionOfInterest{};
};

struct InstanceChangedArgs {
    std::string reason;
    double time = 0;
    OfxPointD renderScale{1, 1};
};

class Clip;

// Collects the regions an effect asks of its input clips.
class RegionOfInterestSetter {
public:
    explicit RegionOfInterestSetter(OfxPropertySetHandle outArgs) : out_(outArgs) {}
    void setRegionOfInterest(const Clip& clip, const OfxRectD& region);
    bool anySet() const { return set_; }

private:
    PropertySet out_;
    bool set_ = false;
};

class ImageEffect {
public:
    explicit ImageEffect(OfxImageEffectHandle handle);
    virtual ~ImageEffect();
    ImageEffect(const ImageEffect&) = delete;
    ImageEffect& operator=(const ImageEffect&) = delete;

    OfxImageEffectHandle getHandle() const { return handle_; }
    ContextEnum getContext() const { return context_; }

    virtual void render(const RenderArguments& args) = 0;
    // True: the effect passes the clip through at that time, nothing is rendered.
    virtual bool isIdentity(const IsIdentityArguments& args, Clip*& identityClip, double& identityTime);
    // True when the region was set; false leaves the host's default.
    virtual bool getRegionOfDefinition(const RegionOfDefinitionArguments& args, OfxRectD& rod);
    virtual void getRegionsOfInterest(const RegionsOfInterestArguments& args, RegionOfInterestSetter& rois);
    virtual void changedParam(const InstanceChangedArgs& args, const std::string& paramName);
    virtual void changedClip(const InstanceChangedArgs& args, const std::string& clipName);

    // Owned by the effect; fetched once per name.
    Clip* fetchClip(const std::string& name);
    CustomParam* fetchCustomParam(const std::string& name);
    BooleanParam* fetchBooleanParam(const std::string& name);

    // The host time line's current time; 0 when the host offers no time line.
    double timeLineGetTime() const;

    // Shows a text to the user through the host; false when the host would not show it.
    bool sendMessage(const char* type, const std::string& id, const std::string& text) const;

private:
    OfxParamHandle paramHandle(const std::string& name) const;

    OfxImageEffectHandle handle_;
    PropertySet props_;
    OfxParamSetHandle params_ = nullptr;
    ContextEnum context_ = eContextNone;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::map<std::string, std::unique_ptr<Param>> paramObjects_;
};

}  // namespace OFX
