#pragma once
// What the tests of single programs on the card share: the names they use from the harness and the
// kernel images, and a source image filled from a function of (x, y). A test brings them in with
// `using namespace DeviceTest;`.
#include <functional>

#include "render/gpu/LowLevelShader.h"
#include "tests/support/GpuHarness.h"
#include "tests/support/KernelTestImages.h"

namespace DeviceTest {

using Body = std::function<void(LowLevelShader&)>;
using PixelFn = std::function<FloatPixelRGBA(int, int)>;

using GpuHarness::FloatDevice;
using GpuHarness::PassSetup;
using GpuHarness::Program;
using KernelTest::Fill;
using KernelTest::InPlace;

// Images are neither copied nor moved: each lives in a holder of its own.
struct Image : FloatBufferRGBA {
    explicit Image(const PixelFn& fn, int w = 32, int h = 32) { Fill(*this, w, h, fn); }
};

}  // namespace DeviceTest
