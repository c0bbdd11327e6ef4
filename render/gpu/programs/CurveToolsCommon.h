#pragma once
// Steps the curve tools' graphics-card programs share.
#include "core/tools/CurveTableCache.h"

class Pipeline;

namespace CurveToolProgram {

// The table unit, slot and layout the curve programs read.
inline constexpr int kTableUnit = 3, kTableSlot = 8, kTableWidth = 1024, kTableRows = 256;

// Brings the cache up to date with the 36 curve values and uploads its card table (built only when
// the curves changed). No memory for the tables throws App::ExceptionInfo: the render fails.
void UploadCurveTable(Pipeline& pipeline, CurveTableCache& cache, const double* values);

// The shadow fill's curves from the fill and the light colour, in a pass of their own with the table
// uploaded.
void StartFillLookup(Pipeline& pipeline, CurveTableCache& cache, double fill, double red, double green, double blue);

}  // namespace CurveToolProgram
