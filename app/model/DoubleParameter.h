#pragma once
#include <cstdint>

#include "app/model/TypedParameter.h"

// A real-valued setting with a fixed number of decimals in its text; ranges that reach below zero show
// an explicit sign. Stored values are held inside [minimum, maximum]; positions map linearly onto the
// slider range without snapping to steps.
class DoubleParameter : public TypedParameter<double> {
public:
    // A step count of 0 is computed from the range and the decimals (at least 201 steps); a range that
    // does not run upward (or is not finite) gets one step instead. Increments of 0 become the range
    // over step count - 1 (small) and five small ones (large), unless there are fewer than two steps.
    DoubleParameter(ParameterOwner* owner, const char* name, const char* label, double minimum, double maximum,
                    double defaultValue, int32_t decimals, int32_t stepCount, double smallIncrement,
                    double largeIncrement);

    Parameter* Clone() const override;
    // The chosen increment times count, not truncated.
    void StepBy(double count, bool large) override;
    void StoreValue(const double& v) override;
    void PositionToValue(double position, double& out) const override;
    double ValueToPosition(const double& value) const override;
    void FormatValue(const double& value, std::string& out) const override;
    // strtod: leading blanks skipped, reading stops at the first character that does not fit, no number
    // gives 0.
    void ParseValue(const char* text, double& out) const override;
    void AddToValue(double delta) override;
    using TypedParameter<double>::CopyFrom;
    virtual void CopyFrom(const DoubleParameter& other);

    int32_t Decimals() const { return decimals_; }

protected:
    DoubleParameter(const DoubleParameter&) = default;

    // The default step count for a span (the range, or a logarithmic range's octaves): the span at
    // the decimals' fineness, doubled until it reaches 200, plus one. 1 for a span that is not > 0.
    static int32_t ComputedStepCount(double span, int32_t decimals);
    // The position clamped into [0, 1]; NaN counts as 0.
    static double ClampedPosition(double position);

    int32_t decimals_;
};
