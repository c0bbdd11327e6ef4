#pragma once
#include "app/model/DoubleParameter.h"

// A percentage 0 .. 100; a DoubleParameter in all but its kind, which a clone keeps.
class PercentParameter : public DoubleParameter {
public:
    using DoubleParameter::DoubleParameter;
    Parameter* Clone() const override;

protected:
    PercentParameter(const PercentParameter&) = default;
};
