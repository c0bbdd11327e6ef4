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

void Pipeline::ApplyQueued(bool chainToo, uint64_t upTo) {
    const uint64_t pushed = changeQueue_.PushCount();
    bool io = false;
    ParamChangeEvent change;
    while (changeReader_.ReadCount() < upTo && changeReader_.Pop(change)) {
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

void Pipeline::HandOver(Handover handover) {
    if (handover.Empty()) return;
    handover.mark = changeQueue_.PushCount();
    {
        std::lock_guard<std::mutex> hold(ioStateLock_);
        for (int i = 0; i < 3; ++i)
            if (handover.io[i]) {
                ioState_[i] = StateOf(handover.io[i].get());
                ++ioHanded_[i];
            }
    }
    std::lock_guard<std::mutex> hold(handoverLock_);
    handovers_.push_back(std::move(handover));
    handoversQueued_.store(true, std::memory_order_release);
}

bool Pipeline::InstallHandovers() {
    if (!handoversQueued_.load(std::memory_order_acquire)) return false;
    std::vector<Handover> handovers;
    {
        std::lock_guard<std::mutex> hold(handoverLock_);
        handovers.swap(handovers_);
        handoversQueued_.store(false, std::memory_order_release);
    }
    for (Handover& handover : handovers) InstallHandover(handover);
    return !handovers.empty();
}

void Pipeline::HandOverNow(Handover handover) {
    HandOver(std::move(handover));
    CriticalSectionLock hold(renderLock);
    InstallHandovers();
}

void Pipeline::InstallHandover(Handover& handover) {
    if (changeReader_.ReadCount() < handover.mark)
        ApplyQueued(true, handover.mark);  // what came before meant what is replaced
    else
        changeReader_.ReadFrom(handover.mark);  // what came after, read by a render meanwhile, is read again
    if (handover.hasChain) {
        chain_.Clear();
        for (auto& tool : handover.tools) AppendTool(tool.release());
        handover.tools.clear();
        handover.hasChain = false;
    }
    std::unique_ptr<IOBase>* slots[3] = {&input_, &output_, &preview_};
    // Another tool lays the views out anew.
    if (handover.io[0] || handover.io[1] || handover.io[2]) SetChangeBits(1u << kChangeGeometry);
    {
        std::lock_guard<std::mutex> hold(ioStateLock_);
        for (int i = 0; i < 3; ++i)
            if (handover.io[i]) {
                *slots[i] = std::move(handover.io[i]);
                if (ioHanded_[i] > 0) --ioHanded_[i];
            }
    }
    PublishIOState();
}
