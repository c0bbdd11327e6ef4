#include "render/cpu/CpuContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"

#include "platform/imaging/ParallelRows.h"
#include "tests/support/FloatImages.h"

namespace {

using TestImages::FillNoise;

TEST(CpuContext, NewContext) {
    CpuContext ctx;
    EXPECT_TRUE(ctx.HasImage()) << "a new context holds a 128 x 128 image";
    EXPECT_EQ(ctx.fullImage.width, 128);
    EXPECT_EQ(ctx.PopError(), nullptr);
    EXPECT_EQ(ctx.proxyScale, 1.0);
    EXPECT_EQ(ctx.tileOrigin.x + ctx.tileOrigin.y + ctx.wholeSize.width + ctx.wholeSize.height, 0);
    EXPECT_EQ(ctx.CurrentImage(), &ctx.fullImage);
}

TEST(CpuContext, OperationsChainThroughThePool) {
    CpuContext ctx;
    FillNoise(ctx.fullImage, 6, 4);
    FloatBufferRGBA original;
    TestImages::CopyImage(ctx.fullImage, original);
    ctx.BeginFrame(false);
    EXPECT_EQ((std::vector<int>{ctx.frameRect.x0, ctx.frameRect.y0, ctx.frameRect.x1, ctx.frameRect.y1}),
              (std::vector<int>{0, 0, 6, 4}));

    // First operation, in place asked: still a new buffer, the loaded frame untouched.
    KernelRegion r1;
    ASSERT_TRUE(ctx.BeginOp(r1, true));
    EXPECT_EQ(r1.source, &ctx.fullImage);
    EXPECT_NE(r1.destination, &ctx.fullImage);
    r1.destination->Row(0)[0].r = 42.0f;
    EXPECT_TRUE(TestImages::SameBits(ctx.fullImage, original));
    EXPECT_EQ(ctx.CurrentImage(), r1.destination);

    // Second, in place: reads and writes the first's destination.
    KernelRegion r2;
    ASSERT_TRUE(ctx.BeginOp(r2, true));
    EXPECT_EQ(r2.source, r1.destination);
    EXPECT_EQ(r2.destination, r1.destination);
    // Third, not in place: nothing goes back to the pool (source and destination were one image),
    // one buffer is acquired.
    KernelRegion r3;
    ASSERT_TRUE(ctx.BeginOp(r3, false));
    EXPECT_EQ(r3.source, r1.destination);
    EXPECT_NE(r3.destination, r1.destination);
    // Fourth: the third's source goes back to the pool and is handed out again right away.
    KernelRegion r4;
    ASSERT_TRUE(ctx.BeginOp(r4, false));
    EXPECT_EQ(r4.source, r3.destination);
    EXPECT_EQ(r4.destination, r1.destination) << "the released buffer is reused";

    // The next frame of the same size allocates nothing: the same buffers come back.
    FloatBufferRGBA* first = r1.destination;
    FloatBufferRGBA* third = r3.destination;
    ctx.BeginFrame(false);
    EXPECT_EQ(ctx.CurrentImage(), &ctx.fullImage);
    KernelRegion a, b;
    ASSERT_TRUE(ctx.BeginOp(a, false));
    ASSERT_TRUE(ctx.BeginOp(b, false));
    EXPECT_TRUE((a.destination == first && b.destination == third) || (a.destination == third && b.destination == first));
    KernelRegion current;
    ASSERT_TRUE(ctx.CurrentRegion(current));
    EXPECT_EQ(current.source, b.source);
    EXPECT_EQ(current.destination, b.destination);
}

TEST(CpuContext, EmptyImageAndFailedAllocationRefuseTheOperation) {
    CpuContext ctx;
    ctx.fullImage.FreePixels();
    ctx.BeginFrame(false);
    KernelRegion r;
    EXPECT_FALSE(ctx.BeginOp(r, true));
    EXPECT_EQ(r.source, nullptr) << "the region is cleared";
    EXPECT_FALSE(ctx.MulScalar(2.0));

    EXPECT_EQ(ctx.AcquireBuffer(0, 5), nullptr);
    EXPECT_STREQ(ctx.PopError(), "(Can't allocate render buffer)");
    EXPECT_EQ(ctx.PopError(), nullptr);
}

TEST(CpuContext, TemporaryAndExtraBuffers) {
    CpuContext ctx;
    FillNoise(ctx.fullImage, 5, 3);
    ctx.BeginFrame(false);
    FloatBufferRGBA_IPP* temps[8];
    for (auto*& t : temps) {
        t = ctx.AllocTempBuffer(0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 5);
        EXPECT_EQ(t->height, 3);
    }
    EXPECT_EQ(ctx.AllocTempBuffer(2, 2), nullptr) << "a ninth temporary buffer";
    // A released slot is not refilled within the frame; freeing them all makes room again.
    ctx.ReleaseBuffer(temps[3]);
    EXPECT_EQ(ctx.AllocTempBuffer(2, 2), nullptr);
    ctx.FreeTempBuffers();
    FloatBufferRGBA_IPP* sized = ctx.AllocTempBuffer(7, 2);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->width, 7);

    EXPECT_EQ(ctx.ExtraBuffer(2), nullptr);
    EXPECT_EQ(ctx.ExtraBuffer(-1), nullptr);
    FloatBufferRGBA_IPP* e0 = ctx.ExtraBuffer(0);
    ASSERT_NE(e0, nullptr);
    EXPECT_EQ(ctx.ExtraBuffer(0), e0) << "kept while the size fits";
    EXPECT_NE(ctx.ExtraBuffer(1), e0);
    // After a downsample the current image is still full size; a different-size current image
    // replaces the extra buffer.
    ctx.fullImage.FreePixels();
    FillNoise(ctx.fullImage, 9, 2);
    ctx.BeginFrame(false);
    FloatBufferRGBA_IPP* e = ctx.ExtraBuffer(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->width, 9);
    ctx.FreeExtraBuffers();
    ctx.FreeTempBuffers();
}

// A kept image is the picture itself, not a copy: the operations after it write elsewhere, none
// hands it back to the pool, and it goes back once freed and moved past.
TEST(CpuContext, KeptImageStaysUnchangedUntilFreed) {
    CpuContext ctx;
    FillNoise(ctx.fullImage, 6, 4);
    ctx.BeginFrame(false);
    EXPECT_EQ(ctx.KeepCurrentImage(), &ctx.fullImage) << "the loaded frame is kept as it is";
    KernelRegion r1;
    ASSERT_TRUE(ctx.BeginOp(r1, false));
    r1.destination->Row(0)[0].r = 1.0f;
    const FloatBufferRGBA* kept = ctx.KeepCurrentImage();
    EXPECT_EQ(kept, r1.destination);
    FloatBufferRGBA before;
    TestImages::CopyImage(*kept, before);
    KernelRegion r2, r3;
    ASSERT_TRUE(ctx.BeginOp(r2, true));
    EXPECT_EQ(r2.source, kept);
    EXPECT_NE(r2.destination, kept) << "in place asked, but the kept image is never written";
    r2.destination->Row(0)[0].r = 2.0f;
    ASSERT_TRUE(ctx.BeginOp(r3, false));
    EXPECT_NE(r3.destination, kept) << "not handed out again while kept";
    EXPECT_TRUE(TestImages::SameBits(*kept, before));
    // Freed while current: it stays the current image, an ordinary one again.
    const FloatBufferRGBA* current = ctx.KeepCurrentImage();
    ctx.FreeTempBuffers();
    EXPECT_EQ(ctx.CurrentImage(), current);
    KernelRegion r4;
    ASSERT_TRUE(ctx.BeginOp(r4, true));
    EXPECT_EQ(r4.source, current);
    EXPECT_EQ(r4.destination, current);
}

// A lent host frame stands in for the first frame-sized buffer, is kept like any other, is handed
// out once at a time, and goes back to the host with its pixels as the last operation left them.
TEST(CpuContext, ALentFrameServesAsAWorkImageAndIsNeverFreed) {
    CpuContext ctx;
    FillNoise(ctx.fullImage, 6, 4);
    std::vector<float> host(6 * 4 * 4, -1.0f);
    BufferDesc frame;
    frame.format = kFormatRGBAFloat;
    frame.pixels = host.data();
    frame.width = 6;
    frame.height = 4;
    frame.stride = 6;
    HostAccessGate gate;
    BufferDesc small = frame;
    small.width = 5;
    BufferDesc scaled = frame;
    scaled.gain = 2.0f;
    EXPECT_FALSE(ctx.LendFrame(small, gate)) << "another size";
    EXPECT_FALSE(ctx.LendFrame(scaled, gate)) << "a delivery that changes the samples";
    ASSERT_TRUE(ctx.LendFrame(frame, gate));
    ctx.BeginFrame(false);
    KernelRegion r1, r2, r3;
    ASSERT_TRUE(ctx.BeginOp(r1, true));
    EXPECT_EQ(r1.destination->pixels, frame.pixels) << "the first buffer is the lent frame";
    CpuRender::CopyBuffer(r1, false);
    const FloatBufferRGBA* kept = ctx.KeepCurrentImage();
    ASSERT_TRUE(ctx.BeginOp(r2, true));
    EXPECT_NE(r2.destination->pixels, frame.pixels) << "kept, so not written";
    CpuRender::CopyBuffer(r2, false);
    r2.destination->Row(0)[0].r = 5.0f;
    ctx.FreeTempBuffers();
    ASSERT_TRUE(ctx.BeginOp(r3, false));
    EXPECT_EQ(r3.source, r2.destination);
    EXPECT_EQ(r3.destination, kept) << "freed, the lent frame is handed out again";
    CpuRender::CopyBuffer(r3, false);
    EXPECT_EQ(host[0], 5.0f);
    // Delivered to the frame it lies in, the result is already there.
    EXPECT_TRUE(ctx.GetOutputImage(frame, {0, 0, 6, 4}));
    ctx.ReturnLentFrame();
    EXPECT_EQ(host[0], 5.0f);
    EXPECT_EQ(host[4], ctx.fullImage.Row(0)[1].r);
    ctx.BeginFrame(false);
    KernelRegion r4;
    ASSERT_TRUE(ctx.BeginOp(r4, true));
    EXPECT_NE(r4.destination->pixels, frame.pixels) << "returned, the frame is the host's alone";
}

TEST(CpuContext, ErrorRingKeepsTheNewestEightMessages) {
    CpuContext ctx;
    for (int i = 1; i <= 9; ++i) ctx.PushError(("step " + std::to_string(i)).c_str(), i == 9 ? 0 : i);
    // Nine pushes without a pop: the ninth overwrote the first, and the reader gets the newest eight.
    for (int i = 2; i <= 8; ++i) EXPECT_STREQ(ctx.PopError(), ("(step " + std::to_string(i) + ": " + std::to_string(i) + ")").c_str());
    EXPECT_STREQ(ctx.PopError(), "(step 9)");
    EXPECT_EQ(ctx.PopError(), nullptr);
    ctx.PushError("Can't allocate render buffer", 14);
    ctx.PushError(nullptr, 0);
    EXPECT_STREQ(ctx.PopError(), "(Can't allocate render buffer: 14)");
    EXPECT_STREQ(ctx.PopError(), "()");
    const std::string longText(400, 'x');
    ctx.PushError(longText.c_str(), 7);
    const char* cut = ctx.PopError();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::string(cut).size(), 255u);
    EXPECT_EQ(cut[0], '(');
}

TEST(CpuContext, ProxyScaleAndSize) {
    CpuContext ctx;
    FillNoise(ctx.fullImage, 699, 715);
    ctx.BuildProxy();
    EXPECT_EQ(ctx.proxyScale, 1.0);
    EXPECT_EQ(ctx.proxyImage.width, 0);
    ctx.BeginFrame(true);
    EXPECT_FALSE(ctx.ProxyMode());

    // 1000 x 600 is past 500,000 pixels: halved once, with 8 spare rows and columns.
    TestImages::Fill(ctx.fullImage, 1000, 600, [](int x, int y) {
        return FloatPixelRGBA{float(x), float(y), float(x + y), 1.0f};
    });
    ctx.BuildProxy();
    EXPECT_EQ(ctx.proxyScale, 2.0);
    EXPECT_EQ(ctx.proxyImage.width, 508);
    EXPECT_EQ(ctx.proxyImage.height, 308);
    // Proxy pixel (i, j) is the mean of the 2 x 2 block at (2i, 2j).
    EXPECT_FLOAT_EQ(ctx.proxyImage.Row(7)[11].r, 22.5f);
    EXPECT_FLOAT_EQ(ctx.proxyImage.Row(7)[11].g, 14.5f);
    EXPECT_FLOAT_EQ(ctx.proxyImage.Row(299)[499].r, 998.5f);
    ctx.BeginFrame(true);
    EXPECT_TRUE(ctx.ProxyMode());
    EXPECT_EQ(ctx.BaseImage(), &ctx.proxyImage);
    EXPECT_EQ(ctx.frameRect.x1, 500);
    EXPECT_EQ(ctx.frameRect.y1, 300);
    double w, h;
    ctx.GetWorkingSize(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 300);
    ctx.BeginFrame(false);
    EXPECT_FALSE(ctx.ProxyMode());
    ctx.GetWorkingSize(w, h);
    EXPECT_EQ(w, 1000);
    ctx.wholeSize.width = 4000;
    ctx.wholeSize.height = 3000;
    ctx.GetWorkingSize(w, h);
    EXPECT_EQ(w, 4000) << "a band loop's whole image";
    ctx.GetScaledSize(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 300);
}

TEST(CpuContext, ProxyOfAnOddSize) {
    CpuContext ctx;
    FillNoise(ctx.fullImage, 700, 715);
    ctx.BuildProxy();
    EXPECT_EQ(ctx.proxyScale, 2.0);
    EXPECT_EQ(ctx.proxyImage.width, 358);
    EXPECT_EQ(ctx.proxyImage.height, 366);
    ctx.BeginFrame(true);
    EXPECT_EQ(ctx.frameRect.x1, 350);
    EXPECT_EQ(ctx.frameRect.y1, 358);
    // A strip far wider than high: the spare rows would reach past the halved image; still built.
    FillNoise(ctx.fullImage, 100000, 6);
    ctx.BuildProxy();
    EXPECT_EQ(ctx.proxyScale, 2.0);
    EXPECT_EQ(ctx.proxyImage.width, 50008);
    EXPECT_EQ(ctx.proxyImage.height, 11);
    EXPECT_FLOAT_EQ(ctx.proxyImage.Row(1)[3].b,
                    (TestImages::Noise(6, 2, 2) + TestImages::Noise(7, 2, 2) + TestImages::Noise(6, 3, 2) +
                     TestImages::Noise(7, 3, 2)) / 4);
}

}  // namespace

namespace {

// A look's run over a frame the size of an editor view goes to several threads; a thumbnail's stays
// on the calling thread, and so does one step over a small frame.
TEST(CpuContext, BandWorkersFollowTheFrameAndTheLook) {
    if (Imaging::ThreadCount() < 2) GTEST_SKIP() << "one thread";
    CpuContext ctx;
    struct Case {
        int width, height, steps;
        bool several;
    } cases[] = {{400, 250, 12, true},   {960, 540, 12, true},   {1920, 1080, 1, true},
                 {200, 200, 30, false},  {128, 128, 12, false},  {400, 250, 1, false}};
    for (const Case& c : cases) {
        ctx.frameRect = {0, 0, c.width, c.height};
        const int workers = ctx.BandWorkers(c.steps);
        EXPECT_EQ(workers > 1, c.several) << c.width << "x" << c.height << ", " << c.steps << " steps: " << workers;
        EXPECT_LE(workers, Imaging::ThreadCount());
    }
    ctx.frameRect = {0, 0, 3840, 2160};
    EXPECT_EQ(ctx.BandWorkers(12), Imaging::ThreadCount());
    // A frame of INT_MAX rows counts its bands without overflow.
    ctx.frameRect = {0, 0, 1, INT32_MAX};
    EXPECT_EQ(ctx.BandWorkers(1), Imaging::ThreadCount());
}

// A run over a frame one pixel wide and INT_MAX rows high hands every row to a band exactly once, the
// last band ending at the frame's last row: success is never reported with rows left unrendered.
TEST(CpuContext, ABandRunOverIntMaxRowsReachesEveryRow) {
    CpuContext ctx;
    // A pass-through run never holds the frame whole: its size alone is enough.
    ctx.fullImage.FreePixels();
    ctx.fullImage.pixels = nullptr;
    ctx.fullImage.width = 1;
    ctx.fullImage.height = INT32_MAX;
    ctx.frameRect = {0, 0, 1, INT32_MAX};
    struct Seen {
        std::atomic<int64_t> rows{0}, bands{0};
        std::atomic<int32_t> lastEnd{0};
    } seen;
    const auto count = [](CpuContext& band, int, void* data) {
        auto& s = *static_cast<Seen*>(data);
        s.rows += int64_t{band.frameRect.y1} - band.frameRect.y0;
        ++s.bands;
        for (int32_t end = s.lastEnd.load(); end < band.frameRect.y1 && !s.lastEnd.compare_exchange_weak(end, band.frameRect.y1);) {
        }
    };
    ASSERT_TRUE(ctx.RenderBands(Imaging::ThreadCount(), count, &seen, CpuContext::BandInput::kPassThrough));
    EXPECT_EQ(seen.rows.load(), INT32_MAX);
    EXPECT_EQ(seen.lastEnd.load(), INT32_MAX);
    EXPECT_GT(seen.bands.load(), 1);
}

// A host's tiles take the whole team, edge tiles too, so that the run time keeps one team from tile
// to tile; only a tile too small for a second thread stays on the calling one.
TEST(CpuContext, PieceWorkersAreTheWholeTeamOrOne) {
    if (Imaging::ThreadCount() < 2) GTEST_SKIP() << "one thread";
    const CpuContext ctx;
    struct Case {
        int width, height, steps;
        bool team;
    } cases[] = {{512, 512, 7, true}, {256, 112, 7, true}, {512, 512, 1, true}, {64, 64, 7, false}, {32, 32, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ctx.PieceWorkers(int64_t{c.width} * c.height, c.steps), c.team ? Imaging::ThreadCount() : 1)
            << c.width << "x" << c.height << ", " << c.steps << " steps";
}

}  // namespace

namespace {

// Pieces so wide that a band holds 8 rows. A band's buffer came back to the pool labelled with the
// height it was asked for when it was the piece's top band: the next band made a buffer of its own
// (fresh pages every band), and a later request of that height got 8 rows of storage for more.
TEST(CpuContext, ABandsBufferGoesBackInTheShapeOfItsStorage) {
    constexpr int kWide = 16384;
    struct Seen {
        std::vector<const void*> storage;
        static void Render(CpuContext& band, int, void* data) {
            auto* seen = static_cast<Seen*>(data);
            const int y0 = band.frameRect.y0, y1 = band.frameRect.y1;
            // Rows 0 .. 11: the height of the first piece, a band buffer there, a plain one in the
            // second piece's band of rows 8 .. 16.
            FloatBufferRGBA_IPP* image = band.AcquireBuffer(kWide, 12);
            ASSERT_NE(image, nullptr);
            const int first = y1 <= 12 ? y0 : 0, last = y1 <= 12 ? y1 : 12;
            for (int y = first; y < last; ++y) std::fill_n(reinterpret_cast<float*>(image->Row(y)), kWide * 4, 0.5f);
            seen->storage.push_back(image->ownedPixels);
        }
    } seen;
    std::vector<FloatPixelRGBA> first(size_t{kWide} * 12), second(size_t{kWide} * 24);
    const std::vector<CpuContext::ImagePiece> pieces{{first.data(), kWide, 12, 0, 0}, {second.data(), kWide, 24, 0, 12}};
    CpuContext ctx;
    ASSERT_TRUE(ctx.RenderPiecesInPlace(pieces, kWide, 36, 1, &Seen::Render, &seen));
    ASSERT_EQ(seen.storage.size(), 5u) << "bands of 8 rows";
    EXPECT_EQ(seen.storage[1], seen.storage[0]) << "the first piece's second band reuses its first band's buffer";
}

}  // namespace
