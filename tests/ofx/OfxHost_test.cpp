// The built bundle in a host: described exactly as designed, and rendering real frames of every
// depth it offers through the engine that ships beside it.
#include <dlfcn.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TestHost.h"
#include "ofx/api/OfxMessage.h"
#include "core/imaging/BufferDesc.h"

using namespace TestOfx;

namespace {

struct DepthCase {
    const char* token;
    int bytesPerPixel;
    int format;  // the engine's code for it with RGBA
};
const DepthCase kDepths[] = {{kOfxBitDepthByte, 4, 1}, {kOfxBitDepthShort, 8, 5}, {kOfxBitDepthFloat, 16, 11}};

// A plug-in loaded, described in the filter context and instantiated, once per process as a host
// does; each case gets its own instance.
Host& LoadedHost() {
    static Host* host = [] {
        // Set before the load: one value to be replaced, one that already holds ours.
        setenv("KMP_WARNINGS", "1", 1);
        setenv("KMP_AFFINITY", "nowarnings", 1);
        unsetenv("KMP_DUPLICATE_LIB_OK");
        unsetenv("OMP_WAIT_POLICY");
        // The engine's link objects get names of this run's own, so runs side by side never meet.
        setenv("RADIVARO_IPC_NAMESPACE", ("rz_ofx_" + std::to_string(getpid())).c_str(), 1);
        // The engine empties its temporary folder at start: keep it away from the user's own.
        static std::string home = (std::filesystem::temp_directory_path() / "rz_ofx_XXXXXX").string();
        if (!mkdtemp(home.data())) ADD_FAILURE() << "mkdtemp failed";
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(home, ignored); });
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            setenv(name, (home + "/" + name).c_str(), 1);
        auto* h = new Host;
        std::string why;
        if (!h->Load(PLUGIN_BINARY, why)) ADD_FAILURE() << why;
        else if (h->LoadAction() != kOfxStatOK) ADD_FAILURE() << "load action";
        else if (h->Describe() != kOfxStatOK) ADD_FAILURE() << "describe";
        else if (h->DescribeInContext(kOfxImageEffectContextFilter) != kOfxStatOK) ADD_FAILURE() << "in context";
        return h;
    }();
    return *host;
}

void SetFrame(Clip& clip, const DepthCase& depth, int w, int h, bool topDown, unsigned seed) {
    Frame& f = clip.frame;
    f.width = w, f.height = h, f.depth = depth.token, f.components = kOfxImageComponentRGBA;
    f.bytesPerPixel = depth.bytesPerPixel, f.topDown = topDown;
    f.memory.assign(static_cast<size_t>(w) * h * depth.bytesPerPixel, 0);
    if (depth.bytesPerPixel == 16) {
        auto* values = reinterpret_cast<float*>(f.memory.data());
        for (size_t i = 0; i < f.memory.size() / 4; ++i) values[i] = static_cast<float>((i * 7 + seed) % 101) / 100.0f;
    } else {
        for (size_t i = 0; i < f.memory.size(); ++i) f.memory[i] = static_cast<unsigned char>(i * 13 + seed);
    }
}

// What the engine itself makes of the frame and look, when it renders; false when it cannot.
// The result starts as the host's output did, so bytes the engine leaves alone compare equal too.
bool EngineResult(Frame& source, const std::vector<unsigned char>& look, int frameNumber, int format,
                  const std::vector<unsigned char>& initialOutput, std::vector<unsigned char>& result) {
    void* engine = dlopen(ENGINE_BINARY, RTLD_NOW | RTLD_LOCAL);
    if (!engine) return false;
    using RenderFrameFn = int (*)(const BufferDesc*, const BufferDesc*, const void*, int, int, int);
    auto render = reinterpret_cast<RenderFrameFn>(dlsym(engine, "RenderFrame"));
    if (!render) return false;
    BufferDesc in, out;
    in.format = out.format = format;
    in.width = out.width = source.width;
    in.height = out.height = source.height;
    in.stride = out.stride = source.width;
    in.pixels = source.memory.data();
    result = initialOutput;
    out.pixels = result.data();
    const int flags = 0x531 | (source.topDown ? 0 : 0x8);
    return render(&in, &out, look.data(), static_cast<int>(look.size()), flags, frameNumber) == 0;
}

std::string LookText(const std::vector<unsigned char>& look) {
    std::string text;
    char item[16];
    std::snprintf(item, sizeof item, "%08x\n", static_cast<unsigned>(look.size()));
    text += item;
    for (size_t i = 0; i < look.size(); ++i) {
        std::snprintf(item, sizeof item, "%02x", look[i]);
        text += item;
        if (i % 32 == 31 || i + 1 == look.size()) text += "\n";
    }
    return text;
}

const Property& Prop(PropSet& set, const char* name) {
    static const Property missing;
    auto it = set.props.find(name);
    return it == set.props.end() ? missing : it->second;
}

}  // namespace

TEST(OfxHost, PluginIsDescribedAsDesigned) {
    Host& host = LoadedHost();
    ASSERT_NE(host.Plugin(), nullptr);
    EXPECT_STREQ(host.Plugin()->pluginApi, "OfxImageEffectPluginAPI");
    EXPECT_EQ(host.Plugin()->apiVersion, 1);
    EXPECT_STREQ(host.Plugin()->pluginIdentifier, "com.kestrune.ziduvori.radivaro.x64");
    EXPECT_EQ(host.Plugin()->pluginVersionMajor, 1u);
    EXPECT_EQ(host.Plugin()->pluginVersionMinor, 4u);

    PropSet& d = host.Descriptor().props;
    using S = std::vector<std::string>;
    using I = std::vector<int>;
    EXPECT_EQ(Prop(d, "OfxPropLabel").strings, S{"Ziduvori Radivaro"});
    EXPECT_EQ(Prop(d, "OfxPropShortLabel").strings, S{"VTRadivaro"});
    EXPECT_EQ(Prop(d, "OfxPropLongLabel").strings, S{"Ziduvori Radivaro"});
    EXPECT_EQ(Prop(d, "OfxImageEffectPluginPropGrouping").strings, S{"OFX"});
    EXPECT_EQ(Prop(d, "OfxPropPluginDescription").strings.size(), 1u);
    EXPECT_EQ(Prop(d, "OfxImageEffectPropSupportedContexts").strings, S{"OfxImageEffectContextFilter"});
    EXPECT_EQ(Prop(d, "OfxImageEffectPropSupportedPixelDepths").strings,
              (S{"OfxBitDepthByte", "OfxBitDepthShort", "OfxBitDepthFloat"}));
    EXPECT_EQ(Prop(d, "OfxImageEffectPluginPropSingleInstance").ints, I{0});
    EXPECT_EQ(Prop(d, "OfxImageEffectPluginPropHostFrameThreading").ints, I{0});
    EXPECT_EQ(Prop(d, "OfxImageEffectPluginRenderThreadSafety").strings, S{"OfxImageEffectRenderUnsafe"});
    EXPECT_EQ(Prop(d, "OfxImageEffectPropSupportsMultiResolution").ints, I{0});
    EXPECT_EQ(Prop(d, "OfxImageEffectPropSupportsTiles").ints, I{0});
    EXPECT_EQ(Prop(d, "OfxImageEffectPluginPropFieldRenderTwiceAlways").ints, I{0});
    EXPECT_EQ(Prop(d, "OfxImageEffectPropSupportsMultipleClipPARs").ints, I{0});
    EXPECT_EQ(Prop(d, "OfxImageEffectPropTemporalClipAccess").ints, I{1});

    Effect& c = host.ContextDescriptor();
    ASSERT_EQ(c.clips.size(), 2u);
    EXPECT_EQ(c.clips[0]->name, "Source");
    EXPECT_EQ(Prop(c.clips[0]->props, "OfxImageEffectPropSupportedComponents").strings, S{"OfxImageComponentRGBA"});
    EXPECT_EQ(Prop(c.clips[0]->props, "OfxImageEffectPropTemporalClipAccess").ints, I{0});
    EXPECT_EQ(Prop(c.clips[0]->props, "OfxImageEffectPropSupportsTiles").ints, I{0});
    EXPECT_EQ(Prop(c.clips[0]->props, "OfxImageClipPropIsMask").ints, I{0});
    EXPECT_EQ(c.clips[1]->name, "Output");
    EXPECT_EQ(Prop(c.clips[1]->props, "OfxImageEffectPropSupportedComponents").strings, S{"OfxImageComponentRGBA"});
    EXPECT_EQ(Prop(c.clips[1]->props, "OfxImageEffectPropSupportsTiles").ints, I{0});
    EXPECT_FALSE(c.clips[1]->props.Has("OfxImageEffectPropTemporalClipAccess"));

    auto& params = c.params.params;
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0]->name, "Look");
    EXPECT_EQ(params[0]->type, "OfxParamTypePage");
    EXPECT_EQ(Prop(params[0]->props, "OfxParamPropPageChild").strings, S{"editButton"});

    EXPECT_EQ(params[1]->name, "editButton");
    EXPECT_EQ(params[1]->type, "OfxParamTypePushButton");
    EXPECT_EQ(Prop(params[1]->props, "OfxParamPropHint").strings, S{"Launches external Radivaro application"});
    for (const char* label : {"OfxPropLabel", "OfxPropShortLabel", "OfxPropLongLabel"})
        EXPECT_EQ(Prop(params[1]->props, label).strings, S{"Apply Look..."});

    EXPECT_EQ(params[2]->name, "customLookData");
    EXPECT_EQ(params[2]->type, "OfxParamTypeCustom");
    EXPECT_EQ(Prop(params[2]->props, "OfxParamPropEvaluateOnChange").ints, I{1});
    for (const char* absent : {"OfxParamPropDefault", "OfxPropLabel", "OfxParamPropParent"})
        EXPECT_FALSE(params[2]->props.Has(absent)) << absent;

    EXPECT_EQ(params[3]->name, "linearGamma");
    EXPECT_EQ(params[3]->type, "OfxParamTypeBoolean");
    EXPECT_EQ(Prop(params[3]->props, "OfxParamPropDefault").ints, I{0});
    EXPECT_EQ(Prop(params[3]->props, "OfxParamPropHint").strings, S{"Interpret pixel values in linear gamma space"});
    for (const char* label : {"OfxPropLabel", "OfxPropShortLabel", "OfxPropLongLabel"})
        EXPECT_EQ(Prop(params[3]->props, label).strings, S{"Linear Gamma"});
    EXPECT_EQ(Prop(params[3]->props, "OfxParamPropSecret").ints, I{1});
}

TEST(OfxHost, LoadPutsTheOpenMPVariablesInPlace) {
    LoadedHost();
    EXPECT_STREQ(std::getenv("KMP_DUPLICATE_LIB_OK"), "TRUE");
    EXPECT_STREQ(std::getenv("KMP_WARNINGS"), "0");
    EXPECT_STREQ(std::getenv("KMP_AFFINITY"), "nowarnings");
    // Idle engine threads sleep instead of spinning beside the host's own.
    EXPECT_STREQ(std::getenv("OMP_WAIT_POLICY"), "PASSIVE");
}

TEST(OfxHost, TheEngineIsLoadedFromThePluginsOwnFolder) {
    LoadedHost();
    // The only engine mapped into this process is the bundle's copy, by its full path.
    FILE* maps = std::fopen("/proc/self/maps", "r");
    ASSERT_NE(maps, nullptr);
    char line[4096];
    std::string engine;
    while (std::fgets(line, sizeof line, maps))
        if (const char* path = std::strstr(line, "/RadivaroRenderer_x64.so")) {
            const char* start = std::strchr(line, '/');
            engine.assign(start, static_cast<size_t>(path - start) + std::strlen("/RadivaroRenderer_x64.so"));
            break;
        }
    std::fclose(maps);
    char expected[PATH_MAX];
    ASSERT_NE(realpath(ENGINE_BINARY, expected), nullptr);
    EXPECT_EQ(engine, expected);
}

TEST(OfxHost, WithoutALookEveryDepthAndRowOrderIsCopiedUnchanged) {
    Host& host = LoadedHost();
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance("", status);
    ASSERT_EQ(status, kOfxStatOK);
    std::string identityClip;
    EXPECT_EQ(host.IsIdentity(instance, 3, identityClip), kOfxStatOK);
    EXPECT_EQ(identityClip, "Source");

    for (const DepthCase& depth : kDepths)
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth.token << (topDown ? " top-down" : " bottom-up"));
            SetFrame(*instance->FindClip("Source"), depth, 7, 5, topDown, 3);
            SetFrame(*instance->FindClip("Output"), depth, 7, 5, topDown, 99);
            ASSERT_EQ(host.Render(instance, 2), kOfxStatOK);
            EXPECT_EQ(instance->FindClip("Output")->frame.memory, instance->FindClip("Source")->frame.memory);
            EXPECT_EQ(host.OpenImages(), 0);
        }
    EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
}

TEST(OfxHost, WithALookFramesGoThroughTheEngine) {
    Host& host = LoadedHost();
    // A look stream with nothing but its header: the engine's default conversions.
    const std::vector<unsigned char> look = {'V', 'U', '5', 'p', 0, 0, 0, 8};
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance(LookText(look), status);
    ASSERT_EQ(status, kOfxStatOK);
    std::string identityClip;
    EXPECT_EQ(host.IsIdentity(instance, 0, identityClip), kOfxStatReplyDefault);

    for (const DepthCase& depth : kDepths)
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth.token << (topDown ? " top-down" : " bottom-up"));
            Clip& source = *instance->FindClip("Source");
            Clip& output = *instance->FindClip("Output");
            SetFrame(source, depth, 9, 6, topDown, 5);
            SetFrame(output, depth, 9, 6, topDown, 77);
            const std::vector<unsigned char> untouched = output.frame.memory;
            ASSERT_EQ(host.Render(instance, 4.7), kOfxStatOK);
            EXPECT_EQ(host.OpenImages(), 0);

            std::vector<unsigned char> expected;
            if (EngineResult(source.frame, look, 4, depth.format, untouched, expected)) {
                // The engine renders: the plug-in's frame must be exactly what the engine makes.
                EXPECT_EQ(output.frame.memory, expected);
            } else {
                // The engine answers failure: the output keeps what the host put into it.
                EXPECT_EQ(output.frame.memory, untouched);
            }
        }
    EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
}

TEST(OfxHost, ImagesOfAnUndescribablePixelSizeAreRefusedWithAnError) {
    Host& host = LoadedHost();
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance("", status);  // no look: the plug-in would copy itself
    ASSERT_EQ(status, kOfxStatOK);
    struct Case {
        const char* depth;
        const char* components;
        int bytesPerPixel;
    };
    const Case cases[] = {{kOfxBitDepthShortBGR, kOfxImageComponentRGBA, 8},
                          {kOfxBitDepthHalf, kOfxImageComponentRGBA, 8},
                          {kOfxBitDepthByte, kOfxImageComponentAlpha, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        for (Clip* clip : {instance->FindClip("Source"), instance->FindClip("Output")}) {
            const DepthCase d{c.depth, c.bytesPerPixel, 0};
            SetFrame(*clip, d, 5, 3, false, clip->name == "Source" ? 1 : 2);
            clip->frame.components = c.components;
        }
        const std::vector<unsigned char> untouched = instance->FindClip("Output")->frame.memory;
        host.Messages().clear();
        EXPECT_EQ(host.Render(instance, 1), kOfxStatErrImageFormat);
        EXPECT_EQ(instance->FindClip("Output")->frame.memory, untouched);
        EXPECT_EQ(host.OpenImages(), 0);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].type, kOfxMessageError);
        EXPECT_NE(host.Messages()[0].text.find(c.depth), std::string::npos) << host.Messages()[0].text;
    }
    EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
}

TEST(OfxHost, SourceAndOutputOfDifferentDepthsAreLeftAlone) {
    Host& host = LoadedHost();
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance("", status);
    ASSERT_EQ(status, kOfxStatOK);
    SetFrame(*instance->FindClip("Source"), kDepths[2], 4, 4, false, 1);
    SetFrame(*instance->FindClip("Output"), kDepths[0], 4, 4, false, 2);
    const std::vector<unsigned char> untouched = instance->FindClip("Output")->frame.memory;
    EXPECT_EQ(host.Render(instance, 0), kOfxStatOK);
    EXPECT_EQ(instance->FindClip("Output")->frame.memory, untouched);

    // No source image at that time: nothing rendered, nothing fails.
    instance->FindClip("Source")->hasImage = false;
    EXPECT_EQ(host.Render(instance, 0), kOfxStatOK);
    EXPECT_EQ(instance->FindClip("Output")->frame.memory, untouched);
    EXPECT_EQ(host.OpenImages(), 0);
    EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
}
