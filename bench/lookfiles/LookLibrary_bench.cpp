// A library of 100 looks from start to every thumbnail drawn on the processor: the folder listing,
// every look read, and the thumbnail pass over all of them on a 120-pixel sample.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "lookfiles/starter/StarterLooks.h"

namespace {

namespace fs = std::filesystem;

// The starter looks, repeated into sub-folders until there are 100.
fs::path MakeLibrary() {
    const fs::path root = fs::temp_directory_path() / ("rz_look_library_bench_" + std::to_string(std::random_device{}()));
    std::ifstream in(RZ_STARTER_LOOKS);
    std::vector<StarterLook> starter, looks;
    std::string error;
    if (!ParseStarterLooks(in, starter, error)) throw std::runtime_error(error);
    for (size_t i = 0; looks.size() < 100; ++i) {
        StarterLook look = starter[i % starter.size()];
        look.name.append(" ").append(std::to_string(i));
        look.folder = std::string("Set ").append(std::to_string(i / 25));
        looks.push_back(look);
    }
    if (!WriteStarterLooks(looks, (root / "Dovuz").string(), error)) throw std::runtime_error(error);
    return root;
}

void BM_LibraryToAllThumbnails(benchmark::State& state) {
    const fs::path root = MakeLibrary();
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
