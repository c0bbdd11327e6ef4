#pragma once
// Steps shared by the film-process renders.
#include "core/tools/PipelineScope.h"

namespace FilmProcess {

// The two bleach bypasses: the picture's Rec. 709 luma, multiplied into the picture (print) or
// added onto it (negative) by the silver retention in percent, then the exposure in stops.
void BleachBypass(CpuContext& context, double silverRetention, double stops, bool negative);

}  // namespace FilmProcess
