/*
 * Works on folders and files relative to an open folder handle, so each name is resolved inside
 * that folder through openat, mkdirat, fstatat or unlinkat. OpenPrivateFolder yields the starting
 * handle; the other At calls take it or a handle derived from it, and the caller closes each one
 * with CloseHandle. A folder lock from OpenLockedFolderAt lasts as long as its handle stays open.
 */
#include "platform/files/PrivateFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

int OpenPrivateFolder(const std::string& path) {
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return kNoHandle;
    struct stat info {};
    // The folder must be owned by the effective user. Example: mode 0755 gives 0755 & 077 = 055,
    // so fchmod sets 0755 & 0700 = 0700; a folder already at 0700 skips fchmod. A failed fchmod
    // refuses the folder.
    if (fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        ((info.st_mode & 077) != 0 && fchmod(folder, info.st_mode & 0700) != 0)) {
        close(folder);
        return kNoHandle;
    }
    return folder;
}

// Returns errno directly, so the caller can tell EEXIST from other errors.
int CreateFolderAt(int folder, const char* name) { return mkdirat(folder, name, 0700) == 0 ? 0 : errno; }

int OpenFolderAt(int folder, const char* name) {
    const int handle = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return handle < 0 ? kNoHandle : handle;
}

int OpenLockedFolderAt(int folder, const char* name) {
    const int handle = OpenFolderAt(folder, name);
    if (handle < 0) return kNoHandle;
    // Whoever held the lock before us may have removed the folder: the name must still be this one.
    struct stat own {}, named {};
    // LOCK_NB makes a held lock fail at once rather than wait. If the name was removed or now
    // names another folder, fstatat fails or the device and inode differ.
    if (flock(handle, LOCK_EX | LOCK_NB) != 0 || fstat(handle, &own) != 0 ||
        fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || own.st_dev != named.st_dev ||
        own.st_ino != named.st_ino) {
        close(handle);
        return kNoHandle;
    }
    return handle;
}

bool RemoveFolderAt(int folder, const char* name) { return unlinkat(folder, name, AT_REMOVEDIR) == 0; }

int CreateFileExclusiveAt(int folder, const char* name) {
    // O_EXCL with O_CREAT fails on any existing name, a link included; the process umask can only
    // narrow 0600.
    const int file = openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return file < 0 ? kNoHandle : file;
}

bool RemoveFileAt(int folder, const char* name) {
    struct stat info {};
    // A link, folder or missing name returns false without removing anything.
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) return false;
    return unlinkat(folder, name, 0) == 0;
}

// ftruncate extends with zero bytes or cuts the file to exactly bytes.
bool SetFileSize(int file, uint64_t bytes) { return ftruncate(file, static_cast<off_t>(bytes)) == 0; }

void* MapFile(int file, size_t bytes, bool writable) {
    // mmap refuses a length of 0, so that case returns null before calling it.
    if (bytes == 0) return nullptr;
    // MAP_SHARED so that writes through a writable view reach the file; the view always starts at
    // offset 0.
    void* view = mmap(nullptr, bytes, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, file, 0);
    return view == MAP_FAILED ? nullptr : view;
}

void UnmapFile(void* view, size_t bytes) {
    if (view) munmap(view, bytes);
}

// kNoHandle and other negative values are ignored, so a handle that never opened can be passed.
void CloseHandle(int handle) {
    if (handle >= 0) close(handle);
}

}  // namespace Platform
