/*
 * Prepares the process for the render engine and describes the effect to the host. On load it sets
 * the OpenMP variables, then initialises the engine under the engine's lock and records whether
 * that failed; the first instance created later takes that record and shows a message. Unload
 * exits the engine under the same lock. The describe actions declare a filter effect on RGBA clips
 * at three depths, with an edit button, the stored look parameter and a hidden switch, and
 * getPluginIDs hands the host one static factory.
 */
#include "ofx/VTVodiruPluginFactory.h"

#include <atomic>

#include "ofx/RendererAPI.h"
#include "ofx/VTVodiruPlugin.h"
#include "ofx/support/Suites.h"
#include "platform/imaging/ParallelRows.h"
#include "platform/process/Environment.h"

void SetOpenMPEnvironment() {
    // Each variable is written only when its current value differs from the one listed here, so a
    // variable that already holds it is left alone.
    static const struct { const char* name; const char* value; } kVariables[] = {
        {"KMP_DUPLICATE_LIB_OK", "TRUE"},
        {"KMP_WARNINGS", "0"},
        {"KMP_AFFINITY", "nowarnings"},
    };
    for (const auto& v : kVariables)
        if (Platform::GetEnvironmentVariable(v.name) != v.value) Platform::SetEnvironmentVariable(v.name, v.value);
    Imaging::PutWorkerWait();
}

namespace {
// initFailed is written at load and read by each instance's constructor; initFailureReported makes
// sure the message goes out once.
std::atomic<bool> initFailed{false};
std::atomic<bool> initFailureReported{false};
}  // namespace

void ReportInitFailure() {
    // Shown on the first instance: a message needs an effect handle the host can show it with.
    initFailed = RendererAPI::Instance().Init(3) != 0;
}

// With initFailed true, the first call exchanges false for true and answers true, and each later
// call answers false; with it false, the exchange is never reached, so the report stays available
// for a failure recorded later.
bool TakeInitFailureReport() { return initFailed.load() && !initFailureReported.exchange(true); }

void VTVodiruPluginFactory::load() {
    SetOpenMPEnvironment();
    RendererAPI& api = RendererAPI::Instance();
    // lock_guard works through RendererAPI's lock and unlock, so initialisation cannot overlap a
    // render or unload that holds the same lock.
    std::lock_guard<RendererAPI> hold(api);
    // An exception from initialisation is swallowed so the load action itself still succeeds;
    // initFailed then keeps the value it had before.
    try {
        ReportInitFailure();
    } catch (...) {
    }
}

void VTVodiruPluginFactory::unload() {
    RendererAPI& api = RendererAPI::Instance();
    std::lock_guard<RendererAPI> hold(api);
    // Exiting under the lock keeps it from running in the middle of a render that holds the lock.
    api.Exit();
}

void VTVodiruPluginFactory::describe(OFX::ImageEffectDescriptor& desc) {
    desc.setLabels("Ziduvori Radivaro", "VTRadivaro", "Ziduvori Radivaro");
    desc.setPluginGrouping("OFX");
    desc.setPluginDescription("Applies a Radivaro look to every frame.");
    desc.addSupportedContext(OFX::eContextFilter);
    desc.addSupportedBitDepth(OFX::eBitDepthUByte);
    desc.addSupportedBitDepth(OFX::eBitDepthUShort);
    desc.addSupportedBitDepth(OFX::eBitDepthFloat);
    desc.setSingleInstance(false);
    desc.setHostFrameThreading(false);
    // Render already takes the engine's lock around every engine call.
    desc.setRenderThreadSafety(OFX::eRenderUnsafe);
    desc.setSupportsMultiResolution(false);
    desc.setSupportsTiles(false);
    desc.setRenderTwiceAlways(false);
    desc.setSupportsMultipleClipPARs(false);
    desc.setTemporalClipAccess(true);
}

void VTVodiruPluginFactory::describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum) {
    OFX::ClipDescriptor& source = desc.defineClip(kOfxImageEffectSimpleSourceClipName);
    source.addSupportedComponent(OFX::ePixelComponentRGBA);
    source.setTemporalClipAccess(false);
    source.setSupportsTiles(false);
    source.setIsMask(false);

    OFX::ClipDescriptor& output = desc.defineClip(kOfxImageEffectOutputClipName);
    output.addSupportedComponent(OFX::ePixelComponentRGBA);
    output.setSupportsTiles(false);

    OFX::PageParamDescriptor& page = desc.definePageParam("Look");

    OFX::PushButtonParamDescriptor& button = desc.definePushButtonParam("editButton");
    button.setHint("Launches external Radivaro application");
    button.setLabels("Apply Look...", "Apply Look...", "Apply Look...");
    page.addChild(button);

    OFX::CustomParamDescriptor& look = desc.defineCustomParam("customLookData");
    // A new look text makes the host render again; changedParam rereads the text whenever this
    // parameter changes.
    look.setEvaluateOnChange(true);

    OFX::BooleanParamDescriptor& linear = desc.defineBooleanParam("linearGamma");
    linear.setDefault(false);
    linear.setHint("Interpret pixel values in linear gamma space");
    linear.setLabels("Linear Gamma", "Linear Gamma", "Linear Gamma");
    // DoModalUI flips this switch after storing each new look.
    linear.setIsSecret(true);
}

OFX::ImageEffect* VTVodiruPluginFactory::createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) {
    return new VTVodiruPlugin(handle);
}

namespace OFX::Plugin {
void getPluginIDs(PluginFactoryArray& ids) {
    // A function-local static: one factory for the process, whose address stays valid for as long
    // as the host keeps it.
    static VTVodiruPluginFactory factory("com.kestrune.ziduvori.radivaro.x64", 1, 4);
    ids.push_back(&factory);
}
}  // namespace OFX::Plugin
