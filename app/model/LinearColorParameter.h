#pragma once
#include <cstdint>

#include "app/model/DoubleParameter.h"

// One component (0 red, 1 green, 2 blue) of a linear-light colour. Mapped, its slider follows the
// colour slider's curve; unmapped, the position is the value itself (unclamped: StoreValue clamps).
class LinearColorParameter : public DoubleParameter {
public:
    LinearColorParameter(ParameterOwner* owner, const char* name, const char* label, double minimum, double maximum,
                         double defaultValue, int32_t decimals, int32_t stepCount, double smallIncrement,
                         double largeIncrement, int32_t channel, bool mapped);

    Parameter* Clone() const override;
    void PositionToValue(double position, double& out) const override;
    double ValueToPosition(const double& value) const override;
    // The declared decimals below 10, two below 100, one from 100 on; negative values show as 0.
    void FormatValue(const double& value, std::string& out) const override;
    using DoubleParameter::CopyFrom;
    virtual void CopyFrom(const LinearColorParameter& other);

    int32_t Channel() const { return channel_; }
    bool Mapped() const { return mapped_; }

protected:
    LinearColorParameter(const LinearColorParameter&) = default;

private:
    int32_t channel_;
    bool mapped_;
};
