#pragma once
// The range each value of each kind renders with. Looks and hosts may hold any double; the renders
// on both processors read values through ToolBase::Value, which keeps them inside these ranges, so
// no value, however large, makes a finite picture non-finite. Every range holds the panel's, but
// where the maths cannot: a channel gamma of 0, a Cineon log gamma below 0.2, warm/cool past 32
// stops, perceptual lift's colour past 100.
#include "core/tools/ToolId.h"

struct ValueRange {
    double low;
    double high;
};

// The range of value `index` of kind `id`; values no row of the table names get the widest range
// that still converts to a finite float.
ValueRange ToolValueRange(ToolId id, int index);

// v kept inside the range of value `index` of kind `id` (v must not be NaN).
double BoundToolValue(ToolId id, int index, double v);
