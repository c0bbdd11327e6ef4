#include "platform/ipc/SharedObject.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

bool LockByte0(int fd, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// True when the name still refers to the object behind fd (a last holder may have removed it while
// we waited for our lock).
bool NameRefersTo(const std::string& posixName, int fd) {
    const int other = shm_open(posixName.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (other < 0) return false;
    struct stat a {}, b {};
    const bool same = fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    close(other);
    return same;
}

// Tests that run the engine and a peer set RADIVARO_IPC_NAMESPACE so that runs side by side never
// share the link's fixed names; without it the names are exactly the product's.
std::string NamePrefix() {
    const char* ns = std::getenv("RADIVARO_IPC_NAMESPACE");
    if (!ns || !*ns || std::strlen(ns) > 32) return {};
    for (const char* c = ns; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-') return {};
    return std::string(ns) + ".";
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    for (char c : name)
        if (c == '/' || c == '\0') return false;
    return name != "." && name != "..";
}

// Only objects of this user, reachable by nobody else, are used: shared-memory names are one flat
// space for every user of the machine, so another user could make an object of our name first.
bool OwnedPrivately(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string SharedObject::PosixName(const std::string& name) {
    if (!IsPlainName(name)) return {};
    // Per user: two users running the engine and the editor side by side never meet.
    std::string posix = "/";
    posix += NamePrefix();
    posix += name;
    posix += ".u";
    posix += std::to_string(geteuid());
    return posix;
}

bool SharedObject::TakenByOtherUser(const std::string& name) {
    const std::string posix = PosixName(name);
    if (posix.empty()) return false;
    const int fd = shm_open(posix.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) return errno == EACCES;
    struct stat st {};
    const bool foreign = fstat(fd, &st) == 0 && st.st_uid != geteuid();
    close(fd);
    return foreign;
}

bool SharedObject::Open(const std::string& name, size_t size, Mode mode, const void* initial, size_t initialBytes) {
    Close();
    posixName_ = PosixName(name);
    if (posixName_.empty()) return false;
    const bool create = mode == Mode::CreateOrOpen;

    // A few rounds at most: each retry means a last holder removed the object under us.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = shm_open(posixName_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
        if (fd < 0) return false;
        if (!OwnedPrivately(fd)) {
            close(fd);
            return false;
        }

        if (LockByte0(fd, F_WRLCK, false)) {
            // Nobody holds it: it is new, or left by a holder that is gone.
            if (!NameRefersTo(posixName_, fd)) {
                close(fd);
                continue;
            }
            if (!create) {
                shm_unlink(posixName_.c_str());
                close(fd);
                return false;
            }
            // Written before the lock is shared: the openers waiting for it must find the object whole.
            const auto filled = [&] {
                return initialBytes == 0 ||
                       (initialBytes <= size && pwrite(fd, initial, initialBytes, 0) == static_cast<ssize_t>(initialBytes));
            };
            if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 || !filled() ||
                !LockByte0(fd, F_RDLCK, false)) {
                shm_unlink(posixName_.c_str());
                close(fd);
                return false;
            }
            fd_ = fd;
            size_ = size;
            created_ = true;
            return true;
        }

        // Somebody holds it; a creator keeps its exclusive lock until the object is set up.
        if (!LockByte0(fd, F_RDLCK, true)) {
            close(fd);
            return false;
        }
        if (!NameRefersTo(posixName_, fd)) {
            close(fd);
            continue;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || static_cast<size_t>(st.st_size) < size) {
            close(fd);
            return false;
        }
        fd_ = fd;
        size_ = static_cast<size_t>(st.st_size);
        created_ = false;
        return true;
    }
    return false;
}

namespace {

// Moves all bytes with pread or pwrite, resuming after partial transfers; false on an error or
// when the object ends first.
template <typename Buffer, typename Transfer>
bool TransferAll(int fd, size_t offset, Buffer* at, size_t bytes, Transfer transfer) {
    while (bytes > 0) {
        const ssize_t n = transfer(fd, at, bytes, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        offset += static_cast<size_t>(n);
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SharedObject::Read(size_t offset, void* out, size_t bytes) const {
    return TransferAll(fd_, offset, static_cast<char*>(out), bytes, pread);
}

bool SharedObject::Write(size_t offset, const void* data, size_t bytes) const {
    return TransferAll(fd_, offset, static_cast<const char*>(data), bytes, pwrite);
}

bool SharedObject::MappedBy(int pid) const {
    struct stat own {};
    if (fd_ < 0 || pid <= 0 || fstat(fd_, &own) != 0) return false;
    // Another user's process (pid 1 among them) cannot be read, and holds none of this user's objects.
    FILE* maps = std::fopen(("/proc/" + std::to_string(pid) + "/maps").c_str(), "re");
    if (!maps) return false;
    bool found = false;
    char line[4096];
    while (!found && std::fgets(line, sizeof line, maps)) {
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        found = std::sscanf(line, "%*s %*s %*s %x:%x %llu", &devMajor, &devMinor, &inode) == 3 && inode == own.st_ino &&
                devMajor == major(own.st_dev) && devMinor == minor(own.st_dev);
        // A line longer than the buffer continues in the next read; its rest is no line of its own.
        while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, maps)) {
        }
    }
    std::fclose(maps);
    return found;
}

void SharedObject::Close() {
    if (fd_ < 0) return;
    if (LockByte0(fd_, F_WRLCK, false) && NameRefersTo(posixName_, fd_)) shm_unlink(posixName_.c_str());
    close(fd_);
    fd_ = -1;
    size_ = 0;
    created_ = false;
}

}  // namespace Platform
