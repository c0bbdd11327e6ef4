/*
 * Implements the parameter descriptor setters and the instance value accessors. Descriptor setters
 * write into the descriptor's host property set through PropertySet, which throws SuiteError on
 * failure. Instance accessors call the host's parameter suite through Suites().param and pass each
 * status to Check with the parameter's name, so a failed call reaches the caller as a SuiteError
 * naming that parameter. Booleans travel to and from the host as the ints 0 and 1.
 */
#include "ofx/support/Param.h"

#include "ofx/support/Suites.h"

namespace OFX {

void ParamDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                const std::string& longLabel) {
    props_.setString(kOfxPropLabel, label);  // first: setting the label resets the other two
    props_.setString(kOfxPropShortLabel, shortLabel);
    props_.setString(kOfxPropLongLabel, longLabel);
}
void ParamDescriptor::setHint(const std::string& hint) { props_.setString(kOfxParamPropHint, hint); }
void ParamDescriptor::setIsSecret(bool secret) { props_.setInt(kOfxParamPropSecret, secret ? 1 : 0); }
void ParamDescriptor::setEvaluateOnChange(bool evaluate) {
    props_.setInt(kOfxParamPropEvaluateOnChange, evaluate ? 1 : 0);
}

void PageParamDescriptor::addChild(const ParamDescriptor& child) {
    // children_ is the index and then grows, so the first child lands at index 0 and the second at
    // 1, in call order; adding one child twice lists it twice.
    getProps().setString(kOfxParamPropPageChild, child.getName(), children_++);
}

void CustomParamDescriptor::setDefault(const std::string& value) { getProps().setString(kOfxParamPropDefault, value); }
void BooleanParamDescriptor::setDefault(bool value) { getProps().setInt(kOfxParamPropDefault, value ? 1 : 0); }

void CustomParam::getValue(std::string& value) const {
    char* text = nullptr;
    Check(Suites().param->paramGetValue(handle_, &text), name_.c_str());
    // The host's text is copied into value at once; a null text gives an empty string.
    value = text ? text : "";
}
void CustomParam::getValueAtTime(double time, std::string& value) const {
    char* text = nullptr;
    Check(Suites().param->paramGetValueAtTime(handle_, time, &text), name_.c_str());
    value = text ? text : "";
}
void CustomParam::setValue(const std::string& value) {
    Check(Suites().param->paramSetValue(handle_, value.c_str()), name_.c_str());
}

void BooleanParam::getValue(bool& value) const {
    int v = 0;
    Check(Suites().param->paramGetValue(handle_, &v), name_.c_str());
    // Any nonzero int the host returns reads as true.
    value = v != 0;
}
void BooleanParam::setValue(bool value) {
    Check(Suites().param->paramSetValue(handle_, value ? 1 : 0), name_.c_str());
}

}  // namespace OFX
