#pragma once
// The filter effect: renders its "Source" clip into "Output" through the engine with the look kept in
// "customLookData", and opens the editor on the current frame from its "Apply Look..." button.
#include <string>

#include "ofx/HostFrames.h"
#include "ofx/LookDataBuffer.h"
#include "ofx/support/ImageEffect.h"

class VTVodiruPlugin : public OFX::ImageEffect {
public:
    explicit VTVodiruPlugin(OfxImageEffectHandle handle);
    ~VTVodiruPlugin() override;

    void render(const OFX::RenderArguments& args) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip, double& identityTime) override;
    bool getRegionOfDefinition(const OFX::RegionOfDefinitionArguments& args, OfxRectD& rod) override;
    void getRegionsOfInterest(const OFX::RegionsOfInterestArguments& args, OFX::RegionOfInterestSetter& rois) override;
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) override;
    void changedClip(const OFX::InstanceChangedArgs& args, const std::string& clipName) override;

    // Runs under the engine lock.
    void RenderWithEngine(const HostImageLayout& source, const HostImageLayout& output, double time);
    // The modal editing session; runs without the engine lock.
    void DoModalUI();

    // Render flags for the engine, by the source's row order.
    static constexpr int kRenderFlags = 0x531;
    static constexpr int kRowsAscendingFlag = 0x8;

private:
    void ShowMessage(const std::string& text) const;

    OFX::Clip* outputClip_;
    OFX::Clip* sourceClip_;
    OFX::CustomParam* lookParam_;
    OFX::BooleanParam* hiddenSwitch_;
    LookDataBuffer look_;
    double lastRenderTime_ = 0;
    double lastChangeTime_ = 0;
};
