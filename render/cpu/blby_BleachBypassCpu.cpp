// 'blby' BleachBypass: processor render.
#include "core/tools/blby_BleachBypass.h"

#include "render/cpu/FilmProcessCommon.h"

namespace Algorithm {

void BleachBypass::RenderCpu(Pipeline&, CpuContext& context) { FilmProcess::BleachBypass(context, Value(0), Value(1), false); }

}  // namespace Algorithm
