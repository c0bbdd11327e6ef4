#pragma once
// Plug-in factories: what the binary's entry points list, describe and instantiate.
#include <string>
#include <vector>

#include "ofx/api/OfxImageEffect.h"
#include "ofx/support/ImageEffect.h"

namespace OFX {

class PluginFactory {
public:
    virtual ~PluginFactory() = default;
    virtual void load() {}
    virtual void unload() {}
    virtual void describe(ImageEffectDescriptor& desc) = 0;
    virtual void describeInContext(ImageEffectDescriptor& desc, ContextEnum context) = 0;
    virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;
    virtual const std::string& getID() const = 0;
    virtual const std::string& getUID() const = 0;
    virtual unsigned int getMajorVersion() const = 0;
    virtual unsigned int getMinorVersion() const = 0;
    virtual OfxPluginEntryPoint* getMainEntry() const = 0;
};

namespace Private {
// Runs one action for a factory; the status the host gets.
OfxStatus MainEntry(PluginFactory& factory, const char* action, const void* handle, OfxPropertySetHandle inArgs,
                    OfxPropertySetHandle outArgs);
}  // namespace Private

// Derive as `class F : public PluginFactoryHelper<F>`. Each F gets its own main entry, which is how
// the host's action finds the factory.
template <class F>
class PluginFactoryHelper : public PluginFactory {
public:
    PluginFactoryHelper(const std::string& id, unsigned int major, unsigned int minor)
        : id_(id), uid_(id + "." + std::to_string(major)), major_(major), minor_(minor) {
        self_ = this;
    }
    ~PluginFactoryHelper() override { self_ = nullptr; }

    const std::string& getID() const override { return id_; }
    const std::string& getUID() const override { return uid_; }
    unsigned int getMajorVersion() const override { return major_; }
    unsigned int getMinorVersion() const override { return minor_; }
    OfxPluginEntryPoint* getMainEntry() const override { return &mainEntry; }

private:
    static OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                               OfxPropertySetHandle outArgs) {
        if (!self_) return kOfxStatErrFatal;
        return Private::MainEntry(*self_, action, handle, inArgs, outArgs);
    }

    static inline PluginFactoryHelper* self_ = nullptr;
    std::string id_, uid_;
    unsigned int major_, minor_;
};

using PluginFactoryArray = std::vector<PluginFactory*>;

namespace Plugin {
// Supplied by the plug-in: appends its factories.
void getPluginIDs(PluginFactoryArray& ids);
}  // namespace Plugin

}  // namespace OFX
