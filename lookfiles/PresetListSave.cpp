// Saving looks into the library.
#include <cstdio>
#include <cstring>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "platform/fs/FileIO.h"
#include "lookfiles/UserFileName.h"
#include "platform/paths/Paths.h"

namespace {

constexpr const char* kLookExtension = ".vu5";

// A link in the library may lead anywhere: what it leads to is replaced only when it is a look, or
// when nothing is there yet. A look another stream or editor is reading is still a look.
bool LinkLeadsToOtherThanALook(const std::string& path) {
    std::string target;
    if (FileIO::FollowLinks(path.c_str(), target) != 0) return true;
    if (target == path || FileIO::SizeOf(target.c_str()) < 0) return false;
    return !PresetList::IsLookFile(XFileSpec(target), XFile::OpenMode::kReadUnlocked);
}

}  // namespace

bool PresetList::SaveLook(const XFileSpec& target, const Image* icon, const PipelineScope::Handover* look,
                          double lookStrength) {
    using Kind = LookPreset::PresetFile::Kind;
    uint32_t mask = Kind::kTools | Kind::kImages | Kind::kInputTool | Kind::kOutputTool | Kind::kPreviewTool;
    if (Pipeline::Exists() && Pipeline::Instance().ioToolsHidden) mask = Kind::kTools | Kind::kImages;
    // The name of the library look the current look was taken from, not the file's.
    std::string name;
    const LookSelection selection = LookSelection::Current();
    if (selection.category == LookSelection::kUntitled && selection.index == LookSelection::kUntitled)
        name = LookSelection::kUntitledName;
    else if (selection.category >= 0 && selection.index >= 0)
        GetLookName(selection.category, selection.index, name);
    XFileSpec spec = target;
    spec.SetExtension(kLookExtension);
    if (!spec.memoryBlock && LinkLeadsToOtherThanALook(spec.path)) return false;
    LookPreset::PresetFile file;
    const char* lookName = name.empty() ? nullptr : name.c_str();
    const int nameLength = static_cast<int>(name.size());
    // Written beside the target and moved over it only when whole: a failed save leaves the old look.
    if (!(look ? file.Save(spec, mask, *look, lookStrength, icon, nullptr, nullptr, lookName, nameLength)
               : file.Save(spec, mask, icon, nullptr, nullptr, lookName, nameLength)))
        return false;
    Reload();
    return true;
}

bool PresetList::SaveCustomLook(const std::string& name) {
    // A typed name becomes a file name: one that could leave the custom folder, or that the file
    // system would refuse, is turned down before anything is written.
    const UserNameProblem problem = CheckUserFileName(name, std::strlen(kLookExtension));
    if (problem != UserNameProblem::kNone) {
        Tell(UserNameProblemKey(problem), UserNameProblemText(problem));
        return false;
    }
    if (!ProgramCustomFolder.empty()) XFile::CreateFolder(ProgramCustomFolder.c_str());
    const std::string& folder = UserCustomFolder.empty() ? ProgramCustomFolder : UserCustomFolder;
    if (folder.empty()) {
        Tell("look.save.failed", "Sorry, an error occurred while attempting to save the file.");
        return false;
    }
    // The name as typed, dots and all: it has no extension of its own to replace.
    XFileSpec target(Platform::JoinPath(folder, name + kLookExtension));
    // A read-only look (or what its link leads to) is not replaced: said before the user is asked.
    std::string resolved;
    if (FileIO::ResolveReplaceable(target.path.c_str(), resolved) != 0) {
        Tell("look.save.readonly", "This look cannot be replaced: its file is read-only or is not an ordinary file.");
        return false;
    }
    if (LinkLeadsToOtherThanALook(target.path)) {
        Tell("look.save.notalook", "This look cannot be replaced: its name is a link to a file that is no look.");
        return false;
    }
    if (XFile::GetFileSize(target.path) != 0) {
        char question[300];
        std::snprintf(question, sizeof question,
                      Text("look.replace", "There is already a custom look named \"%s\". Do you want to replace it?").c_str(),
                      name.c_str());
        if (!hooks_.askReplace || !hooks_.askReplace(question)) return false;
    }
    const bool saved = hooks_.saveCurrentLook ? hooks_.saveCurrentLook(target) : SaveLook(target, nullptr);
    if (!saved) {
        Tell("look.save.failed", "Sorry, an error occurred while attempting to save the file.");
        return false;
    }
    for (int c = 0; c <= GetCategoryCount(); ++c) {
        PresetList* category = GetCategory(c);
        if (category->name_ != kCustomCategory) continue;
        const int index = category->files_.Find(name.c_str());
        if (index >= 0) {
            LookSelection::Current() = {c, index};
            break;
        }
    }
    return true;
}
