#include "app/model/PercentParameter.h"

#include "app/model/SignedPercentParameter.h"

Parameter* PercentParameter::Clone() const { return new PercentParameter(*this); }

Parameter* SignedPercentParameter::Clone() const { return new SignedPercentParameter(*this); }

void SignedPercentParameter::FormatValue(const double& value, std::string& out) const {
    if (value > -0.00001 && value < 0.00001) out = "0";
    else FormatParameterText(out, "%+1.*f", Decimals(), value);
}
