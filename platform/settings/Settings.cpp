#include "platform/settings/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fs/FileIO.h"
#include "platform/paths/Paths.h"

#include <unordered_map>

namespace Platform {
namespace {

// The most a settings file may hold; the rest of a larger one is not read. The editor's values take a
// few kilobytes.
constexpr size_t kMaxFileBytes = 1u << 20;

struct Entry {
    std::string name;
    SettingValue value;
};

// <config>/A/B and the file name "C.conf" for the key path A\B\C. Parts that would leave the
// configuration folder ("..", ".", empty, or holding '/') are refused.
bool KeyLocation(const std::string& keyPath, std::string& folder, std::string& file) {
    const std::string root = GetKnownFolder(KnownFolder::Config, false);
    if (root.empty()) return false;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = keyPath.find('\\', start);
        parts.push_back(keyPath.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const std::string& p : parts)
        if (p.empty() || p == "." || p == ".." || p.find('/') != std::string::npos || p.find('\0') != std::string::npos)
            return false;
    folder = root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) folder = JoinPath(folder, parts[i]);
    file = parts.back() + ".conf";
    return true;
}

std::string Escape(const std::string& s, bool isName) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '=' && isName) out += "\\=";
        else out += c;
    }
    return out;
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '=': out += '='; break;
        default: return false;
        }
    }
    return true;
}

const char* TypeName(SettingType t) {
    switch (t) {
    case SettingType::String: return "string";
    case SettingType::Dword: return "dword";
    default: return "binary";
    }
}

std::string FormatEntry(const Entry& e) {
    std::string line = TypeName(e.value.type);
    line += ' ';
    line += Escape(e.name, true);
    line += '=';
    const auto& b = e.value.bytes;
    if (e.value.type == SettingType::String) {
        line += Escape(std::string(b.begin(), b.end()), false);
    } else if (e.value.type == SettingType::Dword && b.size() == 4) {
        const uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
        line += std::to_string(v);
    } else {
        static const char* hex = "0123456789abcdef";
        for (uint8_t x : b) {
            line += hex[x >> 4];
            line += hex[x & 15];
        }
    }
    line += '\n';
    return line;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A line that does not parse is skipped: a damaged file reads as one with fewer values.
bool ParseEntry(const std::string& line, Entry& e) {
    const size_t sp = line.find(' ');
    if (sp == std::string::npos) return false;
    const std::string type = line.substr(0, sp);
    size_t eq = sp + 1;
    while (eq < line.size() && line[eq] != '=') eq += line[eq] == '\\' ? 2 : 1;
    if (eq >= line.size()) return false;
    if (!Unescape(line.substr(sp + 1, eq - sp - 1), e.name)) return false;
    const std::string text = line.substr(eq + 1);
    e.value.bytes.clear();
    if (type == "string") {
        std::string s;
        if (!Unescape(text, s)) return false;
        e.value.type = SettingType::String;
        e.value.bytes.assign(s.begin(), s.end());
    } else if (type == "dword") {
        if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
        const unsigned long long v = std::stoull(text);
        if (v > 0xFFFFFFFFull) return false;
        e.value.type = SettingType::Dword;
        for (int i = 0; i < 4; ++i) e.value.bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    } else if (type == "binary") {
        if (text.size() % 2) return false;
        e.value.type = SettingType::Binary;
        for (size_t i = 0; i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            if (hi < 0 || lo < 0) return false;
            e.value.bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
    } else {
        return false;
    }
    return true;
}

// The file's entries; false when a file stands under the name but cannot be read (no permission, not
// a regular file, a read error): its values are unknown, so it must not be replaced.
bool LoadEntries(const std::string& path, std::vector<Entry>& entries) {
    entries.clear();
    // Only a regular file, opened without waiting: a FIFO under the name must not hold start-up.
    FileIO::Handle file = FileIO::kNoHandle;
    if (const int error = FileIO::OpenForReading(path.c_str(), file); error != 0) return error == ENOENT;
    std::string content(kMaxFileBytes, '\0');
    size_t got = 0;
    const int error = FileIO::Read(file, content.data(), content.size(), got);
    (void)FileIO::Close(file);
    if (error != 0) return false;
    content.resize(got);
    // Every line the writer makes ends in '\n'; a last line without one is cut short and is skipped.
    // A name seen again replaces its value where it first stood, found by the index, not by a scan.
    std::unordered_map<std::string, size_t> at;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find('\n', start);
        if (end == std::string::npos) break;
        Entry e;
        if (ParseEntry(content.substr(start, end - start), e)) {
            const auto [where, added] = at.emplace(e.name, entries.size());
            if (added) entries.push_back(std::move(e));
            else entries[where->second] = std::move(e);
        }
        start = end + 1;
    }
    return true;
}

std::vector<Entry> LoadEntries(const std::string& path) {
    std::vector<Entry> entries;
    LoadEntries(path, entries);
    return entries;
}

// Temporary files of writers that died; only a writer holding the folder lock gets here, so any
// such file present now belongs to nobody.
void RemoveStaleTemps(int dirFd, const std::string& file) {
    const int dupFd = dup(dirFd);
    if (dupFd < 0) return;
    DIR* d = fdopendir(dupFd);
    if (!d) {
        close(dupFd);
        return;
    }
    const std::string prefix = file + ".";
    while (dirent* ent = readdir(d)) {
        const std::string n = ent->d_name;
        if (n.size() == prefix.size() + 6 && n.compare(0, prefix.size(), prefix) == 0) unlinkat(dirFd, n.c_str(), 0);
    }
    closedir(d);
}

}  // namespace

bool ReadSetting(const std::string& keyPath, const std::string& name, SettingValue& value) {
    std::string folder, file;
    if (!KeyLocation(keyPath, folder, file)) return false;
    for (const Entry& e : LoadEntries(JoinPath(folder, file)))
        if (e.name == name) {
            value = e.value;
            return true;
        }
    return false;
}

std::vector<std::pair<std::string, SettingValue>> ReadSettings(const std::string& keyPath) {
    std::vector<std::pair<std::string, SettingValue>> values;
    std::string folder, file;
    if (!KeyLocation(keyPath, folder, file)) return values;
    for (Entry& e : LoadEntries(JoinPath(folder, file))) values.emplace_back(std::move(e.name), std::move(e.value));
    return values;
}

bool CanReadSettings(const std::string& keyPath) {
    std::string folder, file;
    std::vector<Entry> entries;
    return KeyLocation(keyPath, folder, file) && LoadEntries(JoinPath(folder, file), entries);
}

bool CanWriteSettings(const std::string& keyPath) {
    std::string folder, file, target;
    if (!KeyLocation(keyPath, folder, file) || EnsureDirectoryTree(folder) < 0 || access(folder.c_str(), W_OK) != 0) return false;
    // A linked file is replaced where the link leads: the new file is written into that folder.
    if (FileIO::FollowLinks(JoinPath(folder, file).c_str(), target) != 0) return false;
    return access(FileIO::FolderOf(target).c_str(), W_OK) == 0;
}

bool WriteSetting(const std::string& keyPath, const std::string& name, const SettingValue& value) {
    std::string folder, file;
    if (!KeyLocation(keyPath, folder, file) || name.find('\0') != std::string::npos) return false;
    if (value.type == SettingType::Dword && value.bytes.size() != 4) return false;
    if (EnsureDirectoryTree(folder) < 0) return false;

    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    // One writer per folder at a time, so two processes never lose each other's values; the kernel
    // drops the lock of a writer that dies.
    while (flock(dirFd, LOCK_EX) != 0)
        if (errno != EINTR) {
            close(dirFd);
            return false;
        }
    RemoveStaleTemps(dirFd, file);

    const std::string path = JoinPath(folder, file);
    std::vector<Entry> entries;
    const bool readable = LoadEntries(path, entries);
    bool replaced = false;
    for (Entry& e : entries)
        if (e.name == name) {
            e.value = value;
            replaced = true;
        }
    if (!replaced) entries.push_back({name, value});
    std::string content;
    for (const Entry& e : entries) content += FormatEntry(e);
    // A file that could not be read keeps its values where they are; one over what readers take in
    // at most is not written.
    const bool fits = readable && content.size() <= kMaxFileBytes;

    // Through a link the file it leads to is replaced, so a settings file kept elsewhere stays linked.
    std::string target, temp;
    bool ok = false;
    FileIO::Handle fd = FileIO::kNoHandle;
    if (fits && FileIO::FollowLinks(path.c_str(), target) == 0) {
        const bool isNew = FileIO::SizeOf(target.c_str()) < 0;
        if (FileIO::CreateBeside(target.c_str(), temp, fd) != 0) fd = FileIO::kNoHandle;
        if (fd != FileIO::kNoHandle && isNew) (void)fchmod(fd, 0600);
    }
    if (fd != FileIO::kNoHandle) {
        size_t written = 0;
        ok = FileIO::Write(fd, content.data(), content.size(), written) == 0 && FileIO::Sync(fd) == 0;
        // Moved while still open: the handle's lock keeps another writer's clean-up off the new file.
        ok = ok && FileIO::Replace(temp.c_str(), target.c_str()) == 0;
        if (!ok) (void)FileIO::Remove(temp.c_str());
        ok = FileIO::Close(fd) == 0 && ok;
    }
    flock(dirFd, LOCK_UN);
    close(dirFd);
    return ok;
}

bool ReadSettingDword(const std::string& keyPath, const std::string& name, uint32_t& value) {
    SettingValue v;
    if (!ReadSetting(keyPath, name, v) || v.type != SettingType::Dword || v.bytes.size() != 4) return false;
    value = v.bytes[0] | (v.bytes[1] << 8) | (v.bytes[2] << 16) | (static_cast<uint32_t>(v.bytes[3]) << 24);
    return true;
}

bool WriteSettingDword(const std::string& keyPath, const std::string& name, uint32_t value) {
    SettingValue v;
    v.type = SettingType::Dword;
    for (int i = 0; i < 4; ++i) v.bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return WriteSetting(keyPath, name, v);
}

bool ReadSettingString(const std::string& keyPath, const std::string& name, std::string& value) {
    SettingValue v;
    if (!ReadSetting(keyPath, name, v) || v.type != SettingType::String) return false;
    value.assign(v.bytes.begin(), v.bytes.end());
    return true;
}

bool WriteSettingString(const std::string& keyPath, const std::string& name, const std::string& value) {
    SettingValue v;
    v.type = SettingType::String;
    v.bytes.assign(value.begin(), value.end());
    return WriteSetting(keyPath, name, v);
}

}  // namespace Platform
