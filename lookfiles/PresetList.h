#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pipeline/Handover.h"
#include "core/tools/GenericWorld.h"
#include "lookfiles/LookSelection.h"
#include "lookfiles/XFileNameList.h"

namespace SampleLook {
class Builder;
}

// The look library: the look files of a library folder beside the program (category 0, the process
// instance itself) and of its sub-folders (categories 1 to n, one per sub-folder that holds looks),
// each look with its icon and a sample look that renders it on the sample image. Used on the
// user-interface thread only; sample looks are given up through the Pipeline, never deleted here.
class PresetList {
public:
    using Image = GenericWorld<Int8PixelARGB>;

    // Admits files whose header has the type 'VU5p' and the creator 7 or 8, whatever their extension.
    // A look's title is its file name less the extension, so a typed "Warm v1.2" is listed as typed.
    // A file a writer holds is listed unread, and read when it is applied.
    class FileList : public XFileNameList {
    public:
        bool Accept(const Entry& entry) override;
        void MakeTitle(std::string&) const override {}
    };

    // What the library needs of the editor above it. Unset members: no question is asked (answer
    // Cancel), messages are dropped, the look is saved without an icon, texts are the English ones.
    struct Hooks {
        // AskOkCancel with the labels "Replace" and "Cancel"; true for OK.
        std::function<bool(const std::string& question)> askReplace;
        std::function<void(const std::string& message)> showMessage;
        // SaveCurrentLook: draws the icon, calls SaveLook and refreshes the preset tray.
        std::function<bool(const XFileSpec& target)> saveCurrentLook;
        // The text catalogue: the text for key, or english.
        std::function<std::string(const char* key, const char* english)> text;
    };

    static constexpr const char* kCustomCategory = "Custom";

    // Set by InitFolders; empty until then.
    static XFileSpec CurrentSessionSpec;
    static std::string ProgramCustomFolder;
    static std::string UserCustomFolder;

    static PresetList& Instance();

    // The header has the type 'VU5p' and the creator 7 or 8: what the library lists as a look.
    // kReadUnlocked tells a look a writer holds open too.
    static bool IsLookFile(const XFileSpec& spec, XFile::OpenMode mode = XFile::OpenMode::kRead);

    PresetList() = default;
    virtual ~PresetList();
    PresetList(const PresetList&) = delete;
    PresetList& operator=(const PresetList&) = delete;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // Library folder "Dovuz" in programFolder; the session file and the user's custom folder under
    // userDataFolder/Revivazero. An empty argument leaves its paths as they are.
    void InitFolders(const std::string& programFolder, const std::string& userDataFolder);
    // InitFolders with the program's own folder and the user's data folder ($XDG_DATA_HOME).
    void InitFolders();
    void Reload();
    // Rebuilds this category's entries, icons and sample looks from its folder.
    void LoadCategory();
    void Clear();

    // 0 is the instance itself, 1 to GetCategoryCount the sub-folders; null otherwise.
    PresetList* GetCategory(int index);
    int GetCategoryCount() const { return static_cast<int>(categories_.size()); }
    const std::string& GetCategoryName() const { return name_; }
    const std::string& FolderPath() const { return files_.folderPath; }
    int GetLookCount() const { return files_.Count(); }

    // Index rules: an unknown category or an index outside the list leaves out untouched (false)
    // or gives null. The images and builders stay the library's, valid until Reload or Clear.
    bool GetLookFileSpec(int category, int index, XFileSpec& out);
    void GetLookName(int category, int index, std::string& out);
    const Image* GetLookIcon(int category, int index);
    const Image* GetLookThumbnail(int category, int index);
    SampleLook::Builder* GetSampleLook(int category, int index);

    // categoryName null searches every category; (null, "Untitled Look") is the untitled look (-2, -2).
    bool FindLookByName(const char* categoryName, const char* lookName, int& category, int& index);
    bool FindLookByFile(const XFileSpec& spec, int& category, int& index);
    // The selected look's name; a selection past the library leaves out as it was.
    void GetSelectedLookName(std::string& out);

    // Every sample look's thumbnail becomes a fresh copy of the sample image, pending a render.
    void RefreshThumbnails();
    void AddSampleLook(const XFileSpec& spec);
    void ReleaseSampleDovuz();

    // Writes the look given (the Pipeline's when none; every kind, or tools and images while the I/O
    // tools are hidden) with the name of the selected library look to target (its extension made
    // ".vu5"), then reloads the library. The file at the target is replaced only by a whole look.
    bool SaveLook(const XFileSpec& target, const Image* icon, const PipelineScope::Handover* look = nullptr,
                  double lookStrength = 1.0);
    // Saves the look under a typed name as a custom look: a name that could leave the library folder
    // is refused with a message; an existing look of the name is replaced only when the user agrees.
    // Selects the saved look.
    bool SaveCustomLook(const std::string& name);

private:
    std::string Text(const char* key, const char* english) const;
    void Tell(const char* key, const char* english) const;

    FileList files_;
    std::vector<std::unique_ptr<Image>> icons_;
    std::vector<SampleLook::Builder*> sampleLooks_;  // given up through SampleLook::Builder::Release
    std::string name_;
    std::vector<std::unique_ptr<PresetList>> categories_;
    Hooks hooks_;
};
