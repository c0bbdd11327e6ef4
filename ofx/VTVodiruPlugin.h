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

    // Runs under the engine lock: 0 rendered (or copied, without a look), kNoEngine when the engine is
    // not loaded, else the engine's failure code (-1 also for a frame that cannot be described or
    // copied). The output is written only where it has pixels, whatever its row order and length.
    int RenderWithEngine(const HostImageLayout& source, const HostImageLayout& output, double time);
    static constexpr int kNoEngine = -255;
    // The modal editing session; runs without the engine lock.
    void DoModalUI();

    // Render flags for the engine, by the row order of the frames it is given.
    static constexpr int kRenderFlags = 0x531;
    static constexpr int kRowsAscendingFlag = 0x8;

    static constexpr const char* kUnreadableLookText =
        "Ziduvori Radivaro cannot read the look stored with this effect. Use \"Apply Look...\" to choose the look again.";

private:
    void ShowMessage(const std::string& text) const;
    // Fails the action with a message when the image's pixels cannot be addressed by their size.
    void RefuseUndescribable(const OFX::Image& image, const HostImageLayout& layout) const;
    // Shows the text on this instance and fails the action with it.
    [[noreturn]] void Fail(const std::string& text) const;

    OFX::Clip* outputClip_;
    OFX::Clip* sourceClip_;
    OFX::CustomParam* lookParam_;
    OFX::BooleanParam* hiddenSwitch_;
    LookDataBuffer look_;
    bool lookUnreadable_ = false;  // the stored text was no look: renders fail until a new one
    double lastRenderTime_ = 0;
    double lastChangeTime_ = 0;
};
