#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/pipeline/Handover.h"
#include "core/tools/GenericWorld.h"
#include "core/tools/IOBase.h"
#include "core/tools/ToolBase.h"
#include "lookfiles/ChunkFile.h"

namespace LookPreset {

// One look as a chunk file of type 'VU5p': the look files, the current-session file and the session
// data handed to hosts are all this stream. A kinds mask chooses which parts are written or read.
class PresetFile : public ChunkFile {
public:
    using Image = GenericWorld<Int8PixelARGB>;

    // The tools a look is written from: a look file's own list or the Pipeline's chain.
    using ToolSpan = std::span<PipelineScope::ToolBase* const>;

    static constexpr uint32_t kType = 'VU5p';
    static constexpr uint32_t kCreator = 8;
    enum Kind : uint32_t { kTools = 1, kImages = 2, kInputTool = 4, kOutputTool = 8, kPreviewTool = 16 };

    uint32_t kindsMask = 0;
    uint32_t flagValue = 0;
    uint32_t toolCount = 0;  // as the file states it
    uint32_t toolChunks = 0;  // 'tool' and 'cust' chunks read, known kinds or not
    PipelineScope::ToolList tools;
    // Owned when read from a file; borrowed from the Pipeline only inside Save and SaveSize.
    PipelineScope::IOBase* inputTool = nullptr;
    PipelineScope::IOBase* outputTool = nullptr;
    PipelineScope::IOBase* previewTool = nullptr;
    Image* imageTarget = nullptr;  // not owned
    uint32_t wantedImageId = 0;
    bool imageFound = false;
    std::string name;
    double strength = 1.0;

    PresetFile() = default;
    ~PresetFile() override;

    using XFile::Write;  // the stream's byte write, beside the look's

    // Writes the look: the given tools, the look file's own I/O tools and the given images. True
    // only when the whole stream was written; a file at the path is replaced only then.
    bool Write(const XFileSpec& spec, uint32_t mask, ToolSpan toolList, const Image* icon,
               const Image* inputImage, const Image* outputImage, const char* lookName, int nameLength,
               double lookStrength);
    // Writes a look given as its chain and I/O tools (an absent I/O tool is not written) and strength.
    bool Save(const XFileSpec& spec, uint32_t mask, const PipelineScope::Handover& look, double lookStrength,
              const Image* icon, const Image* inputImage, const Image* outputImage, const char* lookName,
              int nameLength);
    // The exact byte count that Save writes for the same arguments.
    int32_t SaveSize(uint32_t mask, const PipelineScope::Handover& look, const Image* icon, const Image* inputImage,
                     const Image* outputImage, const char* lookName, int nameLength);
    // As above, for the Pipeline's chain, I/O tools and strength as the editor last set them.
    bool Save(const XFileSpec& spec, uint32_t mask, const Image* icon, const Image* inputImage,
              const Image* outputImage, const char* lookName, int nameLength);
    int32_t SaveSize(uint32_t mask, const Image* icon, const Image* inputImage, const Image* outputImage,
                     const char* lookName, int nameLength);

    // Reads the look into this object and, only when the whole stream was read, makes the
    // Pipeline's chain a copy of its tools and hands it the I/O tools read. False leaves the
    // Pipeline as it was: a missing, foreign or damaged stream never replaces the user's look.
    bool Load(const XFileSpec& spec, uint32_t mask);
    // True when the stream reads as a whole look under the mask; nothing outside this object changes.
    bool Check(const XFileSpec& spec, uint32_t mask);
    // Load's reading alone: the tools (when the mask has them) and the I/O tools read become the
    // hand-over's parts, for the render thread to install. Nothing outside this object and the
    // hand-over changes.
    bool LoadInto(const XFileSpec& spec, uint32_t mask, PipelineScope::Handover& handover);
    // As Load with the tools alone, into the given list instead of the Pipeline.
    bool LoadToolsInto(const XFileSpec& spec, PipelineScope::ToolList& target);
    // Decodes one image chunk ('imag', 'imgi' or 'imgo') into target (may be null); true when found.
    bool LoadImage(const XFileSpec& spec, uint32_t imageId, Image* target);
    // The ids of the input and output tools the look holds; an absent one keeps the caller's value.
    void ReadIOToolIds(const XFileSpec& spec, ToolId& inputId, ToolId& outputId);
    void ReleaseIOTools();

protected:
    void OnChunk(uint32_t id) override;

private:
    void Reset(uint32_t mask);
    // Reset and walk; true when the stream is a whole look file.
    bool ReadLook(const XFileSpec& spec, uint32_t mask);
    void ReadTool(bool custom);
    void ReadIOTool(PipelineScope::IOBase*& slot, bool replaceAspect);
    void ReadImage();
    void WriteImage(uint32_t id, const Image& image);
    void WriteIOTool(uint32_t id, const PipelineScope::IOBase& tool, bool replaceAspect);
    // The byte count of Write for these arguments and the look file's current I/O tools.
    int64_t StreamSize(uint32_t mask, ToolSpan toolList, const Image* icon,
                       const Image* inputImage, const Image* outputImage, const char* lookName,
                       int nameLength) const;


    // The Pipeline's stored pixel aspect (it belongs to the source being graded, not to the look);
    // 1.0 in a process without a Pipeline.
    static double StoredPixelAspect();
    // A copy of the Pipeline's look as the editor last set it (hand-overs and queued edits
    // included). The render lock is held for the copy alone, never while a file is written. False
    // without a Pipeline or memory.
    static bool CopyPipelineLook(PipelineScope::Handover& look, double& lookStrength);
    class LentIOTools;

    double pixelAspect_ = 1.0;  // for the read in progress
    bool imageAlone_ = false;   // LoadImage: nothing after the wanted image is needed
};

}  // namespace LookPreset
