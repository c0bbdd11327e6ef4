#pragma once
#include "app/model/TypedParameter.h"

// An on/off value shown as a toggle: two steps, texts "On" and "Off".
class BoolParameter : public TypedParameter<bool> {
public:
    BoolParameter(ParameterOwner* owner, const char* name, const char* label, bool defaultValue);

    Parameter* Clone() const override;
    // Both invert the stored value (count, large and delta are not used) and notify once.
    void StepBy(double count, bool large) override;
    void AddToValue(bool delta) override;
    // Any position but exactly 0 is true.
    void PositionToValue(double position, bool& out) const override;
    double ValueToPosition(const bool& value) const override;
    void FormatValue(const bool& value, std::string& out) const override;
    // Only the exact text "On" is true.
    void ParseValue(const char* text, bool& out) const override;

protected:
    BoolParameter(const BoolParameter&) = default;
};
