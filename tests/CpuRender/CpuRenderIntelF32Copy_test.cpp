// Transfers between images and host frames, and the channel moves.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/imaging/BufferDesc.h"
#include "platform/imaging/RowOps.h"
#include "tests/support/FloatImages.h"

namespace {

using namespace TestImages;

// A host frame of w x h pixels with `stride` pixels per row and guard bytes after its last row.
struct Frame {
    std::vector<uint8_t> bytes;
    BufferDesc desc;
    // The guard fill value is what every test compares against afterwards, so any byte still equal
    // to it was never written.
    Frame(int format, int w, int h, int stride, uint8_t fill = 0xCD) {
        desc.format = format;
        desc.width = w;
        desc.height = h;
        desc.stride = stride;
        // Sized from the stride rather than the width, so pixels between width and stride stay at
        // the fill value too, and the 64 extra bytes catch writes past the last row.
        bytes.assign(static_cast<size_t>(stride) * h * BytesPerPixel(format) + 64, fill);
        // desc.pixels points into this object's own vector, so a copied Frame would still point at
        // the original's bytes.
        desc.pixels = bytes.data();
    }
    template <class T>
    T At(int x, int y, int i = 0) const {
        T v;
        // Byte offset is (y × stride + x) pixels times the format's bytes per pixel, plus i
        // samples of T; memcpy reads T at any byte offset regardless of alignment.
        std::memcpy(&v, bytes.data() + (static_cast<size_t>(y) * desc.stride + x) * BytesPerPixel(desc.format) + i * sizeof(T),
                    sizeof v);
        return v;
    }
    template <class T>
    void Set(int x, int y, int i, T v) {
        // Same addressing as At, used to plant host samples before a read-back test.
        std::memcpy(bytes.data() + (static_cast<size_t>(y) * desc.stride + x) * BytesPerPixel(desc.format) + i * sizeof(T), &v,
                    sizeof v);
    }
};

FloatPixelRGBA Px(float r, float g, float b, float a) { return {r, g, b, a}; }
// Bytewise comparison, stricter than ==: 0 and -0 differ, and a NaN matches only the same bit
// pattern.
bool Eq(const FloatPixelRGBA& p, const FloatPixelRGBA& q) { return std::memcmp(&p, &q, 16) == 0; }

TEST(ConvertToInt, EveryIntegerFormatRoundsToNearest) {
    FloatBufferRGBA_IPP img;
    Fill(img, 3, 1, [](int x, int) {
        const FloatPixelRGBA px[3] = {Px(1, 1, 1, 1), Px(0.5f, 0.5f, 0.5f, 1), Px(0, 0.25f, 1, 0)};
        return px[x];
    });
    // Source and destination are the same image, so the region covers it whole.
    const KernelRegion r = Whole(&img, &img);
    struct Case {
        int format;
        std::vector<int> want;  // samples of the three pixels in memory order
    };
    const Case cases[] = {
        {13, {255, 128, 66}},  // luma 76.245 R + 149.685 G + 29.07 B, nearest: 127.5 -> 128, 66.49 -> 66
        {14, {65535, 32768, 17088}},
        {0, {255, 255, 255, 128, 128, 128, 0, 64, 255}},  // nearest: 127.5 -> 128, 63.75 -> 64
        {1, {255, 255, 255, 255, 128, 128, 128, 255, 0, 64, 255, 0}},
        {4, {65535, 65535, 65535, 32768, 32768, 32768, 0, 16384, 65535}},
        {5, {65535, 65535, 65535, 65535, 32768, 32768, 32768, 65535, 0, 16384, 65535, 0}},  // 16-bit RGBA: nearest, ties even
    };
    for (const Case& c : cases) {
        // Stride equals the width of 3, so the first guard byte follows straight after the third
        // pixel.
        Frame f(c.format, 3, 1, 3);
        CpuRender::ConvertToInt(r, f.desc, 0, 0);
        // The 16-bit formats are read back as uint16_t samples, the others as bytes.
        const bool wide = c.format == 14 || c.format == 4 || c.format == 5;
        // Samples per pixel come from the expected list: 3 / 3 = 1 for luma, 9 / 3 = 3 for format
        // 0, 12 / 3 = 4 for format 1.
        const int perPixel = static_cast<int>(c.want.size()) / 3;
        for (int x = 0; x < 3; ++x)
            for (int i = 0; i < perPixel; ++i)
                EXPECT_EQ(wide ? f.At<uint16_t>(x, 0, i) : f.At<uint8_t>(x, 0, i), c.want[x * perPixel + i])
                    << "format " << c.format << " pixel " << x << " sample " << i;
        // With one row of stride 3, byte 3 × BytesPerPixel is the first guard byte.
        EXPECT_EQ(f.bytes[static_cast<size_t>(3 * BytesPerPixel(c.format))], 0xCD) << "wrote past the row";
    }
}

// Eight-bit RGBA codes over rows long enough for the vector loop and its tail: each sample as
// RoundToCode gives it, ties to even, NaN, infinities, -0 and values past either end included.
TEST(ConvertToInt, EightBitRowsGiveEachSampleItsNearestCode) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Sixteen values cycled over every channel of every pixel.
    const float hostile[] = {nan, inf, -inf, -0.0f, -1e-30f, 1.0000001f, 7.0f, 0.5f / 255, 1.5f / 255, 2.5f / 255,
                             254.5f / 255, 0.999f, 1e-8f, 0.25f, 127.5f / 255, 1.0f};
    for (const int width : {1, 4, 5, 37}) {
        FloatBufferRGBA_IPP img;
        Fill(img, width, 2, [&](int x, int y) {
            // The index (4x + c + 3y) mod 16 shifts row 1 by three, so each channel position meets
            // different values across pixels and rows.
            const auto at = [&](int c) { return hostile[static_cast<size_t>(4 * x + c + y * 3) % std::size(hostile)]; };
            return Px(at(0), at(1), at(2), at(3));
        });
        Frame f(kFormatRGBA8, width, 2, width);
        CpuRender::ConvertToInt(Whole(&img, &img), f.desc, 0, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c) {
                    const float v = (&img.Row(y)[x].r)[c];
                    // The expected code comes from RoundToCode on v × 255 with a top of 255, so
                    // this checks that the conversion matches that function sample by sample.
                    EXPECT_EQ(f.At<uint8_t>(x, y, c), Imaging::RoundToCode<uint8_t>(v * 255.0f, 255.0f))
                        << "value " << v << ", width " << width << ", pixel " << x << ", row " << y;
                }
    }
}

TEST(ConvertFromInt, ScalesToOneAndSetsAlphaForGreyAndRGB) {
    FloatBufferRGBA_IPP img;
    struct Case {
        int format;
        std::vector<int> samples;   // two pixels
        FloatPixelRGBA first, second;
    };
    // k8 is about 1/255 and k16 about 1/65535; formats 13, 14, 1 and 5 expect products with these,
    // while formats 0 and 4 expect true divisions, and Eq compares bit for bit, so the two
    // roundings are not interchangeable.
    const float k8 = 0.003921569f, k16 = 1.5259022e-05f;
    const Case cases[] = {
        {13, {255, 128}, Px(255 * k8, 255 * k8, 255 * k8, 1), Px(128 * k8, 128 * k8, 128 * k8, 1)},
        {14, {65535, 1}, Px(65535 * k16, 65535 * k16, 65535 * k16, 1), Px(k16, k16, k16, 1)},
        {0, {255, 0, 51, 1, 2, 3}, Px(1, 0, 51 / 255.0f, 1), Px(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1)},
        {4, {65535, 0, 1, 2, 3, 4}, Px(1, 0, 1 / 65535.0f, 1), Px(2 / 65535.0f, 3 / 65535.0f, 4 / 65535.0f, 1)},
        {1, {255, 128, 0, 51, 1, 2, 3, 4}, Px(255 * k8, 128 * k8, 0, 51 * k8), Px(k8, 2 * k8, 3 * k8, 4 * k8)},
        {5, {65535, 0, 7, 9, 1, 2, 3, 4}, Px(65535 * k16, 0, 7 * k16, 9 * k16), Px(k16, 2 * k16, 3 * k16, 4 * k16)},
    };
    for (const Case& c : cases) {
        // Every channel starts at -1, so a channel the conversion skips would show.
        FillConstant(img, 2, 1, Px(-1, -1, -1, -1));
        Frame f(c.format, 2, 1, 2);
        const bool wide = c.format == 14 || c.format == 4 || c.format == 5;
        // Samples per pixel: 2 / 2 = 1 for grey, 6 / 2 = 3 for RGB, 8 / 2 = 4 for RGBA.
        const int perPixel = static_cast<int>(c.samples.size()) / 2;
        for (int x = 0; x < 2; ++x)
            for (int i = 0; i < perPixel; ++i) {
                if (wide) f.Set<uint16_t>(x, 0, i, static_cast<uint16_t>(c.samples[x * perPixel + i]));
                else f.Set<uint8_t>(x, 0, i, static_cast<uint8_t>(c.samples[x * perPixel + i]));
            }
        CpuRender::ConvertFromInt(Whole(&img, &img), f.desc, 0, 0);
        // Grey and RGB formats expect alpha set to 1; the RGBA formats carry their own alpha
        // sample.
        EXPECT_TRUE(Eq(img.Row(0)[0], c.first)) << "format " << c.format;
        EXPECT_TRUE(Eq(img.Row(0)[1], c.second)) << "format " << c.format;
    }
    // The float product 255 × k8 rounds to exactly 1.0, so the full code still maps to 1.
    EXPECT_EQ(255 * k8, 1.0f);
    EXPECT_EQ(128 * k8, 0.5019608f);
}

TEST(FloatTransfers, LumaRGBAndRGBAByBytesPerPixel) {
    FloatBufferRGBA_IPP img;
    Fill(img, 2, 1, [](int x, int) { return x ? Px(0.2f, 0.4f, 0.6f, 0.8f) : Px(1, 1, 1, 1); });
    // Each frame is 2 pixels wide with stride 2; the helpers pick the layout by the format's bytes
    // per pixel.
    Frame lum(16, 2, 1, 2), rgb(10, 2, 1, 2), rgba(11, 2, 1, 2);
    CpuRender::CopyToLum(Whole(&img, &img), lum.desc, 0, 0);
    CpuRender::CopyToRGB(Whole(&img, &img), rgb.desc, 0, 0);
    CpuRender::CopyToRGBA(Whole(&img, &img), rgba.desc, 0, 0);
    EXPECT_FLOAT_EQ(lum.At<float>(0, 0), 1.0f);
    // Exact equality means the kernel's luma must equal this float expression bit for bit, weights
    // 0.299, 0.587 and 0.114.
    EXPECT_EQ(lum.At<float>(1, 0), 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f);
    EXPECT_EQ((std::vector<float>{rgb.At<float>(1, 0, 0), rgb.At<float>(1, 0, 1), rgb.At<float>(1, 0, 2)}),
              (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(rgba.At<float>(1, 0, 3), 0.8f);
    // Two RGB pixels of 12 bytes each end at byte 24, the first guard byte.
    EXPECT_EQ(rgb.bytes[24], 0xCD) << "wrote past the 3-float row";

    // Back: luma fills the colour and sets alpha, RGB keeps the image's alpha.
    FloatBufferRGBA_IPP back;
    // Colour 9 and alpha 0.5 make it visible which channels each copy overwrites.
    FillConstant(back, 2, 1, Px(9, 9, 9, 0.5f));
    CpuRender::CopyFromLum(Whole(&back, &back), lum.desc, 0, 0);
    EXPECT_TRUE(Eq(back.Row(0)[1], Px(lum.At<float>(1, 0), lum.At<float>(1, 0), lum.At<float>(1, 0), 1)));
    FillConstant(back, 2, 1, Px(9, 9, 9, 0.5f));
    CpuRender::CopyFromRGB(Whole(&back, &back), rgb.desc, 0, 0);
    EXPECT_TRUE(Eq(back.Row(0)[1], Px(0.2f, 0.4f, 0.6f, 0.5f)));
    // Runs on the result of CopyFromRGB, so only the alpha change from 0.5 to 0.8 is new.
    CpuRender::CopyFromRGBA(Whole(&back, &back), rgba.desc, 0, 0);
    EXPECT_TRUE(Eq(back.Row(0)[1], Px(0.2f, 0.4f, 0.6f, 0.8f)));
    // Formats of another size are left alone.
    Frame other(7, 2, 1, 2);
    CpuRender::CopyToRGBA(Whole(&img, &img), other.desc, 0, 0);
    // Every byte, guard included, is still at the fill value.
    EXPECT_EQ(other.bytes, std::vector<uint8_t>(other.bytes.size(), 0xCD));
}

TEST(FloatTransfers, PositionPairsRowsAndColumnsAndStaysInsideTheFrame) {
    // Descriptor 6 x 12 with 8 pixels per row; image rows 0..3 pair with frame rows 10..13.
    Frame f(11, 6, 12, 8);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 4; ++c) f.Set<float>(x, y, c, static_cast<float>(100 * y + 10 * x + c));
    FloatBufferRGBA_IPP img;
    FillConstant(img, 5, 4, Px(-1, -1, -1, -1));
    // The region's left edge, image column 1, pairs with frame column 3: image (x, y) reads frame
    // (x + 2, y + 10), so (3, 1) takes 1150, while (4, 1) and row 2 would fall on column 6 or row
    // 12.
    CpuRender::CopyFromRGBA(Region(&img, &img, 1, 0, 5, 4), f.desc, 3, 10);
    EXPECT_TRUE(Eq(img.Row(0)[1], Px(1030, 1031, 1032, 1033))) << "image (1, 0) takes frame (3, 10)";
    EXPECT_TRUE(Eq(img.Row(1)[3], Px(1150, 1151, 1152, 1153)));
    EXPECT_TRUE(Eq(img.Row(1)[4], Px(-1, -1, -1, -1))) << "frame column 6 is beyond the frame's width";
    EXPECT_TRUE(Eq(img.Row(2)[1], Px(-1, -1, -1, -1))) << "frame row 12 is beyond the frame's height";
    EXPECT_TRUE(Eq(img.Row(0)[0], Px(-1, -1, -1, -1))) << "outside the region";

    // Writing: rows and columns past the frame are never touched, nor bytes outside it.
    Frame out(11, 6, 12, 8, 0xCD);
    FloatBufferRGBA_IPP src;
    FillConstant(src, 5, 4, Px(0.5f, 0.5f, 0.5f, 0.5f));
    // Region columns 0..4 land on frame columns 4..8 and rows 10..13; only columns 4 and 5 and
    // rows 10 and 11 are inside the 6 x 12 frame.
    CpuRender::CopyToRGBA(Region(&src, &src, 0, 0, 5, 4), out.desc, 4, 10);
    int written = 0;
    for (size_t i = 0; i < out.bytes.size(); ++i) written += out.bytes[i] != 0xCD;
    EXPECT_EQ(written, 2 * 2 * 16) << "two columns (4, 5) of two rows (10, 11)";
    EXPECT_EQ(out.At<float>(5, 11, 3), 0.5f);
    // Image columns 3 and 4 land on frame columns 0 and 1, and image rows 2 and 3 on frame rows 0
    // and 1.
    CpuRender::CopyToRGBA(Region(&src, &src, 0, 0, 5, 4), out.desc, -3, -2);  // starts before the frame
    EXPECT_EQ(out.At<float>(0, 0, 0), 0.5f);
    EXPECT_EQ(out.At<float>(1, 1, 0), 0.5f);
    // Frame column 2 would take image column 5, past the 5-pixel region, so its first byte stays
    // at the fill value.
    EXPECT_EQ(out.At<uint8_t>(2, 0), 0xCD);
}

TEST(ChannelMoves, SwizzleCodes) {
    const FloatPixelRGBA in = Px(1, 2, 3, 4);
    struct Case {
        int code;
        FloatPixelRGBA want;
    };
    // Expected results: code 0 and 7 keep the order, 1 moves each channel one place left, 2 and 4
    // swap red and blue, 3 moves each one place right.
    for (const Case& c : {Case{0, Px(1, 2, 3, 4)}, Case{1, Px(2, 3, 4, 1)}, Case{2, Px(3, 2, 1, 4)},
                          Case{3, Px(4, 1, 2, 3)}, Case{4, Px(3, 2, 1, 4)}, Case{7, Px(1, 2, 3, 4)}}) {
        FloatBufferRGBA_IPP img;
        FillConstant(img, 3, 2, in);
        CpuRender::Swizzle(Whole(&img, &img), c.code);  // in place
        EXPECT_TRUE(Eq(img.Row(1)[2], c.want)) << "code " << c.code;
    }
}

TEST(ChannelMoves, AlphaCopiesFillsAndSplats) {
    FloatBufferRGBA_IPP src, dst;
    FillConstant(src, 3, 1, Px(0.1f, 0.2f, 0.3f, 0.25f));
    FillConstant(dst, 3, 1, Px(5, 6, 7, 8));
    CpuRender::CopyAlpha(Whole(&src, &dst));
    EXPECT_TRUE(Eq(dst.Row(0)[2], Px(5, 6, 7, 0.25f)));
    // True forces alpha to 1 while copying colour; false copies all four channels.
    CpuRender::CopyBuffer(Whole(&src, &dst), true);
    EXPECT_TRUE(Eq(dst.Row(0)[2], Px(0.1f, 0.2f, 0.3f, 1.0f)));
    CpuRender::CopyBuffer(Whole(&src, &dst), false);
    EXPECT_TRUE(Eq(dst.Row(0)[2], Px(0.1f, 0.2f, 0.3f, 0.25f)));
    // The colour already equals src from the previous copy, so this checks only the new alpha.
    CpuRender::SetAlpha(Whole(&src, &dst), 0.75f);
    EXPECT_TRUE(Eq(dst.Row(0)[0], Px(0.1f, 0.2f, 0.3f, 0.75f)));
    for (int c = 0; c < 4; ++c) {
        // Each channel c of src fills all four channels of dst.
        CpuRender::Splat(Whole(&src, &dst), c);
        const float v = Channel(src.Row(0)[1], c);
        EXPECT_TRUE(Eq(dst.Row(0)[1], Px(v, v, v, v))) << "channel " << c;
    }
    CpuRender::Zero(Whole(&src, &dst));
    EXPECT_TRUE(Eq(dst.Row(0)[2], Px(0, 0, 0, 0)));
}

}  // namespace
