#pragma once
#include <string>
#include <vector>

#include "app/model/IntegerParameter.h"

// A choice among named items, shown as a pop-up menu; the value is the item's index.
class ListParameter : public IntegerParameter {
public:
    // One step per item, range 0 .. count - 1, value and default the selected index. A null item array
    // leaves the list empty (a caller fills it later).
    ListParameter(ParameterOwner* owner, const char* name, const char* const* itemTexts, int32_t itemCount,
                  int32_t selected);

    Parameter* Clone() const override;
    // The item's text; the empty text for a value that names no item.
    void FormatValue(const int32_t& value, std::string& out) const override;
    // The index of the item with exactly this text; out stays as it was when none has it.
    void ParseValue(const char* text, int32_t& out) const override;
    using IntegerParameter::CopyFrom;
    virtual void CopyFrom(const ListParameter& other);

    // Public: the look theater's folder menu rebuilds it in place.
    std::vector<std::string> items;

protected:
    ListParameter(const ListParameter&) = default;
};
