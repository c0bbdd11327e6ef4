#include "lookfiles/PresetFile.h"

#include <utility>
#include <vector>

#include "core/pipeline/Pipeline.h"

namespace LookPreset {

double PresetFile::StoredPixelAspect() {
    if (!Pipeline::Exists()) return 1.0;
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock lock(pipeline.renderLock);
    return pipeline.PixelAspect();  // the stored value: no thumbnail pass runs while we hold the lock
}

void PresetFile::BorrowPipelineIOTools(Pipeline& pipeline) {
    ReleaseIOTools();
    inputTool = pipeline.InputTool();
    outputTool = pipeline.OutputTool();
    previewTool = pipeline.PreviewTool();
}

void PresetFile::DropPipelineIOTools() { inputTool = outputTool = previewTool = nullptr; }

bool PresetFile::Save(const XFileSpec& spec, uint32_t mask, const Image* icon, const Image* inputImage,
                      const Image* outputImage, const char* lookName, int nameLength) {
    ReleaseIOTools();
    if (!Pipeline::Exists()) return false;
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock lock(pipeline.renderLock);
    std::vector<PipelineScope::ToolBase*> chain;
    try {
        chain.reserve(static_cast<size_t>(pipeline.ToolCount()));
        for (int32_t i = 0; i < pipeline.ToolCount(); ++i) chain.push_back(pipeline.ToolAt(i));
    } catch (...) {
        return false;
    }
    BorrowPipelineIOTools(pipeline);
    const bool written =
        Write(spec, mask, chain, icon, inputImage, outputImage, lookName, nameLength, pipeline.lookStrength);
    DropPipelineIOTools();
    return written;
}

bool PresetFile::Load(const XFileSpec& spec, uint32_t mask) {
    try {
        Pipeline& pipeline = Pipeline::Instance();
        CriticalSectionLock lock(pipeline.renderLock);
        pixelAspect_ = pipeline.PixelAspect();
        // Everything is read and copied before the chain is touched: a stream that cannot be read
        // whole leaves the user's look as it was.
        if (!ReadLook(spec, mask)) return false;
        PipelineScope::ToolList copies;
        copies.reserve(tools.size());
        for (const PipelineScope::ToolBase* tool : tools)
            if (PipelineScope::ToolBase* copy = tool->Clone()) copies.push_back(copy);
        pipeline.ClearTools();
        for (PipelineScope::ToolBase*& copy : copies) pipeline.AppendTool(std::exchange(copy, nullptr));
        if (inputTool) pipeline.SetInputTool(std::exchange(inputTool, nullptr));
        if (outputTool) pipeline.SetOutputTool(std::exchange(outputTool, nullptr));
        if (previewTool) pipeline.SetPreviewTool(std::exchange(previewTool, nullptr));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace LookPreset
