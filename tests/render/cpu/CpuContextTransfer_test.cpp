/*
 * Checks how CpuContext moves pixels between host frames described by a BufferDesc and its own
 * float RGBA images, in both directions. The reads are SetInputImage, SetInputRegion and
 * LoadImage; the writes are GetOutputImage, CopyTo and CopyToBufferDesc; descriptors that cannot
 * hold their frame must be refused. HostFrame builds sentinel-filled host memory, and WriteSamples
 * fills it from StoredValue. Meaning and Reorder predict the floats a load yields, while Code and
 * ReadStored predict and read what a write stores. Each test makes a fresh context and calls
 * BeginFrame before any operation or write; half-float formats are expected to be refused
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "CpuRender/CpuIO.h"
#include "core/imaging/BufferDesc.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"
#include "tests/support/FloatImages.h"

namespace {

// Kind of one stored channel: 8-bit or 16-bit integer, 16-bit half float, or 32-bit float.
enum class Sample { U8, U16, Half, F32 };

// Layout of one format, indexed by format number through kFormats.
struct FormatInfo {
    Sample sample;
    int channels;  // in memory
};

// The 18 frame formats as the descriptor defines them.
constexpr FormatInfo kFormats[18] = {
    {Sample::U8, 3},   {Sample::U8, 4},   {Sample::U8, 4},   {Sample::U8, 4},   {Sample::U16, 3}, {Sample::U16, 4},
    {Sample::U16, 4},  {Sample::Half, 3}, {Sample::Half, 4}, {Sample::Half, 4}, {Sample::F32, 3}, {Sample::F32, 4},
    {Sample::F32, 4},  {Sample::U8, 1},   {Sample::U16, 1},  {Sample::Half, 1}, {Sample::F32, 1}, {Sample::F32, 4},
};

// Fill byte for host memory, so bytes a transfer must leave alone can be checked afterwards.
constexpr uint8_t kSentinel = 0xAB;

// A host frame of w x h pixels in rows of `stride` pixels, padding and all set to the sentinel; the
// vector ends exactly at the frame's last row so that any overrun is caught.
struct HostFrame {
    // Holds exactly height * stride * bytes-per-pixel bytes, so a write past the last row leaves
    // the vector.
    std::vector<uint8_t> mem;
    BufferDesc desc;

    // For example, HostFrame(format, 3, 2, 5) gives two rows of five pixels, and columns 3 and 4
    // of each row are padding that still holds the sentinel.
    HostFrame(int format, int w, int h, int stride) {
        mem.assign(static_cast<size_t>(h) * stride * BytesPerPixel(format), kSentinel);
        desc.format = format;
        desc.pixels = mem.data();
        desc.width = w;
        desc.height = h;
        desc.stride = stride;
    }
    // Addresses pixel (x, y) through the descriptor's row pointer; x may equal the width to reach
    // the first padding pixel.
    uint8_t* At(int x, int y) { return desc.Row(y) + x * desc.BytesPerPixel(); }
};

// Stored value of sample c of pixel (x, y): spread over the whole range, floats also below 0 and above 1.
double StoredValue(Sample s, int x, int y, int c) {
    // Numbers samples as if rows were 8 pixels of 4 channels, so each (x, y, c) of a frame up to 8
    // wide gets its own i. For example, (1, 0, 2) gives i = 6, stored as 191 in U8, 18994 in U16
    // and 1.97 as a float.
    const int i = (y * 8 + x) * 4 + c;
    switch (s) {
        case Sample::U8: return (17 + 29 * i) % 256;
        case Sample::U16: return (1000 + 2999 * i) % 65536;
        // Half and F32 share this branch: i = 0 gives -0.25, and i past 3 gives values above 1.
        default: return -0.25 + 0.37 * i;
    }
}

void WriteSamples(HostFrame& f, const FormatInfo& info) {
    for (int y = 0; y < f.desc.height; ++y)
        for (int x = 0; x < f.desc.width; ++x)
            for (int c = 0; c < info.channels; ++c) {
                const double v = StoredValue(info.sample, x, y, c);
                uint8_t* p = f.At(x, y);
                // U8 values are already in 0..255, so the cast keeps them exactly.
                if (info.sample == Sample::U8) p[c] = static_cast<uint8_t>(v);
                if (info.sample == Sample::U16 || info.sample == Sample::Half) {
                    const uint16_t w = static_cast<uint16_t>(v);
                    std::memcpy(p + 2 * c, &w, 2);
                }
                // Floats are stored as 32-bit, so loads are compared against the value narrowed to
                // float.
                if (info.sample == Sample::F32) {
                    const float fl = static_cast<float>(v);
                    std::memcpy(p + 4 * c, &fl, 4);
                }
            }
}

// What a stored pixel means as four floats before reordering: grey fills R, G, B; missing alpha is 1.
std::vector<float> Meaning(const FormatInfo& info, int x, int y) {
    // Integer codes are divided to land in 0..1; floats keep their stored value, negatives and
    // values above 1 included.
    const double scale = info.sample == Sample::U8 ? 255.0 : info.sample == Sample::U16 ? 65535.0 : 1.0;
    // Starting every channel at 1 leaves alpha at 1 for three-channel and grey formats.
    std::vector<float> s(4, 1.0f);
    for (int c = 0; c < 4; ++c) {
        // A grey format has one stored channel, so R, G and B all read channel 0.
        const int from = info.channels == 1 ? 0 : c;
        if (c < 3 || info.channels == 4) s[c] = static_cast<float>(StoredValue(info.sample, x, y, from) / scale);
    }
    return s;
}

// Mirrors the channel orders the descriptor can name: 1 rotates left, 2 and 4 swap the first and
// third, 3 rotates right, and any other value (0, 7) keeps RGBA.
std::vector<float> Reorder(const std::vector<float>& s, int order) {
    switch (order) {
        case 1: return {s[1], s[2], s[3], s[0]};
        case 2:
        case 4: return {s[2], s[1], s[0], s[3]};
        case 3: return {s[3], s[0], s[1], s[2]};
        default: return s;
    }
}

// Indexes the four channels from r, assuming they lie next to each other in r, g, b, a order; c
// must be 0..3.
float Channel(const FloatPixelRGBA& p, int c) { return (&p.r)[c]; }

// The tests expect every half-float format to be refused by both loads and writes.
bool Refused(int format) { return kFormats[format].sample == Sample::Half; }

// Covers each of the 18 formats, six channel orders and two gains, loading a 3 x 2 frame with
// stride 5 and checking each float.
TEST(CpuContextTransfer, EveryFormatAndChannelOrderLoads) {
    for (int format = 0; format < 18; ++format) {
        const FormatInfo& info = kFormats[format];
        // Order 7 is outside the values Reorder rearranges, so the prediction keeps RGBA.
        for (int order : {0, 1, 2, 3, 4, 7}) {
            for (float gain : {1.0f, 0.5f}) {
                SCOPED_TRACE("format " + std::to_string(format) + " order " + std::to_string(order) + " gain " +
                             std::to_string(gain));
                HostFrame f(format, 3, 2, 5);
                WriteSamples(f, info);
                f.desc.channelOrder = order;
                f.desc.gain = gain;
                f.desc.rangeMin = 0.0f;  // the range plays no part in the processor's transfers
                f.desc.rangeMax = 0.25f;
                const std::vector<uint8_t> before = f.mem;
                CpuContext ctx;
                const bool loaded = ctx.SetInputImage(f.desc);
                EXPECT_EQ(f.mem, before) << "the source frame is only read";
                if (Refused(format)) {
                    EXPECT_FALSE(loaded);
                    // A new context holds a 128-pixel-wide image, so width 128 means nothing was
                    // loaded.
                    EXPECT_EQ(ctx.fullImage.width, 128) << "a refused frame leaves the image as it was";
                    continue;
                }
                ASSERT_TRUE(loaded);
                ASSERT_EQ(ctx.fullImage.width, 3);
                ASSERT_EQ(ctx.fullImage.height, 2);
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < 3; ++x) {
                        std::vector<float> want = Reorder(Meaning(info, x, y), order);
                        // The gain scales the first three positions after reordering; position 3
                        // is left unscaled.
                        for (int c = 0; c < 3; ++c) want[c] *= gain;
                        for (int c = 0; c < 4; ++c)
                            EXPECT_NEAR(Channel(ctx.fullImage.Row(y)[x], c), want[c], 1e-6 * std::max(1.0f, std::fabs(want[c])))
                                << "pixel " << x << "," << y << " channel " << c;
                    }
            }
        }
    }
}

// The integer code a float becomes; the kernels may round or truncate, so callers allow one code.
double Code(const FormatInfo& info, float v) {
    // For example, v = 1.2 clamps to 1 and gives 255 in U8, while v = 0.5 gives 127.5, and either
    // 127 or 128 passes.
    const double top = info.sample == Sample::U8 ? 255.0 : 65535.0;
    return std::clamp(static_cast<double>(v), 0.0, 1.0) * top;
}

// Only reached for formats that are not refused, so the final branch reads F32 samples.
double ReadStored(const FormatInfo& info, const uint8_t* p, int c) {
    if (info.sample == Sample::U8) return p[c];
    if (info.sample == Sample::U16) {
        uint16_t w;
        std::memcpy(&w, p + 2 * c, 2);
        return w;
    }
    float f;
    std::memcpy(&f, p + 4 * c, 4);
    return f;
}

// Writes a 3 x 2 image into every format, order and gain, checking the current image, the stored
// codes, the padding and the loaded frame.
TEST(CpuContextTransfer, EveryFormatAndChannelOrderWritesBack) {
    for (int format = 0; format < 18; ++format) {
        const FormatInfo& info = kFormats[format];
        for (int order : {0, 1, 2, 3, 4, 7}) {
            for (float gain : {1.0f, 0.75f}) {
                SCOPED_TRACE("format " + std::to_string(format) + " order " + std::to_string(order) + " gain " +
                             std::to_string(gain));
                CpuContext ctx;
                // Values below 0 and above 1 show the clamping of the integer formats.
                TestImages::Fill(ctx.fullImage, 3, 2, [](int x, int y) {
                    // At (0, 0) the pixel is (-0.2, 0.05, 0.6, 0.9); at (2, 1) it is (0.3, 0.55,
                    // 1.1, 0.4), so the clamp is exercised at both ends.
                    const float b = 0.1f * x + 0.3f * y;
                    return FloatPixelRGBA{b - 0.2f, b + 0.05f, b + 0.6f, 0.9f - b};
                });
                ctx.BeginFrame(false);
                // Stride 4 for width 3 leaves one padding pixel per row, checked below.
                HostFrame out(format, 3, 2, 4);
                out.desc.channelOrder = order;
                out.desc.gain = gain;
                out.desc.rangeMin = -5.0f;
                out.desc.rangeMax = 5.0f;
                const bool written = ctx.GetOutputImage(out.desc, PixelRect{0, 0, 3, 2});
                if (Refused(format)) {
                    EXPECT_FALSE(written);
                    // A refused write must leave every byte, padding included, as the sentinel.
                    EXPECT_TRUE(std::all_of(out.mem.begin(), out.mem.end(), [](uint8_t b) { return b == kSentinel; }));
                    continue;
                }
                ASSERT_TRUE(written);
                // Half formats were skipped above, so this is true only for U8 and U16.
                const bool integer = info.sample != Sample::F32;
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < 3; ++x) {
                        const FloatPixelRGBA& p = ctx.fullImage.Row(y)[x];
                        // Here the gain applies to R, G and B before reordering, and alpha is
                        // never scaled.
                        std::vector<float> v = Reorder({p.r * gain, p.g * gain, p.b * gain, p.a}, order);
                        if (integer)
                            for (float& c : v) c = std::clamp(c, 0.0f, 1.0f);
                        // The current image itself carries the gain, the order and the clamp now.
                        for (int c = 0; c < 4; ++c) EXPECT_NEAR(Channel(ctx.CurrentImage()->Row(y)[x], c), v[c], 1e-6);
                        const uint8_t* stored = out.At(x, y);
                        for (int c = 0; c < info.channels; ++c) {
                            const double got = ReadStored(info, stored, c);
                            // Grey formats store the luma of the gained, reordered and clamped
                            // first three values, for example 0.299 * 0.3 + 0.587 * 0.55 + 0.114 *
                            // 1.0 for a clamped pixel.
                            const float value = info.channels == 1 ? 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2] : v[c];
                            if (integer)
                                EXPECT_NEAR(got, Code(info, value), 1.0) << x << "," << y << " c" << c;
                            else
                                EXPECT_NEAR(got, value, 1e-6) << x << "," << y << " c" << c;
                        }
                    }
                    // The padding pixel of every row stays as it was.
                    const uint8_t* pad = out.At(3, y);
                    EXPECT_TRUE(std::all_of(pad, pad + out.desc.BytesPerPixel(), [](uint8_t b) { return b == kSentinel; }));
                }
                // The loaded frame is never changed by the write.
                EXPECT_FLOAT_EQ(ctx.fullImage.Row(1)[2].b, 0.1f * 2 + 0.3f + 0.6f);
            }
        }
    }
}

// Covers all the U8 and U16 entries of kFormats. Padding and every code must come back byte for
// byte, so no integer code may lose or change its value through the float image.
TEST(CpuContextTransfer, IntegerFramesSurviveTheRoundTrip) {
    for (int format : {0, 1, 2, 3, 4, 5, 6, 13, 14}) {
        SCOPED_TRACE("format " + std::to_string(format));
        HostFrame in(format, 7, 3, 9);
        WriteSamples(in, kFormats[format]);
        CpuContext ctx;
        ASSERT_TRUE(ctx.SetInputImage(in.desc));
        ctx.BeginFrame(false);
        HostFrame out(format, 7, 3, 9);
        ASSERT_TRUE(ctx.GetOutputImage(out.desc, PixelRect{0, 0, 7, 3}));
        EXPECT_EQ(out.mem, in.mem);
    }
}

TEST(CpuContextTransfer, DescriptorsThatCannotHoldTheirFrameAreRefused) {
    struct Case {
        const char* what;
        int format, w, h, stride, offset;
        bool reported;
    };
    // The huge case overflows any byte count; the zero-size case is refused but pushes no error.
    const Case cases[] = {
        {"stride below width", kFormatRGBA8, 4, 3, 3, 0, true},
        {"negative stride", kFormatRGBA8, 4, 3, -4, 0, true},
        {"negative height", kFormatRGBA8, 4, -3, 4, 0, true},
        {"misaligned floats", kFormatRGBAFloat, 2, 2, 2, 1, true},
        {"huge size", kFormatRGBAFloat, 0x40000000, 0x40000000, 0x40000000, 0, true},
        {"no size", kFormatRGBA8, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A buffer too small for most of the cases, so any access past it would leave the vector;
        // an offset of 1 misaligns the float pointer.
        std::vector<uint8_t> mem(64 * 4 + 8, kSentinel);
        BufferDesc d;
        d.format = c.format;
        d.pixels = mem.data() + c.offset;
        d.width = c.w;
        d.height = c.h;
        d.stride = c.stride;
        CpuContext ctx;
        EXPECT_FALSE(ctx.SetInputImage(d));
        EXPECT_EQ(ctx.fullImage.width, 128);
        ctx.BeginFrame(false);
        // The rectangle covers the whole default 128 x 128 image.
        EXPECT_FALSE(ctx.GetOutputImage(d, PixelRect{0, 0, 128, 128}));
        EXPECT_TRUE(std::all_of(mem.begin(), mem.end(), [](uint8_t b) { return b == kSentinel; }));
        if (c.reported) {
            // The load and the write each push one message, popped in the order pushed before the
            // ring is empty.
            EXPECT_STREQ(ctx.PopError(), "(Frame descriptor cannot hold its frame)");
            EXPECT_STREQ(ctx.PopError(), "(Frame descriptor cannot hold its frame)");
        }
        EXPECT_EQ(ctx.PopError(), nullptr);
    }
    // Only the sizes are set, so the descriptor has no pixel pointer and is refused without a
    // message.
    BufferDesc none;
    none.width = none.height = none.stride = 4;
    CpuContext ctx;
    EXPECT_FALSE(ctx.SetInputImage(none)) << "no pixels";
    EXPECT_EQ(ctx.PopError(), nullptr);
}

TEST(CpuContextTransfer, RegionLoadsStayInsideTheDescriptor) {
    // A 4 x 8 frame read into the existing 4 x 2 image from a chosen start.
    HostFrame f(kFormatRGBA8, 4, 8, 4);
    WriteSamples(f, kFormats[kFormatRGBA8]);
    CpuContext ctx;
    // The -1 fill shows which pixels a region load leaves alone.
    TestImages::FillConstant(ctx.fullImage, 4, 2, {-1, -1, -1, -1});
    // Image pixel (x, y) takes descriptor pixel (x, y + 3), so row 0 column 1 reads descriptor (1,
    // 3).
    ASSERT_TRUE(ctx.SetInputRegion(f.desc, 0, 3));
    EXPECT_EQ(ctx.fullImage.width, 4) << "a region load keeps the image's size";
    EXPECT_NEAR(ctx.fullImage.Row(0)[1].g, StoredValue(Sample::U8, 1, 3, 1) / 255.0, 1e-6);
    EXPECT_NEAR(ctx.fullImage.Row(1)[3].a, StoredValue(Sample::U8, 3, 4, 3) / 255.0, 1e-6);
    // Rows past the descriptor's last row and columns past its width are left alone.
    ASSERT_TRUE(ctx.SetInputRegion(f.desc, 2, 7));
    EXPECT_NEAR(ctx.fullImage.Row(0)[0].r, StoredValue(Sample::U8, 2, 7, 0) / 255.0, 1e-6);
    EXPECT_NEAR(ctx.fullImage.Row(0)[1].r, StoredValue(Sample::U8, 3, 7, 0) / 255.0, 1e-6);
    EXPECT_NEAR(ctx.fullImage.Row(0)[2].r, StoredValue(Sample::U8, 2, 3, 0) / 255.0, 1e-6) << "kept from the last load";
    EXPECT_NEAR(ctx.fullImage.Row(1)[0].r, StoredValue(Sample::U8, 0, 4, 0) / 255.0, 1e-6);
}

TEST(CpuContextTransfer, LoadImageIntoARectangleOfAnotherImage) {
    // Two floats wide and three rows high, with no row padding.
    HostFrame f(kFormatRGBFloat, 2, 3, 2);
    WriteSamples(f, kFormats[kFormatRGBFloat]);
    CpuContext ctx;
    FloatBufferRGBA target;
    TestImages::FillConstant(target, 4, 4, {-1, -1, -1, -1});
    // Target rectangle (1, 1)-(3, 3): target row y reads descriptor row y - 1 from column 0.
    const PixelRect into{1, 1, 3, 3};
    ASSERT_TRUE(ctx.LoadImage(f.desc, target, nullptr, &into, false));
    EXPECT_FLOAT_EQ(target.Row(1)[1].r, static_cast<float>(StoredValue(Sample::F32, 0, 0, 0)));
    EXPECT_FLOAT_EQ(target.Row(2)[2].b, static_cast<float>(StoredValue(Sample::F32, 1, 1, 2)));
    EXPECT_EQ(target.Row(2)[2].a, 1.0f) << "three-float frames load with alpha 1";
    EXPECT_EQ(target.Row(0)[0].r, -1.0f);
    // Row 3 is outside the rectangle's rows 1..2, so it keeps -1.
    EXPECT_EQ(target.Row(3)[1].r, -1.0f);
    // A rectangle reaching past the target is cut to it; a source rectangle picks the start.
    const PixelRect past{2, 2, 9, 9};
    const PixelRect from{1, 1, 2, 3};
    // The rectangle (2, 2)-(9, 9) is cut to the 4 x 4 target, and target (2, 2) reads descriptor
    // (1, 1). Target column 3 would need descriptor column 2, which the 2-wide frame lacks.
    ASSERT_TRUE(ctx.LoadImage(f.desc, target, &from, &past, false));
    EXPECT_FLOAT_EQ(target.Row(2)[2].g, static_cast<float>(StoredValue(Sample::F32, 1, 1, 1)));
    EXPECT_FLOAT_EQ(target.Row(3)[2].g, static_cast<float>(StoredValue(Sample::F32, 1, 2, 1)));
    EXPECT_EQ(target.Row(3)[3].g, -1.0f) << "column past the descriptor's width";
}

TEST(CpuContextTransfer, OutputRectangleAndDescriptorBoundTheWrite) {
    CpuContext ctx;
    TestImages::FillConstant(ctx.fullImage, 6, 4, {0.5f, 0.5f, 0.5f, 1.0f});
    ctx.BeginFrame(false);
    // Doubles 0.5 to 1.0 in the current image, so the RGBA8 write stores 255.
    ASSERT_TRUE(ctx.MulScalar(2.0));
    HostFrame out(kFormatRGBA8, 6, 4, 6);
    EXPECT_TRUE(ctx.GetOutputImage(out.desc, PixelRect{10, 10, 20, 20})) << "no overlap: nothing written, still true";
    EXPECT_TRUE(std::all_of(out.mem.begin(), out.mem.end(), [](uint8_t b) { return b == kSentinel; }));
    // The rectangle is cut to the image's 4 rows, so only columns 1..2 of rows 2..3 are written.
    ASSERT_TRUE(ctx.GetOutputImage(out.desc, PixelRect{1, 2, 3, 10}));
    EXPECT_EQ(out.At(1, 2)[0], 255);
    EXPECT_EQ(out.At(2, 3)[3], 255);
    EXPECT_EQ(out.At(0, 2)[0], kSentinel);
    EXPECT_EQ(out.At(3, 3)[0], kSentinel);
    EXPECT_EQ(out.At(1, 1)[0], kSentinel);
    // A destination smaller than the frame takes only what it holds.
    HostFrame small(kFormatRGBAFloat, 2, 3, 2);
    // The 2 x 3 destination takes only its own pixels of the 6 x 4 frame.
    ASSERT_TRUE(ctx.GetOutputImage(small.desc, PixelRect{0, 0, 6, 4}));
    float v;
    std::memcpy(&v, small.At(1, 2), 4);
    EXPECT_EQ(v, 1.0f) << "clamped by the earlier integer write";
}

TEST(CpuContextTransfer, CopyAlphaAndCopyTo) {
    CpuContext ctx;
    // Alpha is 0.1 * (x + y), so pixel (3, 2) has alpha 0.5.
    TestImages::Fill(ctx.fullImage, 4, 3, [](int x, int y) { return FloatPixelRGBA{0.25f, 0.5f, 0.75f, 0.1f * (x + y)}; });
    ctx.BeginFrame(false);
    ctx.CopyAlpha();  // no operation yet: nothing happens
    EXPECT_EQ(ctx.CurrentImage(), &ctx.fullImage);
    // SetAlpha makes a new current image with alpha 1; CopyAlpha then brings back the loaded
    // frame's alpha and leaves colour alone.
    ASSERT_TRUE(ctx.SetAlpha(1.0f));
    ctx.CopyAlpha();
    EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(2)[3].a, 0.5f);
    EXPECT_FLOAT_EQ(ctx.CurrentImage()->Row(2)[3].g, 0.5f);

    FloatBufferRGBA target;
    ASSERT_TRUE(target.AllocatePixels(2, 2, false));
    // The 2 x 2 target is grown to hold the rectangle, and pixels are copied at the same
    // coordinates.
    ASSERT_TRUE(ctx.CopyTo(target, PixelRect{1, 1, 4, 3}));
    EXPECT_EQ(target.width, 4) << "grown to the rectangle";
    EXPECT_FLOAT_EQ(target.Row(2)[3].a, 0.5f);
    EXPECT_FLOAT_EQ(target.Row(0)[0].r, 0.0f) << "outside the rectangle";
    EXPECT_TRUE(ctx.CopyTo(target, PixelRect{2, 2, 9, 9})) << "the copy stops at the source's edge";
    // A rectangle with a negative start is refused.
    EXPECT_FALSE(ctx.CopyTo(target, PixelRect{-1, 0, 2, 2}));
}


TEST(CpuContextTransfer, CopyToBufferDescTakesItsPlaceFromTheOffsetAndNothingElse) {
    CpuContext ctx;
    // Pixel (x, y) is (0.1x, 0.2y, 1.5, -0.5), so descriptor (1, 1) at offset (4, 1) reads image
    // (5, 2) = (0.5, 0.4).
    TestImages::Fill(ctx.fullImage, 6, 4, [](int x, int y) { return FloatPixelRGBA{0.1f * x, 0.2f * y, 1.5f, -0.5f}; });
    ctx.BeginFrame(false);
    // Descriptor pixel (i, j) is image pixel (i + 4, j + 1); what lies outside the image stays.
    HostFrame out(kFormatRGBAFloat, 3, 2, 4);
    ASSERT_TRUE(ctx.CopyToBufferDesc(out.desc, 4, 1));
    float px[4];
    std::memcpy(px, out.At(1, 1), sizeof px);
    EXPECT_FLOAT_EQ(px[0], 0.5f);
    EXPECT_FLOAT_EQ(px[1], 0.4f);
    EXPECT_FLOAT_EQ(px[2], 1.5f) << "no clamp";
    EXPECT_FLOAT_EQ(px[3], -0.5f);
    EXPECT_EQ(out.At(2, 0)[0], kSentinel) << "column 6 is outside the image";
    EXPECT_EQ(out.At(3, 0)[0], kSentinel) << "row padding";

    // A negative offset: the descriptor's first rows and columns have no image pixel.
    HostFrame before(kFormatRGB8, 2, 2, 2);
    // At offset (-1, -1), descriptor (0, 0) maps to image (-1, -1) and is skipped.
    ASSERT_TRUE(ctx.CopyToBufferDesc(before.desc, -1, -1));
    EXPECT_EQ(before.At(0, 0)[0], kSentinel);
    EXPECT_EQ(before.At(1, 1)[2], 255) << "image (0, 0); blue 1.5 saturates";
    // The half-float descriptor is refused.
    EXPECT_FALSE(ctx.CopyToBufferDesc(HostFrame(kFormatRGBAHalf, 2, 2, 2).desc, 0, 0));
}

}  // namespace

namespace {

// The decode of a loaded integer frame through the table of its codes gives the bytes of the exact
// decode of the loaded image (the road before the tables), for every integer format, random codes
// and encodings, sizes and thread counts; and a loaded image written over since is decoded as any
// image is.
TEST(CpuContextTransfer, IntegerFramesDecodeThroughTheirCodesAsTheExactDecodeDoes) {
    // A fixed seed makes every run draw the same frames and encodings.
    std::mt19937 random(41);
    const int integerFormats[] = {kFormatRGB8, kFormatRGBA8, kFormatARGB8, kFormatBGRA8, kFormatRGB16,
                                  kFormatRGBA16, kFormatARGB16, kFormatGray8, kFormatGray16};
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {37, 5}, {300, 41}};
    int round = 0;
    for (int format : integerFormats) {
        for (const Size& size : sizes) {
            // Thread counts cycle through 1, 3, 5 and 7 from round to round.
            const int threads = 1 + round % 4 * 2;
            ++round;
            // Stride width + 3, with every byte random, so padding and codes cover the full range.
            HostFrame frame(format, size.w, size.h, size.w + 3);
            for (uint8_t& b : frame.mem) b = static_cast<uint8_t>(random());
            // Gamma falls in 0.3..4.296 in steps of 0.004.
            const double gamma = 0.3 + (random() % 1000) * 0.004;
            const bool srgb = random() % 3 == 0, setup = random() % 2 == 0;
            // Each curve feature is either off or at one fixed strength.
            const double stretch = random() % 2 ? 0.1 : 0.0, boost = random() % 2 ? 0.3 : 0.0, roll = random() % 2 ? 0.4 : 0.0;
            // Holds the same parameters passed to ctx.ToLinear, so both decodes use one encoding.
            VideoEncoding enc;
            enc.gamma = static_cast<float>(gamma);
            enc.stretchBreak = static_cast<float>(stretch);
            enc.blackStretch = static_cast<float>(stretch * 3);
            enc.boostPoint = 0.8f;
            enc.whiteBoost = static_cast<float>(boost);
            enc.highlightRoll = static_cast<float>(roll);
            enc.srgb = srgb;
            enc.setup = setup;
            const auto decode = [&](CpuContext& ctx) {
                ctx.BeginFrame(false);
                EXPECT_TRUE(ctx.ToLinear(gamma, stretch, stretch * 3, 0.8, boost, roll, srgb, setup));
                return ctx.CurrentImage();
            };
            // Set before the context's decode, which runs with this count; reset once both results
            // exist.
            Imaging::SetThreadCount(threads);
            CpuContext tables;
            ASSERT_TRUE(tables.SetInputImage(frame.desc));
            const FloatBufferRGBA* got = decode(tables);
            CpuContext exact;
            ASSERT_TRUE(exact.SetInputImage(frame.desc));
            FloatBufferRGBA want;
            // Decodes a copy of the loaded image by the exact road over the whole buffer.
            TestImages::CopyImage(exact.fullImage, want);
            KernelRegion all;
            all.source = all.destination = &want;
            all.ClipToBuffers();
            ToLinear(all, enc, TransferRoad::Exact);
            Imaging::SetThreadCount(0);
            for (int y = 0; y < size.h; ++y)
                ASSERT_EQ(std::memcmp(got->Row(y), want.Row(y), sizeof(FloatPixelRGBA) * static_cast<size_t>(size.w)), 0)
                    << "format " << format << ", " << size.w << "x" << size.h << ", row " << y << ", gamma " << gamma
                    << (srgb ? " srgb" : "") << (setup ? " setup" : "") << ", " << threads << " threads";
        }
    }

    // A row of the loaded image changed after the load (a value between codes, a -0 where code 0 was)
    // takes the decode of any float image.
    HostFrame frame(kFormatRGBA8, 16, 3, 16);
    for (uint8_t& b : frame.mem) b = static_cast<uint8_t>(random());
    CpuContext ctx;
    ASSERT_TRUE(ctx.SetInputImage(frame.desc));
    // Changes rows 1 and 2 after the load, so only row 0 still holds values the load produced.
    ctx.fullImage.Row(1)[5].g = 0.123456f;
    ctx.fullImage.Row(2)[0].b = -0.0f;
    FloatBufferRGBA loaded;
    TestImages::CopyImage(ctx.fullImage, loaded);
    ctx.BeginFrame(false);
    ASSERT_TRUE(ctx.ToLinear(2.2, 0, 0, 0, 0, 0, false, false));
    VideoEncoding enc;
    KernelRegion rows;
    rows.source = rows.destination = &loaded;
    rows.ClipToBuffers();
    FloatBufferRGBA exactRows, quickRows;
    TestImages::CopyImage(loaded, exactRows);
    TestImages::CopyImage(loaded, quickRows);
    rows.source = rows.destination = &exactRows;
    ToLinear(rows, enc, TransferRoad::Exact);
    rows.source = rows.destination = &quickRows;
    // With no road given, the free decode takes its default road, the expected result for the
    // changed rows.
    ToLinear(rows, enc);
    const FloatBufferRGBA* got = ctx.CurrentImage();
    for (int y = 0; y < 3; ++y) {
        // Row 0 must match the exact decode, and rows 1 and 2 the default one.
        const FloatBufferRGBA& want = y >= 1 ? quickRows : exactRows;
        EXPECT_EQ(std::memcmp(got->Row(y), want.Row(y), sizeof(FloatPixelRGBA) * 16), 0) << "row " << y;
    }
}

}  // namespace
