#pragma once
#include <cstddef>
#include <string>

namespace Platform {

// A named POSIX shared-memory object with the lifetime of a Win32 named kernel object: it lives while
// some process holds it open, the last holder removes it, and one left behind by a process that died
// is treated as gone. Every holder keeps a shared lock on byte 0 of the object; the kernel drops that
// lock when a holder dies, so "nobody else holds it" is a non-blocking exclusive lock that succeeds.
class SharedObject {
public:
    enum class Mode { CreateOrOpen, OpenExisting };

    SharedObject() = default;
    ~SharedObject() { Close(); }
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;

    // CreateOrOpen: opens the living object of that name, or makes a new one of `size` zero bytes,
    // the first initialBytes of them copied from `initial` before any other process can open it.
    // OpenExisting: opens the living object only. False on failure, on a name that is not a plain
    // name, and when a living object is smaller than `size`.
    bool Open(const std::string& name, size_t size, Mode mode, const void* initial = nullptr, size_t initialBytes = 0);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    size_t Size() const { return size_; }
    bool Created() const { return created_; }

    // Copy bytes out of / into the object with read and write calls, never through a mapping: a peer
    // that shrinks the object meanwhile makes Read false (a short read) instead of raising SIGBUS.
    bool Read(size_t offset, void* out, size_t bytes) const;
    bool Write(size_t offset, const void* data, size_t bytes) const;
    // True when the process of that id has this very object mapped. A process id a peer wrote into
    // the object is believed only for a process that really holds it: a stale id, a reused one or
    // one a peer made up names a process that does not.
    bool MappedBy(int pid) const;

    // The POSIX name behind a name (per user, in the test namespace when one is set); empty for a
    // name that is not a plain name. An object of that name is used only when this user owns it and
    // nobody else may open it.
    static std::string PosixName(const std::string& name);
    // True when an object of that name exists that another user made: it can never be used.
    static bool TakenByOtherUser(const std::string& name);

private:
    int fd_ = -1;
    size_t size_ = 0;
    bool created_ = false;
    std::string posixName_;
};

}  // namespace Platform
