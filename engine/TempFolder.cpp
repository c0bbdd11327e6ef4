/*
 * Finds the engine's temporary root and clears leftover image folders from it. EngineTempRoot
 * makes the parent folder on the way. EmptyTempFolder walks the root's children through a
 * DirectoryTree, holding the root as a private folder handle and opening each matching child as a
 * locked folder relative to it. It deletes only the children it can lock.
 */
#include "engine/TempFolder.h"

#include <cctype>
#include <cstring>

#include "engine/DirectoryTree.h"
#include "platform/files/Directory.h"
#include "platform/files/PrivateFiles.h"
#include "platform/paths/Paths.h"

namespace {

constexpr int kMaxDepth = 3;

bool IsImageTempFolder(const std::string& name) {
    static const char prefix[] = "VTVodiruImageTemp";
    const size_t n = std::strlen(prefix);
    // Example: the prefix followed by 1234 matches. The prefix with fewer than four digits after
    // it, or with any non-digit after it, does not.
    if (name.size() < n + 4 || name.compare(0, n, prefix) != 0) return false;
    for (size_t i = n; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

std::string EngineTempRoot() {
    const std::string base = Platform::GetKnownFolder(Platform::KnownFolder::ProgramData, true);
    if (base.empty()) return {};
    const std::string own = Platform::JoinPath(base, "Revivazero");
    Platform::EnsureDirectory(own);
    return Platform::JoinPath(own, "Temp");
}

void EmptyTempFolder(const std::string& root) {
    if (root.empty()) return;
    DirectoryTree tree;
    tree.Set("", root.c_str(), DirectoryTree::kFolder);
    const int rootHandle = Platform::OpenPrivateFolder(tree.FullPath());
    // Without a handle on the root, no child is touched.
    if (rootHandle < 0) return;
    for (const auto& child : tree.Children()) {
        const DirectoryTree::Entry& e = child->GetEntry();
        if (e.type != DirectoryTree::kFolder || !IsImageTempFolder(e.name)) continue;
        // A living process holds the lock on each of its folders: only those of ended ones go.
        const int held = Platform::OpenLockedFolderAt(rootHandle, e.name.c_str());
        if (held < 0) continue;
        child->DeleteAll(e.folder.c_str(), e.name.c_str(), 1, kMaxDepth);
        Platform::CloseHandle(held);
    }
    Platform::CloseHandle(rootHandle);
    Platform::RemoveDirectory(tree.FullPath());
}
