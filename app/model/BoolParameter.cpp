/*
 * Fits an on/off toggle into the typed parameter model. Range, slider range and both increments
 * span false..true, and stepping, positions and text all reduce to flipping or testing the one
 * bool.
 */
#include "app/model/BoolParameter.h"

#include <cstring>

BoolParameter::BoolParameter(ParameterOwner* owner, const char* name, const char* label, bool defaultValue)
    : TypedParameter<bool>(owner, name, label, 2) {
    min_ = false;
    max_ = true;
    default_ = value_ = defaultValue;
    sliderMin_ = false;
    sliderMax_ = true;
    smallIncrement_ = largeIncrement_ = true;
}

Parameter* BoolParameter::Clone() const { return new BoolParameter(*this); }

// Count and direction are ignored, so any step, even a zero or negative one, flips the value.
void BoolParameter::StepBy(double, bool) { SetValue(!value_); }
void BoolParameter::AddToValue(bool) { SetValue(!value_); }
void BoolParameter::PositionToValue(double position, bool& out) const { out = position != 0.0; }
double BoolParameter::ValueToPosition(const bool& value) const { return value ? 1.0 : 0.0; }
void BoolParameter::FormatValue(const bool& value, std::string& out) const { out = value ? "On" : "Off"; }
void BoolParameter::ParseValue(const char* text, bool& out) const { out = std::strcmp(text, "On") == 0; }
