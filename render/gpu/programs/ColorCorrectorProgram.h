#pragma once
// The lift/gamma/gain family's graphics-card program, shared by its four tools.
#include "core/tools/PipelineScope.h"

namespace ColorCorrectorProgram {

enum class Kind {
    kLift,              // values 3..5 lift: x (1 - l) + l
    kOffset,            // values 3..5 offsets: x + o
    kSlopeOffsetPower,  // values 3..5 power, 6..8 offset, 9..11 slope
    kSoftGamma,         // lift as kLift, the soft gamma curve in place of the power
};

// Values 0 gamma space, 1 strength (percent), 2 exposure compensation (stops); the rest by kind.
void Build(Pipeline& pipeline, const PipelineScope::ToolBase& tool, Kind kind);

}  // namespace ColorCorrectorProgram
