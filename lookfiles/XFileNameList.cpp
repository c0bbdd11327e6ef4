/*
 * Builds a list of entries from one folder. The listing is sorted by the bytes of each name, names
 * beginning with '.' are skipped, and each item is kept by kind and extension. Each entry gets the
 * joined path and a title with up to two extensions removed, and Accept may still drop it. Index
 * lookups return null or empty output when the index is out of range, and Find matches titles
 * exactly.
 */
#include "lookfiles/XFileNameList.h"

#include <algorithm>
#include <cstring>

#include "platform/files/Directory.h"
#include "platform/paths/Paths.h"

XFileNameList::~XFileNameList() = default;

// Cuts a dot that stands 2 to 4 characters from the end, which is an extension of 1 to 3
// characters. "Night.vu5" becomes "Night" and "a.b" becomes "a". ".ab" is left whole, since the
// dot must not be the first character.
void XFileNameList::Entry::StripExtension(std::string& name) {
    const size_t length = name.size();
    for (size_t back = 2; back <= 4; ++back) {
        if (length < back + 1) break;  // never the first character
        if (name[length - back] == '.') {
            name.erase(length - back);
            return;
        }
    }
}

// Only characters 1 to 3 are compared, so the first character (normally the dot) is ignored and
// case matters. At most four characters are taken, so ".tiff" is compared as ".tif" and matches a
// ".tif" record.
bool XFileNameList::ExtensionMatches(const char* extension, const Extension* table, int count) {
    // A shorter extension compares its terminating zero, so it matches no three-character record.
    char ext[4] = {};
    for (int i = 0; i < 4 && extension[i] != '\0'; ++i) ext[i] = extension[i];
    for (int r = 0; r < count; ++r)
        if (ext[1] == table[r].text[1] && ext[2] == table[r].text[2] && ext[3] == table[r].text[3]) return true;
    return false;
}

void XFileNameList::Clear() { entries_.clear(); }

void XFileNameList::Fill(const std::string& folder, int count, const Extension* table) {
    Clear();
    std::vector<Platform::DirectoryEntry> found;
    // An empty folder path or a failed listing leaves the list empty.
    if (folder.empty() || !Platform::ListDirectory(folder, found, true)) return;
    // The folder listing of the system the libraries were designed on came back in name order; a
    // Linux folder comes back in no order at all, so the same order is made here, byte by byte.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const Platform::DirectoryEntry& item : found) {
        if (item.name.empty() || item.name[0] == '.') continue;
        const size_t dot = item.name.rfind('.');
        // The title starts without the last extension, and MakeTitle may cut a second short one:
        // "Night.alt.vu5" gives the title "Night".
        const std::string base = dot == std::string::npos ? item.name : item.name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? std::string() : item.name.substr(dot);
        if (item.isDirectory) {
            // With kFoldersOnly only folders are kept. Otherwise folders are skipped, and files
            // are kept when count is 0 or when their extension matches one of the count records.
            if (count != kFoldersOnly) continue;
        } else if (count == kFoldersOnly || (count != 0 && !ExtensionMatches(extension.c_str(), table, count))) {
            continue;
        }
        auto entry = std::make_unique<Entry>();
        entry->spec = XFileSpec(Platform::JoinPath(folder, item.name));
        entry->title = base;
        MakeTitle(entry->title);
        if (Accept(*entry)) entries_.push_back(std::move(entry));
    }
}

void XFileNameList::Append(const XFileNameList& other) {
    // Each entry is copied, so the two lists share no entries.
    for (const auto& entry : other.entries_) entries_.push_back(std::make_unique<Entry>(*entry));
}

const XFileNameList::Entry* XFileNameList::At(int index) const {
    // Out-of-range indices give null, which GetSpec, GetPath and GetName turn into an empty path
    // or name.
    return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

void XFileNameList::GetSpec(int index, XFileSpec& out) const {
    if (const Entry* entry = At(index))
        out = entry->spec;
    else
        out.path.clear();
}

void XFileNameList::GetPath(int index, std::string& out) const {
    const Entry* entry = At(index);
    out = entry ? entry->spec.path : std::string();
}

void XFileNameList::GetName(int index, std::string& out) const {
    const Entry* entry = At(index);
    out = entry ? entry->title : std::string();
}

// Returns the first entry whose title equals name exactly, including case, and -1 for a null name
// or no match.
int XFileNameList::Find(const char* name) const {
    if (!name) return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->title == name) return static_cast<int>(i);
    return -1;
}

bool XFileNameList::Accept(const Entry&) { return true; }

void XFileNameList::MakeTitle(std::string& title) const { Entry::StripExtension(title); }
