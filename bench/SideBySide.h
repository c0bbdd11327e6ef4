#pragma once
// Methods timed side by side. A target set as a ratio holds only when both sides are timed at the
// same moments: every round runs each method for a batch of frames, the order rotated between
// rounds. Per method: the minimum and the median of its rounds (ms a frame), and the median of its
// ratio to the first method in each round (the paired median). Each batch starts with a frame left
// out, which sizes the engine's buffers for the method (the engine has one set for all of them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct Method {
    std::string name;
    std::function<void()> frame;
};

inline void SideBySide(benchmark::State& state, const std::vector<Method>& methods, int rounds, int batch) {
    const size_t count = methods.size();
    std::vector<std::vector<double>> perRound(count);
    for (auto _ : state) {
        double total = 0.0;
        for (int round = 0; round < rounds; ++round) {
            for (size_t k = 0; k < count; ++k) {
                const size_t i = (k + static_cast<size_t>(round)) % count;
                methods[i].frame();
                const auto start = std::chrono::steady_clock::now();
                for (int f = 0; f < batch; ++f) methods[i].frame();
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                perRound[i].push_back(ms / batch);
                total += ms / 1000.0;
            }
        }
        state.SetIterationTime(total);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    for (size_t i = 0; i < count; ++i) {
        const std::vector<double>& t = perRound[i];
        state.counters[methods[i].name + " min_ms"] = *std::min_element(t.begin(), t.end());
        state.counters[methods[i].name + " median_ms"] = median(t);
        if (i == 0) continue;
        std::vector<double> ratios;
        for (size_t r = 0; r < t.size(); ++r) ratios.push_back(t[r] / perRound[0][r]);
        state.counters[methods[i].name + " paired_ratio"] = median(ratios);
    }
    state.counters["rounds"] = rounds;
}
