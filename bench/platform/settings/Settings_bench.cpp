// Reading the editor's settings at start-up: one read of a store of n lines, where every name comes
// back twice (the last value wins). Target: 60,000 lines in well under a second, growing linearly.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings/Settings.h"

namespace {

const char* const kKey = "Software\\KestruneSoftware\\RozuvodoreZU";

void BM_ReadSettings(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "rz_bench_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/Software/KestruneSoftware");
    {
        std::ofstream out(folder + "/Software/KestruneSoftware/RozuvodoreZU.conf");
        const int64_t lines = state.range(0);
        for (int64_t i = 0; i < lines; ++i) out << "dword Value" << (i % (lines / 2)) << '=' << i << '\n';
    }
    for (auto _ : state) benchmark::DoNotOptimize(Platform::ReadSettings(kKey));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadSettings)->Arg(6000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
