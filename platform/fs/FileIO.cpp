#include "platform/fs/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace FileIO {
namespace {

// The editor's new files are hidden and named apart from their target, so that every name a target
// may have leaves room for them, and so that none can be mistaken for the user's files.
constexpr const char kTempPrefix[] = ".rzsave-";
constexpr size_t kTempPrefixLength = sizeof kTempPrefix - 1, kTempDigits = 12;

bool IsTempName(const std::string& name) {
    return name.size() == kTempPrefixLength + kTempDigits && name.compare(0, kTempPrefixLength, kTempPrefix) == 0 &&
           name.find_first_not_of("0123456789abcdef", kTempPrefixLength) == std::string::npos;
}

// lock: LOCK_SH, LOCK_EX, or 0 for none.
int OpenRegular(const char* path, int flags, int lock, Handle& handle) {
    handle = kNoHandle;
    int fd;
    // Not blocking, so a FIFO or a device under the name cannot hold the caller up before it is refused.
    do fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kNotAFile;
    }
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || (lock != 0 && ::flock(fd, lock | LOCK_NB) != 0)) {
        const int error = errno == EWOULDBLOCK ? kHeldElsewhere : errno;
        ::close(fd);
        return error;
    }
    handle = fd;
    return 0;
}

bool SameFile(int fd, const struct stat& named) {
    struct stat own {};
    return ::fstat(fd, &own) == 0 && own.st_dev == named.st_dev && own.st_ino == named.st_ino;
}

// A suffix that differs between calls and processes; exclusivity comes from O_EXCL, not from this.
unsigned long NextSuffix() {
    static std::atomic<unsigned long> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long x = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(::getpid()) << 20) ^
                      (counter.fetch_add(1) * 0x9E3779B97F4A7C15ul);
    x ^= x >> 29;
    return x & 0xFFFFFFFFFFFFul;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int OpenExisting(const char* path, Handle& handle) { return OpenRegular(path, O_RDONLY, LOCK_SH, handle); }

int OpenAlways(const char* path, Handle& handle) { return OpenRegular(path, O_RDWR | O_CREAT, LOCK_EX, handle); }

int OpenForReading(const char* path, Handle& handle) { return OpenRegular(path, O_RDONLY, 0, handle); }

int SizeOf(Handle handle, int64_t& size) {
    struct stat info {};
    if (::fstat(handle, &info) != 0) return errno;
    size = static_cast<int64_t>(info.st_size);
    return 0;
}

int CheckReplaceable(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(info.st_mode)) return kNotAFile;
    // A file nobody may write is read-only for this user too, as a read-only attribute is.
    if ((info.st_mode & 0222) == 0) return EACCES;
    return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int FollowLinks(const char* path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0) return n < 0 ? errno : EINVAL;
        if (static_cast<size_t>(n) >= link.size()) return ENAMETOOLONG;  // the link changed under us
        link.resize(static_cast<size_t>(n));
        target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
    }
    return ELOOP;
}

int CreateBeside(const char* target, std::string& tempPath, Handle& handle) {
    handle = kNoHandle;
    struct stat existing {};
    const bool hasTarget = ::stat(target, &existing) == 0;
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%012lx", kTempPrefix, NextSuffix());
        tempPath = folder + "/" + name;
        const int fd = ::open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) continue;
            return errno;
        }
        // Held while the write lasts, so the clean-up of another save leaves this file alone; it may
        // have removed the name in the moment before the lock, so the name is checked once held.
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::stat(tempPath.c_str(), &named) != 0 || !SameFile(fd, named)) {
            ::close(fd);
            continue;
        }
        if (hasTarget) (void)::fchmod(fd, existing.st_mode & 07777);
        handle = fd;
        RemoveAbandonedTemps(folder);
        return 0;
    }
    return EEXIST;
}

int ResolveReplaceable(const char* target, std::string& resolved) {
    // Through a link the file it leads to is replaced, so the link stays a link.
    if (const int error = FollowLinks(target, resolved); error != 0) return error;
    return CheckReplaceable(resolved.c_str());
}

int CreateReplacement(const char* target, std::string& resolved, std::string& tempPath, Handle& handle) {
    handle = kNoHandle;
    tempPath.clear();
    if (const int error = ResolveReplaceable(target, resolved); error != 0) return error;
    const int error = CreateBeside(resolved.c_str(), tempPath, handle);
    if (error != 0) tempPath.clear();  // the name tried last may belong to someone else
    return error;
}

void RemoveAbandonedTemps(const std::string& folder) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTempName(name)) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat named {};
        // A save still running holds its file's lock; one whose process was killed holds none.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(named.st_mode) && SameFile(fd, named))
            (void)::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

int Read(Handle handle, void* buffer, size_t count, size_t& got) {
    got = 0;
    auto* out = static_cast<char*>(buffer);
    while (got < count) {
        const ssize_t n = ::read(handle, out + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return 0;
}

int Write(Handle handle, const void* buffer, size_t count, size_t& written) {
    written = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (written < count) {
        const ssize_t n = ::write(handle, in + written, count - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        written += static_cast<size_t>(n);
    }
    return 0;
}

int Seek(Handle handle, int64_t offset, From from, int64_t& position) {
    const int whence = from == From::kStart ? SEEK_SET : from == From::kCurrent ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (result < 0) return errno;
    position = static_cast<int64_t>(result);
    return 0;
}

int Truncate(Handle handle, int64_t length) { return ::ftruncate(handle, static_cast<off_t>(length)) == 0 ? 0 : errno; }

int Sync(Handle handle) { return ::fsync(handle) == 0 ? 0 : errno; }

int Close(Handle handle) {
    // The descriptor is gone after close whatever it reports, so EINTR is not retried.
    return ::close(handle) == 0 ? 0 : errno;
}

int Replace(const char* from, const char* to) {
    if (::rename(from, to) != 0) return errno;
    // The rename itself must survive a crash too; a folder that cannot be synced still holds the file.
    const int dir = ::open(FolderOf(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int Rename(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace rename: a hard link refuses an existing name as well.
    if (::link(from, to) != 0) return errno;
    ::unlink(from);
    return 0;
}

int Remove(const char* path) { return ::unlink(path) == 0 ? 0 : errno; }

int MakeFolder(const char* path) { return ::mkdir(path, 0777) == 0 ? 0 : errno; }

int64_t SizeOf(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

}  // namespace FileIO
