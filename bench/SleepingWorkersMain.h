// A benchmark main for code that runs where idle OpenMP workers sleep (the editor, and hosts through
// the plug-in's start-up): the run time reads its wait policy only as it loads, so the benchmark
// starts itself again with the policy unless the caller chose one.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/imaging/ParallelRows.h"

inline int RunBenchmarksWithSleepingWorkers(int argc, char** argv) {
    if (!std::getenv(Imaging::kWaitPolicyVariable)) {
        setenv(Imaging::kWaitPolicyVariable, Imaging::kWaitPolicyValue, 1);
        execv("/proc/self/exe", argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
