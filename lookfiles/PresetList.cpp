#include "lookfiles/PresetList.h"

#include <algorithm>

#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/SampleImage.h"
#include "lookfiles/SampleLook.h"
#include "platform/files/Directory.h"
#include "platform/fs/FileIO.h"
#include "platform/paths/Paths.h"

XFileSpec PresetList::CurrentSessionSpec;
std::string PresetList::ProgramCustomFolder;
std::string PresetList::UserCustomFolder;

LookSelection& LookSelection::Current() {
    static LookSelection selection;
    return selection;
}

PresetList& PresetList::Instance() {
    static PresetList library;
    return library;
}

PresetList::~PresetList() { Clear(); }

namespace {

bool HasLookHeader(const LookPreset::PresetFile& look) {
    return look.type == LookPreset::PresetFile::kType && (look.creator == 7 || look.creator == 8);
}

}  // namespace

bool PresetList::IsLookFile(const XFileSpec& spec, XFile::OpenMode mode) {
    LookPreset::PresetFile look;
    look.ReadHeader(spec, mode);
    return HasLookHeader(look);
}

bool PresetList::FileList::Accept(const Entry& entry) {
    LookPreset::PresetFile look;
    look.ReadHeader(entry.spec);
    // Dropped, a look would be missing from the library with no word why. Listed unread (the
    // listing waits for no writer), it is read when it is applied, and says so then if the writer
    // still holds it.
    return look.heldByWriter || HasLookHeader(look);
}

void PresetList::InitFolders(const std::string& programFolder, const std::string& userDataFolder) {
    if (!programFolder.empty()) {
        files_.folderPath = Platform::JoinPath(programFolder, "Dovuz");
        XFile::CreateFolder(files_.folderPath.c_str());
        ProgramCustomFolder = Platform::JoinPath(files_.folderPath, kCustomCategory);
    }
    if (userDataFolder.empty()) return;
    std::string base = Platform::JoinPath(userDataFolder, "Revivazero");
    XFile::CreateFolder(base.c_str());
    CurrentSessionSpec = XFileSpec(Platform::JoinPath(base, "CurrentSession.vu5"));
    base = Platform::JoinPath(base, "Dovuz");
    XFile::CreateFolder(base.c_str());
    base = Platform::JoinPath(base, kCustomCategory);
    XFile::CreateFolder(base.c_str());
    UserCustomFolder = base;
    // What saves killed in an earlier run left beside the session and the user's looks goes now.
    FileIO::RemoveAbandonedTemps(Platform::JoinPath(userDataFolder, "Revivazero"));
    FileIO::RemoveAbandonedTemps(UserCustomFolder);
}

void PresetList::InitFolders() {
    InitFolders(Platform::ModuleFolder(), Platform::GetKnownFolder(Platform::KnownFolder::LocalAppData, true));
}

void PresetList::Reload() {
    Clear();
    LoadCategory();
    XFileNameList folders;
    folders.Fill(std::string(files_.folderPath), XFileNameList::kFoldersOnly, nullptr);
    bool customListed = false;
    for (int i = 0; i < folders.Count(); ++i) {
        auto category = std::make_unique<PresetList>();
        folders.GetPath(i, category->files_.folderPath);
        folders.GetName(i, category->name_);
        category->LoadCategory();
        // A sub-folder without looks gives no category.
        if (category->GetLookCount() == 0) continue;
        customListed = customListed || category->name_ == kCustomCategory;
        categories_.push_back(std::move(category));
    }
    // The user's own looks are listed whatever the program's library holds: an installed program's
    // folder has no "Custom" of its own and cannot be given one.
    if (!customListed && !UserCustomFolder.empty()) {
        auto custom = std::make_unique<PresetList>();
        custom->name_ = kCustomCategory;
        custom->files_.folderPath = UserCustomFolder;
        custom->LoadCategory();
        if (custom->GetLookCount() == 0) return;
        const auto after = std::find_if(categories_.begin(), categories_.end(),
                                        [](const std::unique_ptr<PresetList>& c) { return c->name_ > kCustomCategory; });
        categories_.insert(after, std::move(custom));
    }
}

void PresetList::LoadCategory() {
    // Every plain file is offered to Accept, whatever its extension: the header decides.
    files_.Fill(files_.folderPath, 0, nullptr);
    // A program's Custom folder that is a link to the user's own is listed once.
    if (name_ == kCustomCategory && !UserCustomFolder.empty() && files_.folderPath != UserCustomFolder &&
        !Platform::SameFile(files_.folderPath, UserCustomFolder)) {
        FileList user;
        user.Fill(UserCustomFolder, 0, nullptr);
        if (user.Count() > 0) files_.Append(user);
    }
    icons_.clear();
    ReleaseSampleDovuz();
    for (int i = 0; i < files_.Count(); ++i) {
        XFileSpec spec;
        files_.GetSpec(i, spec);
        auto icon = std::make_unique<Image>();
        LookPreset::PresetFile look;
        look.LoadImage(spec, 'imag', icon.get());
        icons_.push_back(std::move(icon));
        AddSampleLook(spec);
    }
}

void PresetList::AddSampleLook(const XFileSpec& spec) {
    if (SampleLook::Builder* builder = SampleImage::Instance().BuildSampleLook(&spec)) sampleLooks_.push_back(builder);
}

void PresetList::ReleaseSampleDovuz() {
    // The render thread may be rendering one of them right now: the Pipeline deletes them after
    // its pass.
    for (SampleLook::Builder* builder : sampleLooks_) SampleLook::Builder::Release(builder);
    sampleLooks_.clear();
}

void PresetList::Clear() {
    files_.Clear();
    icons_.clear();
    ReleaseSampleDovuz();
    categories_.clear();
}

PresetList* PresetList::GetCategory(int index) {
    if (index == 0) return this;
    if (index < 1 || index > GetCategoryCount()) return nullptr;
    return categories_[static_cast<size_t>(index - 1)].get();
}

bool PresetList::GetLookFileSpec(int category, int index, XFileSpec& out) {
    PresetList* c = GetCategory(category);
    if (!c || index < 0 || index >= c->files_.Count()) return false;
    c->files_.GetSpec(index, out);
    return true;
}

void PresetList::GetLookName(int category, int index, std::string& out) {
    PresetList* c = GetCategory(category);
    if (c && index >= 0 && index < c->files_.Count()) c->files_.GetName(index, out);
}

const PresetList::Image* PresetList::GetLookIcon(int category, int index) {
    PresetList* c = GetCategory(category);
    if (!c || index < 0 || static_cast<size_t>(index) >= c->icons_.size()) return nullptr;
    return c->icons_[static_cast<size_t>(index)].get();
}

SampleLook::Builder* PresetList::GetSampleLook(int category, int index) {
    PresetList* c = GetCategory(category);
    if (!c || index < 0 || static_cast<size_t>(index) >= c->sampleLooks_.size()) return nullptr;
    return c->sampleLooks_[static_cast<size_t>(index)];
}

const PresetList::Image* PresetList::GetLookThumbnail(int category, int index) {
    SampleLook::Builder* builder = GetSampleLook(category, index);
    return builder ? &builder->thumbnail : nullptr;
}

bool PresetList::FindLookByName(const char* categoryName, const char* lookName, int& category, int& index) {
    if (!lookName) return false;
    if (!categoryName && std::string(lookName) == LookSelection::kUntitledName) {
        category = index = LookSelection::kUntitled;
        return true;
    }
    category = index = -1;
    for (int c = 0; c <= GetCategoryCount(); ++c) {
        PresetList* cat = GetCategory(c);
        if (categoryName && cat->name_ != categoryName) continue;
        const int found = cat->files_.Find(lookName);
        if (found >= 0) {
            category = c;
            index = found;
            return true;
        }
    }
    return false;
}

bool PresetList::FindLookByFile(const XFileSpec& spec, int& category, int& index) {
    category = index = -1;
    for (int c = 0; c <= GetCategoryCount(); ++c) {
        PresetList* cat = GetCategory(c);
        for (int i = 0; i < cat->files_.Count(); ++i) {
            XFileSpec entry;
            cat->files_.GetSpec(i, entry);
            if (entry.SamePath(spec)) {
                category = c;
                index = i;
                return true;
            }
        }
    }
    return false;
}

void PresetList::GetSelectedLookName(std::string& out) {
    const LookSelection selection = LookSelection::Current();
    if (selection.category >= 0 && selection.index >= 0) {
        GetLookName(selection.category, selection.index, out);
    } else if (selection.category == LookSelection::kUntitled && selection.index == LookSelection::kUntitled) {
        out = LookSelection::kUntitledName;
    } else {
        out.clear();
    }
}

void PresetList::RefreshThumbnails() {
    const SampleImage& sample = SampleImage::Instance();
    const auto refresh = [&] {
        for (int c = 0; c <= GetCategoryCount(); ++c)
            for (SampleLook::Builder* builder : GetCategory(c)->sampleLooks_) {
                if (!builder) continue;
                // A request still queued would render the fresh copy, and the one the tray makes for
                // it next would render the result again: the look applied twice.
                builder->WithdrawRequests();
                sample.CopyTo(builder->thumbnail);
                builder->pending = true;
            }
    };
    if (!Pipeline::Exists()) return refresh();
    // The thumbnail pass writes these images under this lock.
    CriticalSectionLock pass(Pipeline::Instance().thumbnailPassLock);
    refresh();
}

std::string PresetList::Text(const char* key, const char* english) const {
    return hooks_.text ? hooks_.text(key, english) : std::string(english);
}

void PresetList::Tell(const char* key, const char* english) const {
    if (hooks_.showMessage) hooks_.showMessage(Text(key, english));
}
