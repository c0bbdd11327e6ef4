/*
 * Turns the text description of the starter looks into StarterLook records and writes each as a
 * look file. ParseStarterLooks reads it line by line: '#' starts a comment, "[name]" sets the
 * folder for the looks that follow, "look <name>" opens a look, and every other line adds a tool
 * with index=value pairs to the latest look, checked against the tool catalogue. Parsing stops at
 * the first line it refuses. WriteStarterLooks then makes the library folder and each look's
 * sub-folder readable by all, builds each look's tools with CreateTool and writes them with the
 * look writer.
 */
#include "lookfiles/starter/StarterLooks.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "core/tools/ToolBase.h"
#include "core/tools/ToolCatalogue.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/UserFileName.h"
#include "platform/paths/Paths.h"

namespace {

// Cuts spaces, tabs and carriage returns at both ends; a line of nothing else gives an empty
// string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Always answers false so callers can return it directly; lines are counted from 1, blank and
// comment lines included.
bool Fail(std::string& error, int line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

}  // namespace

bool ParseStarterLooks(std::istream& in, std::vector<StarterLook>& looks, std::string& error) {
    // On failure the looks parsed before the faulty line stay in the vector.
    looks.clear();
    std::string folder, raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        // Everything from the first '#' is dropped, so neither folder nor look names can hold a
        // '#'.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            if (line.back() != ']') return Fail(error, number, "a folder line ends with ']'");
            // "[]" gives an empty folder, sending the looks after it back to the library's top
            // folder.
            folder = Trim(line.substr(1, line.size() - 2));
            if (!folder.empty() && CheckUserFileName(folder, 0) != UserNameProblem::kNone)
                return Fail(error, number, "not a folder name: " + folder);
            continue;
        }
        // The prefix needs its space, and the name after it is trimmed.
        if (line.rfind("look ", 0) == 0) {
            StarterLook look;
            look.folder = folder;
            look.name = Trim(line.substr(5));
            if (CheckUserFileName(look.name, 4) != UserNameProblem::kNone)
                return Fail(error, number, "not a look name: " + look.name);
            looks.push_back(std::move(look));
            continue;
        }
        if (looks.empty()) return Fail(error, number, "a tool before the first look");
        std::istringstream words(line);
        std::string id;
        words >> id;
        // The four characters are packed with the first in the highest byte: "abcd" becomes
        // 0x61626364.
        if (id.size() != 4) return Fail(error, number, "not a tool id: " + id);
        StarterLook::Tool tool;
        tool.id = ToolId(static_cast<unsigned char>(id[0])) << 24 | ToolId(static_cast<unsigned char>(id[1])) << 16 |
                  ToolId(static_cast<unsigned char>(id[2])) << 8 | ToolId(static_cast<unsigned char>(id[3]));
        const ToolKind* kind = FindToolKind(tool.id);
        if (!kind) return Fail(error, number, "no tool " + id);
        // For "2=0.5", strtol stops at '=', index 2 must be below the tool's valueCount, and the
        // value is 0.5; "2x=1" fails because strtol stops at 'x', and "1=abc" or "1=inf" fails the
        // number test.
        for (std::string pair; words >> pair;) {
            const size_t equals = pair.find('=');
            char* end = nullptr;
            const long index = equals == std::string::npos ? -1 : std::strtol(pair.c_str(), &end, 10);
            if (equals == std::string::npos || end != pair.c_str() + equals || index < 0 || index >= kind->valueCount)
                return Fail(error, number, "not a value index of " + id + ": " + pair);
            const std::string valueText = pair.substr(equals + 1);
            const double value = std::strtod(valueText.c_str(), &end);
            if (valueText.empty() || *end != '\0' || !std::isfinite(value))
                return Fail(error, number, "not a number: " + pair);
            tool.values.emplace_back(static_cast<int>(index), value);
        }
        looks.back().tools.push_back(std::move(tool));
    }
    return true;
}

// Looks are written in order, so a failure leaves the files written before it in place.
bool WriteStarterLooks(const std::vector<StarterLook>& looks, const std::string& folder, std::string& error) {
    // The library is installed for every user: its folders are readable by all (the folder helpers
    // make private ones, for the user's own data).
    const auto shared = [&error](const std::string& path) {
        std::error_code failed;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec, failed);
        if (failed) error = "cannot open " + path + " to all users";
        return !failed;
    };
    // The comma expression sets the message and returns false; the library folder may need several
    // levels, while each look's folder is one level below it.
    if (Platform::EnsureDirectoryTree(folder) < 0) return error = "cannot make " + folder, false;
    if (!shared(folder)) return false;
    for (const StarterLook& look : looks) {
        std::string target = folder;
        if (!look.folder.empty()) {
            target = Platform::JoinPath(folder, look.folder);
            if (Platform::EnsureDirectory(target) < 0) return error = "cannot make " + target, false;
            if (!shared(target)) return false;
        }
        // Each tool starts with what CreateTool gives it, and only the listed values are
        // overwritten; parsing has already kept every index below the tool's valueCount.
        PipelineScope::ToolList tools;
        for (const StarterLook::Tool& tool : look.tools) {
            tools.push_back(CreateTool(tool.id));
            for (const auto& [index, value] : tool.values) tools.back()->values[static_cast<size_t>(index)] = value;
        }
        // Looks of one folder and name share one path.
        const std::string path = Platform::JoinPath(target, look.name + ".vu5");
        LookPreset::PresetFile file;
        if (!file.Write(XFileSpec(path), LookPreset::PresetFile::kTools, tools, nullptr, nullptr, nullptr,
                        look.name.c_str(), static_cast<int>(look.name.size()), 1.0))
            return error = "cannot write " + path, false;
    }
    return true;
}
