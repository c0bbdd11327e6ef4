/*
 * Test helpers that build expected binary streams byte by byte and manage throwaway folders and
 * whole files on disk. StreamBytes appends to one vector through chainable calls, writing words
 * and doubles most significant byte first, so a test can lay down a header and then chunks, each
 * led by its id and length. TempFolder makes a uniquely named folder and removes it in its
 * destructor. ReadWholeFile and WriteWholeFile move a whole file into or out of a byte vector.
 */
#pragma once
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <iterator>
#include <string>
#include <vector>

// Builds expected streams by hand: big-endian words, doubles and chunks.
struct StreamBytes {
    std::vector<uint8_t> bytes;

    StreamBytes& U32(uint32_t v) {
        // Shifts of 24, 16, 8 and 0 give big-endian order: 0x01020304 appends 01 02 03 04.
        for (int s = 24; s >= 0; s -= 8) bytes.push_back(static_cast<uint8_t>(v >> s));
        return *this;
    }
    StreamBytes& F64(double d) {
        // bit_cast keeps the IEEE bit pattern, and the high word goes first, so 1.0 appends 3F F0
        // 00 00 00 00 00 00.
        const auto v = std::bit_cast<uint64_t>(d);
        U32(static_cast<uint32_t>(v >> 32));
        return U32(static_cast<uint32_t>(v));
    }
    StreamBytes& Raw(std::initializer_list<uint8_t> raw) {
        bytes.insert(bytes.end(), raw);
        return *this;
    }
    StreamBytes& Text(const std::string& text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    StreamBytes& Zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    StreamBytes& Append(const StreamBytes& more) {
        bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
        return *this;
    }
    // A multi-character literal has an implementation-defined value; with the usual compilers its
    // first character is the most significant byte, so U32 writes the characters in order.
    StreamBytes& Header(uint32_t type = 'VU5p', uint32_t creator = 8) { return U32(type).U32(creator); }
    StreamBytes& Chunk(uint32_t id, const StreamBytes& data) {
        // The length counts only the data's bytes, not the eight of id and length, and no padding
        // follows the data.
        U32(id).U32(static_cast<uint32_t>(data.bytes.size()));
        bytes.insert(bytes.end(), data.bytes.begin(), data.bytes.end());
        return *this;
    }
};

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // A random number plus a per-process counter keeps folders made in one run apart even if
        // the random value repeats.
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("rz_lookfiles_" + std::to_string(std::random_device{}()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }
    size_t EntryCount() const {
        // Counts only direct entries, hidden ones included, without recursing.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
    }

private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, since the iterator starts at end.
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Truncation drops whatever the file held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
