/*
 * Implements the whole-number parameter. The constructor derives steps and increments from a
 * 64-bit range, and positions map to rounded values over the slider range. Results computed in
 * double are brought back to int32_t through ToolValues::Truncated.
 */
#include "app/model/IntegerParameter.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "render/cpu/ToolValues.h"

IntegerParameter::IntegerParameter(ParameterOwner* owner, const char* name, const char* label, int32_t minimum,
                                   int32_t maximum, int32_t defaultValue, int32_t stepCount)
    : TypedParameter<int32_t>(owner, name, label, stepCount) {
    min_ = minimum;
    max_ = maximum;
    default_ = value_ = defaultValue;
    sliderMin_ = minimum;
    sliderMax_ = maximum;
    // The range is taken in 64 bits because INT32_MIN..INT32_MAX spans 4294967295, beyond int32_t.
    const int64_t range = static_cast<int64_t>(maximum) - minimum;
    if (StepCount() == 0) SetStepCount(ToolValues::Truncated(static_cast<double>(range + 1)));
    if (StepCount() < 2) {
        smallIncrement_ = largeIncrement_ = 1;
    } else {
        // For example, 0..100 with step count 0 gets 101 steps, a small increment of 1 and a large
        // one of 10. With 6 steps it gets 20 and 200.
        smallIncrement_ = static_cast<int32_t>(range / (StepCount() - 1));
        largeIncrement_ = ToolValues::Truncated(10.0 * smallIncrement_);
    }
}

Parameter* IntegerParameter::Clone() const { return new IntegerParameter(*this); }

void IntegerParameter::StepBy(double count, bool large) {
    int32_t increment = 0;
    if (large) GetLargeIncrement(increment);
    else GetSmallIncrement(increment);
    // Truncated by the safe conversion: a NaN count adds nothing, a huge one stops at the int range.
    AddToValue(ToolValues::Truncated(increment * count));
}

void IntegerParameter::StoreValue(const int32_t& v) { value_ = ClampedToRange(v); }

void IntegerParameter::PositionToValue(double position, int32_t& out) const {
    const double p = position > 0.0 ? (position < 1.0 ? position : 1.0) : 0.0;  // NaN counts as 0
    int32_t lo = 0, hi = 0;
    GetSliderMin(lo);
    GetSliderMax(hi);
    // The span is widened before subtracting, so a full int32_t slider range cannot overflow.
    const double v = lo + p * static_cast<double>(static_cast<int64_t>(hi) - lo);
    out = ToolValues::Truncated(std::round(v));
}

double IntegerParameter::ValueToPosition(const int32_t& value) const {
    int32_t lo = 0, hi = 0;
    GetSliderMin(lo);
    GetSliderMax(hi);
    // An empty or inverted slider range puts every value at position 0.
    if (hi <= lo) return 0.0;
    const double p = (static_cast<double>(value) - lo) / (static_cast<double>(hi) - lo);
    return p < 0.0 ? 0.0 : p > 1.0 ? 1.0 : p;
}

void IntegerParameter::FormatValue(const int32_t& value, std::string& out) const {
    FormatParameterText(out, "%d", static_cast<int>(value));
}

void IntegerParameter::ParseValue(const char* text, int32_t& out) const {
    // long is 64 bits here; a 32-bit strtol would stop at the int range, so do that.
    const long v = std::strtol(text, nullptr, 0);
    out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

void IntegerParameter::AddToValue(int32_t delta) {
    // The sum is taken in double, so value_ + delta cannot overflow before it is truncated.
    SetValue(ToolValues::Truncated(static_cast<double>(value_) + delta));
}
