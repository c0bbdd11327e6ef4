#include "app/model/PercentParameter.h"

#include "app/model/SignedPercentParameter.h"

Parameter* PercentParameter::Clone() const { return new PercentParameter(*this); }

Parameter* SignedPercentParameter::Clone() const { return new SignedPercentParameter(*this); }

void SignedPercentParameter::FormatValue(const double& value, std::string& out) const {
    // assign(count, char): GCC 12 warns of an overlap, wrongly, when a literal is assigned here.
    if (value > -0.00001 && value < 0.00001) out.assign(1, '0');
    else FormatParameterText(out, "%+1.*f", Decimals(), value);
}
