/*
 * Parameter descriptors wrap a name and the host property set of a parameter being described;
 * parameter instances wrap a name and the host's parameter handle. Each subclass inherits its
 * base's constructor and adds only the setters or accessors of its kind, which write through
 * getProps() or handle_. The virtual destructors let ImageEffectDescriptor and ImageEffect own
 * these as unique_ptr to the base classes.
 */
#pragma once
// Parameter descriptors (made in describe-in-context) and the parameter instances the plug-in reads
// and writes. Only the kinds the plug-in uses.
#include <string>

#include "ofx/api/OfxParam.h"
#include "ofx/support/PropertySet.h"

namespace OFX {

class ParamDescriptor {
public:
    // Only stores the name and wraps the handle; no host call is made here.
    ParamDescriptor(std::string name, OfxPropertySetHandle props) : name_(std::move(name)), props_(props) {}
    virtual ~ParamDescriptor() = default;
    const std::string& getName() const { return name_; }
    // A mutable reference, so subclass setters such as addChild and setDefault write into this
    // same property set.
    PropertySet& getProps() { return props_; }

    // Sets the label and both of its shorter and longer forms.
    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void setHint(const std::string& hint);
    void setIsSecret(bool secret);
    void setEvaluateOnChange(bool evaluate);

private:
    std::string name_;
    PropertySet props_;
};

class PageParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void addChild(const ParamDescriptor& child);

private:
    // The next index of kOfxParamPropPageChild; counts the children added so far.
    int children_ = 0;
};

class PushButtonParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
};

class CustomParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void setDefault(const std::string& value);
};

class BooleanParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void setDefault(bool value);
};

// A parameter of an instance.
class Param {
public:
    // Makes no host call; the handle is used by the subclass accessors.
    Param(std::string name, OfxParamHandle handle) : name_(std::move(name)), handle_(handle) {}
    virtual ~Param() = default;
    const std::string& getName() const { return name_; }

protected:
    // Passed to Check as the text of a SuiteError, so a failure names its parameter.
    std::string name_;
    OfxParamHandle handle_;
};

class CustomParam : public Param {
public:
    using Param::Param;
    void getValue(std::string& value) const;
    void getValueAtTime(double time, std::string& value) const;
    void setValue(const std::string& value);
};

class BooleanParam : public Param {
public:
    using Param::Param;
    void getValue(bool& value) const;
    void setValue(bool value);
};

}  // namespace OFX
