#pragma once
// How the processor renders turn a parameter value into a selector or a count. Values come from look
// files and hosts, so any double may arrive: NaN counts as 0 and values beyond the int range stop at
// its ends instead of converting with undefined results.
#include <limits>

namespace ToolValues {

// Toward zero.
inline int Truncated(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A count of passes, taps or rings: toward zero, at least 0 and at most max, so no value makes a
// render's loop run longer than its tool allows.
inline int Count(double v, int max) {
    const int n = Truncated(v);
    return n < 0 ? 0 : (n > max ? max : n);
}

// v + 0.5 toward zero: 0.5 rounds up, -0.7 gives 0.
inline int Rounded(double v) { return Truncated(v + 0.5); }

// A switch is on only at exactly 1.
inline bool On(double v) { return v == 1.0; }

}  // namespace ToolValues
