#pragma once
// Steps the tools' graphics-card programs share.
#include <cstdint>
#include <functional>

#include "core/pipeline/ColorMatrix4.h"

class Pipeline;
class LowLevelShader;

namespace ToolProgram {

// What a tool writes into the open program, given the builder. Called twice (once to measure), so
// it must change nothing but the builder.
using Writer = std::function<void(LowLevelShader&)>;

// The counted units `write` appends to a freshly begun program.
int32_t MeasureUnits(const Writer& write);
// The counted units FlushLinearOp writes for the operation.
int32_t PendingUnits(const PendingLinearOp& pending);

// The one-program pattern: opens a program unless one is open, reserves room for the pending linear
// operation and everything `write` appends (so a small instruction limit splits the pass before
// them, never inside), writes the pending operation, then the tool's lines.
void WriteInOpenProgram(Pipeline& pipeline, const Writer& write);

// Clamps of the working colour that keep powers and later divisions defined.
void ClampLow(LowLevelShader& shader);
void ClampHigh(LowLevelShader& shader);

// Saturation s about the weighted luma: each output channel s c + (1 - s) (wr r + wg g + wb b).
ColorMatrix4 SaturationMatrix(double s, double wr, double wg, double wb);

}  // namespace ToolProgram
