#pragma once
#include <memory>
#include <vector>

#include "core/tools/ToolBase.h"

// One named link of an input or output tool: ties a group of its parameter indices to the
// same-named group of the upstream tool.
struct ParamLink {
    static constexpr int kMaxIndices = 4;
    char name[32] = {};
    int32_t indexCount = 0;
    int32_t indices[kMaxIndices] = {};
    // The tool's own parameter whose non-zero value puts the link in force when the tool is downstream;
    // an index outside the tool's values means no such switch.
    int32_t switchParameter = -1;
};

// Base of the input and output tools: named links, and the effective values the tool renders with
// (its own values overlaid with the linked values of the upstream tool).
class PipelineScope::IOBase : public PipelineScope::ToolBase {
public:
    std::vector<std::unique_ptr<ParamLink>> links;
    std::vector<double> effectiveValues;

    IOBase(ToolId id, int parameterCount);
    ~IOBase() override;

    // A negative index stands for no index. A link that cannot be allocated is not added.
    void AddLink(const char* name, int switchParameter, int index1, int index2 = -1, int index3 = -1);
    void ClearLinks();
    ParamLink* FindLink(const char* name) const;

    virtual void CopyIOFrom(const IOBase& other);
    // Per-channel factors the renderers apply to red, green and blue.
    virtual void ChannelGains(double gains[3]) const;
    // The tool's transfer curve for one value.
    virtual double Transfer(double x) const;
    // The parameter that puts every link in force when this tool is downstream; -1 = none.
    virtual int LinkSwitchIndex() const;
    // The parameter IsAtDefault skips (an input tool's pixel aspect ratio); -1 = none.
    virtual int DefaultExemptIndex() const;

    bool IsAtDefault() const override;

    double Effective(int index) const {
        // Kept inside the value's range as Value keeps an own value: a link or a look may bring any double.
        return index >= 0 && index < static_cast<int>(effectiveValues.size()) ? Bounded(index, effectiveValues[static_cast<size_t>(index)])
                                                                               : 0.0;
    }

protected:
    // The I/O clone: values and effective values as CopyIOFrom sets them; the links come from the
    // new object's own constructor, never from the source.
    template <class Tool>
    static IOBase* CloneIO(const Tool& source) {
        Tool* copy = new (std::nothrow) Tool();
        if (copy) copy->CopyIOFrom(source);
        return copy;
    }
};

// Shoulder curves of a value x and a roll amount p: t0 = max(1 - p, 0), k = 12 (p - 1)^2 + 0.5.
// ShoulderCompress is the inverse of ShoulderExpand.
double ShoulderExpand(double x, double p);
double ShoulderCompress(double x, double p);

// Studio-level (BT.601 setup) range: black at code 16 and white at 235 of 255.
inline constexpr double kSetupBlack = 16.0 / 255.0;
inline constexpr double kSetupRange = 219.0 / 255.0;

// sRGB (IEC 61966-2-1) curve pieces shared by the video tools.
double SrgbDecode(double x);
double SrgbEncode(double x);
