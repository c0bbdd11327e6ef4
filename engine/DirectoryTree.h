#pragma once
#include <memory>
#include <string>
#include <vector>

// A small directory walker: every node is one file or folder, and a folder node lists its contents
// when it is set up, so setting up the root reads the whole tree. Symbolic links are listed as files
// and never followed.
class DirectoryTree {
public:
    enum Type { kNotSet = 0, kFile = 1, kFolder = 2 };

    struct Entry {
        std::string folder;  // the folder that contains the entry (may be empty)
        std::string name;    // the entry's name; for the root, the full path of the walked folder
        int type = kNotSet;
    };

    DirectoryTree() = default;
    virtual ~DirectoryTree();
    DirectoryTree(const DirectoryTree&) = delete;
    DirectoryTree& operator=(const DirectoryTree&) = delete;

    virtual void Set(const char* folder, const char* name, int type);
    virtual void AddChild(const char* folder, const char* name, int type);
    virtual void Clear();
    virtual void CollectFiles(std::vector<Entry>& list) const;
    virtual void AppendFiles(std::vector<Entry>& list) const;
    virtual void AppendFolders(std::vector<Entry>& list) const;
    virtual void Dump() const;
    virtual void DumpChildren() const;

    // Deletes the files and folders of the subtree, down to maxDepth levels, and the node's own
    // folder when it ends up empty. Failures are ignored: what cannot go stays.
    void DeleteAll(const char* folder, const char* name, int depth, int maxDepth);

    const Entry& GetEntry() const { return entry_; }
    std::string FullPath() const;
    const std::vector<std::unique_ptr<DirectoryTree>>& Children() const { return children_; }

private:
    void Scan();

    Entry entry_;
    std::vector<std::unique_ptr<DirectoryTree>> children_;
};

// Removes at most two trailing separators.
void TrimSeparator(std::string& text);
