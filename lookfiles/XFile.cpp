/*
 * Provides a byte stream over either a caller's memory block, which only moves position_ within
 * size_, or a file handle driven through FileIO. For files, writes gather in pending_ and reads
 * are served from readAhead_. Each write first gives back the read-ahead, and each call that moves
 * or reads the file's own position first flushes pending writes, so the two buffers are never
 * filled at once. FileIO error codes become thrown longs through ThrowIf. A kReplace file takes
 * the path's place only in Commit, and Close deletes it otherwise.
 */
#include "lookfiles/XFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "lookfiles/PathNames.h"
#include "platform/fs/FileIO.h"

namespace {

// Negative values become 0 and values above 4294967295 become 4294967295, so a 5 GiB file reports
// 4294967295.
uint32_t Clamp32(int64_t value) {
    if (value < 0) return 0;
    return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                         : static_cast<uint32_t>(value);
}

}  // namespace

XFile::~XFile() { CloseQuietly(); }

// Any exception from Close is swallowed, which keeps the destructor from throwing.
void XFile::CloseQuietly() noexcept {
    try {
        Close();
    } catch (...) {
    }
}

// FileIO's own code for a file held by another stream becomes kHeldElsewhere (32); any other
// non-zero code is thrown unchanged as a long.
void XFile::ThrowIf(int error) const {
    if (error == 0) return;
    throw error == FileIO::kHeldElsewhere ? kHeldElsewhere : static_cast<long>(error);
}

// A memory spec needs no system call and cannot fail. For a file, the buffers and the first-fill
// size are reset, and handle_ is set only after the open succeeded, so a throw leaves handle_ at
// -1.
void XFile::Open(const XFileSpec& spec, OpenMode mode) {
    spec_ = spec;
    if (spec.memoryBlock) {
        memory_ = spec.memoryBlock;
        position_ = 0;
        size_ = spec.memoryBlockSize;
        return;
    }
    handle_ = -1;
    replacementPath_.clear();
    readAhead_.clear();
    readAt_ = 0;
    nextFill_ = kFirstFill;
    int handle = FileIO::kNoHandle;
    int error = 0;
    switch (mode) {
        case OpenMode::kRead: error = FileIO::OpenExisting(spec.path.c_str(), handle); break;
        case OpenMode::kReadUnlocked: error = FileIO::OpenForReading(spec.path.c_str(), handle); break;
        case OpenMode::kReadWrite: error = FileIO::OpenAlways(spec.path.c_str(), handle); break;
        case OpenMode::kReplace:
            error = FileIO::CreateReplacement(spec.path.c_str(), replacedPath_, replacementPath_, handle);
            break;
    }
    ThrowIf(error);
    handle_ = handle;
}

// The file's position stands at the end of the read-ahead, so unread bytes must be given back by
// seeking. Example: 256 bytes read from offset 1000 with 10 consumed seeks to 1010. When every
// byte is consumed, the positions already agree and no seek is made.
void XFile::DropReadAhead() {
    if (readAhead_.empty()) return;
    const bool unread = readAt_ < readAhead_.size();
    const int64_t at = readAheadStart_ + static_cast<int64_t>(readAt_);
    readAhead_.clear();
    readAt_ = 0;
    int64_t moved = 0;
    if (unread) ThrowIf(FileIO::Seek(handle_, at, FileIO::From::kStart, moved));
}

void XFile::FlushWrites() {
    DropReadAhead();
    if (pending_.empty()) return;
    size_t written = 0;
    const int error = FileIO::Write(handle_, pending_.data(), pending_.size(), written);
    // The bytes are discarded before any error is thrown, so a later call never writes them a
    // second time.
    pending_.clear();
    ThrowIf(error);
}

// Closing a memory block only forgets it. For a file, a flush error is returned instead of thrown,
// and the close error counts only when the flush succeeded. The uncommitted replacement is removed
// only after its handle is closed.
int XFile::Close() {
    if (memory_) {
        memory_ = nullptr;
        position_ = size_ = 0;
        return 0;
    }
    if (handle_ < 0) return 0;
    readAhead_.clear();
    readAt_ = 0;
    int result = 0;
    // A replacement nobody committed is thrown away: its last bytes need not reach it.
    if (!replacementPath_.empty()) pending_.clear();
    try {
        FlushWrites();
    } catch (long error) {
        result = static_cast<int>(error);
    }
    const int closeError = FileIO::Close(handle_);
    if (result == 0) result = closeError;
    handle_ = -1;
    if (!replacementPath_.empty()) {
        (void)FileIO::Remove(replacementPath_.c_str());
        replacementPath_.clear();
    }
    return result;
}

// The steps run in order: flush, sync, rename, close. If the flush or sync throws,
// replacementPath_ stays set and a later Close deletes the new file. A failed rename removes it at
// once, and its error outranks the close error.
void XFile::Commit() {
    if (handle_ < 0 || replacementPath_.empty()) return;
    FlushWrites();
    ThrowIf(FileIO::Sync(handle_));
    // Renamed while still open: the handle's lock keeps another save's clean-up off the new file.
    int error = FileIO::Replace(replacementPath_.c_str(), replacedPath_.c_str());
    if (error != 0) (void)FileIO::Remove(replacementPath_.c_str());
    const int closeError = FileIO::Close(handle_);
    handle_ = -1;
    if (error == 0) error = closeError;
    // Cleared so that a later Close cannot delete the file that now stands at the path.
    replacementPath_.clear();
    ThrowIf(error);
}

void XFile::Read(void* buffer, uint32_t count) {
    // At the end of a block fewer bytes are copied without error and the rest of the buffer is
    // left untouched; ReadInt32 relies on this through its zeroed bytes.
    if (memory_) {
        const uint32_t n = std::min(count, size_ - position_);
        if (n > 0) {
            std::memcpy(buffer, memory_ + position_, n);
            position_ += n;
        }
        return;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    const size_t buffered = std::min<size_t>(count, readAhead_.size() - readAt_);
    if (buffered > 0) {
        std::memcpy(out, readAhead_.data() + readAt_, buffered);
        readAt_ += buffered;
        out += buffered;
        count -= static_cast<uint32_t>(buffered);
    }
    if (count == 0) return;
    FlushWrites();  // the read-ahead is used up: this only writes what is pending
    size_t got = 0;
    // Requests of 65536 bytes or more bypass the buffer and go straight into the caller's memory.
    if (count >= kReadAhead) {
        ThrowIf(FileIO::Read(handle_, out, count, got));
        return;
    }
    int64_t start = 0;
    // The fill's file offset is recorded first, so that readAheadStart_ + readAt_ is always the
    // stream's position.
    ThrowIf(FileIO::Seek(handle_, 0, FileIO::From::kCurrent, start));
    // Worked example: after opening, a 4-byte read fills 256 bytes, and the next fills take 512,
    // 1024 and so on up to 65536. A 1000-byte request while nextFill_ is 256 fills 1000.
    readAhead_.resize(std::max<size_t>(nextFill_, count));
    nextFill_ = std::min(nextFill_ * 2, kReadAhead);
    const int error = FileIO::Read(handle_, readAhead_.data(), readAhead_.size(), got);
    // On error the buffer is emptied, so no stale bytes can be served afterwards.
    readAhead_.resize(error == 0 ? got : 0);
    ThrowIf(error);
    readAheadStart_ = start;
    // At the end of the file fewer than count bytes may be copied; the rest of the caller's buffer
    // keeps its contents.
    readAt_ = std::min<size_t>(count, got);
    if (readAt_ > 0) std::memcpy(out, readAhead_.data(), readAt_);
}

void XFile::Write(const void* buffer, uint32_t count) {
    if (memory_) {
        // The writers size their blocks exactly; anything else is a caller's fault, and writing
        // beyond the caller's block would corrupt memory, so the write fails whole.
        if (count > size_ - position_) throw kNoRoom;
        if (count > 0) std::memcpy(memory_ + position_, buffer, count);
        position_ += count;
        return;
    }
    // The read-ahead is given back first, so the file's position is the stream's again before the
    // gathered bytes land there.
    DropReadAhead();
    // Gathered and written in large pieces: a look of many tools is thousands of small values.
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    pending_.insert(pending_.end(), bytes, bytes + count);
    if (pending_.size() >= kWriteGather) FlushWrites();
}

void XFile::Seek(uint32_t position) {
    if (memory_) {
        position_ = std::min(size_, position);
        return;
    }
    // A walk's next chunk usually lies in what was read ahead already.
    if (!readAhead_.empty() && position >= readAheadStart_ &&
        position <= readAheadStart_ + static_cast<int64_t>(readAhead_.size())) {
        readAt_ = static_cast<size_t>(position - readAheadStart_);
        return;
    }
    // FlushWrites also drops the read-ahead before the absolute seek.
    FlushWrites();
    int64_t at = 0;
    ThrowIf(FileIO::Seek(handle_, position, FileIO::From::kStart, at));
}

uint32_t XFile::Tell() {
    if (memory_) return position_;
    // Answered from the buffer without a system call; otherwise the pending bytes are flushed
    // first so that the file position includes them.
    if (!readAhead_.empty()) return Clamp32(readAheadStart_ + static_cast<int64_t>(readAt_));
    FlushWrites();
    int64_t at = 0;
    ThrowIf(FileIO::Seek(handle_, 0, FileIO::From::kCurrent, at));
    return Clamp32(at);
}

// The pending bytes are flushed so they count, then the position is moved to the end and restored.
uint32_t XFile::GetSize() {
    if (memory_) return size_;
    FlushWrites();
    int64_t here = 0, end = 0;
    ThrowIf(FileIO::Seek(handle_, 0, FileIO::From::kCurrent, here));
    ThrowIf(FileIO::Seek(handle_, 0, FileIO::From::kEnd, end));
    ThrowIf(FileIO::Seek(handle_, here, FileIO::From::kStart, here));
    return Clamp32(end);
}

void XFile::Skip(int32_t count) {
    if (memory_) {
        // The result is clamped to the block: Skip(-20) at position 10 gives 0, and skipping past
        // the end stops at size_.
        position_ = std::min<uint32_t>(size_, Clamp32(int64_t{position_} + count));
        return;
    }
    FlushWrites();
    int64_t at = 0;
    ThrowIf(FileIO::Seek(handle_, count, FileIO::From::kCurrent, at));
}

// The file is cut at the stream's current position; a memory block is left as it is.
void XFile::Truncate() {
    if (memory_) return;
    FlushWrites();
    int64_t at = 0;
    ThrowIf(FileIO::Seek(handle_, 0, FileIO::From::kCurrent, at));
    ThrowIf(FileIO::Truncate(handle_, at));
}

void XFile::WriteInt8(uint8_t value) { Write(&value, 1); }

// Worked example: 0x11223344 is written as 11 22 33 44 big-endian and as 44 33 22 11
// little-endian.
void XFile::WriteInt32(uint32_t value, bool bigEndian) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes[i] = static_cast<uint8_t>(value >> shift);
    }
    Write(bytes, 4);
}

// Big-endian writes the high word first; little-endian writes the low word first. Each word uses
// the same byte order, so the eight bytes form the whole 64-bit value in that order.
void XFile::WriteInt64(uint64_t value, bool bigEndian) {
    const auto high = static_cast<uint32_t>(value >> 32);
    const auto low = static_cast<uint32_t>(value);
    WriteInt32(bigEndian ? high : low, bigEndian);
    WriteInt32(bigEndian ? low : high, bigEndian);
}

void XFile::WriteDouble(double value, bool bigEndian) { WriteInt64(std::bit_cast<uint64_t>(value), bigEndian); }

uint32_t XFile::ReadInt32(bool bigEndian) {
    uint8_t bytes[4] = {};
    Read(bytes, 4);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        value |= static_cast<uint32_t>(bytes[i]) << shift;
    }
    return value;
}

// The eight bytes are reassembled as WriteInt64 lays them out and reinterpreted as a double, so
// this reads back what WriteDouble wrote.
double XFile::ReadInt64(bool bigEndian) {
    const uint64_t first = ReadInt32(bigEndian);
    const uint64_t second = ReadInt32(bigEndian);
    return std::bit_cast<double>(bigEndian ? (first << 32 | second) : (second << 32 | first));
}

void XFile::GetFileTitle(std::string& out, bool strip) const {
    out = LastPathComponent(spec_.path);
    // The cut starts at the last dot of the component, so "Night.alt.vu5" becomes "Night.alt", and
    // a name without a dot stays whole.
    const size_t dot = out.rfind('.');
    if (dot != std::string::npos) out.erase(dot);
    if (strip) CutShortExtension(out);
}

uint32_t XFile::GetFileSize(const std::string& path) { return Clamp32(FileIO::SizeOf(path.c_str())); }

uint32_t XFile::Stat(const char* path) { return Clamp32(FileIO::SizeOf(path)); }

// The system's error code is thrown unchanged, without the kHeldElsewhere mapping that ThrowIf
// applies.
void XFile::Delete(const std::string& path) {
    const int error = FileIO::Remove(path.c_str());
    if (error != 0) throw static_cast<long>(error);
}

void XFile::Move(const std::string& path, const char* newPath) {
    const int error = FileIO::Rename(path.c_str(), newPath);
    if (error != 0) throw static_cast<long>(error);
}

// Failure is returned as false rather than thrown.
bool XFile::CreateFolder(const char* path) { return FileIO::MakeFolder(path) == 0; }

void XFileSpec::SetExtension(const char* extension) {
    CutShortExtension(path);
    path += extension;
}
