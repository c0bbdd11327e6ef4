#include "ofx/VTVodiruPlugin.h"

#include <cmath>

#include "ofx/RendererAPI.h"
#include "ofx/VTVodiruPluginFactory.h"
#include "ofx/support/Suites.h"

VTVodiruPlugin::VTVodiruPlugin(OfxImageEffectHandle handle)
    : OFX::ImageEffect(handle),
      outputClip_(fetchClip(kOfxImageEffectOutputClipName)),
      sourceClip_(fetchClip(kOfxImageEffectSimpleSourceClipName)),
      lookParam_(fetchCustomParam("customLookData")),
      hiddenSwitch_(fetchBooleanParam("linearGamma")) {
    std::string text;
    lookParam_->getValue(text);
    lookUnreadable_ = !look_.FromText(text);
    if (TakeInitFailureReport())
        ShowMessage("Ziduvori Radivaro did not initialize successfully - please re-install the software to correct "
                    "the problem.");
}

VTVodiruPlugin::~VTVodiruPlugin() = default;

void VTVodiruPlugin::ShowMessage(const std::string& text) const { sendMessage(kOfxMessageError, "", text); }

void VTVodiruPlugin::render(const OFX::RenderArguments& args) {
    std::unique_ptr<OFX::Image> output = outputClip_->fetchImage(args.time);
    if (!output) Fail("Ziduvori Radivaro cannot render: the host gave no output image.");
    const HostImageLayout outputLayout = LayoutOf(*output);
    if (!outputLayout.data) Fail("Ziduvori Radivaro cannot render: the host gave an output image without pixels.");
    std::unique_ptr<OFX::Image> source = sourceClip_->fetchImage(args.time);
    if (!source) {
        // An unconnected input gives transparent black.
        RefuseUndescribable(*output, outputLayout);
        ClearHostPixels(outputLayout);
        return;
    }
    if (output->getPixelDepth() != source->getPixelDepth() ||
        output->getPixelComponents() != source->getPixelComponents())
        return;

    const HostImageLayout sourceLayout = LayoutOf(*source);
    RefuseUndescribable(*source, sourceLayout);
    RefuseUndescribable(*output, outputLayout);
    if (lookUnreadable_) Fail(kUnreadableLookText);
    if (!look_.HasLook() && !sourceLayout.data)
        Fail("Ziduvori Radivaro cannot render: the host gave a source image without pixels.");

    RendererAPI& api = RendererAPI::Instance();
    int result = 0;
    {
        std::lock_guard<RendererAPI> hold(api);
        try {
            result = RenderWithEngine(sourceLayout, outputLayout, args.time);
        } catch (...) {
            result = -1;
        }
    }
    // The host must not take an output the engine did not write for a rendered frame.
    if (result == kNoEngine) Fail("Ziduvori Radivaro cannot render: its render engine could not be loaded.");
    if (result == 10) Fail("Ziduvori Radivaro cannot render: the frame is too large for the graphics card.");
    if (result != 0) Fail("Ziduvori Radivaro could not render this frame with its look.");
}

void VTVodiruPlugin::RefuseUndescribable(const OFX::Image& image, const HostImageLayout& layout) const {
    if (!CanDescribe(layout)) {
        // Rendering would address the host's pixels with the wrong size: refuse, and say why.
        const std::string text = "Ziduvori Radivaro cannot render images of depth " + image.getPixelDepthToken() +
                                 " with components " + image.getPixelComponentsToken() + ".";
        ShowMessage(text);
        throw OFX::SuiteError{kOfxStatErrImageFormat, text};
    }
}

void VTVodiruPlugin::Fail(const std::string& text) const {
    ShowMessage(text);
    throw OFX::SuiteError{kOfxStatFailed, text};
}

int VTVodiruPlugin::RenderWithEngine(const HostImageLayout& source, const HostImageLayout& output, double time) {
    lastRenderTime_ = time;
    // Truncated toward zero; the cast of a value outside int is undefined, so clamp first.
    const int frame = static_cast<int>(std::trunc(std::fmax(-2147483648.0, std::fmin(2147483647.0, time))));

    if (!look_.HasLook()) {
        CopyHostPixels(source, output);
        return 0;
    }
    // The engine takes both frames in one row order, told by one flag, and rows a whole number of
    // pixels apart. An image that differs from that goes through a frame of our own: the output's
    // order when the output can be written where it is, else the source's.
    const bool outputInPlace = DescribableInPlace(output), sourceInPlace = DescribableInPlace(source);
    const bool ascending = outputInPlace ? output.rowBytes >= 0 : !sourceInPlace || source.rowBytes >= 0;
    auto fits = [ascending](const HostImageLayout& image, bool inPlace) {
        return inPlace && (image.rowBytes >= 0) == ascending;
    };
    BufferDesc sourceDesc, outputDesc;
    TempFrameBuffer ownSource, ownOutput;
    bool rowsAscending = true;
    const BufferDesc* sourceFrame = &sourceDesc;
    const BufferDesc* outputFrame = &outputDesc;
    if (fits(source, sourceInPlace)) {
        FillBufferDesc(&source, sourceDesc, rowsAscending);
    } else {
        if (!ownSource.Fill(&source, ascending)) return -1;
        sourceFrame = &ownSource;
    }
    const bool outputStaged = !fits(output, outputInPlace);
    if (!outputStaged) {
        FillBufferDesc(&output, outputDesc, rowsAscending);
    } else {
        // Filled from the host's frame, so pixels the engine leaves alone stay the host's.
        if (!ownOutput.Fill(&output, ascending)) return -1;
        outputFrame = &ownOutput;
    }
    if (!IsUsableFrame(*sourceFrame) || !IsUsableFrame(*outputFrame)) return -1;
    RendererAPI& api = RendererAPI::Instance();
    if (!api.IsLoaded()) return kNoEngine;
    const int flags = kRenderFlags | (ascending ? kRowsAscendingFlag : 0);
    const int result =
        api.RenderFrame(sourceFrame, outputFrame, look_.Bytes(), static_cast<int>(look_.Count()), flags, frame);
    if (result == 0 && outputStaged) ownOutput.CopyOut(output, ascending);
    return result;
}

bool VTVodiruPlugin::isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identityClip,
                                double& identityTime) {
    // A look that could not be read is no pass-through: the render says what is wrong.
    if (look_.HasLook() || lookUnreadable_) return false;
    identityClip = sourceClip_;
    identityTime = args.time;
    return true;
}

bool VTVodiruPlugin::getRegionOfDefinition(const OFX::RegionOfDefinitionArguments& args, OfxRectD& rod) {
    rod = sourceClip_->getRegionOfDefinition(args.time);
    return true;
}

void VTVodiruPlugin::getRegionsOfInterest(const OFX::RegionsOfInterestArguments& args,
                                          OFX::RegionOfInterestSetter& rois) {
    rois.setRegionOfInterest(*sourceClip_, args.regionOfInterest);
}

void VTVodiruPlugin::changedParam(const OFX::InstanceChangedArgs& args, const std::string& paramName) {
    lastChangeTime_ = args.time;
    if (paramName == "customLookData") {
        std::string text;
        lookParam_->getValue(text);
        lookUnreadable_ = !look_.FromText(text);
    } else if (paramName == "editButton" && args.reason == kOfxChangeUserEdited) {
        DoModalUI();
    }
}

void VTVodiruPlugin::changedClip(const OFX::InstanceChangedArgs& args, const std::string&) {
    lastChangeTime_ = args.time;
}

void VTVodiruPlugin::DoModalUI() {
    double time = timeLineGetTime();
    if (time == 0) time = lastRenderTime_;
    if (time == 0) time = lastChangeTime_;

    std::unique_ptr<OFX::Image> image = sourceClip_->fetchImage(time);
    TempFrameBuffer frame;
    if (image) {
        const HostImageLayout layout = LayoutOf(*image);
        frame.Fill(&layout);
    }
    if (!IsUsableFrame(frame)) {
        ShowMessage("Sorry, unable to create a suitable preview frame for Radivaro.");
        return;
    }

    RendererAPI& api = RendererAPI::Instance();
    const int result = api.DoModalUI(&frame, look_.Bytes(), static_cast<int>(look_.Count()), 2);
    if (result == 10) {
        ShowMessage("Sorry, unable to launch the Radivaro application.");
        return;
    }
    if (result != 1) return;

    const int size = api.GetSessionDataSize();
    LookDataBuffer edited;
    if (size > 0) {
        uint8_t* bytes = edited.Resize(static_cast<uint32_t>(size));
        // A count without bytes (the engine could not copy the editor's look) must not become the
        // look: keep the one we have.
        if (!bytes || api.GetSessionData(bytes, size) != 1) return;
    }
    std::string text;
    edited.ToText(text);
    look_.Swap(edited);
    lookUnreadable_ = false;
    lookParam_->setValue(text);
    bool linear = false;
    hiddenSwitch_->getValue(linear);
    hiddenSwitch_->setValue(!linear);
}
