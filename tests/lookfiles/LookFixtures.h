#pragma once
#include <cstring>
#include <memory>

#include "StreamBytes.h"
#include "core/tools/IOBase.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"

// Small looks shared by the look-file tests: one written by hand from the format, one holding every
// tool kind.
namespace lookfixture {

using ToolBase = PipelineScope::ToolBase;
using IOBase = PipelineScope::IOBase;
using Image = LookPreset::PresetFile::Image;

inline ToolBase* Make(ToolId id) {
    ToolBase* tool = CreateTool(id);
    if (!tool) throw std::runtime_error("no tool " + ToolIdText(id));
    return tool;
}

inline IOBase* MakeIO(ToolId id) {
    auto* io = dynamic_cast<IOBase*>(Make(id));
    if (!io) throw std::runtime_error("not an I/O tool: " + ToolIdText(id));
    return io;
}

// The 2 x 1 icon: alpha 255, red 16, green 32, blue 48; then alpha 128, red 64, green 80, blue 96.
inline void FillIcon(Image& icon) {
    icon.AllocatePixels(2, 1, false);
    icon.pixels[0].argb = 0xFF102030;
    icon.pixels[1].argb = 0x80405060;
}

// Three tools (one bypassed, one with a custom name, one without values), a name, a strength, the
// icon, an input tool whose pixel aspect is replaced on writing, and an output tool without values.
struct SmallLook {
    PipelineScope::ToolList tools;
    Image icon;
    static constexpr double kStrength = 0.75;
    static constexpr const char* kName = "Night";

    SmallLook() {
        ToolBase* expo = Make('expo');
        expo->values = {0.5};
        expo->bypassed = true;
        ToolBase* blby = Make('blby');
        blby->values = {-1.25, 2.0};
        blby->flags = 3;
        std::strcpy(blby->customName, "Mine");
        tools.push_back(expo);
        tools.push_back(blby);
        tools.push_back(Make('flip'));
        FillIcon(icon);
    }
    // The look file's I/O slots take ownership.
    static void SetIOTools(LookPreset::PresetFile& look) {
        look.inputTool = MakeIO('pani');
        look.inputTool->values = {1.5, 2.5, 3.0};  // index 2 is the source's pixel aspect
        look.outputTool = MakeIO('pano');
    }

    // Written by hand from the format, with the source's pixel aspect in the input tool record.
    static StreamBytes Expected(double pixelAspect) {
        StreamBytes custom;
        custom.Text("Mine").Zeros(124).U32('blby').U32(3).U32(2).F64(-1.25).F64(2.0);
        return StreamBytes()
            .Header('VU5p', 8)
            .Chunk('flag', StreamBytes().U32(0))
            .Chunk('imag', StreamBytes().U32(2).U32(1).U32(8).Raw({0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60}))
            .Chunk('#tls', StreamBytes().U32(3))
            .Chunk('tool', StreamBytes().U32('expo').U32(0x100).U32(1).F64(0.5))
            .Chunk('cust', custom)
            .Chunk('tool', StreamBytes().U32('flip').U32(0).U32(0))
            .Chunk('name', StreamBytes().U32(5).Text("Night").Zeros(3))
            .Chunk('strn', StreamBytes().F64(0.75))
            .Chunk('inpt', StreamBytes().U32('pani').U32(0).U32(3).F64(1.5).F64(2.5).F64(pixelAspect))
            .Chunk('outp', StreamBytes().U32('pano').U32(0).U32(0));
    }
};

inline void ExpectSameTool(const ToolBase& a, const ToolBase& b, const std::string& where) {
    EXPECT_EQ(ToolIdText(a.toolId), ToolIdText(b.toolId)) << where;
    EXPECT_EQ(a.flags, b.flags) << where;
    EXPECT_EQ(a.bypassed, b.bypassed) << where;
    EXPECT_EQ(std::memcmp(a.customName, b.customName, sizeof a.customName), 0) << where;
    EXPECT_EQ(a.values, b.values) << where;
}

// Every kind of the catalogue, each with values away from its defaults; every second one named (the
// first with a name of 128 bytes), every third bypassed, flags from its position.
inline void FillEveryKind(PipelineScope::ToolList& tools) {
    int k = 0;
    for (const ToolKind& kind : ToolCatalogue()) {
        ToolBase* tool = Make(kind.id);
        for (int i = 0; i < tool->ValueCount(); ++i) tool->values[static_cast<size_t>(i)] = tool->DefaultValue(i) + 0.125 * (i + 1) + k;
        tool->flags = k & 0xFF;
        tool->bypassed = k % 3 == 0;
        if (k % 2) std::snprintf(tool->customName, sizeof tool->customName, "Custom %s %d", kind.className, k);
        if (k == 1)  // a name of the record's full length, with no terminator in the record
            for (int i = 0; i < ToolBase::kCustomNameBytes; ++i) tool->customName[i] = static_cast<char>('!' + i % 90);
        tools.push_back(tool);
        ++k;
    }
}

}  // namespace lookfixture
