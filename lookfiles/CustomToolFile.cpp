#include "lookfiles/CustomToolFile.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/ImageRecord.h"

namespace {

constexpr uint32_t kToolHeadBytes = 12;   // tool id, category, value count

// A count that contradicts the chunk it stands in: the walk ends there.
struct Damaged {};

}  // namespace

CustomToolFile::~CustomToolFile() = default;

bool CustomToolFile::Write(const XFileSpec& spec, const Tool& tool, const Image* icon) {
    if (!Create(spec, kType, kCreator)) return false;
    try {
        const auto n = static_cast<uint32_t>(tool.values.size());
        WriteInt32('cstl', true);
        WriteInt32(kNameBytes + kToolHeadBytes + 8 * n, true);
        char record[kNameBytes] = {};
        std::memcpy(record, tool.name, kNameBytes - 1);  // always terminated within the record
        XFile::Write(record, kNameBytes);
        WriteInt32(tool.toolId, true);
        WriteInt32(static_cast<uint32_t>(tool.category), true);
        WriteInt32(n, true);
        for (double value : tool.values) WriteDouble(value, true);
        if (icon && icon->pixels && icon->width > 0 && icon->height > 0) ImageRecord::WriteChunk(*this, 'icon', *icon);
        Commit();
        Close();
        return true;
    } catch (...) {
        CloseQuietly();
        return false;
    }
}

std::unique_ptr<CustomToolFile::Tool> CustomToolFile::Load(const XFileSpec& spec) {
    mode_ = Mode::kLoad;
    made_.reset();
    iconTarget_ = nullptr;
    ReadAll(spec);
    return std::move(made_);
}

bool CustomToolFile::ReadIcon(const XFileSpec& spec, Image& target) {
    mode_ = Mode::kIcon;
    made_.reset();
    iconTarget_ = &target;
    ReadAll(spec);
    iconTarget_ = nullptr;
    return true;
}

void CustomToolFile::OnChunk(uint32_t id) {
    if (id == 'cstl' && mode_ == Mode::kLoad)
        ReadTool();
    else if (id == 'icon' && mode_ == Mode::kIcon && iconTarget_)
        ReadIconChunk();
}

void CustomToolFile::ReadTool() {
    if (ChunkBytesLeft() < kNameBytes + kToolHeadBytes) throw Damaged{};
    auto tool = std::make_unique<Tool>();
    XFile::Read(tool->name, kNameBytes);
    // A custom tool bears the name of its file; the stored name serves only without a title.
    std::string title;
    GetFileTitle(title, true);
    if (!title.empty()) {
        std::memset(tool->name, 0, sizeof tool->name);
        std::memcpy(tool->name, title.data(), std::min<size_t>(title.size(), kNameBytes - 1));
    }
    tool->toolId = ReadInt32(true);
    tool->category = static_cast<int32_t>(ReadInt32(true));
    const uint32_t n = ReadInt32(true);
    // The count is bounded by the bytes the chunk holds before anything is sized by it.
    if (uint64_t{n} * 8 > ChunkBytesLeft()) throw Damaged{};
    std::unique_ptr<PipelineScope::ToolBase> grading(CreateTool(tool->toolId));
    if (!grading) return;
    for (uint32_t i = 0; i < n; ++i) {
        const double value = ReadInt64(true);
        // What is not a finite number is no value, as in a look file: the tool's default stays.
        if (i < static_cast<uint32_t>(grading->ValueCount()) && std::isfinite(value)) grading->values[i] = value;
    }
    grading->Spare(static_cast<int>(creator));
    tool->values.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        tool->values[i] = i < static_cast<uint32_t>(grading->ValueCount()) ? grading->values[i] : 0.0;
    made_ = std::move(tool);
}

void CustomToolFile::ReadIconChunk() { ImageRecord::Read(*this, ChunkBytesLeft(), iconTarget_); }
