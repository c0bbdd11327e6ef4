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

// One depth the plug-in advertises: the OFX depth token put on frames, the size of an RGBA pixel
// at that depth (four channels of 1, 2 or 4 bytes), and the format code passed to the engine when
// the expected result is computed directly.
struct DepthCase {
    const char* token;
    int bytesPerPixel;
    int format;  // the engine's code for it with RGBA
};
// The tests rely on this order: kDepths[0] is 8-bit and kDepths[2] is float.
const DepthCase kDepths[] = {{kOfxBitDepthByte, 4, 1}, {kOfxBitDepthShort, 8, 5}, {kOfxBitDepthFloat, 16, 11}};

// A plug-in loaded, described in the filter context and instantiated, once per process as a host
// does; each case gets its own instance.
Host& LoadedHost() {
    // The function-local static runs the lambda once, so the environment is prepared and the
    // bundle loaded a single time whatever order the tests run in; the Host is never deleted here
    // and lives until the process exits.
    static Host* host = [] {
        // Set before the load: one value to be replaced, one that already holds ours.
        setenv("KMP_WARNINGS", "1", 1);
        setenv("KMP_AFFINITY", "nowarnings", 1);
        // These three are cleared so that LoadPutsTheOpenMPVariablesInPlace can pass only if the
        // load itself sets them.
        unsetenv("KMP_DUPLICATE_LIB_OK");
        unsetenv("OMP_WAIT_POLICY");
        unsetenv("GOMP_SPINCOUNT");
        // The engine's link objects get names of this run's own, so runs side by side never meet.
        setenv("RADIVARO_IPC_NAMESPACE", ("rz_ofx_" + std::to_string(getpid())).c_str(), 1);
        // The engine empties its temporary folder at start: keep it away from the user's own.
        static std::string home = (std::filesystem::temp_directory_path() / "rz_ofx_XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder; home must be
        // static because the atexit callback is a captureless lambda, which can reach only
        // variables of static storage.
        if (!mkdtemp(home.data())) ADD_FAILURE() << "mkdtemp failed";
        // The error_code overload swallows removal errors, so nothing throws while the process
        // exits.
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(home, ignored); });
        // Each XDG variable points at <home>/<its own name>; these subfolders are not created
        // here.
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            setenv(name, (home + "/" + name).c_str(), 1);
        // A failure at any step is only recorded with ADD_FAILURE, and the half-loaded host is
        // still returned, so later tests run and report their own failures.
        auto* h = new Host;
        std::string why;
        // The steps run in OFX order (load, describe, then describe in the filter context) and
        // stop at the first one that fails.
        if (!h->Load(PLUGIN_BINARY, why)) ADD_FAILURE() << why;
        else if (h->LoadAction() != kOfxStatOK) ADD_FAILURE() << "load action";
        else if (h->Describe() != kOfxStatOK) ADD_FAILURE() << "describe";
        else if (h->DescribeInContext(kOfxImageEffectContextFilter) != kOfxStatOK) ADD_FAILURE() << "in context";
        return h;
    }();
    return *host;
}

// Samples by their index in memory order; the padding after each row holds 0xCD.
void SetFrame(Clip& clip, const DepthCase& depth, int w, int h, bool topDown, unsigned seed, int padding = 0) {
    Frame& f = clip.frame;
    f.width = w, f.height = h, f.depth = depth.token, f.components = kOfxImageComponentRGBA;
    f.bytesPerPixel = depth.bytesPerPixel, f.topDown = topDown, f.rowPadding = padding, f.noPixels = false;
    // Every byte, padding included, starts as 0xCD; the pixel bytes are then overwritten, so only
    // the padding keeps the marker.
    f.memory.assign(static_cast<size_t>(h) * f.RowStep(), 0xCD);
    // Bytes of pixels in one row, excluding padding.
    const size_t rowSamples = static_cast<size_t>(w) * depth.bytesPerPixel;
    for (int row = 0; row < h; ++row) {
        unsigned char* at = f.memory.data() + static_cast<size_t>(row) * f.RowStep();
        // Float frames hold values in [0, 1], with i counting 4-byte samples across rows: with
        // seed 3, sample 0 is 0.03 and sample 1 is (7+3)/100 = 0.10.
        if (depth.bytesPerPixel == 16) {
            for (size_t k = 0; k < rowSamples / 4; ++k) {
                const size_t i = row * rowSamples / 4 + k;
                const float value = static_cast<float>((i * 7 + seed) % 101) / 100.0f;
                std::memcpy(at + 4 * k, &value, 4);
            }
        } else {
            // Byte and short frames are filled byte by byte and the product wraps to 8 bits: an
            // 8-bit frame 7 wide has 28 bytes a row, so with seed 3 byte 0 of row 1 is (28*13+3)
            // mod 256 = 111.
            for (size_t k = 0; k < rowSamples; ++k) at[k] = static_cast<unsigned char>((row * rowSamples + k) * 13 + seed);
        }
    }
}

// The pixel bytes of a frame, bottom row first, without the padding: what a host reads of it.
std::vector<unsigned char> PixelsOf(Frame& f) {
    std::vector<unsigned char> pixels;
    const size_t row = static_cast<size_t>(f.width) * f.bytesPerPixel;
    // Rows are gathered in y order whatever the frame's memory order, so two frames with the same
    // pixels compare equal even when their layouts differ.
    for (int y = 0; y < f.height; ++y) pixels.insert(pixels.end(), f.Pixel(0, y), f.Pixel(0, y) + row);
    return pixels;
}

// True when every padding byte still holds SetFrame's 0xCD; Pixel(f.width, y) addresses the byte
// just after row y's last pixel. A frame without padding always passes.
bool PaddingIsUntouched(Frame& f) {
    for (int y = 0; y < f.height; ++y)
        for (int k = 0; k < f.rowPadding; ++k)
            if (f.Pixel(f.width, y)[k] != 0xCD) return false;
    return true;
}

// What the engine itself makes of the frame and look, when it renders; false when it cannot.
// The result starts as the host's output did, so bytes the engine leaves alone compare equal too.
bool EngineResult(Frame& source, const std::vector<unsigned char>& look, int frameNumber, int format,
                  const std::vector<unsigned char>& initialOutput, std::vector<unsigned char>& result) {
    // A missing library or RenderFrame symbol counts as the engine not rendering, the same as a
    // nonzero return.
    void* engine = dlopen(ENGINE_BINARY, RTLD_NOW | RTLD_LOCAL);
    if (!engine) return false;
    using RenderFrameFn = int (*)(const BufferDesc*, const BufferDesc*, const void*, int, int, int);
    auto render = reinterpret_cast<RenderFrameFn>(dlsym(engine, "RenderFrame"));
    if (!render) return false;
    BufferDesc in, out;
    in.format = out.format = format;
    in.width = out.width = source.width;
    in.height = out.height = source.height;
    // Stride equals width, so both buffers must be unpadded with contiguous rows, as
    // ExpectedPixels builds them.
    in.stride = out.stride = source.width;
    in.pixels = source.memory.data();
    result = initialOutput;
    out.pixels = result.data();
    // The flag word is fixed except for 0x8, which is added when the source frame is bottom-up.
    const int flags = 0x531 | (source.topDown ? 0 : 0x8);
    return render(&in, &out, look.data(), static_cast<int>(look.size()), flags, frameNumber) == 0;
}

// Turns a look into the text given to CreateInstance. The byte count comes first as eight hex
// digits and a newline, then two hex digits per byte, 32 bytes to a line, ending in a newline. The
// 8-byte header look becomes "00000008\n", then 16 hex digits and "\n". item holds the widest
// entry: 9 characters plus the terminator.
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

// The source rendered by the engine alone, bottom row first, the output's pixels where it leaves
// any; false when the engine does not render.
bool ExpectedPixels(Frame& source, Frame& output, const std::vector<unsigned char>& look, int frameNumber, int format,
                    std::vector<unsigned char>& result) {
    // The copy keeps the size and depth but becomes bottom-up and unpadded, holding the source
    // pixels bottom row first: the one layout EngineResult can describe with a stride equal to the
    // width.
    Frame plain = source;
    plain.topDown = false;
    plain.rowPadding = 0;
    plain.memory = PixelsOf(source);
    // The output's pixels in the same layout seed the result, so the result compares directly with
    // PixelsOf(output) after the plug-in renders.
    return EngineResult(plain, look, frameNumber, format, PixelsOf(output), result);
}

// A look stream with nothing but its header: the engine's default conversions.
const std::vector<unsigned char> kHeaderLook = {'V', 'U', '5', 'p', 0, 0, 0, 8};

// A missing name yields a shared empty Property instead of dereferencing end(), so the EXPECT
// fails on empty vectors and does not crash; the static keeps the returned reference valid.
const Property& Prop(PropSet& set, const char* name) {
    static const Property missing;
    auto it = set.props.find(name);
    return it == set.props.end() ? missing : it->second;
}

}  // namespace

// Pins the plug-in's entry struct, the descriptor's properties, both clips in order and all four
// parameters in order.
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
    // Only the number of description strings is pinned, not the text.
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
    // Here the property must be absent altogether; on the Source clip it must be present with
    // value 0.
    EXPECT_FALSE(c.clips[1]->props.Has("OfxImageEffectPropTemporalClipAccess"));

    auto& params = c.params.params;
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0]->name, "Look");
    EXPECT_EQ(params[0]->type, "OfxParamTypePage");
    // The page lists only the button; the custom and boolean parameters are not children of it.
    EXPECT_EQ(Prop(params[0]->props, "OfxParamPropPageChild").strings, S{"editButton"});

    EXPECT_EQ(params[1]->name, "editButton");
    EXPECT_EQ(params[1]->type, "OfxParamTypePushButton");
    EXPECT_EQ(Prop(params[1]->props, "OfxParamPropHint").strings, S{"Launches external Radivaro application"});
    for (const char* label : {"OfxPropLabel", "OfxPropShortLabel", "OfxPropLongLabel"})
        EXPECT_EQ(Prop(params[1]->props, label).strings, S{"Apply Look..."});

    EXPECT_EQ(params[2]->name, "customLookData");
    EXPECT_EQ(params[2]->type, "OfxParamTypeCustom");
    EXPECT_EQ(Prop(params[2]->props, "OfxParamPropEvaluateOnChange").ints, I{1});
    // The custom look parameter carries no default, label or parent.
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
    // Calling LoadedHost guarantees the load has happened even if this test runs first.
    LoadedHost();
    // KMP_DUPLICATE_LIB_OK, OMP_WAIT_POLICY and GOMP_SPINCOUNT were cleared before the load, so
    // the load must set them; KMP_WARNINGS was set to 1 and must now read 0, while KMP_AFFINITY
    // already held the wanted value and must keep it.
    EXPECT_STREQ(std::getenv("KMP_DUPLICATE_LIB_OK"), "TRUE");
    EXPECT_STREQ(std::getenv("KMP_WARNINGS"), "0");
    EXPECT_STREQ(std::getenv("KMP_AFFINITY"), "nowarnings");
    // Idle engine threads sleep, after a short spin, instead of spinning beside the host's own.
    EXPECT_STREQ(std::getenv("OMP_WAIT_POLICY"), "PASSIVE");
    EXPECT_STREQ(std::getenv("GOMP_SPINCOUNT"), "30000");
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
    // realpath gives the absolute, symlink-free form of ENGINE_BINARY; if no line matched, engine
    // stays empty and the comparison fails.
    ASSERT_NE(realpath(ENGINE_BINARY, expected), nullptr);
    EXPECT_EQ(engine, expected);
}

TEST(OfxHost, WithoutALookEveryDepthAndRowOrderIsCopiedUnchanged) {
    Host& host = LoadedHost();
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance("", status);
    ASSERT_EQ(status, kOfxStatOK);
    std::string identityClip;
    // Without a look the plug-in calls itself an identity of Source, but the render is still
    // checked in case a host calls it anyway.
    EXPECT_EQ(host.IsIdentity(instance, 3, identityClip), kOfxStatOK);
    EXPECT_EQ(identityClip, "Source");

    for (const DepthCase& depth : kDepths)
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth.token << (topDown ? " top-down" : " bottom-up"));
            // Source and output get different seeds, so a render that leaves the output alone
            // shows as a mismatch; both share size and row order, so whole buffers compare byte
            // for byte.
            SetFrame(*instance->FindClip("Source"), depth, 7, 5, topDown, 3);
            SetFrame(*instance->FindClip("Output"), depth, 7, 5, topDown, 99);
            ASSERT_EQ(host.Render(instance, 2), kOfxStatOK);
            EXPECT_EQ(instance->FindClip("Output")->frame.memory, instance->FindClip("Source")->frame.memory);
            // After each render the host's open-image count must be back to zero.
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
    // With a look the plug-in declines identity at time 0, answering kOfxStatReplyDefault.
    EXPECT_EQ(host.IsIdentity(instance, 0, identityClip), kOfxStatReplyDefault);

    for (const DepthCase& depth : kDepths)
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth.token << (topDown ? " top-down" : " bottom-up"));
            Clip& source = *instance->FindClip("Source");
            Clip& output = *instance->FindClip("Output");
            SetFrame(source, depth, 9, 6, topDown, 5);
            SetFrame(output, depth, 9, 6, topDown, 77);
            // Snapshot taken before rendering: it seeds the engine's own run and is the expected
            // result if the engine fails.
            const std::vector<unsigned char> untouched = output.frame.memory;
            // The time is 4.7, while the expected frame uses frame number 4, so the plug-in must
            // pass the engine the whole frame number below the time.
            ASSERT_EQ(host.Render(instance, 4.7), kOfxStatOK);
            EXPECT_EQ(host.OpenImages(), 0);

            std::vector<unsigned char> expected;
            // Both clips share row order and neither is padded, so the engine's buffer for the
            // source has the same layout as the output's memory.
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
    // Each case pairs a depth or component set the plug-in does not advertise with a pixel size
    // that lets SetFrame build the buffer: short BGR and half at 8 bytes, single-channel alpha at
    // 1.
    const Case cases[] = {{kOfxBitDepthShortBGR, kOfxImageComponentRGBA, 8},
                          {kOfxBitDepthHalf, kOfxImageComponentRGBA, 8},
                          {kOfxBitDepthByte, kOfxImageComponentAlpha, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        for (Clip* clip : {instance->FindClip("Source"), instance->FindClip("Output")}) {
            // SetFrame ignores the format code, so 0 serves.
            const DepthCase d{c.depth, c.bytesPerPixel, 0};
            SetFrame(*clip, d, 5, 3, false, clip->name == "Source" ? 1 : 2);
            // Set after SetFrame, which always writes RGBA.
            clip->frame.components = c.components;
        }
        const std::vector<unsigned char> untouched = instance->FindClip("Output")->frame.memory;
        // Cleared so that the count below sees only this render's messages.
        host.Messages().clear();
        EXPECT_EQ(host.Render(instance, 1), kOfxStatErrImageFormat);
        EXPECT_EQ(instance->FindClip("Output")->frame.memory, untouched);
        EXPECT_EQ(host.OpenImages(), 0);
        ASSERT_EQ(host.Messages().size(), 1u);
        EXPECT_EQ(host.Messages()[0].type, kOfxMessageError);
        // The message must name the depth token, even for the alpha case, where the token is the
        // supported 8-bit one.
        EXPECT_NE(host.Messages()[0].text.find(c.depth), std::string::npos) << host.Messages()[0].text;
    }
    EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
}

TEST(OfxHost, SourceAndOutputOfDifferentDepthsAreLeftAlone) {
    Host& host = LoadedHost();
    OfxStatus status = kOfxStatFailed;
    Effect* instance = host.CreateInstance("", status);
    ASSERT_EQ(status, kOfxStatOK);
    // Float source against an 8-bit output: the render reports success but must not change any
    // output byte.
    SetFrame(*instance->FindClip("Source"), kDepths[2], 4, 4, false, 1);
    SetFrame(*instance->FindClip("Output"), kDepths[0], 4, 4, false, 2);
    const std::vector<unsigned char> untouched = instance->FindClip("Output")->frame.memory;
    EXPECT_EQ(host.Render(instance, 0), kOfxStatOK);
    EXPECT_EQ(instance->FindClip("Output")->frame.memory, untouched);

    EXPECT_EQ(host.OpenImages(), 0);
    EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
}

// The engine takes both frames in one row order and rows a whole number of pixels apart. Source and
// output of opposite orders once came back upside down with a look, and rows padded by part of a
// pixel (8-bit by 2 bytes, 16-bit by 4, float by 8) sheared the frame and wrote into the padding.
TEST(OfxHost, EveryRowOrderAndRowLengthGivesTheSameFrameAndKeepsThePadding) {
    Host& host = LoadedHost();
    // Every case runs without and then with a look, each pass on its own instance reused across
    // its 48 combinations.
    for (const bool withLook : {false, true}) {
        OfxStatus status = kOfxStatFailed;
        Effect* instance = host.CreateInstance(withLook ? LookText(kHeaderLook) : "", status);
        ASSERT_EQ(status, kOfxStatOK);
        Clip& source = *instance->FindClip("Source");
        Clip& output = *instance->FindClip("Output");
        for (const DepthCase& depth : kDepths)
            for (const int order : {0, 1, 2, 3})
                for (const int padded : {0, 1, 2, 3}) {
                    // Bit 0 of order makes the source top-down and bit 1 the output, so 0..3
                    // covers all four pairings; padded selects the padding in the same way.
                    const bool sourceTopDown = order & 1, outputTopDown = order & 2;
                    // Half a pixel: 2, 4 and 8 bytes for the three depths, never a whole number of
                    // pixels.
                    const int pad = depth.bytesPerPixel / 2;
                    SCOPED_TRACE(testing::Message() << depth.token << (withLook ? " look" : " no look") << " source "
                                                    << (sourceTopDown ? "top-down" : "bottom-up") << " output "
                                                    << (outputTopDown ? "top-down" : "bottom-up") << " padding "
                                                    << (padded & 1 ? pad : 0) << "/" << (padded & 2 ? pad : 0));
                    SetFrame(source, depth, 9, 6, sourceTopDown, 5, padded & 1 ? pad : 0);
                    SetFrame(output, depth, 9, 6, outputTopDown, 77, padded & 2 ? pad : 0);
                    // Without a look, the expected frame is the source's pixels as a host reads
                    // them, so a copy between opposite row orders has to flip the rows.
                    std::vector<unsigned char> expected = PixelsOf(source.frame);
                    if (withLook) {
                        // With a look, the engine runs on unpadded bottom-up copies instead; if
                        // the engine cannot render, the case stops.
                        ASSERT_TRUE(ExpectedPixels(source.frame, output.frame, kHeaderLook, 4, depth.format, expected));
                    }
                    ASSERT_EQ(host.Render(instance, 4.7), kOfxStatOK);
                    EXPECT_EQ(PixelsOf(output.frame), expected);
                    EXPECT_TRUE(PaddingIsUntouched(output.frame));
                    // The source's padding is checked too, so the plug-in must never write into
                    // its input.
                    EXPECT_TRUE(PaddingIsUntouched(source.frame));
                    EXPECT_EQ(host.OpenImages(), 0);
                }
        EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
    }
}

// No source image is an unconnected input: the output becomes transparent black and the render
// succeeds (it once returned OK with the output untouched). No output image, or an image without
// pixels the plug-in would have to read or write, fails with a message on the instance.
TEST(OfxHost, MissingImagesClearTheOutputOrFailWithAMessage) {
    Host& host = LoadedHost();
    for (const bool withLook : {false, true}) {
        OfxStatus status = kOfxStatFailed;
        Effect* instance = host.CreateInstance(withLook ? LookText(kHeaderLook) : "", status);
        ASSERT_EQ(status, kOfxStatOK);
        Clip& source = *instance->FindClip("Source");
        Clip& output = *instance->FindClip("Output");
        for (const DepthCase& depth : kDepths) {
            SCOPED_TRACE(testing::Message() << depth.token << (withLook ? " look" : " no look"));
            const int pad = depth.bytesPerPixel / 2;
            SetFrame(source, depth, 7, 5, false, 3);
            // The output is top-down and padded while the source is bottom-up, so the clearing has
            // to respect both row order and padding.
            SetFrame(output, depth, 7, 5, true, 99, pad);
            source.hasImage = false;
            host.Messages().clear();
            EXPECT_EQ(host.Render(instance, 1), kOfxStatOK);
            // Transparent black means every pixel byte is zero: 7*5*bpp bytes, for example 140 at
            // 8-bit.
            EXPECT_EQ(PixelsOf(output.frame), std::vector<unsigned char>(7 * 5 * depth.bytesPerPixel, 0));
            EXPECT_TRUE(PaddingIsUntouched(output.frame));
            EXPECT_TRUE(host.Messages().empty());
            // SetFrame never touches hasImage, so it is restored by hand before the failure cases,
            // which need a source image.
            source.hasImage = true;

            struct Missing {
                const char* what;
                bool* flag;
            };
            // Each entry points at the single flag that breaks the render; hasImage is normally
            // true and noPixels normally false.
            const Missing missing[] = {{"no output image", &output.hasImage},
                                       {"source without pixels", &source.frame.noPixels},
                                       {"output without pixels", &output.frame.noPixels}};
            for (const Missing& m : missing) {
                SCOPED_TRACE(m.what);
                // Rebuilding the output also resets its noPixels; the source's noPixels is reset
                // only by the restore below.
                SetFrame(output, depth, 7, 5, true, 99, pad);
                const std::vector<unsigned char> untouched = output.frame.memory;
                // present is the flag's normal value; it is inverted for the render and put back
                // straight after, before any ASSERT can leave the loop with a broken clip.
                const bool present = m.flag == &output.hasImage;
                *m.flag = !present;
                host.Messages().clear();
                EXPECT_EQ(host.Render(instance, 1), kOfxStatFailed);
                *m.flag = present;
                EXPECT_EQ(output.frame.memory, untouched);
                ASSERT_EQ(host.Messages().size(), 1u);
                // The message must carry this instance's handle.
                EXPECT_EQ(host.Messages()[0].handle, instance->Handle());
                EXPECT_EQ(host.Messages()[0].type, kOfxMessageError);
                EXPECT_EQ(host.OpenImages(), 0);
            }
        }
        EXPECT_EQ(host.DestroyInstance(instance), kOfxStatOK);
    }
}
