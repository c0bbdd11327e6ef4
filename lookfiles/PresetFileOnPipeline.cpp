/*
 * Connects look files to the single Pipeline. CopyPipelineLook copies the pipeline's current tool
 * chain and its three I/O tools into a Handover while holding the render lock. Save and SaveSize
 * write or measure a look from such a Handover by lending its I/O tools to this file object for
 * the call; their overloads without a look copy the pipeline's first. LoadInto reads a file into a
 * new Handover, and Load gives that Handover to the pipeline. Any exception becomes false or -1.
 */
#include "lookfiles/PresetFile.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/pipeline/Pipeline.h"

namespace LookPreset {

double PresetFile::StoredPixelAspect() {
    // The stored value, not a thumbnail pass's: read without waiting for a render.
    return Pipeline::Exists() ? Pipeline::Instance().StoredPixelAspect() : 1.0;
}

bool PresetFile::CopyPipelineLook(PipelineScope::Handover& look, double& lookStrength) {
    // Cleared first, so with no pipeline the caller gets an empty look rather than what it passed
    // in.
    look = {};
    if (!Pipeline::Exists()) return false;
    try {
        Pipeline& pipeline = Pipeline::Instance();
        // Pending hand-overs and parameter changes are applied while the render lock is held, so
        // the copy shows the latest edits and the chain cannot change while it is being cloned.
        CriticalSectionLock lock(pipeline.renderLock);
        pipeline.InstallHandovers();
        pipeline.ApplyParamChanges();
        look.hasChain = true;
        look.tools.reserve(static_cast<size_t>(pipeline.ToolCount()));
        for (int32_t i = 0; i < pipeline.ToolCount(); ++i) {
            look.tools.emplace_back(pipeline.ToolAt(i)->Clone());
            // A tool that fails to clone fails the whole copy.
            if (!look.tools.back()) return false;
        }
        const PipelineScope::IOBase* io[3] = {pipeline.InputTool(), pipeline.OutputTool(), pipeline.PreviewTool()};
        // The slot order is input, output, preview, the order LentIOTools and LoadInto use; a
        // clone that is not an IOBase leaves its slot empty.
        for (int i = 0; i < 3; ++i)
            if (io[i]) look.io[i].reset(dynamic_cast<PipelineScope::IOBase*>(io[i]->Clone()));
        lookStrength = pipeline.lookStrength;
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

std::vector<PipelineScope::ToolBase*> Pointers(const PipelineScope::Handover& look) {
    std::vector<PipelineScope::ToolBase*> pointers;
    pointers.reserve(look.tools.size());
    for (const auto& tool : look.tools) pointers.push_back(tool.get());
    return pointers;
}

}  // namespace

// The look's I/O tools stand in this object's slots while it is written.
class PresetFile::LentIOTools {
public:
    LentIOTools(PresetFile& file, const PipelineScope::Handover& look) : file_(file) {
        // The file's own I/O tools are released first; the destructor only nulls the slots, so the
        // Handover keeps ownership and no tool is freed twice.
        file_.ReleaseIOTools();
        file_.inputTool = look.io[0].get();
        file_.outputTool = look.io[1].get();
        file_.previewTool = look.io[2].get();
    }
    ~LentIOTools() { file_.inputTool = file_.outputTool = file_.previewTool = nullptr; }
    LentIOTools(const LentIOTools&) = delete;
    LentIOTools& operator=(const LentIOTools&) = delete;

private:
    PresetFile& file_;
};

bool PresetFile::Save(const XFileSpec& spec, uint32_t mask, const PipelineScope::Handover& look, double lookStrength,
                      const Image* icon, const Image* inputImage, const Image* outputImage, const char* lookName,
                      int nameLength) {
    try {
        LentIOTools lent(*this, look);
        return Write(spec, mask, Pointers(look), icon, inputImage, outputImage, lookName, nameLength, lookStrength);
    } catch (...) {
        return false;
    }
}

int32_t PresetFile::SaveSize(uint32_t mask, const PipelineScope::Handover& look, const Image* icon,
                             const Image* inputImage, const Image* outputImage, const char* lookName, int nameLength) {
    try {
        LentIOTools lent(*this, look);
        const int64_t size = StreamSize(mask, Pointers(look), icon, inputImage, outputImage, lookName, nameLength);
        // A look too large to count in 32 bits cannot be handed over in one block.
        return size <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(size) : -1;
    } catch (...) {
        return -1;
    }
}

bool PresetFile::Save(const XFileSpec& spec, uint32_t mask, const Image* icon, const Image* inputImage,
                      const Image* outputImage, const char* lookName, int nameLength) {
    PipelineScope::Handover look;
    double lookStrength = 1.0;
    return CopyPipelineLook(look, lookStrength) &&
           Save(spec, mask, look, lookStrength, icon, inputImage, outputImage, lookName, nameLength);
}

int32_t PresetFile::SaveSize(uint32_t mask, const Image* icon, const Image* inputImage, const Image* outputImage,
                             const char* lookName, int nameLength) {
    PipelineScope::Handover look;
    double lookStrength = 1.0;
    // With no pipeline there is nothing to save, so the size is 0; a copy that failed while a
    // pipeline exists is an error and gives -1.
    if (!CopyPipelineLook(look, lookStrength)) return Pipeline::Exists() ? -1 : 0;
    return SaveSize(mask, look, icon, inputImage, outputImage, lookName, nameLength);
}

bool PresetFile::LoadInto(const XFileSpec& spec, uint32_t mask, PipelineScope::Handover& handover) {
    try {
        // Without a pipeline the pixel aspect is 1.0.
        pixelAspect_ = StoredPixelAspect();
        // Everything is read and copied before the hand-over is filled: a stream that cannot be read
        // whole leaves it as it was.
        if (!ReadLook(spec, mask)) return false;
        PipelineScope::Handover read;
        read.hasChain = (mask & kTools) != 0;
        read.tools.reserve(tools.size());
        for (const PipelineScope::ToolBase* tool : tools)
            if (PipelineScope::ToolBase* copy = tool->Clone()) read.tools.emplace_back(copy);
        // std::exchange moves ownership of each I/O tool out of the file object and leaves its
        // slot null, so the file no longer holds the tools.
        read.io[0].reset(std::exchange(inputTool, nullptr));
        read.io[1].reset(std::exchange(outputTool, nullptr));
        read.io[2].reset(std::exchange(previewTool, nullptr));
        handover = std::move(read);
        return true;
    } catch (...) {
        return false;
    }
}

bool PresetFile::Load(const XFileSpec& spec, uint32_t mask) {
    PipelineScope::Handover handover;
    // The pipeline is checked first, so no file is read when there is no pipeline to take the
    // look.
    if (!Pipeline::Exists() || !LoadInto(spec, mask, handover)) return false;
    Pipeline::Instance().HandOverNow(std::move(handover));
    return true;
}

}  // namespace LookPreset
