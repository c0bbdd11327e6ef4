// The processor's display render: the picture is made outside displayLock and swapped in, and a
// render that changes the look strength alone blends the kept graded picture again.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <future>
#include <vector>

#include "core/imaging/BufferDesc.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "core/tools/expo_Exposure.h"
#include "core/tools/vidi_VideoInput.h"

namespace {

constexpr int kW = 301, kH = 203;  // odd width and several bands of rows

// Exposure that counts its renders, in the copies the band workers make too.
std::atomic<int> exposureRenders{0};
struct CountedExposure : Algorithm::Exposure {
    ToolBase* Clone() const override { return CloneByConstruction(*this); }
    void RenderCpu(Pipeline& pipeline, CpuContext& context) override {
        ++exposureRenders;
        Exposure::RenderCpu(pipeline, context);
    }
};

struct Frame {
    std::vector<uint8_t> bytes;
    BufferDesc desc;
    explicit Frame(int seed = 0) : bytes(static_cast<size_t>(kW) * kH * 4) {
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed)) % 251);
        desc.format = kFormatBGRA8;
        desc.pixels = bytes.data();
        desc.width = kW;
        desc.height = kH;
        desc.stride = kW;
    }
};

// A Pipeline on the processor with a four-tool look over a display image of the frame's size.
struct LookPipeline : Pipeline {
    std::function<void()> onFrameReady;
    CountedExposure* exposure = new CountedExposure;

    explicit LookPipeline(const Frame& frame) {
        SetRenderMethod(1, false);
        exposure->values[0] = 0.5;
        CriticalSectionLock hold(renderLock);
        AppendTool(exposure);
        const std::pair<ToolId, std::vector<double>> others[] = {
            {'cont', {0.3, 0.18, 0.2}}, {'satu', {80, 0, 0.3086, 0.6094, 0.082}}, {'vign', {0, 0, 0.8, 0.4, 0.5, 60, 0, 0, 0, 0}}};
        for (const auto& [id, values] : others) {
            ToolBase* tool = CreateTool(id);
            tool->values = values;
            AppendTool(tool);
        }
        ResizeDisplayImage(kW, kH);
        SetSourceImageCPU(&frame.desc, true, false, false, false);
    }
    void DisplayFrameReady() override {
        if (onFrameReady) onFrameReady();
    }
    void Edit(const std::function<void(Pipeline&)>& change) {
        CriticalSectionLock hold(renderLock);
        change(*this);
    }
    std::vector<float> Shown() {
        CriticalSectionLock hold(displayLock);
        const float* first = &displayImage.pixels[0].r;
        return {first, first + static_cast<size_t>(displayImage.width) * displayImage.height * 4};
    }
    // The display render; the number of times the look itself ran.
    int RenderCount() {
        const int before = exposureRenders.load();
        Render(false, false, nullptr);
        return exposureRenders.load() - before > 0 ? 1 : 0;
    }
};

bool SameBytes(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(PipelineDisplaySwap, TheRenderHoldsDisplayLockOnlyForTheSwap) {
    Frame frame;
    LookPipeline p(frame);
    p.Render(false, false, nullptr);
    const std::vector<float> first = p.Shown();
    p.Edit([](Pipeline& q) { q.ToolAt(0)->values[0] = 1.5; });
    bool ready = false, lockFree = false, oldPictureShown = false;
    p.onFrameReady = [&] {
        ready = true;
        // A reader on another thread, as the user-interface thread reads: not blocked by the render,
        // and still shown the previous picture whole.
        std::async(std::launch::async, [&] {
            if (!p.displayLock.TryEnter()) return;
            p.displayLock.Leave();
            lockFree = true;
            oldPictureShown = SameBytes(p.Shown(), first);
        }).get();
    };
    p.Render(false, false, nullptr);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(lockFree);
    EXPECT_TRUE(oldPictureShown);
    const std::vector<float> second = p.Shown();
    EXPECT_FALSE(SameBytes(second, first));
    // The swapped-out image serves the next render: the one after shows its own picture.
    p.onFrameReady = nullptr;
    p.Edit([](Pipeline& q) { q.ToolAt(0)->values[0] = 0.5; });
    p.Render(false, false, nullptr);
    EXPECT_TRUE(SameBytes(p.Shown(), first));
}

// The blend of the kept picture gives the bytes a full render gives, at the strength's ends and
// between, after a render at full strength and after one at another strength.
TEST(PipelineDisplaySwap, AStrengthEditBlendsTheKeptPictureAsAFullRenderWould) {
    Frame frame;
    for (const double earlier : {1.0, 0.6}) {
        for (const double strength : {0.0, 0.37, 1.0}) {
            SCOPED_TRACE(testing::Message() << "from " << earlier << " to " << strength);
            LookPipeline blended(frame), full(frame);
            blended.SetStrength(earlier);
            EXPECT_EQ(blended.RenderCount(), 1);
            blended.SetStrength(strength);
            EXPECT_EQ(blended.RenderCount(), 0) << "the strength alone changed: no look render";
            full.SetStrength(strength);
            EXPECT_EQ(full.RenderCount(), 1);
            EXPECT_TRUE(SameBytes(blended.Shown(), full.Shown()));
        }
    }
}

// Every other change since the kept picture renders the look again, also with the strength changed.
TEST(PipelineDisplaySwap, AnyOtherChangeRendersTheLookAgain) {
    const Frame frame, otherFrame(5);
    struct Case {
        const char* what;
        std::function<void(LookPipeline&)> change;
    };
    const Case cases[] = {
        {"a tool value", [](LookPipeline& p) { p.Edit([](Pipeline& q) { q.ToolAt(1)->values[0] = 0.4; }); }},
        {"a bypass", [](LookPipeline& p) { p.Edit([](Pipeline& q) { q.ToolAt(2)->bypassed = true; }); }},
        {"the master bypass", [](LookPipeline& p) { p.Edit([](Pipeline& q) { q.masterBypass = true; }); }},
        {"the source", [&](LookPipeline& p) { p.SetSourceImageCPU(&otherFrame.desc, true, false, false, false); }},
        {"the hidden I/O tools", [](LookPipeline& p) { p.ioToolsHidden = true; }},
        {"the input tool", [](LookPipeline& p) {
             p.Edit([](Pipeline& q) { q.InputTool()->values[Algorithm::VideoInput::kExposureCompensation] = 0.5; });
         }},
        {"a tool added", [](LookPipeline& p) { p.Edit([](Pipeline& q) { q.AppendTool(CreateTool('expo')); }); }},
        {"the change ring", [](LookPipeline& p) {
             p.ChangeQueue().Push({0, 0, 0.9});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookPipeline p(frame), full(frame);
        p.Render(false, false, nullptr);
        c.change(p);
        p.SetStrength(0.5);
        // The master bypass leaves no look to run: the picture is what counts there.
        if (std::string(c.what) != "the master bypass") {
            EXPECT_EQ(p.RenderCount(), 1);
        } else {
            p.Render(false, false, nullptr);
        }
        c.change(full);
        full.SetStrength(0.5);
        full.Render(false, false, nullptr);
        EXPECT_TRUE(SameBytes(p.Shown(), full.Shown()));
    }
}
