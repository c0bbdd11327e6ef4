// The look rendered on the processor from a source descriptor through the whole Pipeline.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/cini_CineonInput.h"
#include "core/tools/cino_CineonOutput.h"
#include "core/tools/vidi_VideoInput.h"
#include "core/tools/vido_VideoOutput.h"
#include "core/imaging/BufferDesc.h"
#include "render/cpu/CpuContext.h"

namespace {

// Every frame in this file but the proxy one is 13 by 5, that is 65 pixels or 260 float samples.
constexpr int kW = 13, kH = 5;  // odd width: the kernels' tails

// A float RGBA frame of its own with values 0.1 .. 0.9, different per channel, alpha in 0.5 .. 1.
struct FloatFrame {
    // Owns the samples that desc points into, so the descriptor is valid only while this frame
    // lives and its vector is not resized.
    std::vector<float> samples;
    BufferDesc desc;
    // With fill false the samples stay at zero, which the result frames use before a render writes
    // them. Stride equals width, counted in pixels, so rows are packed.
    FloatFrame(int w = kW, int h = kH, bool fill = true) : samples(static_cast<size_t>(w) * h * 4, 0.0f) {
        desc.format = kFormatRGBAFloat;
        desc.pixels = samples.data();
        desc.width = w;
        desc.height = h;
        desc.stride = w;
        if (!fill) return;
        // Colour samples are 0.1 + 0.8 * ((i * 37) % 101) / 100, so sample 1 is 0.1 + 0.8 * 0.37 =
        // 0.396. Alpha samples use i % 7, so sample 3 is 0.5 + 0.5 * 3 / 6 = 0.75.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (i % 4 == 3) ? 0.5f + 0.5f * static_cast<float>(i % 7) / 6 : 0.1f + 0.8f * static_cast<float>((i * 37) % 101) / 100;
    }
    float At(size_t i) const { return samples[i]; }
};

// An 8-bit frame in blue, green, red, alpha order with codes 26 .. 229.
struct ByteFrame {
    std::vector<uint8_t> bytes;
    BufferDesc desc;
    // Codes are 26 + (i * 53) % 204, so sample 1 is 79 and no code is 0 or 255. Alpha bytes follow
    // the same pattern.
    explicit ByteFrame(bool fill = true) : bytes(static_cast<size_t>(kW) * kH * 4, 0) {
        desc.format = kFormatBGRA8;
        desc.pixels = bytes.data();
        desc.width = kW;
        desc.height = kH;
        desc.stride = kW;
        if (fill)
            for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(26 + (i * 53) % 204);
    }
};

// A Pipeline set to the processor (render method 1) with helpers that create tools by id and
// install them. Each test builds its own, so no state carries from one test to the next.
struct ProcessorPipeline : Pipeline {
    ProcessorPipeline() { SetRenderMethod(1, false); }
    // ASSERT_NE inside this void helper returns from the helper only, so a failed cast ends the
    // install but not the calling test. The optional setter edits the tool before it is installed,
    // and only the install runs under renderLock.
    void Input(ToolId id, const std::function<void(IOBase&)>& set = {}) {
        auto* tool = dynamic_cast<IOBase*>(CreateTool(id));
        ASSERT_NE(tool, nullptr);
        if (set) set(*tool);
        CriticalSectionLock hold(renderLock);
        SetInputTool(tool);
    }
    void Output(ToolId id, const std::function<void(IOBase&)>& set = {}) {
        auto* tool = dynamic_cast<IOBase*>(CreateTool(id));
        ASSERT_NE(tool, nullptr);
        if (set) set(*tool);
        CriticalSectionLock hold(renderLock);
        SetOutputTool(tool);
    }
    // Writes value slots 0 and 1 of whatever tool the id creates, then appends that tool to the
    // end of the chain under renderLock.
    void Append(ToolId id, double value0, double value1) {
        ToolBase* tool = CreateTool(id);
        tool->values[0] = value0;
        tool->values[1] = value1;
        CriticalSectionLock hold(renderLock);
        AppendTool(tool);
    }
    // toOutput is passed as Render's second argument. The view test sets it true only for the
    // output view, so the reference matches the view it compares with.
    void RenderFloat(FloatFrame& source, FloatFrame& result, bool toOutput = true) {
        SetSourceImage(&source.desc, false, false, false, false, 1.0);
        Render(false, toOutput, &result.desc);
    }
};

// The tolerance is absolute for values up to 1 in magnitude and relative above, so 2e-4 allows
// 0.0002 at 0.4 but 0.0006 at 3. With alpha false, every fourth sample is skipped.
void ExpectSame(const FloatFrame& a, const FloatFrame& b, double tolerance, bool alpha, const char* what) {
    for (size_t i = 0; i < a.samples.size(); ++i) {
        if (!alpha && i % 4 == 3) continue;
        ASSERT_NEAR(a.At(i), b.At(i), tolerance * std::max(1.0f, std::fabs(a.At(i)))) << what << ", sample " << i;
    }
}

}  // namespace

// With the I/O tools hidden and no tool in the chain, nothing but the load's decode and the
// result's encode touches the frame, so all four channels, alpha included, must come back within
// 1e-4.
TEST(PipelineRenderCpu, HiddenIOToolsAndAnEmptyChainReturnTheSource) {
    ProcessorPipeline p;
    p.ioToolsHidden = true;
    FloatFrame source, result(kW, kH, false);
    p.RenderFloat(source, result);
    ExpectSame(source, result, 1e-4, true, "sRGB decode and encode");
    // A completed full render raises the result change and leaves the shown-preview change down.
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeResult, true));
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangePreviewShown, false));
}

// Each input tool kind, then its output kind at the same settings: the source comes back.
TEST(PipelineRenderCpu, InputThenMatchingOutputReturnsTheSource) {
    // Each case pairs an input and an output tool id with optional setters applied before install.
    // An empty setter leaves the tool's defaults.
    struct Case {
        const char* name;
        ToolId input, output;
        std::function<void(PipelineScope::IOBase&)> setInput, setOutput;
    };
    using VI = Algorithm::VideoInput;
    using VO = Algorithm::VideoOutput;
    using CI = Algorithm::CineonInput;
    using CO = Algorithm::CineonOutput;
    // The setters use the comma operator to set several values in one expression. Each output
    // setter mirrors its input's settings so that the pair cancels.
    const Case cases[] = {
        {"video sRGB", 'vidi', 'vido', {}, {}},
        {"video gamma 2.2, studio levels", 'vidi', 'vido',
         [](auto& t) { t.values[VI::kSrgb] = 0, t.values[VI::kSetup] = 1; },
         [](auto& t) { t.values[VO::kSrgb] = 0, t.values[VO::kSetup] = 1; }},
        {"video gamma 1.8, gray reference, highlight roll", 'vidi', 'vido',
         [](auto& t) { t.values[VI::kSrgb] = 0, t.values[VI::kGamma] = 1.8, t.values[VI::kGrayRefRed] = 0.3, t.values[VI::kHighlightRollOn] = 0.25; },
         [](auto& t) { t.values[VO::kSrgb] = 0, t.values[VO::kGamma] = 1.8, t.values[VO::kGrayRefRed] = 0.3, t.values[VO::kHighlightRollOff] = 0.25; }},
        {"Cineon", 'cini', 'cino', {}, {}},
        {"Cineon LAD 500, gamma 0.6, gray 0.2", 'cini', 'cino',
         [](auto& t) { t.values[CI::kLad] = 500, t.values[CI::kRedGamma] = 0.6, t.values[CI::kMiddleGray] = 0.2; },
         [](auto& t) { t.values[CO::kLad] = 500, t.values[CO::kRedGamma] = 0.6, t.values[CO::kMiddleGray] = 0.2; }},
    };
    for (const Case& c : cases) {
        // A fresh pipeline per case keeps one case's tools and source out of the next.
        ProcessorPipeline p;
        p.Input(c.input, c.setInput);
        p.Output(c.output, c.setOutput);
        FloatFrame source, result(kW, kH, false);
        p.RenderFloat(source, result);
        ExpectSame(source, result, 2e-4, true, c.name);

        // The same pipeline then round-trips 8-bit BGRA, where every sample, alpha included, may
        // differ by one code.
        ByteFrame bytes, byteResult(false);
        p.SetSourceImage(&bytes.desc, false, false, false, false, 1.0);
        p.Render(false, true, &byteResult.desc);
        for (size_t i = 0; i < bytes.bytes.size(); ++i)
            ASSERT_NEAR(bytes.bytes[i], byteResult.bytes[i], 1) << c.name << ", 8-bit sample " << i;
    }
}

// PanalogOutput has no processor render: the result is the decoded image.
TEST(PipelineRenderCpu, PanalogOutputPassesTheDecodedImageThrough) {
    ProcessorPipeline p;
    p.Input('pani');
    p.Output('pano');
    FloatFrame source, result(kW, kH, false);
    p.RenderFloat(source, result);
    // The expected image comes from a separately created input tool run on a CpuContext of its
    // own, that is, the decode alone without the pipeline.
    CpuContext direct;
    ASSERT_TRUE(direct.SetInputImage(source.desc));
    direct.BeginFrame(false);
    std::unique_ptr<PipelineScope::ToolBase> decode(CreateTool('pani'));
    decode->RenderCpu(p, direct);
    // Red and blue must match bit for bit, while alpha must be the source's own rather than the
    // decoded image's.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const FloatPixelRGBA& want = direct.CurrentImage()->Row(y)[x];
            const float* got = &result.samples[(static_cast<size_t>(y) * kW + x) * 4];
            ASSERT_EQ(got[0], want.r);
            ASSERT_EQ(got[2], want.b);
            ASSERT_EQ(got[3], source.At((static_cast<size_t>(y) * kW + x) * 4 + 3));  // the source's alpha
        }
}

TEST(PipelineRenderCpu, LookStrengthBlendsWithTheLoadedSource) {
    ProcessorPipeline p;
    // Exposure compensation makes the graded render differ from the source, so the blend can be
    // measured.
    p.Input('vidi', [](auto& t) { t.values[Algorithm::VideoInput::kExposureCompensation] = 1.0; });
    FloatFrame source, graded(kW, kH, false), none(kW, kH, false), quarter(kW, kH, false);
    p.RenderFloat(source, graded);
    p.lookStrength = 0.0;
    p.RenderFloat(source, none);
    ExpectSame(source, none, 1e-6, true, "strength 0");
    p.lookStrength = 0.25;
    p.RenderFloat(source, quarter);
    for (size_t i = 0; i < source.samples.size(); ++i) {
        // Colour is a straight mix: graded 0.6 over a source of 0.2 at strength 0.25 gives 0.15 +
        // 0.15 = 0.3. Alpha keeps the source's value.
        const double want = i % 4 == 3 ? source.At(i) : 0.25 * graded.At(i) + 0.75 * source.At(i);
        ASSERT_NEAR(quarter.At(i), want, 1e-5) << "sample " << i;
    }
}

TEST(PipelineRenderCpu, MasterBypassAndAShownParameterStopTheChain) {
    ProcessorPipeline p;
    p.ioToolsHidden = true;
    p.Append('ouga', 2.0, 0.0);  // each one takes the square root of the linear values
    p.Append('ouga', 2.0, 0.0);
    FloatFrame source, bypassed(kW, kH, false), once(kW, kH, false), twice(kW, kH, false);
    // Master bypass skips both tools and leaves only the hidden decode and encode. Colour must
    // match within 1e-4, and alpha is left out of the check.
    p.masterBypass = true;
    p.RenderFloat(source, bypassed);
    ExpectSame(source, bypassed, 1e-4, false, "master bypass");
    p.masterBypass = false;

    // An interactive render stops after the tool whose parameter is being shown...
    p.ToolAt(0)->shownParameter = 0;
    // The source is loaded once, and both renders that follow reuse it.
    p.SetSourceImage(&source.desc, false, false, false, false, 1.0);
    p.Render(true, true, &once.desc);
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangePreviewShown, false));
    // ... and the full render after it shows the whole look again.
    p.Render(false, true, &twice.desc);
    // The full render resets the shown parameter to -1 and does not raise the shown-preview
    // change.
    EXPECT_EQ(p.ToolAt(0)->shownParameter, -1);
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangePreviewShown, false));
    // These are the sRGB encode and decode written with reciprocal constants: 0.41667 for 1/2.4,
    // 0.0774 for 1/12.92 and 0.94787 for 1/1.055.
    auto srgb = [](double v) { return v < 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 0.41667) - 0.055; };
    auto linear = [](double v) { return v < 0.04045 ? 0.0774 * v : std::pow((v + 0.055) * 0.94787, 2.4); };
    // Only red is checked. A source of 0.5 decodes to about 0.214, and one square root gives
    // 0.463, which encodes to about 0.71. The second root applies only in the full render.
    for (size_t i = 0; i < source.samples.size(); i += 4) {
        EXPECT_NEAR(once.At(i), srgb(std::sqrt(linear(source.At(i)))), 1e-4);
        EXPECT_NEAR(twice.At(i), srgb(std::sqrt(std::sqrt(linear(source.At(i))))), 1e-4);
    }
}

TEST(PipelineRenderCpu, ThreeViewsRenderIntoTheirImages) {
    ProcessorPipeline p;
    using VO = Algorithm::VideoOutput;
    {
        // Tool values are changed under renderLock, as installs are.
        CriticalSectionLock hold(p.renderLock);
        // The output tool follows nothing and encodes nothing; the preview follows nothing and encodes sRGB.
        for (int i = VO::kLinkAll; i <= VO::kLinkGray; ++i) p.OutputTool()->values[i] = p.PreviewTool()->values[i] = 0.0;
        p.OutputTool()->values[VO::kSrgb] = 0.0;
        p.OutputTool()->values[VO::kGamma] = 1.0;
    }
    FloatFrame source;
    p.SetSourceImage(&source.desc, false, false, false, true, 1.0);  // renders views 1 and 2
    // Rendering the preview view after this load leaves all three view change flags raised.
    p.RenderView(Pipeline::kPreviewView);
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeInputView, true));
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeOutputView, true));
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangePreviewView, true));
    // The view images are read under displayLock, which is held until the end of the test.
    CriticalSectionLock hold(p.displayLock);
    for (const FloatBufferRGBA& view : p.viewImages) {
        ASSERT_EQ(view.width, kW);
        ASSERT_EQ(view.height, kH);
    }
    auto linear = [](double v) { return v < 0.04045 ? 0.0774 * v : std::pow((v + 0.055) * 0.94787, 2.4); };
    for (int x = 0; x < kW; ++x) {
        const double v = source.At(static_cast<size_t>(x) * 4);
        // Red of row 0 is checked in each view. The input view is the decoded source raised to
        // 1/2.2. The output view stays linear because the output tool encodes nothing. The preview
        // view returns the source value because it re-encodes sRGB.
        EXPECT_NEAR(p.viewImages[Pipeline::kInputView].Row(0)[x].r, std::pow(linear(v), 1 / 2.2), 1e-4);
        EXPECT_NEAR(p.viewImages[Pipeline::kOutputView].Row(0)[x].r, linear(v), 1e-4);
        EXPECT_NEAR(p.viewImages[Pipeline::kPreviewView].Row(0)[x].r, v, 1e-4);
    }
}

// The Look and Output pictures of the I/O tabs hold what the look's own render makes, strength,
// master bypass and a bypassed output tool included.
TEST(PipelineRenderCpu, TheViewsShowWhatTheLooksRenderMakes) {
    struct Case {
        const char* what;
        double strength;
        bool masterBypass, outputBypassed;
    };
    // The three cases are strength 0.8; strength 0.8 under the master bypass; and strength 0.5
    // with the output tool bypassed. Each case gets a fresh pipeline.
    for (const Case& c : {Case{"strength 80 %", 0.8, false, false}, Case{"master bypass", 0.8, true, false},
                          Case{"output tool bypassed", 0.5, false, true}}) {
        ProcessorPipeline p;
        p.Append('ouga', 2.0, 0.0);
        p.lookStrength = c.strength;
        p.masterBypass = c.masterBypass;
        p.OutputTool()->bypassed = c.outputBypassed;
        FloatFrame source;
        // For each view, the look's own render comes first, with the output step only for the
        // output view. The view is then rendered from the same source and must match that render
        // in red and blue within 1e-4.
        for (int view : {Pipeline::kPreviewView, Pipeline::kOutputView}) {
            FloatFrame rendered(kW, kH, false);
            p.RenderFloat(source, rendered, view == Pipeline::kOutputView);
            p.SetSourceImage(&source.desc, false, false, false, true, 1.0);
            p.RenderView(view);
            // The view image is read only while displayLock is held, and the lock is released at
            // the end of each view's pass.
            CriticalSectionLock hold(p.displayLock);
            const FloatBufferRGBA& image = p.viewImages[view];
            ASSERT_EQ(image.width, kW);
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
                    ASSERT_NEAR(image.Row(y)[x].r, rendered.At(i), 1e-4) << c.what << ", view " << view << " at " << x << "," << y;
                    ASSERT_NEAR(image.Row(y)[x].b, rendered.At(i + 2), 1e-4) << c.what << ", view " << view;
                }
        }
    }
}

TEST(PipelineRenderCpu, DisplayImageAndSizes) {
    ProcessorPipeline p;
    // Resetting the display gives a 256-wide display image and raises the geometry change.
    p.ResetDisplay();
    EXPECT_EQ(p.displayImage.width, 256);
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangeGeometry, true));
    // Setting the size the display already has returns false and raises no geometry change, while
    // a new size returns true.
    EXPECT_FALSE(p.SetDisplaySize(256, 256));
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangeGeometry, false));
    EXPECT_TRUE(p.SetDisplaySize(kW, kH));
    FloatFrame source;
    p.SetSourceImage(&source.desc, false, false, false, false, 1.0);
    p.Render(false, false, nullptr);  // into the display image, through the preview tool
    // Pixel (2, 1) green is source sample (1 * 13 + 2) * 4 + 1 = 61, checked within 2e-4.
    EXPECT_NEAR(p.displayImage.Row(1)[2].g, source.At((1 * kW + 2) * 4 + 1), 2e-4);
    int32_t w = 0, h = 0;
    // After this full render, the scaled size is the frame's own 13 by 5.
    p.GetScaledImageSize(&w, &h);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    double rgb[3] = {-0.5, 0.5, 1.0};
    // A negative value clamps to 0, and 0.5 decodes with gamma 2.2 to about 0.218. The third value
    // is not checked.
    Pipeline::DisplayToLinear(rgb);
    EXPECT_EQ(rgb[0], 0.0);
    EXPECT_NEAR(rgb[1], std::pow(0.5, 2.2), 1e-12);
}

TEST(PipelineRenderCpu, RemapTurnsHostOrderIntoChannelOrder) {
    ProcessorPipeline p;
    p.ioToolsHidden = true;
    FloatFrame source, plain(kW, kH, false), remapped(kW, kH, false);
    // The plain render of the RGBA source is the reference for the remapped one.
    p.RenderFloat(source, plain);
    source.desc.format = kFormatARGBFloat;  // 12: loaded as 11 with order 1
    // The second argument is true here, unlike every other load in this file, and the format is
    // changed on the frame's own descriptor.
    p.SetSourceImage(&source.desc, true, false, false, false, 1.0);
    EXPECT_EQ(source.desc.format, kFormatARGBFloat);  // the caller's descriptor is untouched
    // The render path matches the plain render's, so only the remap can account for the
    // difference. Only channel 0 of each pixel is compared, against the plain render's channel 1.
    p.Render(false, true, &remapped.desc);
    for (size_t i = 0; i < source.samples.size(); i += 4)  // (c1, c2, c3, c0)
        ASSERT_NEAR(remapped.At(i), plain.At(i + 1), 1e-6);
}

namespace {
// A real tool whose render fails as a renderer failure would.
struct FailingTool : Algorithm::VideoInput {
    // Installed as the input tool, it makes any render that reaches its processor step throw.
    void RenderCpu(Pipeline&, CpuContext&) override { throw App::ExceptionInfo{App::ExceptionInfo::kResource}; }
};
// Tries the lock from a new thread and releases it at once, while get waits for the answer. A lock
// still held by the test thread makes TryEnter fail there.
bool FreeOnAnotherThread(CriticalSection& lock) {
    return std::async(std::launch::async, [&lock] {
               if (!lock.TryEnter()) return false;
               lock.Leave();
               return true;
           })
        .get();
}
}  // namespace

TEST(PipelineRenderCpu, AFailingRenderLeavesNoLockHeld) {
    ProcessorPipeline p;
    FloatFrame source, result(kW, kH, false);
    p.SetSourceImage(&source.desc, false, false, false, false, 1.0);
    {
        CriticalSectionLock hold(p.renderLock);
        // Installed directly rather than through Input, because Input creates tools by id.
        p.SetInputTool(new FailingTool);
    }
    EXPECT_THROW(p.Render(false, true, &result.desc), App::ExceptionInfo);
    // Both locks must be free after the throw, as seen from another thread.
    EXPECT_TRUE(FreeOnAnotherThread(p.renderLock));
    EXPECT_TRUE(FreeOnAnotherThread(p.displayLock));
    // A working input tool replaces the failing one, and the next render must return the source,
    // so the pipeline stays usable after the failure.
    p.Input('vidi');
    p.Render(false, true, &result.desc);
    ExpectSame(source, result, 2e-4, true, "after the failure");
}

TEST(PipelineRenderCpu, LinearSourceIsEncodedOnLoad) {
    ProcessorPipeline p;
    p.ioToolsHidden = true;
    p.linearSource = 1;  // the sRGB encode on load and the hidden tools' decode cancel
    p.linearOutput = 1;  // the hidden tools' encode and the decode of the result cancel
    FloatFrame source, result(kW, kH, false);
    p.RenderFloat(source, result);
    ExpectSame(source, result, 2e-4, false, "linear in and out");
}

TEST(PipelineRenderCpu, ProxyRenderIsFlaggedAsAPreview) {
    ProcessorPipeline p;
    FloatFrame source(700, 715);  // 500,500 pixels: a proxy reduced by 2
    p.SetSourceImage(&source.desc, false, false, true, false, 1.0);
    p.ResizeDisplayImage(700, 715);
    p.Render(true, false, nullptr);
    // The interactive render with the fourth load flag set gives a result at scale 2 and raises
    // the shown-preview change.
    EXPECT_EQ(p.resultScale, 2.0);
    EXPECT_EQ(p.renderWidth, 358);
    EXPECT_TRUE(p.TestAndClearChange(Pipeline::kChangePreviewShown, false));
    int32_t w = 0, h = 0;
    p.GetScaledImageSize(&w, &h);
    // The scaled size is 700 / 2 = 350 by 715 / 2 = 357.5, rounded up to 358.
    EXPECT_EQ(w, 350);
    EXPECT_EQ(h, 358);
    // A full render returns to scale 1 and raises no shown-preview change.
    p.Render(false, false, nullptr);
    EXPECT_EQ(p.resultScale, 1.0);
    EXPECT_FALSE(p.TestAndClearChange(Pipeline::kChangePreviewShown, false));
}

// Gamma 2.2 in, one stop up, gamma 2.2 out: linear light doubles; bypassed, the frame comes back.
TEST(PipelineRenderCpu, OneStopOfExposureDoublesLinearLight) {
    using VI = Algorithm::VideoInput;
    using VO = Algorithm::VideoOutput;
    // Runs once with the exposure tool active and once bypassed, and each pass builds its own
    // pipeline.
    for (bool bypassed : {false, true}) {
        ProcessorPipeline p;
        p.Input('vidi', [](auto& t) { t.values[VI::kSrgb] = 0; });
        p.Output('vido', [](auto& t) { t.values[VO::kSrgb] = 0; });
        // Created by id and appended under renderLock, with its first value and its bypass flag
        // set before the install.
        PipelineScope::ToolBase* expo = CreateTool('expo');
        expo->values[0] = 1.0;
        expo->bypassed = bypassed;
        {
            CriticalSectionLock hold(p.renderLock);
            p.AppendTool(expo);
        }
        ByteFrame bytes, result(false);
        p.SetSourceImage(&bytes.desc, false, false, false, false, 1.0);
        p.Render(false, true, &result.desc);
        for (size_t i = 0; i < bytes.bytes.size(); ++i) {
            if (i % 4 == 3) continue;  // alpha is not light
            // The expected code decodes with gamma 2.2, doubles unless bypassed, encodes and
            // clamps to 255. Code 128 becomes 128 * 2^(1/2.2), about 175.4, while code 229 would
            // give about 314 and is clamped to 255.
            const double linear = std::pow(bytes.bytes[i] / 255.0, 2.2) * (bypassed ? 1.0 : 2.0);
            const double expected = std::min(255.0, 255.0 * std::pow(linear, 1.0 / 2.2));
            ASSERT_NEAR(result.bytes[i], expected, 1.0) << (bypassed ? "bypassed" : "one stop") << ", sample " << i;
        }
    }
}
