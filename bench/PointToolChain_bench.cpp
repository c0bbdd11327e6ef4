// Ten point tools rendered on the processor over a UHD frame, against ten plain copies of the frame:
// the tools should cost little more than the memory traffic the copies measure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CpuRender/CpuRenderIntelF32.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/IOBase.h"
#include "core/tools/ToolCatalogue.h"
#include "core/imaging/BufferDesc.h"
#include "render/cpu/CpuContext.h"
#include "GradingTools.h"
#include "UhdToolFrame.h"

namespace {

constexpr int kWidth = UhdToolFrame::kWidth, kHeight = UhdToolFrame::kHeight;
using Frame = UhdToolFrame;

using Tool = GradingTool;
const auto& kTools = kGradingTools;

void BM_TenPointTools(benchmark::State& state) {
    Frame f;
    std::vector<std::unique_ptr<PipelineScope::ToolBase>> chain;
    for (const Tool& t : kTools) {
        chain.emplace_back(CreateTool(t.id));
        chain.back()->values = t.values;
    }
    f.Time(state, [&] {
        f.context.BeginFrame(false);
        for (auto& tool : chain) tool->RenderCpu(f.pipeline, f.context);
    });
}
BENCHMARK(BM_TenPointTools)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_TenCopies(benchmark::State& state) {
    Frame f;
    f.Time(state, [&] { f.Copies(10); });
}
BENCHMARK(BM_TenCopies)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A ten-tool look through the Pipeline as a host frame takes it: video input at gamma 2.2, eight of
// the point tools, video output at gamma 2.2, from a float frame into a float frame.
void BM_TenToolLookThroughPipeline(benchmark::State& state) {
    std::vector<float> source(static_cast<size_t>(kWidth) * kHeight * 4), result(source.size());
    for (size_t i = 0; i < source.size(); ++i) source[i] = i % 4 == 3 ? 1.0f : 0.0001f * static_cast<float>(i % 9973);
    auto describe = [](std::vector<float>& pixels) {
        BufferDesc desc;
        desc.format = kFormatRGBAFloat;
        desc.pixels = pixels.data();
        desc.width = kWidth;
        desc.height = kHeight;
        desc.stride = kWidth;
        return desc;
    };
    BufferDesc in = describe(source), out = describe(result);
    Pipeline pipeline;
    pipeline.SetRenderMethod(1, false);
    {
        CriticalSectionLock hold(pipeline.renderLock);
        auto* input = static_cast<PipelineScope::IOBase*>(CreateTool('vidi'));
        auto* output = static_cast<PipelineScope::IOBase*>(CreateTool('vido'));
        input->values[1] = 0;   // gamma 2.2 instead of sRGB
        output->values[8] = 0;
        pipeline.SetInputTool(input);
        pipeline.SetOutputTool(output);
        for (int i = 0; i < 8; ++i) {
            PipelineScope::ToolBase* tool = CreateTool(kTools[i].id);
            tool->values = kTools[i].values;
            pipeline.AppendTool(tool);
        }
    }
    pipeline.SetSourceImage(&in, false, false, false, false, 1.0);
    pipeline.Render(false, true, &out);
    for (auto _ : state) {
        pipeline.Render(false, true, &out);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_TenToolLookThroughPipeline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// One tool at a time (argument: index into kTools), to see where the chain's time goes.
void BM_OnePointTool(benchmark::State& state) {
    Frame f;
    const Tool& t = kTools[state.range(0)];
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(t.id));
    tool->values = t.values;
    auto render = [&] {
        f.context.BeginFrame(false);
        f.context.MulScalar(1.0);  // the tool then works in place, as inside a chain
        tool->RenderCpu(f.pipeline, f.context);
    };
    render();
    for (auto _ : state) render();
    state.SetLabel(std::string(1, char(t.id >> 24)) + char(t.id >> 16) + char(t.id >> 8) + char(t.id) + " (after one copy)");
}
BENCHMARK(BM_OnePointTool)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
