#pragma once
#include <string>

#include "app/model/Parameter.h"

// The typed layer of every parameter kind: eight fields of the value type and the generic form of each
// operation in terms of four primitives of the kind (position to value, value to position, format,
// parse). T is int32_t, bool or double. The slider range is what positions 0 to 1 cover; the increments
// are what StepBy moves by.
template <class T>
class TypedParameter : public Parameter {
public:
    using Parameter::Parameter;

    // Index, step count, name, label and the eight fields of other (through its getters); owner and
    // changed flag stay.
    virtual void CopyFrom(const TypedParameter<T>& other) {
        CopyIdentityFrom(other);
        T v{};
        other.GetMin(v);
        SetMin(v);
        other.GetMax(v);
        SetMax(v);
        other.GetDefault(v);
        SetDefault(v);
        other.GetValue(v);
        value_ = v;
        other.GetSliderMin(v);
        SetSliderMin(v);
        other.GetSliderMax(v);
        SetSliderMax(v);
        other.GetSmallIncrement(v);
        SetSmallIncrement(v);
        other.GetLargeIncrement(v);
        SetLargeIncrement(v);
    }

    virtual void GetMin(T& out) const { out = min_; }
    virtual void GetMax(T& out) const { out = max_; }
    virtual void GetDefault(T& out) const { out = default_; }
    // Every reading of the current value goes through here, so a kind that keeps its value elsewhere
    // is honoured by positions, texts, clones and copies.
    virtual void GetValue(T& out) const { out = value_; }
    virtual void GetSliderMin(T& out) const { out = sliderMin_; }
    virtual void GetSliderMax(T& out) const { out = sliderMax_; }
    virtual void GetSmallIncrement(T& out) const { out = smallIncrement_; }
    virtual void GetLargeIncrement(T& out) const { out = largeIncrement_; }

    virtual void SetMin(const T& v) { min_ = v; }
    virtual void SetMax(const T& v) { max_ = v; }
    virtual void SetDefault(const T& v) { default_ = v; }
    // Silent; the clamping kinds hold the value inside [minimum, maximum] here.
    virtual void StoreValue(const T& v) { value_ = v; }
    virtual void SetSliderMin(const T& v) { sliderMin_ = v; }
    virtual void SetSliderMax(const T& v) { sliderMax_ = v; }
    virtual void SetSmallIncrement(const T& v) { smallIncrement_ = v; }
    virtual void SetLargeIncrement(const T& v) { largeIncrement_ = v; }

    virtual void PositionToValue(double position, T& out) const = 0;
    virtual double ValueToPosition(const T& value) const = 0;
    virtual void FormatValue(const T& value, std::string& out) const = 0;
    // Leaves out untouched when the text names no value.
    virtual void ParseValue(const char* text, T& out) const = 0;

    virtual void SetValue(T v) {
        NotifyEditBegins();
        StoreValue(v);
        NotifyValueChanged();
    }
    virtual void AddToValue(T delta) = 0;

    double Position() const override { return ValueToPosition(CurrentValue()); }
    void SetPosition(double position) override {
        T v = CurrentValue();
        PositionToValue(position, v);
        StoreValue(v);
    }
    int Step() const override { return NormalizedToStep(Position()); }
    void SetStep(int step) override { SetPosition(StepToNormalized(step)); }
    double DefaultPosition() const override { return ValueToPosition(default_); }
    int DefaultStep() const override { return NormalizedToStep(DefaultPosition()); }
    void TextAtPosition(double position, std::string& out) const override {
        T v = CurrentValue();
        PositionToValue(position, v);
        FormatValue(v, out);
    }
    // A text that names no value gives the current value's position.
    double PositionOfText(const char* text) const override {
        T v = CurrentValue();
        ParseValue(text ? text : "", v);
        return ValueToPosition(v);
    }
    void Text(std::string& out) const override { FormatValue(CurrentValue(), out); }
    void DisplayText(std::string& out) const override { Text(out); }
    // The default as it is, even outside [minimum, maximum].
    void ResetToDefault() override { value_ = default_; }
    void EditPosition(double position) override {
        NotifyEditBegins();
        SetPosition(position);
        NotifyValueChanged();
    }
    void EditStep(int step) override {
        NotifyEditBegins();
        SetStep(step);
        NotifyValueChanged();
    }
    // A text that names no value (a list item that does not exist) keeps the current value; the owner
    // is told all the same.
    void SetFromText(const char* text) override {
        T v = CurrentValue();
        ParseValue(text ? text : "", v);
        SetValue(v);
    }
    bool TextInRange(const char* text, std::string& range) const override {
        T v = CurrentValue(), lo{}, hi{};
        ParseValue(text ? text : "", v);
        GetMin(lo);
        GetMax(hi);
        if (!(v < lo) && !(hi < v)) return true;
        std::string low, high;
        FormatValue(lo, low);
        FormatValue(hi, high);
        range = low + " - " + high;
        return false;
    }
    void EditToDefault() override { SetValue(default_); }
    void EditToZero() override { SetValue(T{}); }

protected:
    TypedParameter(const TypedParameter& other)
        : Parameter(other), min_(other.min_), max_(other.max_), default_(other.default_), value_(other.CurrentValue()),
          sliderMin_(other.sliderMin_), sliderMax_(other.sliderMax_), smallIncrement_(other.smallIncrement_),
          largeIncrement_(other.largeIncrement_) {}

    // v held inside [minimum, maximum], for the clamping kinds' StoreValue.
    T ClampedToRange(const T& v) const {
        T lo{}, hi{};
        GetMin(lo);
        GetMax(hi);
        return v < lo ? lo : v > hi ? hi : v;
    }

    T CurrentValue() const {
        T v{};
        GetValue(v);
        return v;
    }

    T min_{}, max_{}, default_{}, value_{}, sliderMin_{}, sliderMax_{}, smallIncrement_{}, largeIncrement_{};
};
