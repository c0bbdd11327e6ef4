// The binary's two exported functions.
#include <cstring>
#include <new>

#include "ofx/support/PluginFactory.h"
#include "ofx/support/Suites.h"

// These asserts fail the build if the sizes or field offsets of these structs differ from the
// binary layout the host reads.
static_assert(sizeof(OfxHost) == 16 && sizeof(OfxPlugin) == 48);
static_assert(offsetof(OfxPlugin, pluginIdentifier) == 16 && offsetof(OfxPlugin, setHost) == 32 &&
              offsetof(OfxPlugin, mainEntry) == 40);
static_assert(sizeof(OfxPropertySuiteV1) == 144 && sizeof(OfxImageEffectSuiteV1) == 104 &&
              sizeof(OfxParameterSuiteV1) == 144 && sizeof(OfxMemorySuiteV1) == 16 &&
              sizeof(OfxMultiThreadSuiteV1) == 72 && sizeof(OfxMessageSuiteV1) == 8 &&
              sizeof(OfxMessageSuiteV2) == 24 && sizeof(OfxTimeLineSuiteV1) == 24);
static_assert(sizeof(OfxRectD) == 32 && sizeof(OfxRectI) == 16 && sizeof(OfxPointD) == 16 && sizeof(OfxRangeD) == 16);

namespace OFX {

namespace {

// Holds the factories and the plugin records built from them, in matching order.
struct Registry {
    PluginFactoryArray factories;
    std::vector<OfxPlugin> plugins;
};

// Stores the host in Suites(), where the rest of the library reads it.
void SetHost(OfxHost* host) { Suites().host = host; }

Registry& Plugins() {
    // The registry is built on the first call of either exported function. If building it throws,
    // the static is left uninitialised and the next call tries again.
    static Registry registry = [] {
        Registry r;
        Plugin::getPluginIDs(r.factories);
        for (PluginFactory* f : r.factories)
            r.plugins.push_back(OfxPlugin{kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion, f->getID().c_str(),
                                          f->getMajorVersion(), f->getMinorVersion(), &SetHost, f->getMainEntry()});
        return r;
    }();
    return registry;
}

}  // namespace
}  // namespace OFX

extern "C" {

// A failure while building the registry reports zero plugins, so the exception never reaches the
// host.
__attribute__((visibility("default"))) int OfxGetNumberOfPlugins(void) {
    try {
        return static_cast<int>(OFX::Plugins().plugins.size());
    } catch (...) {
        return 0;
    }
}

__attribute__((visibility("default"))) OfxPlugin* OfxGetPlugin(int nth) {
    try {
        auto& plugins = OFX::Plugins().plugins;
        // An index outside the list gives null. The vector is never changed after it is built, so
        // the returned pointers stay valid.
        return nth >= 0 && nth < static_cast<int>(plugins.size()) ? &plugins[static_cast<size_t>(nth)] : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // extern "C"
