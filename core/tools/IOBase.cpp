/*
 * Implements the base of the input and output tools: named links that each tie up to four
 * parameter indices to a switch parameter, effective values kept in step with the tool's values,
 * and overridable hooks with neutral defaults. IsAtDefault skips one exempt index. The file also
 * holds the shoulder curves and the sRGB curve pieces.
 */
#include "core/tools/IOBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using IOBase = PipelineScope::IOBase;

// Effective values start as zeros, one per parameter; a non-positive count leaves them empty, as
// ToolBase leaves values. IOBase passes zero tool flags.
IOBase::IOBase(ToolId id, int parameterCount)
    : ToolBase(id, parameterCount, 0), effectiveValues(parameterCount > 0 ? static_cast<size_t>(parameterCount) : 0u, 0.0) {}

IOBase::~IOBase() { ClearLinks(); }

void IOBase::AddLink(const char* name, int switchParameter, int index1, int index2, int index3) {
    std::unique_ptr<ParamLink> link(new (std::nothrow) ParamLink);
    if (!link) return;
    // At most 31 bytes are copied into the zero-filled 32-byte name, so the last byte stays a
    // terminator and longer names are cut short. A null name becomes empty.
    std::strncpy(link->name, name ? name : "", sizeof link->name - 1);
    link->switchParameter = switchParameter;
    // Negative indices are skipped: AddLink("x", s, -1, 5) stores only 5, at indices[0]. Three
    // arguments can never pass kMaxIndices.
    for (int index : {index1, index2, index3})
        if (index >= 0 && link->indexCount < ParamLink::kMaxIndices) link->indices[link->indexCount++] = index;
    // If the vector cannot grow, the link is dropped and unique_ptr frees it when it leaves scope.
    try {
        links.push_back(std::move(link));
    } catch (const std::bad_alloc&) {
    }
}

void IOBase::ClearLinks() { links.clear(); }

ParamLink* IOBase::FindLink(const char* name) const {
    for (const auto& link : links)
        if (link && std::strcmp(link->name, name) == 0) return link.get();
    return nullptr;
}

void IOBase::CopyIOFrom(const IOBase& other) {
    CopyFrom(other);
    // Sized by the source's value count, not its effective count; slots the source lacks stay 0.
    effectiveValues.assign(other.values.size(), 0.0);
    for (size_t i = 0; i < effectiveValues.size() && i < other.effectiveValues.size(); ++i)
        effectiveValues[i] = other.effectiveValues[i];
}

void IOBase::ChannelGains(double gains[3]) const { gains[0] = gains[1] = gains[2] = 1.0; }

double IOBase::Transfer(double x) const { return x; }

int IOBase::LinkSwitchIndex() const { return -1; }

int IOBase::DefaultExemptIndex() const { return -1; }

bool IOBase::IsAtDefault() const {
    const int exempt = DefaultExemptIndex();
    for (int i = 0; i < ValueCount(); ++i) {
        if (i == exempt) continue;
        if (!ValuesEqual(values[static_cast<size_t>(i)], DefaultValue(i))) return false;
    }
    return true;
}

namespace {
struct Knee {
    double t0, k;
};
// Worked values: p = 1 gives t0 = 0 and k = 0.5; p = 0.5 gives t0 = 0.5 and k = 3.5. k is at least
// 0.5, so the divisions below never divide by zero.
Knee ShoulderKnee(double p) { return {std::max(1.0 - p, 0.0), 12.0 * (p - 1.0) * (p - 1.0) + 0.5}; }
}  // namespace

double ShoulderExpand(double x, double p) {
    const Knee s = ShoulderKnee(p);
    // At x = t0 both branches give t0 with slope 1, so the curve has no jump or kink at the knee.
    return x <= s.t0 ? x : s.t0 + (std::exp(s.k * (x - s.t0)) - 1.0) / s.k;
}

double ShoulderCompress(double x, double p) {
    const Knee s = ShoulderKnee(p);
    return x <= s.t0 ? x : s.t0 + std::log(1.0 + s.k * (x - s.t0)) / s.k;
}

double SrgbDecode(double x) { return x < 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); }

double SrgbEncode(double x) { return x < 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 0.4166666666666667) - 0.055; }
