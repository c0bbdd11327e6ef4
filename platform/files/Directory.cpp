/*
 * Lists, compares and removes directory entries through POSIX calls. ListDirectory opens the
 * folder itself, without following a final link unless asked, and then reads entries through that
 * same descriptor, so names are resolved inside the folder that was opened.
 */
#include "platform/files/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool SameFile(const std::string& a, const std::string& b) {
    // stat follows links, so two links to one file compare equal; if either path is missing the
    // result is false.
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool ListDirectory(const std::string& path, std::vector<DirectoryEntry>& entries, bool followLinks) {
    entries.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) return false;
    // On success fdopendir takes over fd and closedir closes it; on failure fd is still ours,
    // hence the close below.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    while (dirent* ent = readdir(dir)) {
        const std::string name = ent->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = ent->d_type == DT_DIR;
        // DT_UNKNOWN comes from file systems that leave the type unset; when following, a link
        // needs stat to tell where it leads. Without followLinks a DT_LNK entry keeps isDir false.
        if (ent->d_type == DT_UNKNOWN || (followLinks && ent->d_type == DT_LNK)) {
            struct stat st {};
            isDir = fstatat(fd, ent->d_name, &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({name, isDir});
    }
    closedir(dir);
    return true;
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RemoveDirectory(const std::string& path) { return rmdir(path.c_str()) == 0; }

}  // namespace Platform
