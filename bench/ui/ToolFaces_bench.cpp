// The tool faces: drawing one face (done once per name or icon change) and blending a chain of twenty
// stored faces into the window's buffer (every redraw of the chain view). The blend is the path that
// must stay cheap: well under a millisecond for twenty tiles, a small part of one 60 Hz frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/toolkit/ImageBuffer.h"
#include "ui/tools/ToolControl.h"
#include "ui/tools/ToolFactory.h"

namespace {

std::unique_ptr<ToolControl> Face(ToolId id) {
    std::unique_ptr<ToolControl> tool(CreateToolControl(nullptr, {0, 0, 100, 132}, id, nullptr));
    tool->DeclareParameters();
    tool->RenderFace(nullptr);
    return tool;
}

void BM_RenderFace(benchmark::State& state) {
    InitBlendTable();
    auto tool = Face('satu');
    for (auto _ : state) tool->RenderFace(nullptr);
    FreeBlendTable();
}
BENCHMARK(BM_RenderFace)->Unit(benchmark::kMicrosecond);

void BM_BlendChainOfTwentyFaces(benchmark::State& state) {
    InitBlendTable();
    std::vector<std::unique_ptr<ToolControl>> tools;
    for (int i = 0; i < 20; ++i) tools.push_back(Face(PaletteToolId(i)));
    ImageBuffer target;
    target.Allocate(20 * 104, 132, false);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) tools[static_cast<size_t>(i)]->Draw({0, 0, 100, 132}, target, {i * 104, 0});
        benchmark::DoNotOptimize(target.Row(0));
    }
    FreeBlendTable();
}
BENCHMARK(BM_BlendChainOfTwentyFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
