#pragma once
// The plug-in's factory: load and unload of the engine, the descriptor, and new instances.
#include "ofx/support/PluginFactory.h"

class VTVodiruPluginFactory : public OFX::PluginFactoryHelper<VTVodiruPluginFactory> {
public:
    VTVodiruPluginFactory(const std::string& id, unsigned int major, unsigned int minor)
        : OFX::PluginFactoryHelper<VTVodiruPluginFactory>(id, major, minor) {}

    void load() override;
    void unload() override;
    void describe(OFX::ImageEffectDescriptor& desc) override;
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override;
    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum context) override;
};

// Puts the OpenMP run-time's variables into the environment unless they already hold our values;
// the idle threads' wait policy only where the host has not chosen one.
void SetOpenMPEnvironment();

// Initialises the engine and records whether it failed.
void ReportInitFailure();
// True once per process when the last initialisation failed: the first instance then shows it.
bool TakeInitFailureReport();
