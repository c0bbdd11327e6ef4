#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/tools/GenericWorld.h"
#include "core/tools/PipelineScope.h"
#include "core/tools/ToolId.h"

// Progress of a whole-image pass, as the fraction done; may be null.
using TileProgressFn = void (*)(double fraction);

// Base of every grading tool: a kind, its double values, a bypass flag, a custom name and the
// fields through which the thumbnail pass and the parameter editor talk to it.
class PipelineScope::ToolBase {
public:
    static constexpr int kCustomNameBytes = 128;

    ToolId toolId;
    int32_t flags;
    std::vector<double> values;
    bool bypassed = false;
    // The stored record is kCustomNameBytes; one more byte keeps a full-length name terminated.
    char customName[kCustomNameBytes + 1] = {};
    GenericWorld<Int8PixelARGB> thumbnail;
    // Set by the render thread (release) once the thumbnail pixels are written; the user interface reads
    // it (acquire) before it touches them.
    std::atomic<bool> thumbnailDone{false};
    double thumbnailGain = 1.0;
    const Int8PixelARGB* thumbnailMask = nullptr;  // borrowed from the requester
    int32_t thumbnailFlags = 0;
    int32_t shownParameter = -1;

    ToolBase(ToolId id, int parameterCount, int32_t toolFlags);
    virtual ~ToolBase();
    ToolBase(const ToolBase&) = delete;
    ToolBase& operator=(const ToolBase&) = delete;

    // A new tool of the same class carrying this one's kind, flags, bypass, name and values;
    // null when it cannot be allocated. The caller owns it.
    virtual ToolBase* Clone() const = 0;
    virtual void CopyFrom(const ToolBase& other);
    virtual void BuildGpuProgram(Pipeline& pipeline) = 0;
    virtual void RenderCpu(Pipeline& pipeline, CpuContext& context);
    virtual void RenderTiled(Pipeline& pipeline, CpuContext& context, TileProgressFn progress, double from, double to);
    virtual double DefaultValue(int index) const;
    // Called by the chunk-file readers with the file's creator number; no tool does anything with it.
    virtual void Spare(int creator);
    virtual bool ValuesEqual(double a, double b) const;
    virtual bool IsAtDefault() const;

    // Every value from index 0 up to the current count becomes its default.
    void ResetToDefaults();

    int ValueCount() const { return static_cast<int>(values.size()); }
    // The value at index as the renders read it: inside the kind's range (ToolValueBounds.h), NaN as
    // the default; 0.0 beyond the tool's count.
    double Value(int index) const {
        return index >= 0 && index < ValueCount() ? Bounded(index, values[static_cast<size_t>(index)]) : 0.0;
    }
    bool HasCustomName() const { return customName[0] != '\0'; }

protected:
    // v, a value of this tool at index, as Value gives it.
    double Bounded(int index, double v) const;

    // Member-wise copy of every field, thumbnail pixels included (the form Diffusion2 and OutputGamma clone by).
    void CopyAllFrom(const ToolBase& other);
};

// The system's equality of parameter values: trunc(x * 10000 + 0.5) as a signed 64-bit integer.
// NaN and values whose scaled form leaves the 64-bit range map to the most negative integer (what the
// processor's own truncating conversion gives), so they all compare equal to each other.
int64_t ScaledParameterValue(double x);
inline bool ParameterValuesEqual(double a, double b) { return ScaledParameterValue(a) == ScaledParameterValue(b); }

// An owning list of tools: destroying or clearing it deletes every non-null tool in order.
class PipelineScope::ToolList : public std::vector<PipelineScope::ToolBase*> {
public:
    ToolList() = default;
    ToolList(const ToolList&) = delete;
    ToolList& operator=(const ToolList&) = delete;
    virtual ~ToolList();

    void Clear();
};

// Construct-and-copy clone: a fresh object of the class, then CopyFrom.
template <class Tool>
PipelineScope::ToolBase* CloneByConstruction(const Tool& source) {
    Tool* copy = new (std::nothrow) Tool();
    if (copy) copy->CopyFrom(source);
    return copy;
}
