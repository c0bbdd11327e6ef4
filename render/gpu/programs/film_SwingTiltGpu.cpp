// 'film' SwingTilt: graphics-card program.
#include "core/tools/film_SwingTilt.h"

namespace Algorithm {

void SwingTilt::BuildGpuProgram(Pipeline&) {}

}  // namespace Algorithm
