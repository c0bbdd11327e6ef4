/*
 * Implements the real-valued parameter. The constructor fills the range, the slider range and the
 * increments, deriving a step count when none is given. StoreValue clamps, positions map linearly
 * over the slider range, and text is printf formatting with the declared decimals, signed when the
 * minimum is negative. Stepping ends in AddToValue and so in SetValue.
 */
#include "app/model/DoubleParameter.h"

#include <cmath>
#include <cstdlib>

#include "render/cpu/ToolValues.h"

DoubleParameter::DoubleParameter(ParameterOwner* owner, const char* name, const char* label, double minimum,
                                 double maximum, double defaultValue, int32_t decimals, int32_t stepCount,
                                 double smallIncrement, double largeIncrement)
    : TypedParameter<double>(owner, name, label, stepCount), decimals_(decimals) {
    min_ = minimum;
    max_ = maximum;
    default_ = value_ = defaultValue;
    sliderMin_ = minimum;
    sliderMax_ = maximum;
    const double range = maximum - minimum;
    // The step count is settled before the increments, which depend on it. For example, range 100
    // with one decimal doubles to 200, giving 201 steps and a small increment of 100 / 200 = 0.5.
    if (StepCount() == 0) SetStepCount(ComputedStepCount(range, decimals));
    smallIncrement_ = smallIncrement;
    largeIncrement_ = largeIncrement;
    if (StepCount() >= 2) {
        if (smallIncrement_ == 0.0) smallIncrement_ = range / (StepCount() - 1);
        if (largeIncrement_ == 0.0) largeIncrement_ = 5.0 * smallIncrement_;
    }
}

int32_t DoubleParameter::ComputedStepCount(double span, int32_t decimals) {
    // Only decimals beyond the first scale the span. For example, span 2 with 3 decimals is 200 at
    // once, giving 201 steps.
    double b = decimals > 1 ? span * std::pow(10.0, decimals - 1) : span;
    // Doubling from zero, a negative span or NaN would never reach 200: such a declaration has no steps.
    if (!(b > 0.0) || !std::isfinite(b)) return 1;
    while (b < 200.0) b += b;
    // The extra half makes the truncation round b + 1 to the nearest whole number.
    return ToolValues::Truncated(b + 1.5);
}

double DoubleParameter::ClampedPosition(double position) {
    return position > 0.0 ? (position < 1.0 ? position : 1.0) : 0.0;
}

Parameter* DoubleParameter::Clone() const { return new DoubleParameter(*this); }

void DoubleParameter::StepBy(double count, bool large) {
    double increment = 0.0;
    if (large) GetLargeIncrement(increment);
    else GetSmallIncrement(increment);
    AddToValue(increment * count);
}

void DoubleParameter::StoreValue(const double& v) { value_ = ClampedToRange(v); }

void DoubleParameter::PositionToValue(double position, double& out) const {
    double lo = 0.0, hi = 0.0;
    GetSliderMin(lo);
    GetSliderMax(hi);
    out = lo + ClampedPosition(position) * (hi - lo);
}

double DoubleParameter::ValueToPosition(const double& value) const {
    double lo = 0.0, hi = 0.0;
    GetSliderMin(lo);
    GetSliderMax(hi);
    // An empty or inverted slider range, or NaN bounds, puts every value at position 0 instead of
    // dividing by zero.
    if (!(hi > lo)) return 0.0;
    const double p = (value - lo) / (hi - lo);
    return p < 0.0 ? 0.0 : p > 1.0 ? 1.0 : p;
}

void DoubleParameter::FormatValue(const double& value, std::string& out) const {
    double lo = 0.0;
    GetMin(lo);
    if (lo < 0.0) {
        // Around zero a signed range shows 0 without a sign, never -0.00 or +0.00.
        if (value > -0.00001 && value < 0.00001) FormatParameterText(out, "%1.*f", decimals_, 0.0);
        else FormatParameterText(out, "%+1.*f", decimals_, value);
    } else {
        // A range starting at or above zero never prints a sign, and negative values show as 0.
        FormatParameterText(out, "%1.*f", decimals_, value > 0.0 ? value : 0.0);
    }
}

void DoubleParameter::ParseValue(const char* text, double& out) const { out = std::strtod(text, nullptr); }

void DoubleParameter::AddToValue(double delta) { SetValue(value_ + delta); }

void DoubleParameter::CopyFrom(const DoubleParameter& other) {
    // decimals_ belongs to this class, so it is copied after the base state.
    TypedParameter<double>::CopyFrom(other);
    decimals_ = other.decimals_;
}
