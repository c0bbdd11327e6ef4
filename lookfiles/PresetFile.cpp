/*
 * Writes a look as a chunk stream and reads one back through the chunk walk's OnChunk callback.
 * StreamSize counts the same chunks that Write emits, so the two must change together. Each read
 * starts with Reset, which empties the tools, name, strength and owned I/O tools; OnChunk then
 * fills them according to kindsMask, throwing Damaged when a count runs past its chunk. Check,
 * LoadToolsInto, LoadImage and ReadIOToolIds set up state for the walk and then take what it left.
 */
#include "lookfiles/PresetFile.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/tools/ToolCatalogue.h"
#include "lookfiles/ImageRecord.h"

namespace LookPreset {
namespace {

using ToolBase = PipelineScope::ToolBase;
using IOBase = PipelineScope::IOBase;

// Shares one word with the tool's own flags; reading keeps the low byte as flags and this bit as
// the bypass state.
constexpr uint32_t kBypassBit = 0x100;
constexpr uint32_t kToolHeadBytes = 12;   // tool id, flags or 0, value count
constexpr uint32_t kImageHeadBytes = 12;  // width, height, row bytes

// A stream that contradicts itself (a count beyond its chunk): the walk ends and the read fails.
struct Damaged {};

// A negative side counts as zero, so a bad image adds nothing instead of a negative size.
int64_t ImageBytes(const PresetFile::Image& image) {
    const int64_t w = image.width > 0 ? image.width : 0;
    const int64_t h = image.height > 0 ? image.height : 0;
    return w * h * 4;
}

// That is 8 for the id and length, the name field only for a custom name, the 12-byte head and 8
// per value. For example, a plain tool with 3 values takes 8 + 12 + 24 = 44 bytes.
int64_t ToolChunkBytes(const ToolBase& tool) {
    return 8 + (tool.HasCustomName() ? ToolBase::kCustomNameBytes : 0) + kToolHeadBytes + 8 * int64_t{tool.ValueCount()};
}

// Pads up to a multiple of 4: a length of 5 gives 3, a length of 8 gives 0.
uint32_t NamePadding(uint32_t length) { return (4 - length % 4) % 4; }

}  // namespace

PresetFile::~PresetFile() { ReleaseIOTools(); }

// The pointers are nulled after deletion, so a second call, including the one in the destructor,
// deletes nothing twice.
void PresetFile::ReleaseIOTools() {
    delete inputTool;
    delete outputTool;
    delete previewTool;
    inputTool = outputTool = previewTool = nullptr;
}

// Strength returns to 1.0, so a stream without a 'strn' chunk reads as full strength.
void PresetFile::Reset(uint32_t mask) {
    kindsMask = mask;
    tools.Clear();
    strength = 1.0;
    toolCount = 0;
    toolChunks = 0;
    ReleaseIOTools();
    name.clear();
}

int64_t PresetFile::StreamSize(uint32_t mask, ToolSpan toolList, const Image* icon,
                               const Image* inputImage, const Image* outputImage, const char* lookName,
                               int nameLength) const {
    int64_t size = 8 + 12;  // header, 'flag'
    // Each image chunk counts 8 for the id and length, the 12-byte head, and 4 bytes per pixel.
    if (mask & kImages) {
        for (const Image* image : {icon, inputImage, outputImage})
            if (image) size += 8 + kImageHeadBytes + ImageBytes(*image);
    }
    if (mask & kTools) {
        size += 12;  // '#tls'
        for (const ToolBase* tool : toolList)
            if (tool) size += ToolChunkBytes(*tool);
        // For example, a 5-byte name adds 8 + 4 + 5 + 3 = 20 bytes.
        if (lookName && nameLength > 0) {
            const auto length = static_cast<uint32_t>(nameLength);
            size += 8 + 4 + length + NamePadding(length);
        }
        size += 16;  // 'strn'
    }
    // An I/O tool counts only when its mask bit is set and the tool is present, matching the
    // writes at the end of Write.
    const std::pair<uint32_t, const IOBase*> ioTools[] = {
        {kInputTool, inputTool}, {kOutputTool, outputTool}, {kPreviewTool, previewTool}};
    for (const auto& [bit, tool] : ioTools)
        if ((mask & bit) && tool) size += 8 + kToolHeadBytes + 8 * int64_t{tool->ValueCount()};
    return size;
}

// ---- writing ----

bool PresetFile::Write(const XFileSpec& spec, uint32_t mask, ToolSpan toolList,
                       const Image* icon, const Image* inputImage, const Image* outputImage, const char* lookName,
                       int nameLength, double lookStrength) {
    if (!Create(spec, kType, kCreator)) return false;
    try {
        WriteInt32('flag', true);
        WriteInt32(4, true);
        WriteInt32(0, true);
        if (mask & kImages) {
            if (icon) WriteImage('imag', *icon);
            if (inputImage) WriteImage('imgi', *inputImage);
            if (outputImage) WriteImage('imgo', *outputImage);
        }
        if (mask & kTools) {
            // Null entries are skipped here as in the writing loop, so the stated count matches
            // the chunks that follow.
            uint32_t count = 0;
            for (const ToolBase* tool : toolList) count += tool ? 1 : 0;
            WriteInt32('#tls', true);
            WriteInt32(4, true);
            WriteInt32(count, true);
            for (const ToolBase* tool : toolList) {
                if (!tool) continue;
                const bool custom = tool->HasCustomName();
                WriteInt32(custom ? 'cust' : 'tool', true);
                // The length leaves out the chunk's own 8-byte id and length.
                WriteInt32(static_cast<uint32_t>(ToolChunkBytes(*tool) - 8), true);
                if (custom) Write(tool->customName, ToolBase::kCustomNameBytes);
                WriteInt32(tool->toolId, true);
                WriteInt32(static_cast<uint32_t>(tool->flags) | (tool->bypassed ? kBypassBit : 0), true);
                WriteInt32(static_cast<uint32_t>(tool->ValueCount()), true);
                for (double value : tool->values) WriteDouble(value, true);
            }
            if (lookName && nameLength > 0) {
                const auto length = static_cast<uint32_t>(nameLength);
                const uint8_t zeros[4] = {};
                WriteInt32('name', true);
                // The length word, the text and the padding, matching NamePadding's count in
                // StreamSize.
                WriteInt32(4 + length + NamePadding(length), true);
                WriteInt32(length, true);
                Write(lookName, length);
                Write(zeros, NamePadding(length));
            }
            WriteInt32('strn', true);
            WriteInt32(8, true);
            WriteDouble(lookStrength, true);
        }
        if ((mask & kInputTool) && inputTool) WriteIOTool('inpt', *inputTool, true);
        if ((mask & kOutputTool) && outputTool) WriteIOTool('outp', *outputTool, false);
        if ((mask & kPreviewTool) && previewTool) WriteIOTool('prvu', *previewTool, false);
        // Commit is reached only after every chunk was written; any throw before it goes to
        // CloseQuietly and returns false.
        Commit();
        Close();
        return true;
    } catch (...) {
        CloseQuietly();
        return false;
    }
}

// A throw here or in WriteChunk ends Write's try block, so the whole stream is abandoned.
void PresetFile::WriteImage(uint32_t id, const Image& image) {
    // An image without pixels cannot keep the size the stream promises.
    if (image.width > 0 && image.height > 0 && !image.pixels) throw Damaged{};
    ImageRecord::WriteChunk(*this, id, image);
}

void PresetFile::WriteIOTool(uint32_t id, const IOBase& tool, bool replaceAspect) {
    // For the input tool, the value at DefaultExemptIndex is replaced by the Pipeline's pixel
    // aspect; other tools get exempt -1 and are written unchanged.
    const int exempt = replaceAspect ? tool.DefaultExemptIndex() : -1;
    const double aspect = exempt >= 0 ? StoredPixelAspect() : 0.0;
    WriteInt32(id, true);
    WriteInt32(kToolHeadBytes + 8 * static_cast<uint32_t>(tool.ValueCount()), true);
    WriteInt32(tool.toolId, true);
    // The flags word is written as 0, and ReadIOTool skips it.
    WriteInt32(0, true);
    WriteInt32(static_cast<uint32_t>(tool.ValueCount()), true);
    for (int i = 0; i < tool.ValueCount(); ++i) WriteDouble(i == exempt ? aspect : tool.values[static_cast<size_t>(i)], true);
}

// ---- reading ----

bool PresetFile::ReadLook(const XFileSpec& spec, uint32_t mask) {
    Reset(mask);
    const bool whole = ReadAll(spec);
    // A stream cut at a chunk boundary reads whole; only the count tells the chain is short.
    if ((kindsMask & kTools) && toolChunks < toolCount) return false;
    // Both must hold: the walk completed and the stream's type matched kType.
    return whole && type == kType;
}

void PresetFile::OnChunk(uint32_t id) {
    // Throws Damaged when the chunk has fewer bytes left than the read needs; the comparison is
    // made in 64 bits.
    const auto need = [this](uint64_t bytes) {
        if (bytes > ChunkBytesLeft()) throw Damaged{};
    };
    switch (id) {
        case 'flag':
            need(4);
            flagValue = ReadInt32(true);
            break;
        case 'strn': {
            need(8);
            const double value = ReadInt64(true);
            // Not a number would reach every pixel of every render; such a strength is no strength.
            if (std::isfinite(value)) strength = value;
            break;
        }
        case '#tls':
            // Tool-related chunks are passed over unless the mask asks for tools.
            if (!(kindsMask & kTools)) break;
            need(4);
            toolCount = ReadInt32(true);
            break;
        case 'tool':
        case 'cust':
            if (!(kindsMask & kTools)) break;
            // Counted before ReadTool runs, so chunks of unknown kinds still count toward
            // ReadLook's count check.
            ++toolChunks;
            ReadTool(id == 'cust');
            break;
        case 'name': {
            if (!(kindsMask & kTools)) break;
            need(4);
            const uint32_t length = ReadInt32(true);
            // The length is checked against the chunk before any string is allocated for it.
            need(length);
            if (length == 0) break;
            std::string text(length, '\0');
            Read(text.data(), length);
            name.assign(text.c_str());  // up to the first zero byte
            break;
        }
        case 'imag':
        case 'imgi':
        case 'imgo':
            // Only the one image asked for is decoded; other image chunks are passed over.
            if ((kindsMask & kImages) && id == wantedImageId) ReadImage();
            break;
        case 'inpt':
            if (kindsMask & kInputTool) ReadIOTool(inputTool, true);
            break;
        case 'outp':
            if (kindsMask & kOutputTool) ReadIOTool(outputTool, false);
            break;
        case 'prvu':
            if (kindsMask & kPreviewTool) ReadIOTool(previewTool, false);
            break;
        default:
            break;
    }
}

namespace {

// Reads n values into the tool: values beyond its own count are dropped, parameters beyond n keep
// their defaults, and a value that is not a finite number keeps the default too.
void ReadValues(XFile& file, ToolBase& tool, uint32_t n, int exempt, double exemptValue) {
    // All n values are read, so the stream moves past them even when the tool keeps fewer.
    for (uint32_t i = 0; i < n; ++i) {
        const double value = file.ReadInt64(true);
        if (i < static_cast<uint32_t>(tool.ValueCount()) && std::isfinite(value))
            tool.values[i] = value;
    }
    // The exempt slot is overwritten last, whatever the stream held for it.
    if (exempt >= 0 && exempt < tool.ValueCount()) tool.values[static_cast<size_t>(exempt)] = exemptValue;
}

}  // namespace

void PresetFile::ReadTool(bool custom) {
    // Every reader of the record takes it as text: the byte after a full-length name stays zero.
    char customName[ToolBase::kCustomNameBytes + 1] = {};
    if (custom) {
        if (ChunkBytesLeft() < ToolBase::kCustomNameBytes) throw Damaged{};
        Read(customName, ToolBase::kCustomNameBytes);
    }
    if (ChunkBytesLeft() < kToolHeadBytes) throw Damaged{};
    const ToolId toolId = ReadInt32(true);
    const uint32_t flags = ReadInt32(true);
    const uint32_t n = ReadInt32(true);
    // n is checked in 64 bits before any value is read; for example, n 0x20000000 needs 2^32
    // bytes, more than any chunk can hold.
    if (uint64_t{n} * 8 > ChunkBytesLeft()) throw Damaged{};
    std::unique_ptr<ToolBase> tool(CreateTool(toolId));
    if (!tool) return;  // a kind this program does not know: the rest of its chunk is skipped
    tool->flags = static_cast<int32_t>(flags & 0xFF);
    tool->bypassed = (flags & kBypassBit) != 0;
    if (custom) std::memcpy(tool->customName, customName, sizeof customName);
    ReadValues(*this, *tool, n, -1, 0.0);
    tool->Spare(static_cast<int>(creator));
    // The tool stays owned by the unique_ptr until the list holds it, so a throw from push_back
    // frees it.
    tools.push_back(tool.get());
    tool.release();
}

void PresetFile::ReadIOTool(IOBase*& slot, bool replaceAspect) {
    if (ChunkBytesLeft() < kToolHeadBytes) throw Damaged{};
    const ToolId toolId = ReadInt32(true);
    (void)ReadInt32(true);
    const uint32_t n = ReadInt32(true);
    if (uint64_t{n} * 8 > ChunkBytesLeft()) throw Damaged{};
    std::unique_ptr<ToolBase> made(CreateTool(toolId));
    // Only an input or output kind can take an I/O slot; anything else is skipped like an unknown id.
    auto* io = dynamic_cast<IOBase*>(made.get());
    if (!io) return;
    // Ownership moves from made to tool with no moment when nothing owns it.
    made.release();
    std::unique_ptr<IOBase> tool(io);
    ReadValues(*this, *tool, n, replaceAspect ? tool->DefaultExemptIndex() : -1, pixelAspect_);
    tool->Spare(static_cast<int>(creator));
    // A later chunk of the same kind replaces the earlier one, whose tool is deleted.
    delete slot;
    slot = tool.release();
}

void PresetFile::ReadImage() {
    // A null imageTarget makes this a size check only.
    ImageRecord::Read(*this, ChunkBytesLeft(), imageTarget);
    imageFound = true;
    // Under LoadImage the walk ends as soon as the wanted image has been read.
    if (imageAlone_) EndWalk();
}

bool PresetFile::Check(const XFileSpec& spec, uint32_t mask) {
    // Any exception from the walk, Damaged included, becomes false.
    try {
        return ReadLook(spec, mask);
    } catch (...) {
        return false;
    }
}

bool PresetFile::LoadToolsInto(const XFileSpec& spec, PipelineScope::ToolList& target) {
    try {
        if (!ReadLook(spec, kTools)) return false;
        // Clones are gathered in a separate list, and target is swapped only once all are made, so
        // a failure leaves target untouched. A tool whose Clone returns null is left out.
        PipelineScope::ToolList copies;
        copies.reserve(tools.size());
        for (const ToolBase* tool : tools)
            if (ToolBase* copy = tool->Clone()) copies.push_back(copy);
        target.Clear();
        target.swap(copies);
        return true;
    } catch (...) {
        return false;
    }
}

// Reset is not called, so tools and I/O tools from an earlier read stay; kindsMask is set to
// images only, so the walk leaves them alone.
bool PresetFile::LoadImage(const XFileSpec& spec, uint32_t imageId, Image* target) {
    kindsMask = kImages;
    wantedImageId = imageId;
    imageTarget = target;
    imageFound = false;
    imageAlone_ = true;
    // The walk's own result is ignored; only whether the wanted image was found decides.
    ReadAll(spec);
    imageAlone_ = false;
    imageTarget = nullptr;
    return imageFound;
}

void PresetFile::ReadIOToolIds(const XFileSpec& spec, ToolId& inputId, ToolId& outputId) {
    Reset(kInputTool | kOutputTool);
    // Set before the walk, since ReadIOTool writes this value at the input tool's exempt index.
    pixelAspect_ = StoredPixelAspect();
    ReadAll(spec);
    if (inputTool) inputId = inputTool->toolId;
    if (outputTool) outputId = outputTool->toolId;
}

}  // namespace LookPreset
