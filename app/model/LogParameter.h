#pragma once
#include "app/model/DoubleParameter.h"

// A value whose slider runs on a logarithmic scale: position p gives minimum x 2^(p x octaves).
// Stepping moves the step index, not the value.
class LogParameter : public DoubleParameter {
public:
    // Needs 0 < minimum < maximum. A range without that (or not finite) has 0 octaves and one step:
    // every position gives the minimum.
    LogParameter(ParameterOwner* owner, const char* name, const char* label, double minimum, double maximum,
                 double defaultValue, int32_t decimals, int32_t stepCount, double smallIncrement,
                 double largeIncrement);

    Parameter* Clone() const override;
    // EditStep of Step() + count (ten times count when large), truncated toward zero.
    void StepBy(double count, bool large) override;
    void PositionToValue(double position, double& out) const override;
    double ValueToPosition(const double& value) const override;
    using DoubleParameter::CopyFrom;
    virtual void CopyFrom(const LogParameter& other);

    double Octaves() const { return octaves_; }

protected:
    LogParameter(const LogParameter&) = default;

private:
    double octaves_;
};
