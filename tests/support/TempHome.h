#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/imaging/VirtualImageBuffer.h"

// A private temporary folder that stands in for the user's cache and data folders while a test runs,
// so no test writes into the real ones. The disk-paged images' root follows it.
class TempHome {
public:
    TempHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rz_test_XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
        setenv("XDG_CACHE_HOME", (path_ / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        VirtualImageBuffer::SetTempRoot({});  // back to the default, now under this folder
    }
    ~TempHome() {
        VirtualImageBuffer::SetTempRoot({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path TileRoot() const { return path_ / "cache" / "Revivazero" / "Temp"; }

private:
    std::filesystem::path path_;
};
