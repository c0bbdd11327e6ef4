#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/tools/GenericWorld.h"
#include "core/tools/ToolId.h"
#include "lookfiles/ChunkFile.h"

// A tool the user saved with its settings under a name of its own: a chunk file of type 'VU5t' with
// one 'cstl' chunk (name record, tool id, palette category, values) and optionally an 'icon'. The
// file knows nothing of the tool UI: the editor turns a tool control into a Tool to write it, and a
// Tool read back into a new control.
class CustomToolFile : public ChunkFile {
public:
    using Image = GenericWorld<Int8PixelARGB>;

    static constexpr uint32_t kType = 'VU5t';
    static constexpr uint32_t kCreator = 2;
    static constexpr int kNameBytes = 128;
    static constexpr int kCategoryCount = 5;  // "Subject", "Matte", "Lens", "Camera", "Post"

    // What the file holds of a tool control.
    struct Tool {
        char name[kNameBytes + 1] = {};  // the record, zero-padded; one more byte keeps it terminated
        ToolId toolId = 0;
        int32_t category = 0;
        // Read: one value per value in the file, each taken through the grading tool of the id
        // (0.0 beyond that tool's count), as the control's parameters are set from them.
        std::vector<double> values;
    };

    CustomToolFile() = default;
    ~CustomToolFile() override;

    // Writes the tool and, when given, the icon. True when the whole file was written; a file at the
    // path is replaced only then.
    bool Write(const XFileSpec& spec, const Tool& tool, const Image* icon);
    // The tool of the file, named after the file's title; null for an unreadable file, one without a
    // usable 'cstl' chunk or one whose tool id names no tool.
    std::unique_ptr<Tool> Load(const XFileSpec& spec);
    // Decodes the icon into target; a file without one leaves target as it was. True.
    bool ReadIcon(const XFileSpec& spec, Image& target);

protected:
    void OnChunk(uint32_t id) override;

private:
    void ReadTool();
    void ReadIconChunk();

    enum class Mode { kLoad, kIcon } mode_ = Mode::kLoad;
    std::unique_ptr<Tool> made_;
    Image* iconTarget_ = nullptr;
};
