/*
 * Keeps a help entry for each tool kind that has one, read from the text catalogue the first time
 * any entry is needed, using the built-in English title and an empty body as fallbacks. A tool
 * lookup scans the sources for the id and falls back to the panels' general "Tool" entry. A row
 * topic is matched by its exact name to one of five panel help topics, and any other name gives
 * null.
 */
#include "ui/tools/ToolHelp.h"

#include <array>
#include <cstring>
#include <string>

#include "app/model/TextCatalog.h"
#include "ui/panels/PanelHelp.h"

namespace {

// One help source. A second id lets two kinds share one entry, as 'diff' and 'dif2' do.
struct Source {
    const char* key;    // the title's key; the paragraph's is key + ".body"
    const char* title;  // the title when the catalogue lacks it
    ToolId ids[2];      // 0 when the entry has one tool
};

// The texts, English and German, are the catalogue's.
constexpr Source kSources[] = {
    {"toolhelp.fltr", "Color Filter", {'fltr', 0}},
    {"toolhelp.expo", "Exposure", {'expo', 0}},
    {"toolhelp.cont", "Contrast", {'cont', 0}},
    {"toolhelp.ccon", "Color Contrast", {'ccon', 0}},
    {"toolhelp.lift", "Crush", {'lift', 0}},
    {"toolhelp.2stp", "2 Strip Process", {'2stp', 0}},
    {"toolhelp.3stp", "3 Strip Process", {'3stp', 0}},
    {"toolhelp.3wcc", "3-Way Color Corrector", {'3wcc', 0}},
    {"toolhelp.anam", "Anamorphic Flare", {'anam', 0}},
    {"toolhelp.ashl", "Auto Shoulder", {'ashl', 0}},
    {"toolhelp.mono", "Black & White", {'mono', 0}},
    {"toolhelp.chab", "Chromatic Aberration", {'chab', 0}},
    {"toolhelp.crev", "Color Reversal", {'crev', 0}},
    {"toolhelp.curv", "Curves", {'curv', 0}},
    {"toolhelp.dflr", "Deflare", {'dflr', 0}},
    {"toolhelp.diff", "Diffusion", {'diff', 'dif2'}},
    {"toolhelp.edgs", "Edge Softness", {'edgs', 0}},
    {"toolhelp.fill", "Fill Light", {'fill', 'shfl'}},
    {"toolhelp.fgrn", "Film Grain", {'fgrn', 0}},
    {"toolhelp.grex", "Grad Exposure", {'grex', 0}},
    {"toolhelp.grad", "Gradient", {'grad', 0}},
    {"toolhelp.flex", "Lightflex", {'flex', 0}},
    {"toolhelp.lggn", "Lift-Gamma-Gain", {'lggn', 0}},
    {"toolhelp.nbby", "Negative Bleach Bypass", {'nbby', 0}},
    {"toolhelp.oggn", "Offset-Gamma-Gain", {'oggn', 0}},
    {"toolhelp.blby", "Print Bleach Bypass", {'blby', 0}},
    {"toolhelp.dsat", "Ranged Saturation", {'dsat', 0}},
    {"toolhelp.satu", "Saturation", {'satu', 0}},
    {"toolhelp.shol", "Shoulder", {'shol', 0}},
    {"toolhelp.strk", "Shutter Streak", {'strk', 0}},
    {"toolhelp.pola", "Sky Filter", {'pola', 0}},
    {"toolhelp.spex", "Spot Exposure", {'spex', 0}},
    {"toolhelp.spfi", "Spot Fill", {'spfi', 'ssfl'}},
    {"toolhelp.star", "Star Filter", {'star', 0}},
    {"toolhelp.tele", "Telecine Net", {'tele', 0}},
    {"toolhelp.vign", "Vignette", {'vign', 0}},
    {"toolhelp.wmcl", "Warm/Cool", {'wmcl', 0}},
    {"toolhelp.film", "Swing-Tilt", {'film', 0}},
};
constexpr size_t kCount = std::size(kSources);
// Keeps the entry array and the source list at the same, fixed size.
static_assert(kCount == 38);

struct Table {
    std::array<HelpEntry, kCount> entries;
    Table() {
        const TextCatalog& catalog = TextCatalog::Instance();
        for (size_t i = 0; i < kCount; ++i) {
            const Source& s = kSources[i];
            // The body key for "toolhelp.expo", for example, is "toolhelp.expo.body". A missing
            // body falls back to an empty string.
            const std::string bodyKey = std::string(s.key) + ".body";
            entries[i] = {catalog.Lookup(s.key, s.title), nullptr, catalog.Lookup(bodyKey.c_str(), "")};
        }
    }
};

const Table& Entries() {
    // Built once, on the first call, so every entry is read from the catalogue at that moment.
    static const Table table;
    return table;
}

}  // namespace

const HelpEntry* ToolHelpEntry(ToolId id) {
    for (size_t i = 0; i < kCount; ++i)
        for (ToolId entryId : kSources[i].ids)
            if (entryId != 0 && entryId == id) return &Entries().entries[i];
    return PanelHelp(PanelHelpTopic::Tool);
}

const HelpEntry* ToolRowHelpEntry(const char* topic) {
    if (!topic) return nullptr;
    struct Topic {
        const char* name;
        PanelHelpTopic topic;
    };
    static constexpr Topic kTopics[] = {{"Exposure Compensation", PanelHelpTopic::ExposureCompensation},
                                        {"Contrast", PanelHelpTopic::Contrast},
                                        {"Pivot", PanelHelpTopic::Pivot},
                                        {"Gamma", PanelHelpTopic::Gamma},
                                        {"Strength", PanelHelpTopic::Strength}};
    for (const Topic& t : kTopics)
        if (std::strcmp(t.name, topic) == 0) return PanelHelp(t.topic);
    return nullptr;
}
