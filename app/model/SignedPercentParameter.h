#pragma once
#include "app/model/DoubleParameter.h"

// A signed percentage such as -100 .. 100: a plain "0" at zero, a sign on every other value.
class SignedPercentParameter : public DoubleParameter {
public:
    using DoubleParameter::DoubleParameter;
    Parameter* Clone() const override;
    void FormatValue(const double& value, std::string& out) const override;

protected:
    SignedPercentParameter(const SignedPercentParameter&) = default;
};
