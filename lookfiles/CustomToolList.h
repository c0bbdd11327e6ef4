#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lookfiles/CustomToolFile.h"
#include "lookfiles/UserFileName.h"
#include "lookfiles/XFileNameList.h"

// The editor's index of custom tool files: for each of the five palette categories the files of a
// folder beside the program and of one in the user's data folder, each with its icon. Used on the
// user-interface thread only.
class CustomToolList {
public:
    using Image = CustomToolFile::Image;
    static constexpr int kCategoryCount = CustomToolFile::kCategoryCount;

    // Admits files whose header has the type 'VU5t', whatever their extension.
    class FileList : public XFileNameList {
    public:
        bool Accept(const Entry& entry) override;
    };

    // Why AddTool or RenameTool did not save.
    enum class Failure { kNone, kBadCategory, kBadName, kExists, kNoFolder, kWriteFailed, kNotFound, kMoveFailed };

    static CustomToolList& Instance();
    static const char* CategoryName(int category);  // "Subject", "Matte", "Lens", "Camera", "Post"

    CustomToolList() = default;
    CustomToolList(const CustomToolList&) = delete;
    CustomToolList& operator=(const CustomToolList&) = delete;

    // Program folders: "Custom Tools/<category>" in programFolder; user folders:
    // "Revivazero/Custom Tools/<category>" in userDataFolder. An empty argument leaves those paths
    // empty. Creates the folders it can.
    void InitFolders(const std::string& programFolder, const std::string& userDataFolder);
    // InitFolders with the program's own folder and the user's data folder ($XDG_DATA_HOME).
    void InitFolders();
    void Reload();
    void LoadCategory(int category);

    int GetCount(int category) const;
    bool GetFileSpec(int category, int index, XFileSpec& out) const;
    // The entry's icon (empty when its file has none), owned by the list until the category's next
    // load; null outside the list.
    const Image* GetEntry(int category, int index) const;
    // Byte-for-byte against the titles of both folders' entries.
    bool Contains(int category, const char* name) const;

    // Saves the tool under its own name (tool.name) as a new file in the category's user folder
    // (the program folder when the user folder is unknown) and reloads the category. Never writes
    // over a file that exists, and never uses a name that could leave the folder.
    bool AddTool(const CustomToolFile::Tool& tool, const Image* icon, Failure* why = nullptr);
    // Gives the file titled currentName the new name, in the folder it lies in, and reloads the
    // category. Fails when no entry bears currentName or the new name is taken.
    bool RenameTool(int category, const char* currentName, const char* newName, Failure* why = nullptr);

    const std::string& ProgramFolder(int category) const { return categories_[Index(category)].files.folderPath; }
    const std::string& UserFolder(int category) const { return categories_[Index(category)].userFolder; }

    // The text catalogue key and the English text for a failure the user should be told of.
    static const char* FailureKey(Failure failure);
    static const char* FailureText(Failure failure);

private:
    struct Category {
        FileList files;  // its folderPath is the program folder
        std::string userFolder;
        std::vector<std::unique_ptr<Image>> icons;
    };
    static bool Valid(int category) { return category >= 0 && category < kCategoryCount; }
    static size_t Index(int category) { return Valid(category) ? static_cast<size_t>(category) : 0; }

    Category categories_[kCategoryCount];
};
