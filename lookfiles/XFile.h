#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <utility>

// What a byte stream is opened on: a file path, or a memory block that the caller owns and keeps
// alive while the stream is open (session data in memory and in shared memory).
struct XFileSpec {
    std::string path;
    uint8_t* memoryBlock = nullptr;  // when set, the path is never touched
    uint32_t memoryBlockSize = 0;

    XFileSpec() = default;
    explicit XFileSpec(std::string filePath) : path(std::move(filePath)) {}
    XFileSpec(void* block, uint32_t size) : memoryBlock(static_cast<uint8_t*>(block)), memoryBlockSize(size) {}

    // Replaces the extension of the last path component (a dot within its last 8 characters, never
    // its first) by the given one, or appends it: Night.alt -> Night.vu5, Night -> Night.vu5.
    void SetExtension(const char* extension);
    // Same path (memory blocks are not compared). File names are case sensitive here.
    bool SamePath(const XFileSpec& other) const { return path == other.path; }
};

// The byte stream under every file format: a file or a caller's memory block, with 8-, 32- and
// 64-bit big- or little-endian access. File failures are thrown as a long holding the system's error
// code; memory blocks never fail except for a write that does not fit (thrown as kNoRoom).
class XFile {
public:
    enum class OpenMode {
        // An existing file. Readers share it; none opens it while a writer holds it, so a reader
        // never sees a file in the middle of a write.
        kRead,
        // An existing file, without the lock: a glance at a file another stream may hold, which
        // neither waits for nor excludes that stream.
        kReadUnlocked,
        // Created when missing; an existing file keeps its bytes. The writer holds the file alone:
        // it opens only while no other stream has it, and no other opens it meanwhile.
        kReadWrite,
        // A new file beside the path that takes the path's place only at Commit; closing without a
        // commit throws it away, so a failed write never replaces a good file. Through links the
        // file they lead to is replaced; a read-only target or one that is no regular file is refused.
        // The writer holds its new file alone; readers of the file it replaces read on, undisturbed.
        kReplace,
    };

    // An open that meets another stream's hold on the file: a writer's, for a read.
    static constexpr long kHeldElsewhere = 32;
    static constexpr long kNoRoom = 28;  // a write past the end of a memory block

    XFile() = default;
    virtual ~XFile();
    XFile(const XFile&) = delete;
    XFile& operator=(const XFile&) = delete;

    void Open(const XFileSpec& spec, OpenMode mode);
    // The close result (0 when nothing was open). An uncommitted replacement file is deleted.
    int Close();
    // Close for paths that already have their outcome (a failure being reported, a read that is
    // done): a close error is dropped.
    void CloseQuietly() noexcept;
    // Flushes a replacement file to the disk and moves it over the path; nothing for other streams.
    void Commit();

    void Read(void* buffer, uint32_t count);
    void Write(const void* buffer, uint32_t count);
    void Seek(uint32_t position);
    uint32_t Tell();
    uint32_t GetSize();
    void Skip(int32_t count);
    void Truncate();

    void WriteInt8(uint8_t value);
    void WriteInt32(uint32_t value, bool bigEndian);
    void WriteInt64(uint64_t value, bool bigEndian);
    void WriteDouble(double value, bool bigEndian);
    // Bytes missing at the end of the stream read as zero.
    uint32_t ReadInt32(bool bigEndian);
    double ReadInt64(bool bigEndian);

    // The last component of the path without its extension; with strip also without a second short
    // extension (Night.alt.vu5 -> Night.alt, stripped Night).
    void GetFileTitle(std::string& out, bool strip) const;
    const XFileSpec& Spec() const { return spec_; }
    bool IsOpen() const { return handle_ >= 0 || memory_ != nullptr; }

    static uint32_t GetFileSize(const std::string& path);
    // The size of the file, 0 when it is missing (callers take non-zero as "exists").
    static uint32_t Stat(const char* path);
    static void Delete(const std::string& path);
    static void Move(const std::string& path, const char* newPath);
    static bool CreateFolder(const char* path);

private:
    void ThrowIf(int error) const;

    XFileSpec spec_;
    int handle_ = -1;
    std::string replacementPath_;  // the file being written in kReplace mode, until Commit
    std::string replacedPath_;     // the file it replaces: the target, its links followed
    // Bytes written to a disk file and not yet handed to the system; every other call writes them first.
    static constexpr size_t kWriteGather = 64 * 1024;
    std::vector<uint8_t> pending_;
    void FlushWrites();
    // Bytes read ahead from a disk file, so that a walk of many small values is not one system call
    // each. The file's own position stands at the end of them; the stream's is readAt_ within them.
    // The first fill after opening is small, for a reader after a header alone; each fill doubles
    // the next, up to kReadAhead.
    static constexpr size_t kFirstFill = 256;
    static constexpr size_t kReadAhead = 64 * 1024;
    size_t nextFill_ = kFirstFill;
    std::vector<uint8_t> readAhead_;
    size_t readAt_ = 0;
    int64_t readAheadStart_ = 0;
    // Gives the unread bytes back: the file's position becomes the stream's again.
    void DropReadAhead();
    uint8_t* memory_ = nullptr;
    uint32_t position_ = 0;
    uint32_t size_ = 0;
};
