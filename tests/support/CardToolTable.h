#pragma once
// Every tool kind of the catalogue with settings that make it visible and how closely its card
// program must agree with its processor render: the one table the card tests take their
// tolerances from.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/tools/IOBase.h"
#include "core/tools/ToolCatalogue.h"

namespace CardTools {

using Values = std::vector<std::pair<int, double>>;  // index, value over the defaults

// Tools whose card render parts from the processor's by design: rendered and measured, and
// compared where they agree by the tests named here.
//  - mask, msk2: on the card a mask leaves its weight in t1 for the tool that blends by it, while the
//    processor applies the mask's mode itself (MaskKeyToolsGpu compares the weights).
//  - powk: on the card its alpha carries the key where the processor keeps the picture's, and its
//    ellipse is symmetric where the processor's is not (MaskKeyToolsGpu compares it mode by mode).
//  - skin: the card marks rounded grid cells with a tent-shaped line, the processor a fractional
//    period with fractional coverage (StreakGrainTools compares them where the grids coincide).
inline const std::vector<std::string_view> kPartingByDesign = {"mask", "msk2", "powk", "skin"};

inline bool PartsByDesign(std::string_view id) {
    return std::find(kPartingByDesign.begin(), kPartingByDesign.end(), id) != kPartingByDesign.end();
}

enum class Agreement {
    kPixels,          // every pixel within the tolerance
    kGrain,           // noise differs by design: the grain's mean and spread within the tolerance
    kCardOnly,        // no processor render: the processor leaves the picture, so only defaults compare
};

struct Setting {
    const char* id;
    Values values;
};

struct Entry {
    const char* id;
    Values visible;          // values that make the tool change a photograph
    float tolerance;         // largest difference of a colour channel (kGrain: of the means)
    float mean = 0.0f;       // with it, the mean difference over the picture too (kGrain: the spreads' relative one)
    Agreement agreement = Agreement::kPixels;
    bool alpha = false;      // alpha is compared too
    float floor = 0.0f;      // the picture is raised to this first (log encodings: -inf at 0 on the processor)
    std::optional<Setting> before = std::nullopt;  // a tool ahead of this one, for tools that act on what came before
    // Agrees on colours in 0..1 only (photographs are; a look's colours need not be).
    bool unitRangeOnly = false;
    // Without "Show Key:" the card keeps the picture's colour and only alpha carries the key (by
    // design; the processor puts it into every channel): at the defaults only alpha is compared.
    bool keyInAlphaOnly = false;
};

// Point tools agree to 1e-3: the same maths, with the card's power, logarithm and reciprocal square
// root at their precision. Above a sigma of 3 pixels the processor blurs with a recursive Gaussian
// whose sigma follows the size through a table, while the card decimates in octaves and enlarges by
// B-splines: the kernels differ in width and shape, so the blurring tools part at the photographs'
// sharp edges (measured up to 0.12) and hardly elsewhere (mean up to 0.005); a combining fault moves
// the mean by several hundredths. The streak tools boost keyed highlights, where the processor's
// narrower kernel leaves peaks higher: bounds 0.7 and 0.012. Film grain starts from the same noise
// but softens it with other kernels: the means of what it adds agree to 0.01 and its spreads to half
// the processor's.
inline constexpr float kBlurEdge = 0.12f, kBlurMean = 0.005f, kStreakEdge = 0.7f, kStreakMean = 0.012f;

inline const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        // Exposure, film process and tone.
        {"expo", {{0, 1.5}}, 1e-3f},
        {"blby", {{0, 40.0}, {1, -0.3}}, 1e-3f},
        {"nbby", {{0, 40.0}, {1, -0.3}}, 1e-3f},
        {"diff", {{0, 10.0}, {1, 3.0}, {2, 40.0}, {3, 20.0}, {4, 0.5}, {5, 0.25}, {6, 0.9}, {7, 0.8}, {8, 1.1}}, kBlurEdge, kBlurMean},
        {"dif2", {{0, 10.0}, {1, 3.0}, {2, 40.0}, {3, 20.0}, {4, 0.25}, {5, 0.9}, {6, 0.8}, {7, 1.1}}, 1e-3f, 0.0f,
         Agreement::kCardOnly},
        {"cont", {{0, 0.6}, {1, 0.3}, {2, 0.5}}, 1e-3f},
        {"ccon", {{0, 0.25}, {1, 0.3}, {2, 1.4}, {3, 0.8}, {4, 1.1}}, 1e-3f},
        {"fltr", {{0, 1.2}, {1, 0.9}, {2, 0.7}, {3, 0.4}}, 1e-3f},
        {"tele", {{0, 10.0}, {1, 60.0}, {2, 0.5}}, kBlurEdge, kBlurMean},
        {"pola", {{0, 30.0}, {1, 60.0}, {2, 0.2}}, 1e-3f},
        {"mono", {{0, 0.5}, {1, 0.3}, {2, 0.4}}, 1e-3f},
        {"vign", {{0, 10.0}, {1, -15.0}, {2, 0.6}, {3, 0.5}, {4, 0.3}, {5, 80.0}, {6, 0.5}, {7, 0.3}, {8, 0.6}, {9, 1.4}}, 1e-3f},
        {"grad", {{0, -30.0}, {1, -20.0}, {2, 25.0}, {3, 30.0}, {4, 0.7}, {5, 70.0}, {6, -0.5}, {7, 1.5}, {8, 0.6}, {9, 0.3}}, 1e-3f},
        {"anam", {{0, 20.0}, {1, 0.5}, {2, 0.4}, {3, 1.0}, {4, 1.0}, {5, 0.5}, {6, 1.0}, {7, 0.8}, {8, 0.6}}, kStreakEdge, kStreakMean},
        {"flex", {{0, -2.0}, {1, 0.3}, {2, 1.0}, {3, 0.5}, {4, 0.2}}, 1e-3f},
        {"crev", {{0, 65.0}, {1, 0.2}}, 1e-3f},
        {"strk", {{0, 10.0}, {1, 1.0}, {2, 0.5}}, kStreakEdge, kStreakMean},
        {"lift", {{0, 2.5}, {1, 0.2}, {2, 1.05}, {3, 0.97}, {4, 1.1}}, 1e-3f},
        {"dflr", {{0, 10.0}, {1, 70.0}, {2, -0.5}}, kBlurEdge, kBlurMean},
        {"satu", {{0, 160.0}, {1, 0.3}}, 1e-3f},
        {"shol", {{0, 0.4}, {1, 0.9}, {2, 70.0}}, 1e-3f},
        {"ashl", {{0, 100.0}}, 1e-3f, 0.0f, Agreement::kPixels, false, 0.0f, Setting{"expo", {{0, 1.0}}}},
        {"lggn", {{0, 2.2}, {1, 60.0}, {2, 0.3}, {3, 1.1}, {4, 0.95}, {5, 1.05}, {6, 1.3}, {7, 0.8}, {8, 1.0},
                  {9, 1.2}, {10, 0.9}, {11, 1.1}}, 1e-3f},
        {"oggn", {{0, 1.6}, {1, 80.0}, {3, 1.05}, {4, 0.97}, {5, 1.02}, {6, 1.2}, {10, 1.15}}, 1e-3f},
        {"3wcc", {{0, 0.3}, {1, 0.45}, {2, 0.6}, {3, 80.0}, {4, 1.2}, {5, 0.9}, {6, 1.1}, {7, 0.95}, {8, 1.05},
                  {9, 1.0}, {10, 0.9}, {11, 1.0}, {12, 1.2}}, 1e-3f},
        {"2stp", {{0, 30.0}, {1, 0.5}}, 1e-3f},
        {"3stp", {{0, 4.0}, {1, 0.3}}, 1e-3f},
        {"chab", {{0, 40.0}, {1, -25.0}, {2, 60.0}}, 1e-3f},
        {"curv", {{0, 0.3}, {1, 0.1}, {2, -0.2}, {3, 0.2}, {5, 0.02}, {8, -0.03}, {9, -0.4}, {10, 0.2}, {15, 0.05},
                  {20, 0.5}, {21, -0.3}, {27, 0.8}, {31, 0.04}, {34, -0.1}, {36, 2.2}}, 1e-3f},
        {"edgs", {{0, 8.0}, {1, 3.0}, {2, 10.0}, {3, -5.0}, {4, 0.3}, {5, 0.5}}, kBlurEdge, kBlurMean},
        // The card turns each axis in a frame shrunk to 0.7 of the shorter side over the longer, the
        // processor to the shorter side over the diagonal: its streaks reach further (mean 0.021).
        {"star", {{0, 10.0}, {1, 0.5}, {2, 0.2}, {3, 0.0}, {4, 30.0}, {5, 1.0}, {6, 1.0}, {7, 1.0}}, kStreakEdge, 0.03f},
        {"wmcl", {{0, 0.5}, {1, -0.3}, {2, 0.2}}, 1e-3f},
        {"dsat", {{0, 40.0}, {1, 130.0}, {2, 70.0}, {3, 0.3}, {4, 0.45}, {5, 0.6}, {6, 0.25}}, 1e-3f},
        {"fill", {{0, 0.4}, {1, 1.2}, {2, 1.0}, {3, 0.8}, {4, 0.6}}, 1e-3f, 0.0f, Agreement::kCardOnly},
        {"fgrn", {{0, 1.0}, {1, 15.0}, {6, 30.0}, {7, 60.0}, {8, 100.0}, {9, 1.0}, {10, 0.8}, {11, 1.2}}, 0.01f, 0.5f,
         Agreement::kGrain},
        {"spex", {{0, 1.0}, {1, -10.0}, {2, 12.0}, {3, 0.5}, {4, 0.4}, {5, 0.4}, {6, 90.0}, {7, 1.2}, {8, 0.8}, {9, 1.0}}, 1e-3f},
        {"grex", {{0, -1.0}, {1, -30.0}, {2, -20.0}, {3, 25.0}, {4, 30.0}, {5, 0.3}, {6, 60.0}, {7, 1.2}, {8, 0.8}, {9, 1.0}}, 1e-3f},
        {"spfi", {{0, 0.4}, {1, 1.2}, {2, 10.0}, {3, -15.0}, {4, 0.5}, {5, 0.4}, {6, 0.4}, {7, 80.0}, {8, 1.0}, {9, 0.7},
                  {10, 0.4}}, 1e-3f, 0.0f, Agreement::kCardOnly},
        {"film", {{0, 10.0}, {1, 3.0}, {3, -25.0}, {5, 25.0}}, kBlurEdge, kBlurMean},
        {"ssfl", {{0, 60.0}, {1, 10.0}, {2, -15.0}, {3, 0.5}, {4, 0.4}, {5, 0.4}, {6, 80.0}, {7, 1.0}, {8, 0.7}, {9, 0.4}}, 1e-3f},
        {"shfl", {{0, 40.0}, {1, 1.0}, {2, 0.7}, {3, 0.4}}, 1e-3f},
        {"inga", {{0, 1.8}}, 1e-3f},
        {"ouga", {{0, 1.8}}, 1e-3f},
        {"mask", {{1, 1.0}}, 1e-3f, 0.0f, Agreement::kPixels, true, 0.0f, Setting{"expo", {{0, 1.0}}}},
        {"dens", {{0, 0.8}, {1, -0.4}}, 1e-3f},
        // The card's HSL form saturates lightness and saturation.
        {"huer", {{0, 75.0}}, 1e-3f, 0.0f, Agreement::kPixels, false, 0.0f, std::nullopt, true},
        {"keyr", {{0, 0.95}, {1, 0.1}, {2, 0.1}, {17, 0.9}, {19, 1.0}, {24, 1.0}}, 1e-3f, 0.0f, Agreement::kPixels, true,
         0.0f, std::nullopt, false, true},
        {"rhsl", {{0, 10.0}, {3, 150.0}, {4, -40.0}, {12, 30.0}, {22, -20.0}}, 1e-3f},
        {"popt", {{0, 40.0}}, kBlurEdge, kBlurMean},
        // Above 1 the two roads part by up to 1.2 on photographs raised 2.5 times: still to be resolved.
        {"hrcv", {{0, 60.0}, {1, 1.0}, {2, 3.0}}, 1e-3f, 0.0f, Agreement::kPixels, false, 0.0f, std::nullopt, true},
        // Above 1 with a gamma below 1 the roads part (card 8.8, processor 1.2e8 from 5.2 at gamma 0.095): to be resolved.
        {"lgg2", {{0, 1.8}, {1, 70.0}, {2, 0.2}, {3, 1.05}, {6, 1.6}, {7, 0.6}, {8, 1.0}, {9, 1.1}}, 1e-3f, 0.0f,
         Agreement::kPixels, false, 0.0f, std::nullopt, true},
        {"cdl1", {{0, 1.5}, {1, 75.0}, {2, -0.3}, {3, 1.2}, {4, 0.9}, {5, 1.0}, {9, 1.1}, {10, 0.95}, {11, 1.0}}, 1e-3f},
        {"intr", {{1, 1.0}, {2, 0.5}}, 1e-3f, 0.0f, Agreement::kPixels, false, 0.0f, Setting{"expo", {{0, 1.0}}}},
        {"msk2", {{0, 1.0}, {1, 2.0}, {5, 30.0}, {6, 20.0}, {7, 30.0}, {8, 50.0}}, 1e-3f, 0.0f, Agreement::kPixels, true, 0.0f,
         Setting{"expo", {{0, 1.0}}}},
        {"powk", {{0, 2.0}, {41, 0.0}, {28, 1.0}, {33, 40.0}, {34, 30.0}, {42, 0.0}, {47, 20.0}, {48, 20.0}}, 1e-3f, 0.0f,
         Agreement::kPixels, true, 0.0f, Setting{"expo", {{0, 1.0}}}},
        {"flip", {}, 1e-3f},
        {"skin", {}, 1e-3f},
        {"ascs", {{0, 1.4}}, 1e-3f},
        // Input and output tools, rendered on their own with their values as the effective ones.
        {"vidi", {{0, 2.2}, {3, 0.5}, {4, 0.2}, {5, 0.4}, {6, 0.7}, {7, 0.3}, {8, 0.5}, {10, 0.2}, {11, 0.17}, {12, 0.25}}, 1e-3f},
        {"vido", {{7, 2.2}, {10, 0.5}, {11, 0.2}, {12, 0.4}, {13, 0.2}, {14, 0.15}, {15, 0.005}}, 1e-3f},
        {"vidp", {{7, 1.8}, {9, 1.0}}, 1e-3f},
        {"pani", {{0, 1.0}, {1, -0.5}}, 1e-3f},
        {"pano", {}, 1e-3f},
        {"cini", {{0, 0.5}, {1, 0.7}, {2, 0.6}, {3, 445.0}, {4, 0.2}, {5, 0.5}}, 1e-3f},
        {"cino", {{4, 0.5}, {5, 0.7}, {6, 0.6}, {7, 445.0}, {8, 0.2}}, 1e-3f, 0.0f, Agreement::kPixels, false, 1e-3f},
        {"test", {{0, 10.0}}, kBlurEdge, kBlurMean},
    };
    return table;
}

inline const Entry* Find(std::string_view id) {
    for (const Entry& e : Table())
        if (id == e.id) return &e;
    return nullptr;
}

inline ToolId IdOf(std::string_view id) {
    return (ToolId(static_cast<unsigned char>(id[0])) << 24) | (ToolId(static_cast<unsigned char>(id[1])) << 16) |
           (ToolId(static_cast<unsigned char>(id[2])) << 8) | ToolId(static_cast<unsigned char>(id[3]));
}

inline std::string NameOf(ToolId id) {
    return {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8), static_cast<char>(id)};
}

// A new tool of the id at its defaults with `values` over them; an input or output tool renders
// with its own values as the effective ones, as it does on its own.
inline std::unique_ptr<PipelineScope::ToolBase> Make(std::string_view id, const Values& values, int shown = -1) {
    std::unique_ptr<PipelineScope::ToolBase> tool(CreateTool(IdOf(id)));
    if (!tool) return tool;
    for (const auto& [index, value] : values) tool->values[static_cast<size_t>(index)] = value;
    if (auto* io = dynamic_cast<PipelineScope::IOBase*>(tool.get())) io->effectiveValues = io->values;
    tool->shownParameter = shown;
    return tool;
}

}  // namespace CardTools
