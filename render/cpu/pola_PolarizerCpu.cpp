// 'pola' Polarizer: processor render.
#include "core/tools/pola_Polarizer.h"

namespace Algorithm {

void Polarizer::RenderCpu(Pipeline&, CpuContext&) {}

}  // namespace Algorithm
