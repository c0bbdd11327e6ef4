/*
 * Specialises the real parameter for one colour component. When mapped, positions go through the
 * colour slider curve; otherwise they pass straight through. The text drops decimals as the value
 * grows, and the channel and mapping flag are copied along with the value state.
 */
#include "app/model/LinearColorParameter.h"

#include "app/model/ColorSliderCurve.h"

LinearColorParameter::LinearColorParameter(ParameterOwner* owner, const char* name, const char* label,
                                           double minimum, double maximum, double defaultValue, int32_t decimals,
                                           int32_t stepCount, double smallIncrement, double largeIncrement,
                                           int32_t channel, bool mapped)
    : DoubleParameter(owner, name, label, minimum, maximum, defaultValue, decimals, stepCount, smallIncrement,
                      largeIncrement),
      channel_(channel), mapped_(mapped) {}

Parameter* LinearColorParameter::Clone() const { return new LinearColorParameter(*this); }

void LinearColorParameter::PositionToValue(double position, double& out) const {
    // When unmapped, the position is not scaled to the slider range as DoubleParameter does; the
    // value is the position itself.
    out = mapped_ ? SliderToLinearValue(position) : position;
}

double LinearColorParameter::ValueToPosition(const double& value) const {
    return mapped_ ? LinearValueToSlider(value) : value;
}

void LinearColorParameter::FormatValue(const double& value, std::string& out) const {
    const double v = value > 0.0 ? value : 0.0;
    // For example, with 3 decimals 1.23456 shows as 1.235, 42.5 as 42.50 and 999.9 as 999.9.
    const int decimals = v < 10.0 ? Decimals() : v < 100.0 ? 2 : 1;
    FormatParameterText(out, "%1.*f", decimals, v);
}

void LinearColorParameter::CopyFrom(const LinearColorParameter& other) {
    DoubleParameter::CopyFrom(other);
    channel_ = other.channel_;
    mapped_ = other.mapped_;
}
