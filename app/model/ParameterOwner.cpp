/*
 * Keeps the owned list of parameters and routes every index- or name-based request to the
 * parameter at that position. Add stamps each parameter with this owner and its position as index.
 * Reads of an absent index return 0, one step or empty text, and writes to one do nothing. The
 * setters here change values silently and raise the changed flag themselves. A parameter's own
 * notifying edits come back through EditBegins and ValueChanged, whose base version raises the
 * same flag. PublishParameters hands flagged parameters to PublishValue, and the flags stay until
 * ClearChanged.
 */
#include "app/model/ParameterOwner.h"

#include <memory>

#include "app/model/BoolParameter.h"
#include "app/model/DoubleParameter.h"
#include "app/model/IntegerParameter.h"
#include "render/cpu/ToolValues.h"

ParameterOwner::ParameterOwner() = default;

ParameterOwner::~ParameterOwner() {
    // Every stored pointer is owned here and deleted with the owner.
    for (Parameter* p : parameters_) delete p;
}

int ParameterOwner::Count() const { return static_cast<int>(parameters_.size()); }

void ParameterOwner::DeleteAll() {
    for (Parameter* p : parameters_) delete p;
    parameters_.clear();
}

void ParameterOwner::Add(Parameter* parameter) {
    if (!parameter) return;
    parameters_.reserve(parameters_.size() + 1);  // a failure here leaves the parameter with the caller
    parameter->SetOwner(this);
    // Count is read before push_back, so the index is the position the parameter is about to take:
    // the first one added gets 0, the next 1.
    parameter->SetIndex(Count());
    parameters_.push_back(parameter);
}

Parameter* ParameterOwner::At(int index) const {
    // Any index outside 0 .. Count() - 1, negative ones included, gives null, which every accessor
    // below turns into its neutral answer.
    return index >= 0 && index < Count() ? parameters_[static_cast<size_t>(index)] : nullptr;
}

Parameter* ParameterOwner::Find(const char* name) const { return At(IndexOf(name)); }

int ParameterOwner::IndexOf(const char* name) const {
    for (int i = 0; i < Count(); ++i)
        if (Parameter* p = At(i); p && p->NameEquals(name)) return i;
    // A null name matches nothing, since NameEquals rejects it.
    return -1;
}

int ParameterOwner::IndexOfParameter(const Parameter* parameter) const {
    for (int i = 0; i < Count(); ++i)
        if (At(i) == parameter) return i;
    return -1;
}

bool ParameterOwner::IsChangedAt(int index) const {
    const Parameter* p = At(index);
    return p && p->IsChanged();
}

int ParameterOwner::StepCountAt(int index) const {
    const Parameter* p = At(index);
    return p ? p->StepCount() : 1;
}

void ParameterOwner::NameAt(int index, std::string& out) const {
    out.clear();
    if (const Parameter* p = At(index)) p->GetName(out);
}

void ParameterOwner::LabelAt(int index, std::string& out) const {
    out.clear();
    if (const Parameter* p = At(index)) p->GetLabel(out);
}

void ParameterOwner::TextAtPositionAt(int index, double position, std::string& out) const {
    out.clear();
    if (const Parameter* p = At(index)) p->TextAtPosition(position, out);
}

double ParameterOwner::PositionOfTextAt(int index, const char* text) const {
    const Parameter* p = At(index);
    return p ? p->PositionOfText(text) : 0.0;
}

void ParameterOwner::TextAtStepAt(int index, int step, std::string& out) const {
    out.clear();
    // Calls TextAtPosition directly, so a kind's own TextAtStep is bypassed; StepTextAt below goes
    // through the virtual TextAtStep instead.
    if (const Parameter* p = At(index)) p->TextAtPosition(p->StepToNormalized(step), out);
}

void ParameterOwner::StepTextAt(int index, int step, std::string& out) const {
    out.clear();
    if (const Parameter* p = At(index)) p->TextAtStep(step, out);
}

int ParameterOwner::StepOfTextAt(int index, const char* text) const {
    const Parameter* p = At(index);
    // Text to position to nearest step: with 5 steps, a text at position 0.6 gives floor(4 x 0.6 +
    // 0.5) = floor(2.9), which is step 2.
    return p ? p->NormalizedToStep(p->PositionOfText(text)) : 0;
}

double ParameterOwner::DefaultPositionAt(int index) const {
    const Parameter* p = At(index);
    return p ? p->DefaultPosition() : 0.0;
}

int ParameterOwner::DefaultStepAt(int index) const {
    const Parameter* p = At(index);
    return p ? p->DefaultStep() : 0;
}

double ParameterOwner::PositionAt(int index) const {
    const Parameter* p = At(index);
    return p ? p->Position() : 0.0;
}

int ParameterOwner::StepAt(int index) const {
    const Parameter* p = At(index);
    return p ? p->Step() : 0;
}

void ParameterOwner::TextAt(int index, std::string& out) const {
    out.clear();
    // The text of the current position, built the same way as TextAtPositionAt, not the kind's
    // Text.
    if (const Parameter* p = At(index)) p->TextAtPosition(p->Position(), out);
}

double ParameterOwner::ValueAsDouble(int index) const {
    const Parameter* p = At(index);
    // The order matters: kinds derived from DoubleParameter, such as LogParameter and
    // PercentParameter, match the first test, and ListParameter matches the integer test.
    if (const auto* d = dynamic_cast<const DoubleParameter*>(p)) {
        double v = 0.0;
        d->GetValue(v);
        return v;
    }
    if (const auto* i = dynamic_cast<const IntegerParameter*>(p)) {
        int32_t v = 0;
        i->GetValue(v);
        return v;
    }
    if (const auto* b = dynamic_cast<const BoolParameter*>(p)) {
        bool v = false;
        b->GetValue(v);
        return v ? 1.0 : 0.0;
    }
    return 0.0;
}

void ParameterOwner::ResetToDefaults() {
    for (Parameter* p : parameters_)
        if (p) {
            p->ResetToDefault();
            // The flag is raised even when the value was already the default, so the next
            // PublishParameters pass sends every parameter.
            p->SetChanged(true);
        }
}

void ParameterOwner::SetPositionAt(int index, double position) {
    if (Parameter* p = At(index)) {
        p->SetPosition(position);
        p->SetChanged(true);
    }
}

void ParameterOwner::SetStepAt(int index, int step) {
    if (Parameter* p = At(index)) {
        p->SetStep(step);
        p->SetChanged(true);
    }
}

void ParameterOwner::StoreValueAt(int index, double value) {
    Parameter* p = At(index);
    if (auto* d = dynamic_cast<DoubleParameter*>(p)) {
        d->StoreValue(value);
    } else if (auto* i = dynamic_cast<IntegerParameter*>(p)) {
        // Values come from undo records, look files and tool values: any double may arrive.
        i->StoreValue(ToolValues::Truncated(value));
    } else if (auto* b = dynamic_cast<BoolParameter*>(p)) {
        // NaN compares unequal to 0.0, so it stores true.
        b->StoreValue(value != 0.0);
    } else {
        // Unknown kinds return before the flag is raised, so nothing is published for them.
        return;
    }
    p->SetChanged(true);
}

void ParameterOwner::StoreTextAt(int index, const char* text) {
    if (Parameter* p = At(index)) {
        // Goes through the position, so each kind reads the text with its own PositionOfText and
        // applies it with SetPosition.
        p->SetPosition(p->PositionOfText(text));
        p->SetChanged(true);
    }
}

void ParameterOwner::EditBegins(Parameter*) {}

void ParameterOwner::ValueChanged(Parameter* parameter) {
    if (parameter) parameter->SetChanged(true);
}

void ParameterOwner::ValuesChanged(const std::vector<Parameter*>& parameters) {
    for (Parameter* p : parameters)
        if (p) p->SetChanged(true);
}

void ParameterOwner::ClearChanged() {
    for (Parameter* p : parameters_)
        if (p && p->IsChanged()) p->ClearChanged();
}

void ParameterOwner::PublishValue(int, Parameter*) {}

void ParameterOwner::PublishParameters(bool all) {
    for (int i = 0; i < Count(); ++i) {
        Parameter* p = At(i);
        if (p && (all || p->IsChanged())) PublishValue(i, p);
    }
}

void ParameterOwner::CopyParameters(const ParameterOwner& other) {
    DeleteAll();
    for (int i = 0; i < other.Count(); ++i)
        if (const Parameter* p = other.At(i)) {
            // The unique_ptr holds the clone until Add has taken it, so if Add's reserve throws,
            // the clone is freed and not leaked.
            std::unique_ptr<Parameter> copy(p->Clone());
            Add(copy.get());
            copy.release();
        }
}

double ParameterOwner::GetValueByName(const char* name) const {
    const int index = IndexOf(name);
    // A missing name gives 0, the same as a parameter whose value is 0.
    return index < 0 ? 0.0 : ValueAsDouble(index);
}

double ParameterOwner::GetPositionByName(const char* name) const {
    const int index = IndexOf(name);
    return index < 0 ? 0.0 : PositionAt(index);
}

void ParameterOwner::SetValueByName(const char* name, double value) {
    const int index = IndexOf(name);
    if (index >= 0) StoreValueAt(index, value);
}

void ParameterOwner::SetPositionByName(const char* name, double position) {
    const int index = IndexOf(name);
    if (index >= 0) SetPositionAt(index, position);
}
