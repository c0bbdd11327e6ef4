// A library of 100 looks from start to every thumbnail drawn on the processor: the folder listing,
// every look read, and the thumbnail pass over all of them on a 120-pixel sample.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "lookfiles/HundredLooks.h"

namespace {

namespace fs = std::filesystem;

void BM_LibraryToAllThumbnails(benchmark::State& state) {
    const fs::path root = MakeHundredLookLibrary();
    Pipeline pipeline;
    pipeline.SetRenderMethod(1, false);
    SampleImage& sample = SampleImage::Instance();
    sample.SetProgramFolder(root.string());
    sample.Load(false);  // the black stand-in: the cost does not depend on the picture
    PresetList library;
    library.InitFolders(root.string(), {});
    int drawn = 0;
    for (auto _ : state) {
        library.Reload();
        drawn = 0;
        for (int c = 0; c <= library.GetCategoryCount(); ++c)
            for (int i = 0; i < library.GetCategory(c)->GetLookCount(); ++i) drawn += library.GetSampleLook(c, i)->RequestThumbnail();
        pipeline.RunThumbnails();
    }
    state.counters["looks"] = drawn;
    library.Clear();
    pipeline.RunThumbnails();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_LibraryToAllThumbnails)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
