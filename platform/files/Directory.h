#pragma once
#include <string>
#include <vector>

namespace Platform {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;  // a symbolic link counts as a directory only when links are followed
};

// The entries of a folder, without "." and "..". Without followLinks it fails when the path is itself a
// symbolic link and a link never counts as a directory, so a walk that deletes or copies never leaves
// the tree it walks. With followLinks (folders the user chose, such as a library put elsewhere) the
// path may be a link and an entry that leads to a folder is a directory; the walker bounds its depth.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries, bool followLinks = false);

// True when both paths lead (through any links) to one existing file or folder.
bool SameFile(const std::string& a, const std::string& b);

// Removes a file, or the link itself when the path is a symbolic link.
bool RemoveFile(const std::string& path);
// Removes an empty directory.
bool RemoveDirectory(const std::string& path);

}  // namespace Platform
