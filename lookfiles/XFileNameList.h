#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lookfiles/XFile.h"

// The entries of one folder for the look and custom tool libraries: its sub-folders, or its files
// (optionally only those of some extensions), each kept with its full path and a title for display
// and lookup. A derived list admits files of its own kind by overriding Accept.
class XFileNameList {
public:
    struct Entry {
        XFileSpec spec;     // the folder, '/' and the name found; no memory block
        std::string title;  // the name without extension and without a last short dotted part

        // Cuts a last '.' with one to three characters behind it (never at the first character):
        // "Grade 1.5" -> "Grade 1", "Night.alt" -> "Night".
        static void StripExtension(std::string& name);
    };

    // An extension with its dot; only the three characters after the dot are compared.
    struct Extension {
        char text[4];
    };
    static constexpr int kFoldersOnly = -1;

    std::string folderPath;  // kept for the list's owner; the list itself never reads it

    XFileNameList() = default;
    virtual ~XFileNameList();
    XFileNameList(const XFileNameList&) = delete;
    XFileNameList& operator=(const XFileNameList&) = delete;

    void Clear();
    // Replaces the entries by the folder's: with count kFoldersOnly its sub-folders, with 0 every
    // file, otherwise the files whose extension matches one of count records of table. Names that
    // begin with '.' are never listed. A folder that cannot be read gives no entries.
    void Fill(const std::string& folder, int count, const Extension* table);
    // Copies of the other list's entries at the end, without asking Accept.
    void Append(const XFileNameList& other);
    // An index outside the list empties the output.
    void GetSpec(int index, XFileSpec& out) const;
    void GetPath(int index, std::string& out) const;
    void GetName(int index, std::string& out) const;
    // The first entry whose title has exactly these bytes; -1 when none.
    int Find(const char* name) const;
    int Count() const { return static_cast<int>(entries_.size()); }

    // Asked for every entry a fill found; false drops it. The base admits all.
    virtual bool Accept(const Entry& entry);
    // The title of a name found, its extension already cut: the base also cuts a short dotted end
    // (StripExtension); a list whose names are typed by the user keeps them as typed.
    virtual void MakeTitle(std::string& title) const;

    // The first three characters after the dot of extension against each record; letter case counts.
    static bool ExtensionMatches(const char* extension, const Extension* table, int count);

private:
    const Entry* At(int index) const;

    std::vector<std::unique_ptr<Entry>> entries_;
};
