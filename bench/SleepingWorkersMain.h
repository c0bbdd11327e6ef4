// A benchmark main for code that runs where idle OpenMP workers soon sleep (the editor, and hosts through
// the plug-in's start-up): the run time reads its wait policy only as it loads, so the benchmark
// starts itself again with the policy unless the caller chose one.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>


#include "platform/imaging/ParallelRows.h"

inline int RunBenchmarksWithSleepingWorkers(int argc, char** argv) {
    if (Imaging::PutWorkerWait()) execv("/proc/self/exe", argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
