// 'nbby' NegBleachBypass: processor render.
#include "core/tools/nbby_NegBleachBypass.h"

#include "render/cpu/FilmProcessCommon.h"

namespace Algorithm {

void NegBleachBypass::RenderCpu(Pipeline&, CpuContext& context) { FilmProcess::BleachBypass(context, Value(0), Value(1), true); }

}  // namespace Algorithm
