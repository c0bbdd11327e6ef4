#pragma once
#include <cstdint>
#include <vector>

#include "core/tools/ToolId.h"

// A read-only walk over a look stream held in memory, chunk by chunk, reporting what it finds
// through the virtual operations. It never opens a file, creates a tool or touches the Pipeline.
//
// The bytes come from hosts and peers, so every field is read only as far as the block reaches:
// bytes missing at the end read as zero, a value count larger than what is left stops at the end of
// the block (the handler gets the count as stored and the values that were there), and a chunk whose
// length is negative ends the walk rather than moving it backwards.
class LookDataParser {
public:
    static constexpr int kCustomNameBytes = 128;

    LookDataParser() = default;
    virtual ~LookDataParser();
    LookDataParser(const LookDataParser&) = delete;
    LookDataParser& operator=(const LookDataParser&) = delete;

    virtual void OnToolCount(uint32_t count);
    virtual void OnEnd();
    // flags: the lowest byte of the stored flags word. customName: 128 bytes, or null for a plain
    // tool. values lives for this call only and may hold fewer than valueCount entries (see above).
    virtual void OnTool(ToolId id, uint8_t flags, const char* customName, int valueCount, const std::vector<double>& values);
    virtual void OnInput(ToolId id, int valueCount, const std::vector<double>& values);
    virtual void OnOutput(ToolId id, int valueCount, const std::vector<double>& values);
    virtual void OnPreview(ToolId id, int valueCount, const std::vector<double>& values);
    // Reads the chunk's fields from the read position and calls the handler its id asks for.
    virtual void HandleChunk(uint32_t chunkId);

    // Walks data (not owned; the members point into it until the next Parse); OnEnd is called whatever the walk met.
    void Parse(const void* data, int32_t size);

    uint32_t streamType = 0;
    uint32_t creator = 0;
    const uint8_t* data = nullptr;
    int32_t readPosition = 0;
    int32_t dataSize = 0;
    uint32_t flagValue = 0;
    uint32_t toolCount = 0;

protected:
    // Copies up to count bytes (fewer at the end of the block) and advances past them.
    void ReadBytes(void* into, int32_t count);
    uint32_t ReadWord();
    double ReadDouble();

private:
    // tool id, a second word, value count, then the values.
    void ReadToolFields(ToolId& id, uint32_t& second, int& count, std::vector<double>& values);
};
