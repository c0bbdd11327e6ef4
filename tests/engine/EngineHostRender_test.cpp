// A host that loads the engine library and renders a look file onto frames of every format; the
// results must be the Pipeline's own processor render of the same look.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "tests/engine/EngineTestLook.h"
#include "tests/support/TempDir.h"

using namespace EngineTest;

namespace {

using InitFn = int (*)(int);
using ExitFn = void (*)();
using RenderFn = int (*)(const BufferDesc*, const BufferDesc*, const void*, int, int, int);

constexpr int kPluginFlags = 0x531;  // what the plug-in passes

struct Library {
    void* handle = dlopen(RADIVARO_ENGINE_PATH, RTLD_NOW | RTLD_LOCAL);
    template <class Fn>
    Fn Get(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle, name));
    }
};

// Where each of R, G, B, A sits among a format's samples (-1: absent); grey formats hold luma.
struct Layout {
    int r, g, b, a;
    bool grey;
};
Layout LayoutOf(int32_t format) {
    switch (format) {
        case 0: case 4: case 7: case 10: return {0, 1, 2, -1, false};
        case 2: case 6: case 9: case 12: return {1, 2, 3, 0, false};
        case 3: case 17: return {2, 1, 0, 3, false};
        case 13: case 14: case 15: case 16: return {0, -1, -1, -1, true};
        default: return {0, 1, 2, 3, false};
    }
}

double Sample(const BufferDesc& d, int x, int y, int index) {
    const int size = SampleBytes(d.format);
    const uint8_t* p = d.Row(y) + x * d.BytesPerPixel() + index * size;
    if (size == 1) return *p / 255.0;
    if (size == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v / 65535.0;
    }
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

}  // namespace

TEST(EngineHostRender, LookFileOnEveryFormatEqualsThePipelinesOwnRender) {
    TestSupport::ScopedUserFolders folders;
    // The link's named objects of this run stay apart from any other test process's.
    TestSupport::ScopedEnv names("RADIVARO_IPC_NAMESPACE", "rz_test_" + std::to_string(getpid()));
    TestSupport::TempDir dir;
    const Library engine;
    ASSERT_NE(engine.handle, nullptr) << dlerror();
    const auto renderFrame = engine.Get<RenderFn>("RenderFrame");
    ASSERT_EQ(engine.Get<InitFn>("InitRenderer")(0), 0);

    // The reference: this process's own Pipeline, rendering into float RGBA.
    Pipeline reference;
    reference.SetRenderMethod(1, false);
    BuildLook(reference);
    const std::string path = dir / "Look.vu5";
    {
        LookPreset::PresetFile file;
        ASSERT_TRUE(file.Save(XFileSpec(path), kFullLook, nullptr, nullptr, nullptr, nullptr, 0));
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> look{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(look.empty());

    for (int32_t format = 0; format < kBufferFormatCount; ++format) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        Frame src(format), dst(format, 0x5A), untouched(format, 0x5A);
        src.FillRamp();
        const BufferDesc s = src.Desc(), d = dst.Desc();
        const bool halfFloat = format == 7 || format == 8 || format == 9 || format == 15;
        ASSERT_EQ(renderFrame(&s, &d, look.data(), static_cast<int>(look.size()), kPluginFlags, 3), halfFloat ? -1 : 0);
        if (halfFloat) {
            // Half floats are the graphics card's: the processor refuses the frame and leaves it alone.
            EXPECT_EQ(dst.bytes, untouched.bytes);
            continue;
        }

        Frame result(kFormatRGBAFloat, 0);
        BufferDesc r = result.Desc();
        reference.SetSourceImage(&s, true, false, false, false, 1.0);
        reference.noiseSeed = 4;
        reference.Render(false, true, &r);

        const Layout at = LayoutOf(format);
        const bool integer = SampleBytes(format) < 4;
        const double tolerance = SampleBytes(format) == 1 ? 1.01 / 255 : SampleBytes(format) == 2 ? 2.01 / 65535 : 1e-5;
        const auto fit = [&](double v) { return integer ? std::clamp(v, 0.0, 1.0) : v; };
        double worst = 0.0;
        for (int y = 0; y < Frame::kHeight; ++y)
            for (int x = 0; x < Frame::kWidth; ++x) {
                const double R = Sample(r, x, y, 0), G = Sample(r, x, y, 1), B = Sample(r, x, y, 2), A = Sample(r, x, y, 3);
                if (at.grey) {
                    worst = std::max(worst, std::abs(Sample(d, x, y, 0) - fit(0.299 * R + 0.587 * G + 0.114 * B)));
                    continue;
                }
                worst = std::max({worst, std::abs(Sample(d, x, y, at.r) - fit(R)), std::abs(Sample(d, x, y, at.g) - fit(G)),
                                  std::abs(Sample(d, x, y, at.b) - fit(B))});
                if (at.a >= 0) worst = std::max(worst, std::abs(Sample(d, x, y, at.a) - fit(A)));
            }
        EXPECT_LE(worst, tolerance);
        // The padding between rows stays the host's.
        const int bpp = BytesPerPixel(format);
        EXPECT_EQ(dst.bytes[static_cast<size_t>(Frame::kWidth * bpp)], 0x5A);
    }
    engine.Get<ExitFn>("ExitRenderer")();
}
