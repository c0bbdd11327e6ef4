// Chains built by the host call by call on the shared Pipeline.
#include "core/pipeline/Pipeline.h"
#include "engine/EngineState.h"
#include "engine/RenderEngine.h"
#include "engine/SharedControlBlock.h"
#include "engine/SharedSegment.h"

namespace {

// The feature numbers EnableFeature acts on; any other number, 3 and 4 included, reaches the
// default case and changes nothing.
enum Feature { kInputTool = 0, kOutputTool = 1, kTopLevelMask = 2, kControlWord = 5 };

}  // namespace

// Each call takes the engine lock: a frame another thread renders keeps the look it came with.

void RenderEngine::BeginToolChain() {
    // The engine lock is taken before the Pipeline's render lock, the same order EnableFeature
    // uses for the input and output tools, and the chain is cleared only while the render lock is
    // held.
    CriticalSectionLock engineLock(Engine().engineLock);
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock lock(pipeline.renderLock);
    pipeline.ClearTools();
}

int RenderEngine::AddToolToChain(int toolId) {
    CriticalSectionLock engineLock(Engine().engineLock);
    // 0 when the Pipeline accepted the id, -1 when AddToolById returned false.
    return Pipeline::Instance().AddToolById(static_cast<ToolId>(toolId)) ? 0 : -1;
}

void RenderEngine::SetToolParameterValue(int toolIndex, int parameterIndex, double value) {
    CriticalSectionLock engineLock(Engine().engineLock);
    Pipeline::Instance().SetToolParameter(toolIndex, parameterIndex, value);
}

void RenderEngine::SetTopLevelMaskParameterValue(int parameterIndex, double value) {
    CriticalSectionLock engineLock(Engine().engineLock);
    Pipeline::Instance().SetTopLevelMaskParameter(parameterIndex, value);
}

void RenderEngine::EnableFeature(int feature, int value) {
    CriticalSectionLock engineLock(Engine().engineLock);
    Pipeline& pipeline = Pipeline::Instance();
    switch (feature) {
        case kInputTool:
        case kOutputTool: {
            CriticalSectionLock lock(pipeline.renderLock);
            Pipeline::IOBase* tool = feature == kInputTool ? pipeline.InputTool() : pipeline.OutputTool();
            // Any nonzero value turns the tool on; a chain without that tool is left alone.
            if (tool) tool->bypassed = value == 0;
            break;
        }
        // Only 1 turns the mask on: 2 or -1 turns it off.
        case kTopLevelMask: pipeline.EnableTopLevelMask(value == 1); break;
        case kControlWord: {
            SharedSegment* segment = Engine().segment;
            // The segment is mapped on first use; with no segment, or when Map returns nonzero,
            // nothing is stored. A negative value is stored as its unsigned bit pattern, -1 as
            // 0xFFFFFFFF.
            if (!segment || (!segment->IsMapped() && segment->Map() != 0)) return;
            SharedControlBlock::Store(segment->View()->featureWord, static_cast<uint32_t>(value));
            break;
        }
        default: break;
    }
}
