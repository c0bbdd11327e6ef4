/*
 * Implements the tool base: construction with zeroed values, copying with or without the
 * thumbnail, reads clamped by kind and index, default tests and resets, the scaled-integer
 * equality of parameter values, and deletion through the owning ToolList.
 */
#include "core/tools/ToolBase.h"

#include <cstring>
#include <limits>

#include "core/tools/ToolValueBounds.h"

using ToolBase = PipelineScope::ToolBase;

ToolBase::ToolBase(ToolId id, int parameterCount, int32_t toolFlags)
    : toolId(id), flags(toolFlags), values(parameterCount > 0 ? static_cast<size_t>(parameterCount) : 0u, 0.0) {}

ToolBase::~ToolBase() = default;

void ToolBase::CopyFrom(const ToolBase& other) {
    // Without this guard, copying a tool onto itself would still work but would do needless work.
    if (&other == this) return;
    toolId = other.toolId;
    flags = other.flags;
    bypassed = other.bypassed;
    std::memcpy(customName, other.customName, sizeof customName);
    values = other.values;
}

void ToolBase::CopyAllFrom(const ToolBase& other) {
    CopyFrom(other);
    // The thumbnail is freed first, then copied row by row, width times 4 bytes per row, since the
    // source's rows may be padded. The mask pointer is copied as borrowed, not duplicated.
    thumbnailDone.store(other.thumbnailDone.load());
    thumbnailGain = other.thumbnailGain;
    thumbnailMask = other.thumbnailMask;
    thumbnailFlags = other.thumbnailFlags;
    shownParameter = other.shownParameter;
    thumbnail.FreePixels();
    const auto& src = other.thumbnail;
    if (src.ownedPixels && thumbnail.AllocatePixels(src.width, src.height, false)) {
        for (int y = 0; y < src.height; ++y)
            std::memcpy(thumbnail.Row(y), src.Row(y), static_cast<size_t>(src.width) * sizeof(Int8PixelARGB));
    }
}

void ToolBase::RenderCpu(Pipeline&, CpuContext&) {}

void ToolBase::RenderTiled(Pipeline&, CpuContext&, TileProgressFn, double, double) {}

double ToolBase::DefaultValue(int) const { return 0.0; }

void ToolBase::Spare(int) {}

bool ToolBase::ValuesEqual(double a, double b) const { return ParameterValuesEqual(a, b); }

bool ToolBase::IsAtDefault() const {
    for (int i = 0; i < ValueCount(); ++i)
        if (!ValuesEqual(values[static_cast<size_t>(i)], DefaultValue(i))) return false;
    return true;
}

double ToolBase::Bounded(int index, double v) const {
    // v == v is false only for NaN, which becomes the default before the clamp.
    if (!(v == v)) v = DefaultValue(index);
    return BoundToolValue(toolId, index, v);
}

void ToolBase::ResetToDefaults() {
    for (int i = 0; i < ValueCount(); ++i) values[static_cast<size_t>(i)] = DefaultValue(i);
}

int64_t ScaledParameterValue(double x) {
    // Example: 0.5 scales to 5000.5 and 0.50004 to about 5000.9; both truncate to 5000, so the two
    // values count as equal.
    const double scaled = x * 10000.0 + 0.5;
    // 2^63: the first double beyond the signed 64-bit range; -2^63 itself still fits.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN fails both comparisons and lands here.
    if (!(scaled >= -kLimit && scaled < kLimit)) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(scaled);
}

PipelineScope::ToolList::~ToolList() { Clear(); }

void PipelineScope::ToolList::Clear() {
    // Deleting a null entry does nothing. The clear() that follows leaves no dangling pointers
    // behind.
    for (ToolBase* tool : *this) delete tool;
    clear();
}
