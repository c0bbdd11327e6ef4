// The engine's tiled rendering beside its whole-frame phase on a 3840 x 2160 float frame (tiles of
// 512 x 512 in, the chain over the paged image, tiles out), with display and linear frames, and its frame resize halving and
// doubling 8-bit and float frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SideBySide.h"
#include "SleepingWorkersMain.h"
#include "platform/imaging/ParallelRows.h"
#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"
#include "engine/RenderEngine.h"
#include "engine/ResizeFrame.h"
#include "engine/TiledRenderContext.h"
#include "lookfiles/PresetFile.h"

namespace {

// The frame splits into 8 tile columns and 5 tile rows: 3840 / 512 leaves a last column 256 wide,
// and 2160 / 512 leaves a last row 112 high, so each phase walks 40 tiles.
constexpr int kWidth = 3840, kHeight = 2160, kTile = 512;

// Seven tools with their default values, saved into a buffer sized by SaveSize with the same
// arguments that Save gets; the render lock is held only while the chain changes, not while it is
// saved.
std::vector<uint8_t> Look() {
    Pipeline& pipeline = Pipeline::Instance();
    {
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.ClearTools();
        for (ToolId id : {'inga', 'expo', 'dens', 'cont', 'satu', 'vign', 'ouga'}) pipeline.AppendTool(CreateTool(id));
    }
    LookPreset::PresetFile file;
    const int32_t size = file.SaveSize(29, nullptr, nullptr, nullptr, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.Save(XFileSpec(bytes.data(), static_cast<uint32_t>(size)), 29, nullptr, nullptr, nullptr, nullptr, 0);
    return bytes;
}

// A view into the whole frame: the start is offset by (y * kWidth + x) * 4 floats, and the stride
// stays kWidth, so a tile's rows step over the full frame's rows. For example, the tile at (512,
// 512) begins at float (512 * 3840 + 512) * 4.
BufferDesc Part(std::vector<float>& frame, int x, int y, int w, int h) {
    BufferDesc d;
    d.format = kFormatRGBAFloat;
    d.pixels = frame.data() + (static_cast<size_t>(y) * kWidth + x) * 4;
    d.width = w;
    d.height = h;
    d.stride = kWidth;
    return d;
}

// Arguments: tiled (phases 4 and 8 over every tile, then 16 once) or whole frame (phase 2 once),
// and linear frames on or off.
void Render4K(benchmark::State& state) {
    const bool tiled = state.range(0) != 0;
    constexpr uint32_t kFinalOutput = 1u << 0, kLinearFrames = 1u << 9;
    // Bit 0 is always set; bit 9 is added only when the second argument is nonzero.
    const uint32_t flags = kFinalOutput | (state.range(1) != 0 ? kLinearFrames : 0u);
    RenderEngine engine;
    const std::vector<uint8_t> look = Look();
    // Made once per process: a fresh pair of 132 MB frames per run puts their zeroing and first
    // touches into every profile of the render.
    static std::vector<float> src = [] {
        std::vector<float> frame(static_cast<size_t>(kWidth) * kHeight * 4);
        // Values rise from 0 to 1 and repeat every 1021 floats. Since 1021 is not a multiple of 4,
        // each channel's value shifts from pixel to pixel.
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<float>(i % 1021) / 1020.0f;
        return frame;
    }();
    static std::vector<float> dst(src.size());
    for (auto _ : state) {
        // A zeroed context for each frame, so no tile field carries over from the previous
        // iteration.
        TiledRenderContext r{};
        r.fullWidth = kWidth;
        r.fullHeight = kHeight;
        r.tileWidth = r.tileHeight = kTile;
        r.look = look.data();
        r.lookBytes = static_cast<uint32_t>(look.size());
        r.renderFlags = flags;
        if (!tiled) {
            r.source = Part(src, 0, 0, kWidth, kHeight);
            r.destination = Part(dst, 0, 0, kWidth, kHeight);
            engine.TiledRenderProcess(&r, 2);
            // The whole-frame road ends the iteration here and never reaches the tile phases.
            continue;
        }
        // Every tile passes phase 4 before any tile enters phase 8.
        for (int phase : {4, 8}) {
            for (int y = 0; y < kHeight; y += kTile) {
                for (int x = 0; x < kWidth; x += kTile) {
                    // Edge tiles are clipped to what is left of the frame. The last column gets w
                    // = 3840 - 3584 = 256, and the last row gets h = 2160 - 2048 = 112.
                    const int w = std::min(kTile, kWidth - x), h = std::min(kTile, kHeight - y);
                    r.tileColumn = x / kTile;
                    r.tileRow = y / kTile;
                    r.tileX = x;
                    r.tileY = y;
                    r.source = Part(src, x, y, w, h);
                    r.destination = Part(dst, x, y, w, h);
                    // The output extent is measured from the tile's own corner, not from the
                    // frame's.
                    r.outputRight = w;
                    r.outputBottom = h;
                    engine.TiledRenderProcess(&r, phase);
                }
            }
        }
        // Phase 16 runs once after both tile passes, with the context still holding the last
        // tile's fields.
        engine.TiledRenderProcess(&r, 16);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
// The product gives four runs. The process CPU time counts the work of every thread beside the
// wall clock.
BENCHMARK(Render4K)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"tiled", "linear"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The frame's tiles in and out (512 x 512), beside RenderFrame of the same look with the same flags
// and one parallel copy of the frame, side by side: the tiles at most 1.3 times RenderFrame.
void TilesBesideRenderFrame(benchmark::State& state) {
    constexpr uint32_t kFinalOutput = 1u << 0;
    RenderEngine engine;
    const std::vector<uint8_t> look = Look();
    std::vector<float> src(static_cast<size_t>(kWidth) * kHeight * 4), dst(src.size());
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<float>(i % 1021) / 1020.0f;
    const BufferDesc source = Part(src, 0, 0, kWidth, kHeight), destination = Part(dst, 0, 0, kWidth, kHeight);
    int frame = 0;
    // Any nonzero result aborts the run, so a failed render can never be timed as a fast one.
    const auto renderFrame = [&] {
        if (engine.RenderFrame(&source, &destination, look.data(), static_cast<int>(look.size()), kFinalOutput, frame++) != 0)
            std::abort();
    };
    const auto tiles = [&] {
        TiledRenderContext r{};
        r.fullWidth = kWidth;
        r.fullHeight = kHeight;
        r.tileWidth = r.tileHeight = kTile;
        r.look = look.data();
        r.lookBytes = static_cast<uint32_t>(look.size());
        r.renderFlags = kFinalOutput;
        // This shares the frame counter with renderFrame, so each call from either road gets a
        // number of its own.
        r.frameNumber = frame++;
        for (int phase : {4, 8}) {
            for (int y = 0; y < kHeight; y += kTile) {
                for (int x = 0; x < kWidth; x += kTile) {
                    const int w = std::min(kTile, kWidth - x), h = std::min(kTile, kHeight - y);
                    r.tileColumn = x / kTile;
                    r.tileRow = y / kTile;
                    r.tileX = x;
                    r.tileY = y;
                    r.source = Part(src, x, y, w, h);
                    r.destination = Part(dst, x, y, w, h);
                    r.outputRight = w;
                    r.outputBottom = h;
                    if (engine.TiledRenderProcess(&r, phase) != 0) std::abort();
                }
            }
        }
        engine.TiledRenderProcess(&r, 16);
    };
    const auto copy = [&] {
        // Floats per row: 3840 pixels times 4 channels, 15360.
        constexpr size_t kRow = size_t{kWidth} * 4;
        Imaging::ParallelRows(0, kHeight, [&](int y0, int y1) {
            std::copy(src.begin() + static_cast<std::ptrdiff_t>(y0 * kRow), src.begin() + static_cast<std::ptrdiff_t>(y1 * kRow),
                      dst.begin() + static_cast<std::ptrdiff_t>(y0 * kRow));
        });
        benchmark::DoNotOptimize(dst.data());
    };
    SideBySide(state, {{"RenderFrame", renderFrame}, {"tiles", tiles}, {"copy", copy}}, 15, 3);
}
BENCHMARK(TilesBesideRenderFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The shrink argument picks a halving from 3840 x 2160 to 1920 x 1080, or otherwise a doubling
// from 1920 x 1080 to 3840 x 2160. Both frames are tightly packed, with the stride equal to the
// width.
void Resize(benchmark::State& state) {
    const int32_t format = static_cast<int32_t>(state.range(0));
    const bool shrink = state.range(1) != 0;
    const int sw = shrink ? kWidth : kWidth / 2, sh = shrink ? kHeight : kHeight / 2;
    const int dw = shrink ? kWidth / 2 : kWidth, dh = shrink ? kHeight / 2 : kHeight;
    // Every source byte is 77 in either format; the destination starts zeroed.
    std::vector<uint8_t> src(static_cast<size_t>(sw) * sh * BytesPerPixel(format), 77), dst(static_cast<size_t>(dw) * dh * BytesPerPixel(format));
    BufferDesc s, d;
    s.format = d.format = format;
    s.pixels = src.data();
    d.pixels = dst.data();
    s.width = s.stride = sw;
    s.height = sh;
    d.width = d.stride = dw;
    d.height = dh;
    for (auto _ : state) {
        ResizeFrame(s, d, 0.0, 0.0);
        benchmark::DoNotOptimize(dst.data());
    }
    // Items are counted in destination pixels: 1920 x 1080 when halving, 3840 x 2160 when
    // doubling.
    state.SetItemsProcessed(state.iterations() * dw * dh);
}
BENCHMARK(Resize)
    ->Args({kFormatRGBA8, 1})
    ->Args({kFormatRGBA8, 0})
    ->Args({kFormatRGBAFloat, 1})
    ->Args({kFormatRGBAFloat, 0})
    ->ArgNames({"format", "shrink"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// The engine renders in a host whose plug-in start-up lets idle worker threads sleep; spinning workers
// on a busy machine cost the tiled phases, which fork once per tile, many times what the render does.
int main(int argc, char** argv) { return RunBenchmarksWithSleepingWorkers(argc, argv); }
