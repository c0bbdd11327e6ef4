#pragma once
#include <cstdint>

#include "app/model/TypedParameter.h"

// A stepped whole number, shown in a numeric scrubber. Stored values are held inside
// [minimum, maximum]; texts are "%d" and read back with strtol in base 0.
class IntegerParameter : public TypedParameter<int32_t> {
public:
    // A step count of 0 becomes maximum - minimum + 1. With two or more steps the small increment is
    // the range over step count - 1 (integer division) and the large one ten times that; otherwise 1 and 1.
    IntegerParameter(ParameterOwner* owner, const char* name, const char* label, int32_t minimum, int32_t maximum,
                     int32_t defaultValue, int32_t stepCount);

    Parameter* Clone() const override;
    // The chosen increment times count, truncated toward zero, added through AddToValue.
    void StepBy(double count, bool large) override;
    void StoreValue(const int32_t& v) override;
    // The slider range at the clamped position, to the nearest integer (halves away from zero).
    void PositionToValue(double position, int32_t& out) const override;
    double ValueToPosition(const int32_t& value) const override;
    void FormatValue(const int32_t& value, std::string& out) const override;
    void ParseValue(const char* text, int32_t& out) const override;
    void AddToValue(int32_t delta) override;

protected:
    IntegerParameter(const IntegerParameter&) = default;
};
