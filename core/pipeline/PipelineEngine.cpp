// The operations only the render engine's host calls use: chains built call by call, the top-level
// mask, the look strength and the per-frame resets of the I/O tools and the processor renderer.
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/pipeline/Pipeline.h"
#include "core/tools/ToolCatalogue.h"

namespace {

constexpr ToolId kMaskId = 'mask';

// A value a host sets, as the look reader takes one: what is not a finite number is no value, and
// the parameter gets its default.
double HostValue(const Pipeline::ToolBase& tool, int32_t index, double value) {
    return std::isfinite(value) ? value : tool.DefaultValue(index);
}

}  // namespace

Pipeline::ToolBase* Pipeline::AddToolById(ToolId id) {
    std::unique_ptr<ToolBase> tool(CreateTool(id));
    if (!tool) return nullptr;
    CriticalSectionLock lock(renderLock);
    ToolBase* added = tool.release();
    const int32_t before = ToolCount();
    AppendTool(added);  // owns it from here on, also when appending fails
    return ToolCount() > before ? added : nullptr;
}

void Pipeline::SetToolParameter(int32_t toolIndex, int32_t paramIndex, double value) {
    CriticalSectionLock lock(renderLock);
    if (toolIndex == kStrengthTool) {
        if (paramIndex == 0) SetStrength(value);
        return;
    }
    ToolBase* tool = ToolAt(toolIndex);
    if (tool && paramIndex >= 0 && paramIndex < tool->ValueCount()) tool->values[static_cast<size_t>(paramIndex)] = HostValue(*tool, paramIndex, value);
}

void Pipeline::EnableTopLevelMask(bool on) {
    CriticalSectionLock lock(renderLock);
    if (!topLevelMask) topLevelMask.reset(CreateTool(kMaskId));
    if (topLevelMask) topLevelMask->bypassed = !on;
}

void Pipeline::SetTopLevelMaskParameter(int32_t paramIndex, double value) {
    CriticalSectionLock lock(renderLock);
    if (!topLevelMask) topLevelMask.reset(CreateTool(kMaskId));
    if (topLevelMask && paramIndex >= 0 && paramIndex < topLevelMask->ValueCount())
        topLevelMask->values[static_cast<size_t>(paramIndex)] = HostValue(*topLevelMask, paramIndex, value);
}

void Pipeline::SetStrength(double strength) {
    // NaN would reach every pixel of the blend; it means no blend.
    lookStrength = std::isnan(strength) ? 1.0 : std::clamp(strength, 0.0, 1.0);
}

bool Pipeline::VideoToolsAtDefaults() {
    CriticalSectionLock lock(renderLock);
    const auto atDefault = [](const IOBase* tool, ToolId id) { return tool && tool->toolId == id && tool->IsAtDefault(); };
    return atDefault(InputTool(), 'vidi') && atDefault(OutputTool(), 'vido') && atDefault(PreviewTool(), 'vidp');
}

void Pipeline::ResetVideoTools() {
    CriticalSectionLock lock(renderLock);
    CreateInputTool('vidi');
    CreateOutputTool('vido');
    std::unique_ptr<ToolBase> tool(CreateTool('vidp'));
    if (auto* preview = dynamic_cast<IOBase*>(tool.get())) {
        tool.release();
        SetPreviewTool(preview);
    }
}
