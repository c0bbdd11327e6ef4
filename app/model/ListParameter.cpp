/*
 * A choice among named items, stored as an index 0..count - 1 in an IntegerParameter. Texts map to
 * and from items by exact match.
 */
#include "app/model/ListParameter.h"

#include <cstring>

ListParameter::ListParameter(ParameterOwner* owner, const char* name, const char* const* itemTexts, int32_t itemCount,
                             int32_t selected)
    : IntegerParameter(owner, name, "", 0, itemCount - 1, selected, itemCount) {
    if (!itemTexts) return;
    // A null item text becomes an empty item, so indices stay aligned with the given array.
    for (int32_t i = 0; i < itemCount; ++i) items.emplace_back(itemTexts[i] ? itemTexts[i] : "");
}

Parameter* ListParameter::Clone() const { return new ListParameter(*this); }

void ListParameter::FormatValue(const int32_t& value, std::string& out) const {
    int32_t hi = 0;
    GetMax(hi);
    if (value >= 0 && value <= hi && static_cast<size_t>(value) < items.size()) out = items[static_cast<size_t>(value)];
    else out.clear();
}

void ListParameter::ParseValue(const char* text, int32_t& out) const {
    int32_t hi = 0;
    GetMax(hi);
    const size_t length = std::strlen(text);
    // Only indices within both the maximum and the stored items are searched. Text that matches no
    // item leaves out unchanged.
    for (int32_t i = 0; i <= hi && static_cast<size_t>(i) < items.size(); ++i) {
        const std::string& item = items[static_cast<size_t>(i)];
        if (item.size() == length && item.compare(0, length, text, length) == 0) {
            out = i;
            return;
        }
    }
}

void ListParameter::CopyFrom(const ListParameter& other) {
    // The typed copy covers the value state. The items belong to this class and are copied after
    // it.
    TypedParameter<int32_t>::CopyFrom(other);
    items = other.items;
}
