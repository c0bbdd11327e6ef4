#pragma once
#include <string>
#include <vector>

namespace Platform {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;  // a symbolic link never counts as a directory, whatever it points to
};

// The entries of a folder, without "." and "..". Fails when the path is not a directory or is itself
// a symbolic link, so a walk never follows a link out of the tree it walks.
bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries);

// True when both paths lead (through any links) to one existing file or folder.
bool SameFile(const std::string& a, const std::string& b);

// Removes a file, or the link itself when the path is a symbolic link.
bool RemoveFile(const std::string& path);
// Removes an empty directory.
bool RemoveDirectory(const std::string& path);

}  // namespace Platform
