// Applying the user interface's queued edits to the chain.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/pipeline/Pipeline.h"

namespace {

// Truncation toward zero as the processor's conversion does it: NaN and values outside the int32
// range give the most negative integer (which, being negative, shows no parameter).
int32_t TruncateToInt32(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

void Pipeline::ApplyIOChange(const ParamChangeEvent& change) {
    IOBase* io = change.toolIndex == kInputTool ? InputTool() : change.toolIndex == kOutputTool ? OutputTool() : PreviewTool();
    if (!io || io->toolId != change.toolId) return;
    const int32_t param = change.paramIndex;
    if (param == kSetPixelAspect) {
        if (change.toolIndex != kInputTool) return;
        const double before = StoredPixelAspect();
        SetPixelAspect(change.value);
        // The views are laid out anew for the result this render makes.
        if (StoredPixelAspect() != before) SetChangeBits(1u << kChangeGeometry);
        return;
    }
    if (param < 0 || param >= io->ValueCount()) return;
    const IOBase* upstream = change.toolIndex == kOutputTool ? InputTool() : change.toolIndex == kPreviewTool ? OutputTool() : nullptr;
    if (change.unlessLinked && FollowsUpstream(io, upstream, param)) return;
    io->values[static_cast<size_t>(param)] = change.value;
}

void Pipeline::ApplyParamChanges() { ApplyQueued(true); }

void Pipeline::DropChainRecords() { ApplyQueued(false); }

void Pipeline::ApplyQueued(bool chainToo) {
    const uint64_t pushed = changeQueue_.PushCount();
    bool io = false;
    ParamChangeEvent change;
    while (changeReader_.Pop(change)) {
        const int32_t tool = change.toolIndex, param = change.paramIndex;
        if (tool >= kInputTool && tool <= kPreviewTool) {
            ApplyIOChange(change);
            io = true;
            continue;
        }
        if (!chainToo && tool >= 0 && tool != kStrengthTool) continue;
        // ToolAt answers null outside the chain, and the chain is read afresh for every record.
        ToolBase* target = ToolAt(tool);
        if (param == kSetBypass) {
            if (tool < 0)
                masterBypass = change.value != 0.0;
            else if (target)
                target->bypassed = change.value != 0.0;
        } else if (param == kClearCustomName) {
            if (target) std::memset(target->customName, 0, sizeof target->customName);
        } else if (param == kShowParameter) {
            if (target) target->shownParameter = TruncateToInt32(change.value);
        } else if (tool == kStrengthTool) {
            // fmin, so a NaN strength counts as full strength rather than poisoning the blend.
            if (param == 0) lookStrength = change.value < 0.0 ? 0.0 : std::fmin(change.value, 1.0);
        } else if (target && param >= 0 && param < target->ValueCount()) {
            target->values[static_cast<size_t>(param)] = change.value;
        }
    }
    // What the tools hold now is what the editor asked for, unless it asked for more meanwhile.
    if (io && changeQueue_.PushCount() == pushed) PublishIOState();
}
