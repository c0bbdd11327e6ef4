/*
 * Puts a DoubleParameter's slider on a logarithmic scale. The constructor derives the octave count
 * log2(maximum / minimum) and from it the step count and increments, and PositionToValue and
 * ValueToPosition then convert between position and value with it. With a range of 1 to 8 there
 * are 3 octaves, so position 0.5 gives 1 x 2^1.5, about 2.83. StepBy moves the step index through
 * EditStep, so the owner is notified. CopyFrom has to carry octaves_ along with the base fields.
 */
#include "app/model/LogParameter.h"

#include <cmath>

#include "render/cpu/ToolValues.h"

LogParameter::LogParameter(ParameterOwner* owner, const char* name, const char* label, double minimum,
                           double maximum, double defaultValue, int32_t decimals, int32_t stepCount,
                           double smallIncrement, double largeIncrement)
    : DoubleParameter(owner, name, label, minimum, maximum, defaultValue, decimals, stepCount, smallIncrement,
                      largeIncrement),
      octaves_(0.0) {
    // log2 rather than ln / ln 2: the same octaves, exact for ranges of whole powers of two.
    const double octaves = minimum > 0.0 && maximum > minimum ? std::log2(maximum / minimum) : 0.0;
    if (octaves > 0.0 && std::isfinite(octaves)) {
        octaves_ = octaves;
        // A step count of zero leaves the choice to ComputedStepCount; an explicit count is kept.
        if (stepCount == 0) SetStepCount(ComputedStepCount(octaves_, decimals));
    } else {
        SetStepCount(1);
    }
    if (StepCount() >= 2) {
        // Increments are the linear distance per step: a range of 1 to 8 with 8 steps gives a
        // small increment of 1.0 and a large one of 10.0.
        smallIncrement_ = (maximum - minimum) / (StepCount() - 1);
        largeIncrement_ = 10.0 * smallIncrement_;
    } else {
        smallIncrement_ = smallIncrement;
        largeIncrement_ = largeIncrement;
    }
}

Parameter* LogParameter::Clone() const { return new LogParameter(*this); }

void LogParameter::StepBy(double count, bool large) {
    EditStep(ToolValues::Truncated(Step() + (large ? 10.0 * count : count)));
}

void LogParameter::PositionToValue(double position, double& out) const {
    double lo = 0.0, hi = 0.0;
    GetMin(lo);
    GetMax(hi);
    const double v = lo * std::exp2(ClampedPosition(position) * octaves_);
    out = v < hi ? v : hi;
}

double LogParameter::ValueToPosition(const double& value) const {
    // Without octaves there is no scale, and this return also keeps the division below from
    // running.
    if (!(octaves_ > 0.0)) return 0.0;
    double lo = 0.0, hi = 0.0;
    GetMin(lo);
    GetMax(hi);
    const double v = value < lo ? lo : value > hi ? hi : value;
    const double p = std::log2(v / lo) / octaves_;
    return p < 0.0 ? 0.0 : p > 1.0 ? 1.0 : p;
}

void LogParameter::CopyFrom(const LogParameter& other) {
    DoubleParameter::CopyFrom(other);
    octaves_ = other.octaves_;
}
