/*
 * Builds an in-memory tree of a folder. Set on a folder node calls Scan, which lists the folder
 * through the platform layer and adds one child per entry, and each child is Set in turn, so the
 * whole subtree is read at once. CollectFiles and AppendFiles gather file entries depth first in
 * listing order. DeleteAll removes a subtree's files and then each folder after its contents.
 */
#include "engine/DirectoryTree.h"

#include <cstdio>

#include "platform/files/Directory.h"

// Example: "dir///" becomes "dir/", and "dir//" becomes "dir".
void TrimSeparator(std::string& text) {
    // Never down to nothing: "/" stays the root.
    for (int i = 0; i < 2 && text.size() > 1 && text.back() == '/'; ++i) text.pop_back();
}

DirectoryTree::~DirectoryTree() { Clear(); }

// An empty folder means the name already holds the path. The separator check keeps folder "/" and
// name "tmp" as "/tmp", not "//tmp".
std::string DirectoryTree::FullPath() const {
    if (entry_.folder.empty()) return entry_.name;
    if (entry_.folder.back() == '/') return entry_.folder + entry_.name;
    return entry_.folder + "/" + entry_.name;
}

void DirectoryTree::Set(const char* folder, const char* name, int type) {
    entry_.folder = folder ? folder : "";
    entry_.name = name ? name : "";
    TrimSeparator(entry_.folder);
    TrimSeparator(entry_.name);
    entry_.type = type;
    if (type == kFolder) Scan();
}

// A folder that cannot be listed stays childless. Skipping names that start with '.' also drops
// "." and "..", which would otherwise recurse for ever.
void DirectoryTree::Scan() {
    std::vector<Platform::DirectoryEntry> found;
    if (!Platform::ListDirectory(FullPath(), found)) return;
    const std::string path = FullPath();
    for (const Platform::DirectoryEntry& e : found) {
        if (e.name[0] == '.') continue;
        AddChild(path.c_str(), e.name.c_str(), e.isDirectory ? kFolder : kFile);
    }
}

// Set on the new child scans it when it is a folder, so adding a folder child reads its whole
// subtree.
void DirectoryTree::AddChild(const char* folder, const char* name, int type) {
    children_.push_back(std::make_unique<DirectoryTree>());
    children_.back()->Set(folder, name, type);
}

void DirectoryTree::Clear() { children_.clear(); }

void DirectoryTree::CollectFiles(std::vector<Entry>& list) const {
    list.clear();
    AppendFiles(list);
}

// A file node adds itself; a folder node adds only the files below it.
void DirectoryTree::AppendFiles(std::vector<Entry>& list) const {
    if (entry_.type == kFile) {
        list.push_back(entry_);
        return;
    }
    for (const auto& child : children_) child->AppendFiles(list);
}

// Only the immediate child folders, not recursively, and the list is not cleared first.
void DirectoryTree::AppendFolders(std::vector<Entry>& list) const {
    for (const auto& child : children_)
        if (child->entry_.type == kFolder) list.push_back(child->entry_);
}

void DirectoryTree::Dump() const {
    std::printf("%s    %s    type = %d\n", entry_.folder.c_str(), entry_.name.c_str(), entry_.type);
    DumpChildren();
}

void DirectoryTree::DumpChildren() const {
    for (const auto& child : children_) child->Dump();
}

// An empty root at depth 0 is scanned first. Folders deeper than maxDepth return at once, so their
// contents stay and their parents' removal fails on a non-empty folder. The children list is not
// updated after deletion.
void DirectoryTree::DeleteAll(const char* folder, const char* name, int depth, int maxDepth) {
    if (depth > maxDepth) return;
    if (depth == 0 && children_.empty()) Set(folder, name, kFolder);
    for (const auto& child : children_) {
        if (child->entry_.type == kFolder)
            child->DeleteAll(child->entry_.folder.c_str(), child->entry_.name.c_str(), depth + 1, maxDepth);
        else
            Platform::RemoveFile(child->FullPath());
    }
    if (entry_.type == kFolder) Platform::RemoveDirectory(FullPath());
}
