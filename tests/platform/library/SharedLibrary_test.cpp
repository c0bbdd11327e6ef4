#include "platform/library/SharedLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TempDir.h"

TEST(SharedLibrary, OpensByFullPathAndFindsExports) {
    void* library = Platform::OpenSharedLibrary(SAMPLE_LIBRARY);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(Platform::FindSharedSymbol(library, "InitRenderer"), nullptr);
    EXPECT_EQ(Platform::FindSharedSymbol(library, "NoSuchExport"), nullptr);
    EXPECT_EQ(Platform::FindSharedSymbol(nullptr, "InitRenderer"), nullptr);
    EXPECT_EQ(Platform::OpenSharedLibrary(""), nullptr);
    EXPECT_EQ(Platform::OpenSharedLibrary("/nonexistent/library.so"), nullptr);
}

TEST(SharedLibrary, ABareNameIsNeverTakenFromTheCurrentDirectory) {
    TestSupport::TempDir dir;
    std::filesystem::copy_file(SAMPLE_LIBRARY, dir / "rz_cwd_probe.so");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    void* byBareName = Platform::OpenSharedLibrary("rz_cwd_probe.so");
    void* byFullPath = Platform::OpenSharedLibrary(dir / "rz_cwd_probe.so");
    std::filesystem::current_path(previous);
    EXPECT_EQ(byBareName, nullptr);
    EXPECT_NE(byFullPath, nullptr);
}
