/*
 * Finds per-user folders from the XDG variables or the home folder, names the running module and
 * its folder, and makes directories private to this user. GetKnownFolder and EnsureDirectoryTree
 * work together: a folder asked for with create is made, missing parents included, before its path
 * is returned.
 */
#include "platform/paths/Paths.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Platform {
namespace {

// HOME counts only when absolute; otherwise the password entry of the real user id is read into a
// local 4096-byte buffer, and the result is empty when neither gives an absolute path.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// An XDG variable counts only when it holds an absolute path, as the XDG rules say.
std::string XdgFolder(const char* variable, const char* homeRelative) {
    if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : JoinPath(home, homeRelative);
}

}  // namespace

std::string GetKnownFolder(KnownFolder folder, bool create) {
    std::string path;
    switch (folder) {
    case KnownFolder::LocalAppData: path = XdgFolder("XDG_DATA_HOME", ".local/share"); break;
    // Program data is kept under the cache folder.
    case KnownFolder::ProgramData: path = XdgFolder("XDG_CACHE_HOME", ".cache"); break;
    case KnownFolder::Config: path = XdgFolder("XDG_CONFIG_HOME", ".config"); break;
    }
    // A folder that cannot be made gives an empty path instead of one that does not exist.
    if (!path.empty() && create && EnsureDirectoryTree(path) < 0) return {};
    return path;
}

std::string ModulePath() {
    Dl_info info{};
    // The address of this very function names the module it is linked into, a shared library as
    // well as the main program.
    if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) && info.dli_fname && info.dli_fname[0]) {
        char resolved[PATH_MAX];
        if (realpath(info.dli_fname, resolved)) return resolved;
    }
    // The main program may be reported by the name it was started with.
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length; one
    // byte of the buffer is kept back.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string ModuleFolder() {
    const std::string path = ModulePath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // A path with no slash gives an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> ProgramRoots() { return {"/usr/local", "/opt"}; }

std::string JoinPath(const std::string& path, const std::string& component) {
    // JoinPath("/a/", "b") and JoinPath("/a", "b") both give "/a/b"; JoinPath("", "b") gives "b".
    // A trailing backslash also counts as a separator.
    if (path.empty() || path.back() == '/' || path.back() == '\\') return path + component;
    return path + "/" + component;
}

int EnsureDirectory(const std::string& path) {
    if (IsDirectory(path)) return 1;
    // Mode 0700 keeps the new folder to this user.
    if (mkdir(path.c_str(), 0700) == 0) return 0;
    // Another process may have made it since the check above.
    return errno == EEXIST && IsDirectory(path) ? 1 : -1;
}

int EnsureDirectoryTree(const std::string& path) {
    if (path.empty()) return -1;
    if (IsDirectory(path)) return 1;
    // The search starts at index 1 so the leading '/' of an absolute path yields no empty parent:
    // for "/a/b/c" it makes "/a", then "/a/b", and leaves "/a/b/c" to EnsureDirectory. EEXIST is
    // accepted because another process may make a parent meanwhile.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (!IsDirectory(parent) && mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
    // The result is 0 whenever the full path was missing at the check above, even if every parent
    // already existed.
    return EnsureDirectory(path) < 0 ? -1 : 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to nothing counts as no file.
    return stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanCreateIn(const std::string& folder) {
    // Creating an entry needs both write and search permission on the folder.
    return IsDirectory(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace Platform
