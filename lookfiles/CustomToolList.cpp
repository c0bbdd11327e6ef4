/*
 * Keeps, for each tool category, a list of custom tool files drawn from a program folder and a
 * user folder, with one decoded icon per listed file, and saves or renames tool files in those
 * folders. InitFolders sets and creates the folder paths. LoadCategory fills a category's FileList
 * from both folders and rebuilds its icons in the same order, and the getters index that state by
 * category and position. AddTool and RenameTool change files on disk and then reload the category,
 * so indices taken before either call no longer hold.
 */
#include "lookfiles/CustomToolList.h"

#include <cstring>

#include "platform/paths/Paths.h"

namespace {

// Indexed by category number; CategoryName and both folder layouts use these as the last path
// component, so changing one changes the folder that is looked in.
constexpr const char* kCategoryNames[CustomToolList::kCategoryCount] = {"Subject", "Matte", "Lens", "Camera", "Post"};
constexpr const char* kExtension = ".g5t";

// Writes the reason only when the caller passed somewhere to put it; with the comma operator in
// the callers, one line both records the reason and returns false.
void Fail(CustomToolList::Failure* why, CustomToolList::Failure failure) {
    if (why) *why = failure;
}

}  // namespace

// A function-local static: it is built on the first call and is the same object on every later
// call.
CustomToolList& CustomToolList::Instance() {
    static CustomToolList list;
    return list;
}

// An out-of-range category gives an empty string instead of reading past the table.
const char* CustomToolList::CategoryName(int category) { return Valid(category) ? kCategoryNames[category] : ""; }

// Membership is decided by content: the type read from the file's header must match, whatever the
// file name says.
bool CustomToolList::FileList::Accept(const Entry& entry) {
    CustomToolFile file;
    file.ReadHeader(entry.spec);
    return file.type == CustomToolFile::kType;
}

// Only paths are set and folders created here; nothing is listed until Reload or LoadCategory
// runs. Each parent folder is created before its child, and an empty argument leaves that side's
// paths as they were.
void CustomToolList::InitFolders(const std::string& programFolder, const std::string& userDataFolder) {
    for (int c = 0; c < kCategoryCount; ++c) {
        Category& category = categories_[c];
        if (!programFolder.empty()) {
            const std::string tools = Platform::JoinPath(programFolder, "Custom Tools");
            XFile::CreateFolder(tools.c_str());
            category.files.folderPath = Platform::JoinPath(tools, kCategoryNames[c]);
            XFile::CreateFolder(category.files.folderPath.c_str());
        }
        if (!userDataFolder.empty()) {
            const std::string base = Platform::JoinPath(userDataFolder, "Revivazero");
            XFile::CreateFolder(base.c_str());
            const std::string tools = Platform::JoinPath(base, "Custom Tools");
            XFile::CreateFolder(tools.c_str());
            category.userFolder = Platform::JoinPath(tools, kCategoryNames[c]);
            XFile::CreateFolder(category.userFolder.c_str());
        }
    }
}

void CustomToolList::InitFolders() {
    InitFolders(Platform::ModuleFolder(), Platform::GetKnownFolder(Platform::KnownFolder::LocalAppData, true));
}

void CustomToolList::Reload() {
    for (int c = 0; c < kCategoryCount; ++c) LoadCategory(c);
}

// The program folder's files come first and the user folder's are appended after them, so low
// indices are program files. The icons are rebuilt in that same order, so icons[i] belongs to
// entry i.
void CustomToolList::LoadCategory(int category) {
    if (!Valid(category)) return;
    Category& cat = categories_[category];
    // Every plain file is offered to Accept, whatever its extension: the header decides.
    cat.files.Fill(cat.files.folderPath, 0, nullptr);
    if (!cat.userFolder.empty()) {
        FileList user;
        user.Fill(cat.userFolder, 0, nullptr);
        if (user.Count() > 0) cat.files.Append(user);
    }
    // The old icons are dropped before the new ones load, so a failure below leaves fewer icons
    // than files rather than stale ones.
    cat.icons.clear();
    // The loop stops at the first exception, so icons may cover only a prefix of the files;
    // GetEntry returns null for the rest.
    try {
        for (int i = 0; i < cat.files.Count(); ++i) {
            XFileSpec spec;
            cat.files.GetSpec(i, spec);
            auto icon = std::make_unique<Image>();
            CustomToolFile file;
            file.ReadIcon(spec, *icon);
            cat.icons.push_back(std::move(icon));
        }
    } catch (...) {
        // Out of memory: the later entries stay without icons.
    }
}

// An invalid category counts as empty, which also makes the index checks below reject it.
int CustomToolList::GetCount(int category) const { return Valid(category) ? categories_[category].files.Count() : 0; }

bool CustomToolList::GetFileSpec(int category, int index, XFileSpec& out) const {
    if (!Valid(category) || index < 0 || index >= GetCount(category)) return false;
    categories_[category].files.GetSpec(index, out);
    return true;
}

// Both the file count and the icon count are checked, since icons can be shorter than files after
// a failed load.
const CustomToolList::Image* CustomToolList::GetEntry(int category, int index) const {
    if (!Valid(category) || index < 0 || index >= GetCount(category)) return nullptr;
    const auto& icons = categories_[category].icons;
    return static_cast<size_t>(index) < icons.size() ? icons[static_cast<size_t>(index)].get() : nullptr;
}

// A null name is rejected before Find is called.
bool CustomToolList::Contains(int category, const char* name) const {
    return Valid(category) && name && categories_[category].files.Find(name) >= 0;
}

bool CustomToolList::AddTool(const CustomToolFile::Tool& tool, const Image* icon, Failure* why) {
    // Resetting the reason first means a success never leaves a stale reason behind.
    Fail(why, Failure::kNone);
    if (!Valid(tool.category)) return Fail(why, Failure::kBadCategory), false;
    // Reading stops at kNameBytes - 1 bytes, even when the name field holds no terminating zero.
    const std::string name(tool.name, strnlen(tool.name, CustomToolFile::kNameBytes - 1));
    // The check is given the extension's length, since the extension is appended to the name
    // below.
    if (CheckUserFileName(name, std::strlen(kExtension)) != UserNameProblem::kNone)
        return Fail(why, Failure::kBadName), false;
    const Category& cat = categories_[tool.category];
    // New tools go to the user folder when one is known, otherwise to the program folder.
    const std::string& folder = cat.userFolder.empty() ? cat.files.folderPath : cat.userFolder;
    if (folder.empty()) return Fail(why, Failure::kNoFolder), false;
    const std::string path = Platform::JoinPath(folder, name + kExtension);
    // Written under a name of its own first, then moved to the final name only when nothing has
    // that name: a file the listing does not show (another header, another letter case of a title)
    // is never written over.
    if (Platform::FileExists(path)) return Fail(why, Failure::kExists), false;
    // For example, "Warm" is staged as ".new Warm.g5t" in the same folder, so the move below never
    // crosses folders.
    const std::string staging = Platform::JoinPath(folder, ".new " + name + kExtension);
    CustomToolFile file;
    // A failed write returns before the move, so nothing ever carries the final name.
    if (!file.Write(XFileSpec(staging), tool, icon)) return Fail(why, Failure::kWriteFailed), false;
    try {
        XFile::Move(staging, path.c_str());
    } catch (...) {
        // A failure while deleting is swallowed, so the caller sees the move's failure instead.
        try {
            XFile::Delete(staging);
        } catch (...) {
        }
        // The reason is chosen by looking for the final path again: present means another file
        // took the name, absent means the save failed.
        return Fail(why, Platform::FileExists(path) ? Failure::kExists : Failure::kWriteFailed), false;
    }
    // The reload makes the new file appear and reads its icon; indices into this category may
    // shift.
    LoadCategory(tool.category);
    return true;
}

bool CustomToolList::RenameTool(int category, const char* currentName, const char* newName, Failure* why) {
    Fail(why, Failure::kNone);
    // A null name and a bad category are both reported as kBadCategory.
    if (!Valid(category) || !currentName || !newName) return Fail(why, Failure::kBadCategory), false;
    if (CheckUserFileName(newName, std::strlen(kExtension)) != UserNameProblem::kNone)
        return Fail(why, Failure::kBadName), false;
    const Category& cat = categories_[category];
    // Find searches the combined list, so the file can lie in either folder.
    const int index = cat.files.Find(currentName);
    if (index < 0) return Fail(why, Failure::kNotFound), false;
    std::string oldPath;
    cat.files.GetPath(index, oldPath);
    // The renamed file stays in the folder it lies in, so the next listing finds it again.
    const size_t slash = oldPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : oldPath.substr(0, slash);
    const std::string newPath = Platform::JoinPath(folder, std::string(newName) + kExtension);
    try {
        XFile::Move(oldPath, newPath.c_str());  // fails when the new name is taken
    } catch (...) {
        // Every failure of the move, a taken name included, is reported as kMoveFailed.
        return Fail(why, Failure::kMoveFailed), false;
    }
    LoadCategory(category);
    return true;
}

const char* CustomToolList::FailureKey(Failure failure) {
    // kBadCategory, kNoFolder, kWriteFailed, kNotFound and kMoveFailed all share the generic
    // save-failed key.
    switch (failure) {
    case Failure::kBadName: return "tool.name.bad";
    case Failure::kExists: return "tool.name.exists";
    case Failure::kNone: return "";
    default: return "tool.save.failed";
    }
}

const char* CustomToolList::FailureText(Failure failure) {
    // Falls back in the same way as FailureKey, so each key and its text stay paired.
    switch (failure) {
    case Failure::kBadName: return "A tool name cannot contain \"/\", \"\\\", \"..\" or control characters, nor begin with a dot.";
    case Failure::kExists: return "There is already a file with that name.";
    case Failure::kNone: return "";
    default: return "Couldn't save the file.";
    }
}
