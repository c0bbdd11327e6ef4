// The AVX-512 build of the transfer kernels' vector bodies. Everything not in the vector headers is
// included first, so only the kernels themselves are built for AVX-512.
#include <immintrin.h>
#include <smmintrin.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "CpuRender/CpuIO.h"
#include "CpuRender/KernelFrame.h"
#include "platform/imaging/ParallelRows.h"
#include "platform/imaging/RowOps.h"

#define RZ_BUILD_AVX512 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC target("avx512f")
#endif
#include "CpuRender/CpuIOVector.h"
#if defined(__clang__)
#pragma clang attribute pop
#endif

