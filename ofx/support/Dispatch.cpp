// The action dispatch behind every factory's main entry.
#include <cstring>
#include <new>

#include "ofx/support/PluginFactory.h"
#include "ofx/support/Suites.h"

namespace OFX {

namespace {

// Recovers the ImageEffect that the create-instance action stored in the instance data. A null
// handle or a failed property lookup gives null.
ImageEffect* InstanceOf(const void* handle) {
    OfxPropertySetHandle props = nullptr;
    auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    if (!handle || Suites().effect->getPropertySet(effect, &props) != kOfxStatOK) return nullptr;
    return static_cast<ImageEffect*>(PropertySet(props).getPointer(kOfxPropInstanceData));
}

// Each scale component that is missing falls back to 1.0, meaning full resolution.
OfxPointD RenderScale(const PropertySet& args) {
    return {args.getDoubleOr(kOfxImageEffectPropRenderScale, 1.0, 0),
            args.getDoubleOr(kOfxImageEffectPropRenderScale, 1.0, 1)};
}

// Unlike the render scale, the window has no fallback value; all four corners are read with
// getInt.
OfxRectI RenderWindow(const PropertySet& args) {
    return {args.getInt(kOfxImageEffectPropRenderWindow, 0), args.getInt(kOfxImageEffectPropRenderWindow, 1),
            args.getInt(kOfxImageEffectPropRenderWindow, 2), args.getInt(kOfxImageEffectPropRenderWindow, 3)};
}

// Compares the action string with each known action in turn. The first five branches run before
// any instance exists, and every later branch needs the instance found by InstanceOf.
OfxStatus Dispatch(PluginFactory& factory, const char* action, const void* handle, OfxPropertySetHandle inArgs,
                   OfxPropertySetHandle outArgs) {
    auto effectHandle = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    const PropertySet in(inArgs);

    if (!std::strcmp(action, kOfxActionLoad)) {
        // The suites must be fetched before factory.load runs so that load can use them. When they
        // cannot be fetched, the host is told a feature it needs is missing.
        if (!FetchSuites()) return kOfxStatErrMissingHostFeature;
        factory.load();
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxActionUnload)) {
        factory.unload();
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxActionDescribe)) {
        ImageEffectDescriptor desc(effectHandle);
        factory.describe(desc);
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxImageEffectActionDescribeInContext)) {
        ImageEffectDescriptor desc(effectHandle);
        // A context string that is not recognised reaches the factory as eContextNone.
        factory.describeInContext(desc, MapContext(in.getString(kOfxImageEffectPropContext)));
        return kOfxStatOK;
    }
    // The new object's pointer is stored in the instance's properties, and this is the only link
    // that later actions follow to find it.
    if (!std::strcmp(action, kOfxActionCreateInstance)) {
        OfxPropertySetHandle props = nullptr;
        Check(Suites().effect->getPropertySet(effectHandle, &props), "instance properties");
        PropertySet instance(props);
        ImageEffect* effect =
            factory.createInstance(effectHandle, MapContext(instance.getStringOr(kOfxImageEffectPropContext, "")));
        // If storing the pointer fails, the object could never be reached again, so it is deleted
        // here and the error is rethrown to MainEntry.
        try {
            instance.setPointer(kOfxPropInstanceData, effect);
        } catch (...) {
            delete effect;
            throw;
        }
        return kOfxStatOK;
    }

    ImageEffect* effect = InstanceOf(handle);
    if (!effect) {
        // Rendering or destroying without an instance is an error. Any other action just gets the
        // default reply, so the host falls back to its own behaviour.
        const bool instanceAction = !std::strcmp(action, kOfxImageEffectActionRender) ||
                                    !std::strcmp(action, kOfxActionDestroyInstance);
        return instanceAction ? kOfxStatErrBadHandle : kOfxStatReplyDefault;
    }

    // The stored pointer is cleared before the object is deleted, so a later InstanceOf returns
    // null instead of a deleted object. If clearing fails, the object is deleted anyway.
    if (!std::strcmp(action, kOfxActionDestroyInstance)) {
        OfxPropertySetHandle props = nullptr;
        if (Suites().effect->getPropertySet(effectHandle, &props) == kOfxStatOK)
            Suites().property->propSetPointer(props, kOfxPropInstanceData, 0, nullptr);
        delete effect;
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxImageEffectActionRender)) {
        RenderArguments args;
        args.time = in.getDouble(kOfxPropTime);
        args.renderScale = RenderScale(in);
        args.renderWindow = RenderWindow(in);
        // A missing field defaults to kOfxImageFieldNone, which renders the whole frame.
        args.fieldToRender = in.getStringOr(kOfxImageEffectPropFieldToRender, kOfxImageFieldNone);
        effect->render(args);
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxImageEffectActionIsIdentity)) {
        IsIdentityArguments args;
        args.time = in.getDouble(kOfxPropTime);
        args.renderScale = RenderScale(in);
        args.renderWindow = RenderWindow(in);
        args.fieldToRender = in.getStringOr(kOfxImageEffectPropFieldToRender, kOfxImageFieldNone);
        Clip* clip = nullptr;
        // The time starts at the render time, so an effect that only names a clip passes its input
        // through at the same time.
        double time = args.time;
        // Returning false, or true with no clip, leaves outArgs unset and gives the default reply.
        if (!effect->isIdentity(args, clip, time) || !clip) return kOfxStatReplyDefault;
        PropertySet(outArgs).setString(kOfxPropName, clip->name());
        PropertySet(outArgs).setDouble(kOfxPropTime, time);
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxImageEffectActionGetRegionOfDefinition)) {
        RegionOfDefinitionArguments args;
        args.time = in.getDouble(kOfxPropTime);
        args.renderScale = RenderScale(in);
        OfxRectD rod{};
        // When the effect gives no region, the default reply lets the host compute the region
        // itself.
        if (!effect->getRegionOfDefinition(args, rod)) return kOfxStatReplyDefault;
        PropertySet o(outArgs);
        o.setDouble(kOfxImageEffectPropRegionOfDefinition, rod.x1, 0);
        o.setDouble(kOfxImageEffectPropRegionOfDefinition, rod.y1, 1);
        o.setDouble(kOfxImageEffectPropRegionOfDefinition, rod.x2, 2);
        o.setDouble(kOfxImageEffectPropRegionOfDefinition, rod.y2, 3);
        return kOfxStatOK;
    }
    if (!std::strcmp(action, kOfxImageEffectActionGetRegionsOfInterest)) {
        RegionsOfInterestArguments args;
        args.time = in.getDouble(kOfxPropTime);
        args.renderScale = RenderScale(in);
        // The four values are x1, y1, x2 and y2, in the same order as the region of definition
        // above.
        args.regionOfInterest = {in.getDouble(kOfxImageEffectPropRegionOfInterest, 0),
                                 in.getDouble(kOfxImageEffectPropRegionOfInterest, 1),
                                 in.getDouble(kOfxImageEffectPropRegionOfInterest, 2),
                                 in.getDouble(kOfxImageEffectPropRegionOfInterest, 3)};
        RegionOfInterestSetter setter(outArgs);
        effect->getRegionsOfInterest(args, setter);
        // The reply is OK only if the effect set at least one clip's region through the setter.
        return setter.anySet() ? kOfxStatOK : kOfxStatReplyDefault;
    }
    if (!std::strcmp(action, kOfxActionInstanceChanged)) {
        InstanceChangedArgs args;
        args.reason = in.getString(kOfxPropChangeReason);
        args.time = in.getDouble(kOfxPropTime);
        args.renderScale = RenderScale(in);
        const std::string type = in.getString(kOfxPropType), name = in.getString(kOfxPropName);
        // Changes to anything other than a parameter or a clip are ignored, but the action still
        // returns OK.
        if (type == kOfxTypeParameter) effect->changedParam(args, name);
        else if (type == kOfxTypeClip) effect->changedClip(args, name);
        return kOfxStatOK;
    }
    return kOfxStatReplyDefault;
}

}  // namespace

namespace Private {

// No exception may cross into the host: each becomes the status the host understands.
OfxStatus MainEntry(PluginFactory& factory, const char* action, const void* handle, OfxPropertySetHandle inArgs,
                    OfxPropertySetHandle outArgs) {
    // A null action cannot be compared against the action names, so it is rejected before
    // dispatch.
    if (!action) return kOfxStatErrValue;
    try {
        return Dispatch(factory, action, handle, inArgs, outArgs);
    } catch (const SuiteError& e) {
        // A SuiteError that carries the OK status is turned into kOfxStatFailed, so a thrown error
        // never looks like success to the host.
        return e.status == kOfxStatOK ? kOfxStatFailed : e.status;
    } catch (const std::bad_alloc&) {
        return kOfxStatErrMemory;
    } catch (...) {
        return kOfxStatFailed;
    }
}

}  // namespace Private
}  // namespace OFX
