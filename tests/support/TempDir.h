#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace TestSupport {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rz_test_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets (or, with nullopt, removes) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Points every per-user folder (configuration, data, cache, and the home folder they fall back on)
// into one temporary folder, so tests never touch the user's own.
class ScopedUserFolders {
public:
    ScopedUserFolders()
        : home_("HOME", dir_ / "home"), config_("XDG_CONFIG_HOME", dir_ / "config"), data_("XDG_DATA_HOME", dir_ / "data"),
          cache_("XDG_CACHE_HOME", dir_ / "cache") {}
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    ScopedEnv home_, config_, data_, cache_;
};

}  // namespace TestSupport
