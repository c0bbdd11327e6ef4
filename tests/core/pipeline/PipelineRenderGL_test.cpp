// The chain rendered pass by pass on the card against the processor, its reduced copy and views,
// failures part-way, and the thumbnail pass on the card.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/imaging/BufferDesc.h"
#include "render/gpu/FboBuffer.h"
#include "render/gpu/LowLevelShader.h"
#include "support/GpuCompare.h"
#include "support/GpuTestTools.h"
#include "support/Photographs.h"

using GpuHarness::PipelineOnCard;
using GpuTestTools::BrokenTool;
using GpuTestTools::GainTool;
using GpuTestTools::MatrixTool;

namespace {

// Records the order of its renders and its deletion.
struct Probe : GainTool {
    // Shared across probes: each render appends the probe's id, so the vector records the order in
    // which the pipeline ran them.
    std::vector<int>* order;
    // Set to true in the destructor when not null. Probes on the stack pass null.
    bool* deleted;
    int id;
    // All probes are a GainTool with the same fixed gains 2, 1 and 0.5, so only the id tells them
    // apart.
    Probe(int n, std::vector<int>* o, bool* d) : GainTool(2.0, 1.0, 0.5), order(o), deleted(d), id(n) {}
    ~Probe() override {
        if (deleted) *deleted = true;
    }
    // Records before building on the card path. RenderCpu records the same way on the processor
    // path, so order counts renders on either method.
    void BuildGpuProgram(Pipeline& p) override {
        order->push_back(id);
        GainTool::BuildGpuProgram(p);
    }
    void RenderCpu(Pipeline& p, CpuContext& c) override {
        order->push_back(id);
        GainTool::RenderCpu(p, c);
    }
};

// Describes the buffer without copying it, so the buffer must outlive the descriptor. Stride is in
// pixels: rowBytes divided by the pixel size, so 4096 bytes of 16-byte pixels gives 256.
BufferDesc FloatDesc(FloatBufferRGBA& img) {
    BufferDesc d;
    d.format = kFormatRGBAFloat;
    d.pixels = img.pixels;
    d.width = img.width;
    d.height = img.height;
    d.stride = img.rowBytes / static_cast<int32_t>(sizeof(FloatPixelRGBA));
    return d;
}

// The look over the picture on the card (method 0) or the processor (method 1), into a float frame.
void RenderLook(Pipeline& p, int32_t method, FloatBufferRGBA& picture, FloatBufferRGBA& result) {
    // The card path sets the display size first, since the failure test shows that a card render
    // without one finds no render targets. The processor path skips this step.
    p.SetRenderMethod(method, false);
    if (method != 1) p.SetDisplaySize(picture.width, picture.height);
    BufferDesc src = FloatDesc(picture);
    p.SetSourceImage(&src, true, true, false, false, 1.0);
    // The result is allocated to the picture's size before the render writes into it.
    ASSERT_TRUE(result.AllocatePixels(picture.width, picture.height, false));
    BufferDesc dst = FloatDesc(result);
    p.Render(false, true, &dst);
}

// Every pixel gets the same colour, so averaging pairs when reducing leaves the value unchanged.
void TestImagesFill(FloatBufferRGBA& img, int w, int h) {
    ASSERT_TRUE(img.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Row(y)[x] = {0.25f, 0.5f, 0.75f, 1.0f};
}

// Rows are addressed through rowBytes. For 80-pixel thumbnails every byte stays in range: the
// largest is 3 * 79 = 237.
void FillArgb(GenericWorld<Int8PixelARGB>& image, int w, int h) {
    ASSERT_TRUE(image.AllocatePixels(w, h, false));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(image.pixels) + static_cast<size_t>(y) * image.rowBytes;
        for (int x = 0; x < w; ++x) {
            row[4 * x] = static_cast<uint8_t>(3 * x);      // blue
            row[4 * x + 1] = static_cast<uint8_t>(2 * y);  // green
            row[4 * x + 2] = static_cast<uint8_t>(x + y);  // red
            row[4 * x + 3] = 255;
        }
    }
}

}  // namespace

TEST(PipelineRenderGL, EmptyChainWithHiddenIOToolsReturnsTheSource) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    // usable must be true once a display exists, and the card is used only after this check.
    ASSERT_TRUE(card.usable);
    FloatBufferRGBA photo, result;
    ASSERT_TRUE(Photographs::Load(Photographs::kNames[0], photo));
    card.pipeline.ioToolsHidden = true;
    RenderLook(card.pipeline, 0, photo, result);
    EXPECT_FALSE(card.pipeline.GpuPassFailed());
    // With nothing in the chain, the card round trip must stay within 1e-3 of the photograph in
    // every channel. The difference is printed on failure.
    EXPECT_LE(GpuHarness::Difference(photo, result).Max(), 1e-3) << GpuHarness::Difference(photo, result);
}

TEST(PipelineRenderGL, LooksOnTheCardMatchTheProcessorOnPhotographs) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    {
        // The chain is built under renderLock: gain, matrix, gain, at strength 0.7.
        CriticalSectionLock lock(p.renderLock);
        p.ioToolsHidden = true;
        p.AppendTool(new GainTool(1.2, 0.9, 0.8));
        p.AppendTool(new MatrixTool);
        p.AppendTool(new GainTool(0.9, 1.0, 1.1));
        p.SetStrength(0.7);
    }
    for (const char* name : Photographs::kNames) {
        SCOPED_TRACE(name);
        FloatBufferRGBA photo, onCard, onProcessor;
        ASSERT_TRUE(Photographs::Load(name, photo));
        // Alpha varies so the source alpha the result takes is visible.
        for (int y = 0; y < photo.height; ++y)
            for (int x = 0; x < photo.width; ++x) photo.Row(y)[x].a = static_cast<float>((x + y) % 7) / 6.0f;
        // The same pipeline renders on the card first, where no pass may fail, then on the
        // processor. The two must agree within 1e-3, and the card result must differ from the
        // photograph somewhere by more than 0.05.
        RenderLook(p, 0, photo, onCard);
        ASSERT_FALSE(p.GpuPassFailed());
        RenderLook(p, 1, photo, onProcessor);
        const GpuHarness::ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
        EXPECT_LE(d.Max(), 1e-3) << d;
        EXPECT_GT(GpuHarness::Difference(photo, onCard).Max(), 0.05) << "the look changed the picture";
    }
}

TEST(PipelineRenderGL, FailurePartWayLeavesTheDestinationAndReportsIt) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    FloatBufferRGBA photo, result;
    ASSERT_TRUE(Photographs::Load(Photographs::kNames[1], photo));
    ASSERT_TRUE(result.AllocatePixels(photo.width, photo.height, false));
    // -7 marks pixels that no render has written.
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) result.Row(y)[x] = {-7, -7, -7, -7};
    BufferDesc dst = FloatDesc(result);

    // No targets yet: nothing can be drawn.
    p.SetRenderMethod(0, false);
    // This render comes before any display size or source is set.
    p.Render(false, true, &dst);
    EXPECT_TRUE(p.GpuPassFailed());
    const char* message = card.Gl().NextErrorMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find("no render targets"), std::string::npos) << message;

    {
        CriticalSectionLock lock(p.renderLock);
        p.AppendTool(new BrokenTool);
    }
    p.SetDisplaySize(photo.width, photo.height);
    BufferDesc src = FloatDesc(photo);
    p.SetSourceImage(&src, true, true, false, false, 1.0);
    // Now the BrokenTool's shader fails, and its message names the fragment shader.
    p.Render(false, true, &dst);
    EXPECT_TRUE(p.GpuPassFailed());
    message = card.Gl().NextErrorMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message).find("fragment shader at"), std::string::npos) << message;
    // Both sampled pixels keep the marker, so the failed render wrote nothing back there.
    EXPECT_EQ(result.Row(10)[10].r, -7.0f) << "the destination stays as it was";
    EXPECT_EQ(result.Row(100)[200].a, -7.0f);
}

TEST(PipelineRenderGL, ReducedCopyPreviewRendersAndViews) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    p.SetRenderMethod(0, false);
    struct Size {
        int w, h;
        double scale;
        int pw, ph;
    };
    // At 707 by 707 the picture stays at scale 1. At 708 by 707 it gets scale 2 and a 362 by 362
    // preview, as the table expects.
    for (const Size& c : {Size{707, 707, 1.0, 707, 707}, Size{708, 707, 2.0, 362, 362}}) {
        FloatBufferRGBA picture;
        TestImagesFill(picture, c.w, c.h);
        p.SetDisplaySize(c.w, c.h);
        BufferDesc src = FloatDesc(picture);
        p.SetSourceImage(&src, true, true, true, false, 1.0);
        EXPECT_EQ(p.previewScale, c.scale);
        EXPECT_EQ(p.previewWidth, c.pw);
        EXPECT_EQ(p.previewHeight, c.ph);
        // Clears any leftover shown-preview change, so the check after the render sees only this
        // render's.
        p.TestAndClearChange(Pipeline::kChangePreviewShown, true);
        p.Render(true, false, nullptr);
        EXPECT_EQ(p.resultScale, c.scale);
        // The flag is raised only when the render used the reduced copy, that is, when scale is
        // not 1.
        EXPECT_EQ(p.TestAndClearChange(Pipeline::kChangePreviewShown, true), c.scale != 1.0);
    }
    // The reduced copy halves by averaging pairs: a constant stays, in the input view too.
    p.RenderView(Pipeline::kInputView);
    const FloatBufferRGBA& view = p.viewImages[Pipeline::kInputView];
    ASSERT_EQ(view.width, 354);
    ASSERT_EQ(view.height, 354);
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeInputView, true));
}

// The I/O tabs' Look and Output pictures on the card are the processor's: strength and the master
// bypass apply to them as to the look's own render.
TEST(PipelineRenderGL, TheViewsOnTheCardMatchTheProcessorsWithStrengthAndBypass) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    {
        CriticalSectionLock lock(p.renderLock);
        p.AppendTool(new GainTool(1.2, 0.9, 0.8));
        p.AppendTool(new MatrixTool);
        p.SetStrength(0.7);
    }
    FloatBufferRGBA photo;
    ASSERT_TRUE(Photographs::Load(Photographs::kNames[0], photo));
    BufferDesc src = FloatDesc(photo);
    // Loads the photograph, renders one view by the given method, then copies it under
    // displayLock. Each copy covers one row of width pixels, so each buffer's own row stride is
    // kept.
    const auto viewOn = [&](int32_t method, int32_t view, FloatBufferRGBA& out) {
        p.SetRenderMethod(method, false);
        if (method != 1) p.SetDisplaySize(photo.width, photo.height);
        p.SetSourceImage(&src, true, true, false, false, 1.0);
        p.RenderView(view);
        CriticalSectionLock hold(p.displayLock);
        const FloatBufferRGBA& image = p.viewImages[view];
        ASSERT_TRUE(out.AllocatePixels(image.width, image.height, false));
        for (int y = 0; y < image.height; ++y) std::memcpy(out.Row(y), image.Row(y), static_cast<size_t>(image.width) * sizeof(FloatPixelRGBA));
    };
    // Each view is compared with and without the master bypass. The card copy is taken first, and
    // no pass may fail.
    for (bool bypassed : {false, true}) {
        p.masterBypass = bypassed;
        for (int32_t view : {Pipeline::kPreviewView, Pipeline::kOutputView}) {
            SCOPED_TRACE(std::string(bypassed ? "bypassed, view " : "view ") + std::to_string(view));
            FloatBufferRGBA onCard, onProcessor;
            viewOn(0, view, onCard);
            ASSERT_FALSE(p.GpuPassFailed());
            viewOn(1, view, onProcessor);
            ASSERT_EQ(onCard.width, onProcessor.width);
            ASSERT_EQ(onCard.height, onProcessor.height);
            const GpuHarness::ChannelDifference d = GpuHarness::Difference(onProcessor, onCard);
            EXPECT_LE(d.Max(), 1e-3) << d;
        }
    }
}

TEST(PipelineRenderGL, ThumbnailsRenderInOrderLikeTheProcessorAndDeferredObjectsGoAfterThePass) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    p.SetRenderMethod(0, false);
    p.SetDisplaySize(256, 256);

    // The probes on the stack pass no deletion flag, so only the doomed probe's deletion is
    // tracked.
    std::vector<int> order;
    bool deferredGone = false;
    Probe first(1, &order, nullptr), second(2, &order, nullptr), reference(3, &order, nullptr);
    FillArgb(first.thumbnail, 80, 80);
    FillArgb(second.thumbnail, 80, 80);
    FillArgb(reference.thumbnail, 80, 80);
    std::vector<uint8_t> disc(80 * 80 * 4, 255);
    // The first 160 bytes, that is, the first 40 pixels of row 0, are masked out. The same mask is
    // given to second and reference so that their outputs can be compared.
    for (int i = 0; i < 40 * 4; ++i) disc[i] = 0;  // the first 40 pixels masked out
    second.thumbnailMask = reinterpret_cast<const Int8PixelARGB*>(disc.data());
    reference.thumbnailMask = reinterpret_cast<const Int8PixelARGB*>(disc.data());
    // This heap probe goes only to DeferDelete and is never queued. It must not render, but it
    // must be deleted by the time RunThumbnails returns.
    auto* doomed = new Probe(4, &order, &deferredGone);
    p.QueueThumbnail(&first);
    p.QueueThumbnail(&second);
    p.DeferDelete(doomed);
    p.RunThumbnails();
    // Only the two queued probes rendered, in the order they were queued.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(first.thumbnailDone);
    EXPECT_TRUE(second.thumbnailDone);
    EXPECT_TRUE(deferredGone);

    // The reference renders on the processor from the same pixels and mask as second.
    p.SetRenderMethod(1, false);
    p.QueueThumbnail(&reference);
    p.RunThumbnails();
    ASSERT_TRUE(reference.thumbnailDone);
    int worst = 0;
    // Every byte of all 80 rows is compared, and the largest difference allowed is 2 codes.
    for (int y = 0; y < 80; ++y)
        for (int b = 0; b < 80 * 4; ++b) {
            const auto* cpu = reinterpret_cast<const uint8_t*>(reference.thumbnail.pixels) + y * reference.thumbnail.rowBytes;
            const auto* gpu = reinterpret_cast<const uint8_t*>(second.thumbnail.pixels) + y * second.thumbnail.rowBytes;
            worst = std::max(worst, std::abs(cpu[b] - gpu[b]));
        }
    EXPECT_LE(worst, 2);
    const auto* masked = reinterpret_cast<const uint8_t*>(second.thumbnail.pixels);
    // Byte 22 is red of pixel 5 in row 0, inside the masked 40, and byte 23 is its alpha.
    EXPECT_EQ(masked[4 * 5 + 2], 0) << "masked pixels come out black";
    EXPECT_EQ(masked[4 * 5 + 3], 255) << "with alpha 1";
}

// A host that stopped waiting blocks writes into its frames until the late render is over.
TEST(PipelineRenderGL, BlockedHostWritesLeaveTheDestinationAlone) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    FloatBufferRGBA photo, result;
    ASSERT_TRUE(Photographs::Load(Photographs::kNames[0], photo));
    p.ioToolsHidden = true;
    // Writes are blocked before any render, so the first render must leave the marker in place.
    p.BlockHostWrites(true);
    ASSERT_TRUE(result.AllocatePixels(photo.width, photo.height, false));
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) result.Row(y)[x] = {-7, -7, -7, -7};
    p.SetRenderMethod(0, false);
    p.SetDisplaySize(photo.width, photo.height);
    BufferDesc src = FloatDesc(photo), dst = FloatDesc(result);
    p.SetSourceImage(&src, true, true, false, false, 1.0);
    p.Render(false, true, &dst);
    EXPECT_EQ(result.Row(50)[50].g, -7.0f);
    // After unblocking, the next render writes and returns the photograph within 1e-3.
    p.BlockHostWrites(false);
    p.Render(false, true, &dst);
    EXPECT_LE(GpuHarness::Difference(photo, result).Max(), 1e-3);
}

// The program the engine hands a host that draws itself: the host's texture in, the look out, as on
// the processor; the host's texture is never taken over.
TEST(PipelineRenderGL, DirectProgramDrawnByTheHostMatchesTheProcessor) {
    PipelineOnCard card;
    GPU_REQUIRE_DISPLAY(card);
    ASSERT_TRUE(card.usable);
    Pipeline& p = card.pipeline;
    OGLContext& gl = card.Gl();
    FloatBufferRGBA photo, onProcessor, onCard;
    ASSERT_TRUE(Photographs::Load(Photographs::kNames[1], photo));
    {
        CriticalSectionLock lock(p.renderLock);
        p.ioToolsHidden = true;
        p.AppendTool(new MatrixTool);
        p.SetStrength(0.6);
    }
    // The processor result, made through RenderLook, is the reference.
    RenderLook(p, 1, photo, onProcessor);
    p.SetRenderMethod(0, false);
    p.SetDisplaySize(photo.width, photo.height);
    const int w = photo.width, h = photo.height;
    // Puts the photograph into a card texture whose handle is then read from slot 6.
    gl.UploadTexture(11, photo.pixels, w, h, w, true, 0, 6, GL_TEXTURE_RECTANGLE_ARB);
    FboBuffer host;
    ASSERT_EQ(host.Create(w, h, gl.ContextFormat()), 0);

    BufferDesc src = FloatDesc(photo);
    // The source descriptor carries no pixels, only that texture handle, so the program has to
    // read from the texture.
    src.pixels = nullptr;
    src.texture = static_cast<int32_t>(gl.Slot(6).texture);
    ASSERT_TRUE(onCard.AllocatePixels(w, h, false));
    BufferDesc dst = FloatDesc(onCard);
    // On failure, the card's next error message is printed.
    ASSERT_TRUE(p.BuildDirectProgram(&src, &dst, true)) << gl.NextErrorMessage();
    host.BindAsDrawTarget();
    // The host draws into its own frame buffer, and the result is read back into onCard.
    gl.DrawPass(0, 0, w, h, 0, 0, nullptr, false);
    gl.ReadPixels(11, onCard.pixels, w, 0, 0, w, h, 0, 0);
    EXPECT_LE(GpuHarness::Difference(onProcessor, onCard).Max(), 1e-3) << GpuHarness::Difference(onProcessor, onCard);
    // After drawing, slot 0 holds no texture and the texture in slot 6 still exists.
    EXPECT_EQ(gl.Slot(0).texture, 0u) << "the host's texture is not kept in a slot";
    EXPECT_TRUE(glIsTexture(gl.Slot(6).texture));
}
