// The look file's operations that size a save from the Pipeline and load a chain into it.
#include "lookfiles/PresetFile.h"

#include <limits>
#include <vector>

#include "core/pipeline/Pipeline.h"

namespace LookPreset {

int32_t PresetFile::SaveSize(uint32_t mask, const Image* icon, const Image* inputImage, const Image* outputImage,
                             const char* lookName, int nameLength) {
    ReleaseIOTools();
    if (!Pipeline::Exists()) return 0;
    Pipeline& pipeline = Pipeline::Instance();
    CriticalSectionLock lock(pipeline.renderLock);
    std::vector<PipelineScope::ToolBase*> chain;
    try {
        chain.reserve(static_cast<size_t>(pipeline.ToolCount()));
    } catch (...) {
        return -1;
    }
    for (int32_t i = 0; i < pipeline.ToolCount(); ++i) chain.push_back(pipeline.ToolAt(i));
    BorrowPipelineIOTools(pipeline);
    const int64_t size = StreamSize(mask, chain, icon, inputImage, outputImage, lookName, nameLength);
    DropPipelineIOTools();
    // A look too large to count in 32 bits cannot be handed over in one block.
    return size <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(size) : -1;
}

bool PresetFile::LoadTools(const XFileSpec& spec) { return Load(spec, kTools); }

}  // namespace LookPreset
