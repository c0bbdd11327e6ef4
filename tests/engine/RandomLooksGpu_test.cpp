// Looks of tools drawn at random from the whole catalogue, rendered by the engine on the graphics
// card and on the processor over photographs: the two agree within what the card tool table allows
// each tool, added up along the look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "render/cpu/CpuContext.h"
#include "support/CardToolTable.h"
#include "support/GpuHarness.h"
#include "support/Photographs.h"
#include "support/TempHome.h"
#include "tests/engine/EngineTestLook.h"

using namespace EngineTest;
using CardTools::Agreement;
using CardTools::Entry;

namespace {

// The plug-in's flags without its fixed conversion: the look's own input and output tools render.
constexpr int kFlags = 0x531 & ~0x100;
constexpr int kProcessorOnATI = 0x1000;  // the processor road on the same engine
constexpr int kWidth = 300, kHeight = 257;

bool IsInputKind(std::string_view id) { return id == "vidi" || id == "pani" || id == "cini"; }
bool IsOutputKind(std::string_view id) { return id == "vido" || id == "vidp" || id == "pano" || id == "cino"; }

// One drawn tool: its row of the table and the values it renders with.
struct Drawn {
    const Entry* entry;
    CardTools::Values values;
};

// A quarter of the tools keep their defaults; the others take the row's visible values, each moved
// by up to a quarter of its distance from the default either way. Small whole numbers at both ends
// are switches and modes, and keep the visible value. Tools whose renders differ by design away from
// their defaults (grain, no processor render) keep them; the keyer always shows its key.
CardTools::Values Perturbed(const Entry& e, std::mt19937& rng) {
    if (e.agreement != Agreement::kPixels) return {};
    // Without its shown key the keyer's colour differs by design: it always shows it.
    if (rng() % 4 == 0 && !e.keyInAlphaOnly) return {};
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(CardTools::IdOf(e.id)));
    std::uniform_real_distribution<double> shift(-0.25, 0.25);
    CardTools::Values values;
    for (const auto& [index, visible] : e.visible) {
        const double start = tool->DefaultValue(index);
        const auto isSwitch = [](double v) { return v == std::floor(v) && v >= 0.0 && v <= 3.0; };
        values.emplace_back(index, isSwitch(start) && isSwitch(visible) ? visible : visible + shift(rng) * (visible - start));
    }
    return values;
}

// A sensible look keeps its colours between black and two stops above white all along: beyond,
// the roads part by design (the card's powers of negative values are undefined) or at large values
// where single-precision powers part (reported apart; no look anyone grades with).
constexpr float kSensibleLow = 0.0f, kSensibleHigh = 4.0f;

// Walks a small copy of a photograph through a look on the processor, tool by tool, to see that
// its colours stay sensible.
class RangeWalk {
public:
    explicit RangeWalk(const FloatBufferRGBA& photo) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) original_[Index(x, y)] = photo.Row(y * photo.height / kSide)[x * photo.width / kSide];
        context_.fullImage.AllocatePixels(kSide, kSide, true);
        Restart();
    }
    // Starts again from the photograph.
    void Restart() { Load(original_); }
    // The tool rendered on; false when a colour of the result leaves the sensible range (the walk
    // then goes back to where it was).
    bool Add(PipelineScope::ToolBase& tool) {
        const std::vector<FloatPixelRGBA> kept = Current();
        tool.RenderCpu(pipeline_, context_);
        for (const FloatPixelRGBA& p : Current())
            for (const float v : {p.r, p.g, p.b})
                if (!(v >= kSensibleLow && v <= kSensibleHigh)) {
                    Load(kept);
                    return false;
                }
        return true;
    }

private:
    static constexpr int kSide = 48;
    static size_t Index(int x, int y) { return static_cast<size_t>(y) * kSide + static_cast<size_t>(x); }
    std::vector<FloatPixelRGBA> Current() {
        std::vector<FloatPixelRGBA> out(static_cast<size_t>(kSide) * kSide);
        const FloatBufferRGBA& image = *context_.CurrentImage();
        for (int y = 0; y < kSide; ++y) std::copy_n(image.Row(y), kSide, &out[Index(0, y)]);
        return out;
    }
    void Load(const std::vector<FloatPixelRGBA>& pixels) {
        context_.BeginFrame(false);
        for (int y = 0; y < kSide; ++y) std::copy_n(&pixels[Index(0, y)], kSide, context_.fullImage.Row(y));
    }
    Pipeline pipeline_;
    CpuContext context_;
    std::vector<FloatPixelRGBA> original_ = std::vector<FloatPixelRGBA>(static_cast<size_t>(kSide) * kSide);
};

// The look's tools drawn from every row that agrees with the processor (the rows not yet agreeing
// join once they do), but for the tools the processor does not render (any setting of theirs
// differs by design) and the log encodings that part at black.
// A tool that agrees on colours in 0..1 only goes first, on the photograph as the default video
// input gives it: a look holds one at most, and then no other input kind. A drawn tool that would
// take the look's colours out of the sensible range is drawn again.
std::vector<Drawn> DrawLook(int count, std::mt19937& rng, RangeWalk& walk) {
    std::vector<const Entry*> rows;
    for (const Entry& e : CardTools::Table())
        if (!CardTools::PartsByDesign(e.id) && e.agreement != Agreement::kCardOnly && e.floor == 0.0f) rows.push_back(&e);
    std::vector<Drawn> look;
    bool unitRangeTaken = false;
    walk.Restart();
    // The photograph as the default video input gives it, then the tools in order.
    std::unique_ptr<PipelineScope::ToolBase> input = CardTools::Make("vidi", {});
    walk.Add(*input);
    for (int attempt = 0; static_cast<int>(look.size()) < count && attempt < 100 * count; ++attempt) {
        const Entry* e = rows[rng() % rows.size()];
        Drawn d{e, Perturbed(*e, rng)};
        if (e->unitRangeOnly && (unitRangeTaken || !look.empty())) continue;
        // Input kinds replace the input tool: they go first, and not with a tool that needs 0..1.
        if (IsInputKind(e->id) && (unitRangeTaken || !look.empty())) continue;
        // Output kinds become the look's output tool, rendered last: not walked.
        const std::unique_ptr<PipelineScope::ToolBase> tool = CardTools::Make(e->id, d.values);
        if (IsInputKind(e->id)) walk.Restart();
        if (!IsOutputKind(e->id) && !walk.Add(*tool)) {
            if (IsInputKind(e->id)) walk.Add(*input);
            continue;
        }
        unitRangeTaken = unitRangeTaken || e->unitRangeOnly;
        look.push_back(std::move(d));
    }
    return look;
}

// The tolerance of a look: each tool may differ by its table tolerance, and the tools after it may
// carry that difference on at a slope of up to 2, so every tolerance but the last's counts twice.
double LookTolerance(const std::vector<Drawn>& look) {
    double bound = 0.0;
    for (size_t i = 0; i < look.size(); ++i) bound += look[i].entry->tolerance * (i + 1 < look.size() ? 2.0 : 1.0);
    return bound;
}

std::string Describe(const std::vector<Drawn>& look) {
    std::ostringstream out;
    for (const Drawn& d : look) {
        out << d.entry->id << "{";
        for (const auto& [index, value] : d.values) out << index << ":" << value << " ";
        out << "} ";
    }
    return out.str();
}

struct FloatFrame {
    std::vector<float> pixels = std::vector<float>(static_cast<size_t>(kWidth) * kHeight * 4, 0.0f);
    BufferDesc Desc() {
        BufferDesc d;
        d.format = kFormatRGBAFloat;
        d.pixels = pixels.data();
        d.width = kWidth;
        d.height = kHeight;
        d.stride = kWidth;
        return d;
    }
};

class RandomLooksGpu : public ::testing::Test {
protected:
    void SetUp() override {
        GPU_REQUIRE_DISPLAY(session);
        ASSERT_EQ(engine.Init(1), 0);
        ASSERT_EQ(Engine().gpuStatus, EngineState::kGpuUsable) << "the card failed the engine's check";
        // The photographs stretched over frames the card takes (nearest pixel), alpha 1.
        for (const char* name : Photographs::kNames) {
            FloatBufferRGBA photo;
            ASSERT_TRUE(Photographs::Load(name, photo));
            walks.push_back(std::make_unique<RangeWalk>(photo));
            FloatFrame& f = sources.emplace_back();
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const FloatPixelRGBA& p = photo.Row(y * photo.height / kHeight)[x * photo.width / kWidth];
                    float* q = &f.pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                    q[0] = p.r, q[1] = p.g, q[2] = p.b, q[3] = 1.0f;
                }
        }
    }
    void TearDown() override {
        if (session.Ready()) engine.Exit(true);
    }

    // The look in the Pipeline: input and output kinds become its input and output tools, the
    // others its chain, in the order drawn.
    std::vector<uint8_t> Build(const std::vector<Drawn>& look) {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        pipeline.lookStrength = 1.0;
        pipeline.SetInputTool(static_cast<PipelineScope::IOBase*>(CreateTool('vidi')));
        pipeline.SetOutputTool(static_cast<PipelineScope::IOBase*>(CreateTool('vido')));
        for (const Drawn& d : look) {
            std::unique_ptr<PipelineScope::ToolBase> tool = CardTools::Make(d.entry->id, d.values);
            if (IsInputKind(d.entry->id)) pipeline.SetInputTool(static_cast<PipelineScope::IOBase*>(tool.release()));
            else if (IsOutputKind(d.entry->id)) pipeline.SetOutputTool(static_cast<PipelineScope::IOBase*>(tool.release()));
            else pipeline.AppendTool(tool.release());
        }
        return SaveLook();
    }

    TempHome home;
    GpuHarness::GlSession session;
    RenderEngine engine;
    Pipeline& pipeline = Pipeline::Instance();
    std::vector<FloatFrame> sources;
    std::vector<std::unique_ptr<RangeWalk>> walks;
};

}  // namespace

TEST_F(RandomLooksGpu, LooksOfOneTenAndThirtyToolsRenderAlikeOnTheCardAndTheProcessor) {
    std::mt19937 rng(1213);
    for (const int count : {1, 10, 30})
        for (int trial = 0; trial < 4; ++trial) {
            const size_t photo = static_cast<size_t>(trial) % sources.size();
            const std::vector<Drawn> look = DrawLook(count, rng, *walks[photo]);
            ASSERT_EQ(static_cast<int>(look.size()), count) << "no sensible look drawn";
            FloatFrame& source = sources[photo];
            SCOPED_TRACE(Describe(look));
            const std::vector<uint8_t> bytes = Build(look);
            ASSERT_FALSE(bytes.empty());
            FloatFrame card, processor;
            const BufferDesc s = source.Desc(), d = card.Desc(), r = processor.Desc();
            ASSERT_EQ(engine.RenderFrame(&s, &d, bytes.data(), static_cast<int>(bytes.size()), kFlags, 3), 0);
            ASSERT_EQ(pipeline.RenderMethod(), 0) << "rendered on the card";
            ASSERT_EQ(engine.RenderFrame(&s, &r, bytes.data(), static_cast<int>(bytes.size()), kFlags | kProcessorOnATI, 3), 0);
            ASSERT_EQ(pipeline.RenderMethod(), 1);
            double worst = 0.0, change = 0.0;
            for (size_t i = 0; i < card.pixels.size(); ++i) {
                if (i % 4 == 3) continue;
                const double a = card.pixels[i], b = processor.pixels[i];
                if (std::isfinite(b)) change = std::max(change, std::fabs(b - source.pixels[i]));
                // Both roads may overflow alike; a NaN or infinity on one side only is a difference.
                if (a == b) continue;
                worst = std::max(worst, std::isfinite(a) && std::isfinite(b) ? std::fabs(a - b) : INFINITY);
            }
            EXPECT_LE(worst, LookTolerance(look)) << count << " tools";
            // A power key may hand back the unprocessed picture wherever its key is off.
            const bool keyed = std::any_of(look.begin(), look.end(),
                                           [](const Drawn& t) { return std::string_view(t.entry->id) == "powk"; });
            if (count > 1 && !keyed) {
                EXPECT_GT(change, 0.01) << "the look changes the picture";
            }
        }
}
