/*
 * Gives the per-user cache and data folders: an absolute XDG variable, else its default joined
 * under the home folder.
 */
#include "platform/paths/XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace Platform {
namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // The password entry is looked up by the effective user id.
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return {};
}

// The XDG rule: a relative value is invalid and the default applies.
std::string XdgFolder(const char* variable, const char* defaultUnderHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    const std::string home = HomeFolder();
    // With HOME "/home/x" and the variable unset, DataHome gives "/home/x/.local/share".
    return home.empty() ? std::string() : home + "/" + defaultUnderHome;
}

}  // namespace

std::string CacheHome() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }
std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace Platform
