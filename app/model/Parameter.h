#pragma once
#include <cstdint>
#include <string>

class ParameterOwner;

// One named, editable value of the editor's user interface, readable and settable as its typed value,
// as a slider position in [0, 1], as a step 0 .. step count - 1 and as text. Code outside the family
// holds Parameter pointers and downcasts (dynamic_cast) where it needs the typed value.
//
// Silent operations (SetPosition, SetStep, ResetToDefault, the typed setters) change the value and tell
// no one; notifying ones (EditPosition, EditStep, SetFromText, StepBy, EditToDefault, EditToZero and the
// typed SetValue, AddToValue) call the owner's EditBegins before and ValueChanged after the change,
// also when the value stays the same.
class Parameter {
public:
    // Null name or label count as empty. A step count below 2 means no steps: every position is step 0.
    Parameter(ParameterOwner* owner, const char* name, const char* label, int32_t stepCount);
    virtual ~Parameter();
    Parameter& operator=(const Parameter&) = delete;

    // A new object of the same concrete kind with every field copied, a null owner and a false
    // changed flag. The caller owns it.
    virtual Parameter* Clone() const = 0;

    virtual void SetOwner(ParameterOwner* owner);
    virtual ParameterOwner* Owner() const;
    virtual void SetStepCount(int32_t count);
    virtual int32_t StepCount() const;
    virtual void SetIndex(int32_t index);
    virtual int32_t Index() const;
    virtual const char* Name() const;
    virtual void GetName(std::string& out) const;
    virtual void SetName(const char* name);
    // Exact and case-sensitive.
    virtual bool NameEquals(const char* name) const;
    virtual void GetLabel(std::string& out) const;
    virtual const char* Label() const;
    virtual void SetChanged(bool changed);
    virtual void ClearChanged();
    virtual bool IsChanged() const;

    // The nearest step of a position (halves go up); 0 at or below 0 and without steps, the last step
    // at or above 1. A NaN position gives step 0.
    virtual int NormalizedToStep(double position) const;
    // 0.0 below step 1 and without steps, 1.0 at or beyond the last step.
    virtual double StepToNormalized(int step) const;

    virtual double Position() const = 0;
    virtual void SetPosition(double position) = 0;
    virtual int Step() const = 0;
    virtual void SetStep(int step) = 0;
    virtual double DefaultPosition() const = 0;
    virtual int DefaultStep() const = 0;
    virtual void TextAtPosition(double position, std::string& out) const = 0;
    virtual double PositionOfText(const char* text) const = 0;
    virtual void Text(std::string& out) const = 0;
    virtual void DisplayText(std::string& out) const = 0;
    virtual void TextAtStep(int step, std::string& out) const;
    virtual void ResetToDefault() = 0;
    virtual void EditPosition(double position) = 0;
    virtual void EditStep(int step) = 0;
    virtual void SetFromText(const char* text) = 0;
    // Whether a typed text names a value inside the parameter's range; when not, range says the range
    // ("0 - 10"). Kinds without a range take every text.
    virtual bool TextInRange(const char* text, std::string& range) const {
        (void)text;
        (void)range;
        return true;
    }
    virtual void StepBy(double count, bool large) = 0;
    virtual void EditToDefault() = 0;
    virtual void EditToZero() = 0;

protected:
    // For Clone: everything but the owner, which stays null, and the changed flag, which starts false.
    Parameter(const Parameter& other);

    // Name, label, index and step count of another parameter (CopyFrom); owner and changed flag stay.
    void CopyIdentityFrom(const Parameter& other);

    // The two halves of every notifying edit; nothing happens without an owner.
    void NotifyEditBegins();
    void NotifyValueChanged();

private:
    ParameterOwner* owner_;
    int32_t index_ = 0;
    std::string name_;
    std::string label_;
    int32_t stepCount_;
    bool changed_ = false;
};

// printf into out, cut to 99 characters as every parameter text is.
void FormatParameterText(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
