#pragma once
#include <string>
#include <vector>

class Parameter;

// The ordered, owning list of a pane's parameters and the place their edits arrive. Index-based access
// answers an absent parameter (an index outside the list) with a neutral value and changes nothing.
//
// Two paths lead in: a parameter's notifying edit calls EditBegins before and ValueChanged after the
// change; the silent setters here (SetPositionAt, SetStepAt, StoreValueAt, StoreTextAt, the name-based
// setters, ResetToDefaults) only raise the changed flag, which the next PublishParameters pass sees.
class ParameterOwner {
public:
    ParameterOwner();
    virtual ~ParameterOwner();
    ParameterOwner(const ParameterOwner&) = delete;
    ParameterOwner& operator=(const ParameterOwner&) = delete;

    // Creates the owner's parameters and adds them, in index order.
    virtual void DeclareParameters() = 0;
    virtual int Count() const;
    virtual void DeleteAll();
    // Takes ownership; sets the parameter's owner and index. Null is ignored.
    virtual void Add(Parameter* parameter);
    virtual Parameter* At(int index) const;
    virtual Parameter* Find(const char* name) const;
    // The first parameter with exactly that name, or -1.
    virtual int IndexOf(const char* name) const;
    virtual int IndexOfParameter(const Parameter* parameter) const;
    virtual bool IsChangedAt(int index) const;
    virtual int StepCountAt(int index) const;  // 1 when absent
    virtual void NameAt(int index, std::string& out) const;
    virtual void LabelAt(int index, std::string& out) const;
    virtual void TextAtPositionAt(int index, double position, std::string& out) const;
    virtual double PositionOfTextAt(int index, const char* text) const;
    virtual void TextAtStepAt(int index, int step, std::string& out) const;
    virtual void StepTextAt(int index, int step, std::string& out) const;
    virtual int StepOfTextAt(int index, const char* text) const;
    virtual double DefaultPositionAt(int index) const;
    virtual int DefaultStepAt(int index) const;
    virtual double PositionAt(int index) const;
    virtual int StepAt(int index) const;
    virtual void TextAt(int index, std::string& out) const;
    // Double kinds their value, integer and list kinds theirs as a double, booleans 1 or 0, else 0.
    virtual double ValueAsDouble(int index) const;
    virtual void ResetToDefaults();
    virtual void SetPositionAt(int index, double position);
    virtual void SetStepAt(int index, int step);
    // By kind: doubles as given, integers truncated toward zero (NaN as 0, beyond the int range at its
    // ends), booleans true when not 0. Other kinds are left alone.
    virtual void StoreValueAt(int index, double value);
    virtual void StoreTextAt(int index, const char* text);

    // Notifications. The base does nothing before an edit and flags the parameters after one.
    virtual void EditBegins(Parameter* parameter);
    virtual void ValueChanged(Parameter* parameter);
    virtual void ValuesChanged(const std::vector<Parameter*>& parameters);
    virtual void ClearChanged();
    // Hands one parameter's value on to whatever the owner drives; nothing in the base.
    virtual void PublishValue(int index, Parameter* parameter);
    // PublishValue for every parameter that is flagged changed (every one when all is true), in order;
    // the flags stay.
    virtual void PublishParameters(bool all);

    // Replaces this owner's parameters by clones of the other's.
    void CopyParameters(const ParameterOwner& other);
    double GetValueByName(const char* name) const;
    double GetPositionByName(const char* name) const;
    void SetValueByName(const char* name, double value);
    void SetPositionByName(const char* name, double position);

private:
    std::vector<Parameter*> parameters_;
};
