// Runs of point tools rendered band by band give the bytes of the same tools rendered one by one
// over the whole frame, whatever the frame size and thread count.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/pipeline/Pipeline.h"
#include "core/tools/Tileability.h"
#include "core/tools/ToolCatalogue.h"
#include "core/imaging/BufferDesc.h"
#include "platform/imaging/CpuFeatures.h"
#include "platform/imaging/ParallelRows.h"
#include "render/cpu/CpuContext.h"

namespace {

struct Look {
    std::vector<ToolId> tools;
    double strength = 1.0;
    bool topMask = false;
};

// Point tools at random values near their defaults (positions a fraction of a percent off the
// centre, so geometry lands between pixels), now and then a whole-image tool between them.
Look RandomLook(std::mt19937& random) {
    std::vector<ToolId> point;
    for (const ToolKind& kind : ToolCatalogue())
        if (RendersPointByPoint(kind.id)) point.push_back(kind.id);
    static constexpr ToolId kWhole[] = {'diff', 'flip', 'keyr', 'intr'};
    Look look;
    const int count = 3 + static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i)
        look.tools.push_back(random() % 5 == 0 ? kWhole[random() % 4] : point[random() % point.size()]);
    look.strength = random() % 3 == 0 ? 0.6 : 1.0;
    look.topMask = random() % 3 == 0;
    return look;
}

struct Frame {
    std::vector<float> samples;
    BufferDesc desc;
    Frame(int w, int h, std::mt19937* random) : samples(static_cast<size_t>(w) * h * 4, 0.0f) {
        desc.format = kFormatRGBAFloat;
        desc.pixels = samples.data();
        desc.width = w;
        desc.height = h;
        desc.stride = w;
        if (!random) return;
        std::uniform_real_distribution<float> value(0.0f, 1.2f);
        for (float& s : samples) s = value(*random);
    }
};

struct LookPipeline : Pipeline {
    LookPipeline(const Look& look, std::mt19937& random) {
        SetRenderMethod(1, false);
        std::uniform_real_distribution<double> nudge(-0.35, 0.35);
        CriticalSectionLock hold(renderLock);
        for (ToolId id : look.tools) {
            ToolBase* tool = CreateTool(id);
            for (int i = 0; i < tool->ValueCount(); ++i) tool->values[static_cast<size_t>(i)] = tool->DefaultValue(i) + nudge(random);
            AppendTool(tool);
        }
        lookStrength = look.strength;
        if (look.topMask) {
            EnableTopLevelMask(true);
            for (int i = 0; i < topLevelMask->ValueCount(); ++i)
                topLevelMask->values[static_cast<size_t>(i)] = topLevelMask->DefaultValue(i) + nudge(random);
        }
    }

    // The render as it was before runs went band by band: every step over the whole frame, into the
    // host frame when one is given (its bytes then), else into the display image.
    std::vector<float> WholeFrameRender(BufferDesc* host = nullptr) {
        CriticalSectionLock hold(renderLock);
        CpuContext context;
        const FloatBufferRGBA& loaded = GetCpuContext()->fullImage;
        EXPECT_TRUE(context.fullImage.AllocatePixels(loaded.width, loaded.height, true));
        for (int y = 0; y < loaded.height; ++y)
            std::memcpy(context.fullImage.Row(y), loaded.Row(y), sizeof(FloatPixelRGBA) * static_cast<size_t>(loaded.width));
        context.BeginFrame(false);
        InputTool()->RenderCpu(*this, context);
        for (int32_t i = 0; i < ToolCount(); ++i) ToolAt(i)->RenderCpu(*this, context);
        context.FreeTempBuffers();
        context.FreeExtraBuffers();
        SyncOutputFromInput();
        SyncPreviewFromOutput();
        (host ? OutputTool() : PreviewTool())->RenderCpu(*this, context);
        if (lookStrength < 1.0) context.BlendWithBuffer(lookStrength, nullptr);
        if (topLevelMask && !topLevelMask->bypassed) topLevelMask->RenderCpu(*this, context);
        if (host) {
            context.CopyAlpha();
            context.GetOutputImage(*host, {0, 0, loaded.width, loaded.height});
            return {};
        }
        const FloatBufferRGBA& result = *context.CurrentImage();
        std::vector<float> samples;
        for (int y = 0; y < loaded.height; ++y) {
            const float* row = &result.Row(y)->r;
            samples.insert(samples.end(), row, row + 4 * loaded.width);
        }
        return samples;
    }
};

TEST(PipelineBandRuns, BandsGiveTheWholeFrameBytes) {
    // Widths and thread counts from tall bands to bands of the fewest rows (a small frame gives each
    // thread several); heights end in a short band.
    const long cache = Imaging::SecondLevelCacheBytes();
    std::mt19937 random(2024);
    for (int width : {160, 700, 3000}) {
        const int bandRows = static_cast<int>(std::clamp<long>(cache / (32L * width), 8, 1024));
        const int height = 2 * bandRows + 5;
        for (int look = 0; look < 2; ++look) {
            const Look recipe = RandomLook(random);
            Frame source(width, height, &random);
            LookPipeline p(recipe, random);
            p.SetSourceImage(&source.desc, false, false, false, false, 1.0);
            for (int threads : {1, 8, 3 - look % 2}) {
                Imaging::SetThreadCount(threads);
                p.Render(false, false, nullptr);
                Imaging::SetThreadCount(0);
                std::vector<float> banded;
                {
                    CriticalSectionLock hold(p.displayLock);
                    ASSERT_EQ(p.displayImage.width, width);
                    for (int y = 0; y < height; ++y) {
                        const float* row = &p.displayImage.Row(y)->r;
                        banded.insert(banded.end(), row, row + 4 * width);
                    }
                }
                const std::vector<float> whole = p.WholeFrameRender();
                std::string tools;
                for (ToolId id : recipe.tools) tools += ToolIdText(id) + " ";
                ASSERT_EQ(std::memcmp(banded.data(), whole.data(), banded.size() * sizeof(float)), 0)
                    << width << "x" << height << ", " << threads << " threads, look " << tools << "strength "
                    << recipe.strength << (recipe.topMask ? ", top mask" : "");

                // To a host frame, float or 8-bit, the last run's bands write it themselves.
                const int32_t format = look % 2 ? kFormatRGBA8 : kFormatRGBAFloat;
                Frame hostBanded(width, height, nullptr), hostWhole(width, height, nullptr);
                hostBanded.desc.format = hostWhole.desc.format = format;
                Imaging::SetThreadCount(threads);
                p.Render(false, true, &hostBanded.desc);
                Imaging::SetThreadCount(0);
                p.WholeFrameRender(&hostWhole.desc);
                ASSERT_EQ(std::memcmp(hostBanded.samples.data(), hostWhole.samples.data(), hostBanded.samples.size() * sizeof(float)), 0)
                    << width << "x" << height << ", " << threads << " threads, to the host, look " << tools;
            }
        }
    }
}

// A host frame converted band by band inside the render's first run gives the bytes of the frame
// converted whole before the render, in the result and in the loaded image the later steps read:
// every one of the 18 formats (the card's half-float ones refused both ways), padded rows, a gain,
// a linear source, a render whose first step is a whole-image tool (converted whole then), one
// with a whole-image tool after the first run, and rows starting off a pixel's alignment under a
// strength and a top mask (both read the loaded rows again). A frame that serves its render only
// gives the same result, also rendered into itself; the loaded image is then held whole only when a
// whole-image tool needed it (diffusion needs only the rows of a float frame).
TEST(PipelineBandRuns, TheFirstRunConvertsTheHostFrameAsTheWholeLoadDoes) {
    std::mt19937 random(77);
    const int width = 300;
    const int bandRows = static_cast<int>(std::clamp<long>(Imaging::SecondLevelCacheBytes() / (32L * width), 8, 1024));
    const int height = bandRows + 3, stride = width + 3;  // a whole band and a short one
    for (int variant = 0; variant < 5; ++variant) {
        Look recipe;
        recipe.tools = variant == 2   ? std::vector<ToolId>{'diff', 'expo'}
                       : variant == 3 ? std::vector<ToolId>{'expo', 'diff', 'satu'}
                                      : std::vector<ToolId>{'expo', 'satu', 'vign', 'cont'};
        if (variant == 4) {
            recipe.strength = 0.6;
            recipe.topMask = true;
        }
        const size_t offset = variant == 4 ? 4 : 0;  // bytes before the first pixel
        const bool wholeTool = variant == 2 || variant == 3;
        LookPipeline p(recipe, random);
        p.linearSource = variant == 1 ? 1 : 0;
        for (int32_t format = 0; format < kBufferFormatCount; ++format) {
            SCOPED_TRACE(testing::Message() << "format " << format << " variant " << variant);
            const bool isFloat = format == kFormatRGBFloat || format == kFormatRGBAFloat || format == kFormatARGBFloat ||
                                 format == kFormatGrayFloat || format == kFormatBGRAFloat;
            std::vector<uint8_t> bytes(offset + static_cast<size_t>(stride) * BytesPerPixel(format) * height);
            if (isFloat) {
                std::uniform_real_distribution<float> value(-0.1f, 1.3f);
                for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
                    const float v = value(random);
                    std::memcpy(&bytes[i], &v, 4);
                }
            } else {
                for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            }
            BufferDesc source;
            source.format = format;
            source.pixels = bytes.data() + offset;
            source.width = width;
            source.height = height;
            source.stride = stride;
            source.gain = variant == 1 ? 0.8f : 1.0f;
            // Roads: loaded whole before the render, converted in it and kept, converted in it for it alone.
            constexpr int kRoads = 3;
            std::vector<uint8_t> loaded[kRoads];
            std::vector<float> result[kRoads];
            bool accepted[kRoads] = {}, held[kRoads] = {}, readInPlace = false;
            Imaging::SetThreadCount(2);
            for (int road = 0; road < kRoads; ++road) {
                accepted[road] = p.SetSourceImageCPU(&source, true, false, false, false, road > 0, road < 2);
                if (!accepted[road]) continue;
                if (road == 2) readInPlace = p.GetCpuContext()->ReadsPendingInPlace();
                Frame out(width, height, nullptr);
                p.Render(false, true, &out.desc);
                result[road] = out.samples;
                CpuContext& context = *p.GetCpuContext();
                held[road] = context.HasImage();
                EXPECT_EQ(context.PendingInput(), nullptr);
                const FloatBufferRGBA& image = context.fullImage;
                for (int y = 0; held[road] && y < image.height; ++y) {
                    const auto* row = reinterpret_cast<const uint8_t*>(image.Row(y));
                    loaded[road].insert(loaded[road].end(), row, row + sizeof(FloatPixelRGBA) * static_cast<size_t>(image.width));
                }
            }
            Imaging::SetThreadCount(0);
            const bool halfFloat = format == kFormatRGBHalf || format == kFormatRGBAHalf || format == kFormatARGBHalf ||
                                   format == kFormatGrayHalf;
            EXPECT_EQ(accepted[0], !halfFloat);
            EXPECT_EQ(accepted[1], accepted[0]);
            EXPECT_EQ(accepted[2], accepted[0]);
            if (!accepted[0]) continue;
            ASSERT_EQ(loaded[0].size(), size_t{16} * width * height);
            EXPECT_TRUE(loaded[0] == loaded[1]) << "the loaded image differs";
            // Diffusion after the input tool's run reads only its own images: float rows that need
            // no conversion are then read where they lie, and the frame is never held whole.
            EXPECT_EQ(held[2], wholeTool && !readInPlace);
            EXPECT_EQ(readInPlace, format == kFormatRGBAFloat && variant != 1);
            if (held[2]) {
                EXPECT_TRUE(loaded[0] == loaded[2]) << "the loaded image differs when it served the render only";
            }
            for (int road = 1; road < kRoads; ++road)
                EXPECT_EQ(std::memcmp(result[0].data(), result[road].data(), result[0].size() * sizeof(float)), 0)
                    << "the result differs on road " << road;

            // Into itself, as into a frame of the same layout and bytes beside it.
            std::vector<uint8_t> inPlace = bytes, beside = bytes;
            BufferDesc self = source, other = source;
            self.pixels = inPlace.data() + offset;
            other.pixels = beside.data() + offset;
            Imaging::SetThreadCount(2);
            ASSERT_TRUE(p.SetSourceImageCPU(&self, true, false, false, false, true, false));
            p.Render(false, true, &self);
            ASSERT_TRUE(p.SetSourceImageCPU(&source, true, false, false, false, true, false));
            p.Render(false, true, &other);
            Imaging::SetThreadCount(0);
            EXPECT_TRUE(inPlace == beside) << "the frame rendered into itself differs";
            EXPECT_FALSE(beside == bytes) << "the render changes the frame";
        }
    }
}

// Looks of point tools with diffusion and grain between them, from frames that serve their render
// only, give the bytes of the same frame loaded whole before the render: float frames whose rows
// the bands read where the host holds them (never held whole), and 8-bit ones the bands convert;
// blurs short and long, a strength and a top mask now and then (both read the loaded rows again),
// widths of one band to many, any thread count.
TEST(PipelineBandRuns, WholeImageToolsBetweenRunsGiveTheBytesOfTheWholeLoad) {
    std::vector<ToolId> point;
    for (const ToolKind& kind : ToolCatalogue())
        if (RendersPointByPoint(kind.id)) point.push_back(kind.id);
    std::mt19937 random(41);
    for (int width : {96, 700, 1500}) {
        const int bandRows = static_cast<int>(std::clamp<long>(Imaging::SecondLevelCacheBytes() / (32L * width), 8, 1024));
        const int height = 2 * bandRows + 5;
        for (int look = 0; look < 3; ++look) {
            Look recipe;
            recipe.tools = {point[random() % point.size()]};
            const int count = 2 + static_cast<int>(random() % 5);
            for (int i = 0; i < count; ++i)
                recipe.tools.push_back(random() % 2 ? point[random() % point.size()] : random() % 2 ? 'diff' : 'fgrn');
            recipe.tools.push_back(random() % 2 ? 'diff' : 'fgrn');
            recipe.tools.push_back(point[random() % point.size()]);
            recipe.strength = random() % 3 == 0 ? 0.6 : 1.0;
            recipe.topMask = random() % 4 == 0;
            LookPipeline p(recipe, random);
            std::uniform_real_distribution<double> blurSize(0.2, 40.0);
            for (int32_t i = 0; i < p.ToolCount(); ++i)
                if (p.ToolAt(i)->toolId == 'diff') p.ToolAt(i)->values[0] = blurSize(random);
            std::string tools;
            for (ToolId id : recipe.tools) tools += ToolIdText(id) + " ";
            for (int32_t format : {kFormatRGBAFloat, kFormatRGBA8}) {
                Frame source(width, height, &random);
                source.desc.format = format;
                for (int threads : {1, 8, 3}) {
                    SCOPED_TRACE(testing::Message() << width << "x" << height << ", format " << format << ", " << threads
                                                    << " threads, look " << tools << "strength " << recipe.strength
                                                    << (recipe.topMask ? ", top mask" : ""));
                    Frame expected(width, height, nullptr), out(width, height, nullptr);
                    expected.desc.format = out.desc.format = format;
                    Imaging::SetThreadCount(threads);
                    ASSERT_TRUE(p.SetSourceImageCPU(&source.desc, true, false, false, false));
                    p.Render(false, true, &expected.desc);
                    ASSERT_TRUE(p.SetSourceImageCPU(&source.desc, true, false, false, false, true, false));
                    p.Render(false, true, &out.desc);
                    Imaging::SetThreadCount(0);
                    EXPECT_EQ(std::memcmp(out.samples.data(), expected.samples.data(), out.samples.size() * sizeof(float)), 0);
                    if (format == kFormatRGBAFloat && !recipe.topMask) {
                        EXPECT_FALSE(p.GetCpuContext()->HasImage()) << "the float frame was held whole";
                    }
                }
            }
        }
    }
}

// Frames that serve their render only, one after another on one renderer as a host sends them:
// sizes change and come back, and frames of point tools alone alternate with frames whose look
// holds the frame whole (its whole-image tool switched on); every frame gives the bytes of a second
// renderer on the whole-load road.
TEST(PipelineBandRuns, FramesServingOneRenderEachGiveTheirOwnBytes) {
    struct Step {
        int width, height;
        bool wholeTool;
    };
    static constexpr Step kFrames[] = {{300, 40, false}, {300, 40, true}, {300, 40, false}, {160, 57, false},
                                       {160, 57, true},  {300, 40, true}, {300, 40, false}};
    const Look look{{'expo', 'diff', 'satu', 'vign'}, 0.6, true};
    std::mt19937 values(11), sameValues(11), random(5);
    LookPipeline renderer(look, values), reference(look, sameValues);
    for (size_t i = 0; i < std::size(kFrames); ++i) {
        const Step& step = kFrames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i);
        for (LookPipeline* p : {&renderer, &reference}) {
            CriticalSectionLock hold(p->renderLock);
            p->ToolAt(1)->bypassed = !step.wholeTool;
        }
        Frame source(step.width, step.height, &random);
        source.desc.format = kFormatRGBA8;  // 8-bit rows: the bands convert them
        Frame out(step.width, step.height, nullptr), expected(step.width, step.height, nullptr);
        ASSERT_TRUE(renderer.SetSourceImageCPU(&source.desc, true, false, false, false, true, false));
        renderer.Render(false, true, &out.desc);
        ASSERT_TRUE(reference.SetSourceImageCPU(&source.desc, true, false, false, false));
        reference.Render(false, true, &expected.desc);
        EXPECT_EQ(std::memcmp(out.samples.data(), expected.samples.data(), out.samples.size() * sizeof(float)), 0);
        EXPECT_EQ(renderer.GetCpuContext()->HasImage(), step.wholeTool);
    }
}

}  // namespace

namespace {

// Two hue-range tools of different bands in one look, their bands rendered side by side: each copy
// spreads its own bands over the hue circle, so neither renders with the other's (the spread once
// lived in one table of the process, rewritten by every band).
TEST(PipelineBandRuns, HueRangeToolsSideBySideRenderTheirOwnBands) {
    std::mt19937 random(5);
    const int width = 700, height = 300;
    Frame source(width, height, &random);
    LookPipeline p(Look{{'rhsl', 'rhsl'}}, random);
    {
        CriticalSectionLock hold(p.renderLock);
        for (int band = 0; band < 8; ++band) {
            p.ToolAt(0)->values[static_cast<size_t>(3 + band)] = 40.0 - 10.0 * band;
            p.ToolAt(0)->values[static_cast<size_t>(11 + band)] = 30.0;
            p.ToolAt(1)->values[static_cast<size_t>(3 + band)] = -35.0 + 10.0 * band;
            p.ToolAt(1)->values[static_cast<size_t>(19 + band)] = -20.0;
        }
    }
    p.SetSourceImage(&source.desc, false, false, false, false, 1.0);
    const std::vector<float> whole = p.WholeFrameRender();
    for (int round = 0; round < 4; ++round) {
        Imaging::SetThreadCount(8);
        p.Render(false, false, nullptr);
        Imaging::SetThreadCount(0);
        CriticalSectionLock hold(p.displayLock);
        int differ = 0;
        for (int y = 0; y < height; ++y)
            differ += std::memcmp(p.displayImage.Row(y), &whole[static_cast<size_t>(y) * width * 4], sizeof(FloatPixelRGBA) * width) != 0;
        EXPECT_EQ(differ, 0) << "rows, round " << round;
    }
}

}  // namespace
