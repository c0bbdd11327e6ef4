/*
 * Implements the state every parameter kind shares: owner, index, name, label, step count and
 * changed flag. It also maps between a slider position in [0, 1] and a step index, which the
 * subclasses build on. The notify helpers forward to the owner only when one is set. A clone
 * therefore edits silently until ParameterOwner::Add gives it an owner. FormatParameterText is the
 * common printf path for parameter texts.
 */
#include "app/model/Parameter.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/model/ParameterOwner.h"
#include "render/cpu/ToolValues.h"

Parameter::Parameter(ParameterOwner* owner, const char* name, const char* label, int32_t stepCount)
    : owner_(owner), name_(name ? name : ""), label_(label ? label : ""), stepCount_(stepCount) {}

Parameter::Parameter(const Parameter& other)
    : owner_(nullptr), index_(other.index_), name_(other.name_), label_(other.label_), stepCount_(other.stepCount_) {}

Parameter::~Parameter() = default;

void Parameter::SetOwner(ParameterOwner* owner) { owner_ = owner; }
ParameterOwner* Parameter::Owner() const { return owner_; }
void Parameter::SetStepCount(int32_t count) { stepCount_ = count; }
int32_t Parameter::StepCount() const { return stepCount_; }
void Parameter::SetIndex(int32_t index) { index_ = index; }
int32_t Parameter::Index() const { return index_; }
const char* Parameter::Name() const { return name_.c_str(); }
void Parameter::GetName(std::string& out) const { out = name_; }
void Parameter::SetName(const char* name) { name_ = name ? name : ""; }

bool Parameter::NameEquals(const char* name) const {
    return name && std::strlen(name) == name_.size() && name_.compare(name) == 0;
}

void Parameter::GetLabel(std::string& out) const { out = label_; }
const char* Parameter::Label() const { return label_.c_str(); }
void Parameter::SetChanged(bool changed) { changed_ = changed; }
void Parameter::ClearChanged() { SetChanged(false); }
bool Parameter::IsChanged() const { return changed_; }

int Parameter::NormalizedToStep(double position) const {
    const int n = StepCount();
    if (position <= 0.0 || n < 2) return 0;
    if (position >= 1.0) return n - 1;
    // NaN passes both tests above; the safe conversion makes it step 0.
    return ToolValues::Truncated(std::floor((n - 1) * position + 0.5));
}

double Parameter::StepToNormalized(int step) const {
    const int n = StepCount();
    if (step < 1 || n < 2) return 0.0;
    // With 5 steps, step 2 gives 2 / 4 = 0.5; the last step returns exactly 1.0 rather than a
    // quotient.
    if (step < n - 1) return static_cast<double>(step) / static_cast<double>(n - 1);
    return 1.0;
}

// Goes through the position, so a kind needs only TextAtPosition; a step beyond either end reads
// as that end.
void Parameter::TextAtStep(int step, std::string& out) const { TextAtPosition(StepToNormalized(step), out); }

void Parameter::CopyIdentityFrom(const Parameter& other) {
    SetIndex(other.Index());
    SetStepCount(other.StepCount());
    SetName(other.Name());
    label_ = other.Label();
}

void Parameter::NotifyEditBegins() {
    if (owner_) owner_->EditBegins(this);
}

void Parameter::NotifyValueChanged() {
    if (owner_) owner_->ValueChanged(this);
}

void FormatParameterText(std::string& out, const char* format, ...) {
    // A buffer per call rather than one shared by the process: the same 99-character cut, and texts
    // can be made on any thread.
    char buffer[100];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A negative result is an encoding error and gives the empty text; otherwise vsnprintf has cut
    // and terminated the buffer, so a longer text keeps its first 99 characters.
    out.assign(n < 0 ? "" : buffer);
}
