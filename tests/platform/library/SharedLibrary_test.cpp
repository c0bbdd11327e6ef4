/*
 * Checks the shared-library loader. It opens a library by full path and looks up symbols,
 * including a null handle and a missing name. It refuses a bare name that exists only in the
 * working folder. It also checks that the folder it reports for a loaded symbol is canonical and
 * absolute, even when the library was opened by a relative path. Each test that changes the
 * working folder restores it before any assertion runs, so a failed check never leaves later tests
 * inside the temporary folder.
 */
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
    // The same copy does load by its full path, so the bare-name failure comes from the lookup
    // rule and not from a bad copy.
    void* byFullPath = Platform::OpenSharedLibrary(dir / "rz_cwd_probe.so");
    std::filesystem::current_path(previous);
    EXPECT_EQ(byBareName, nullptr);
    EXPECT_NE(byFullPath, nullptr);
}

TEST(SharedLibrary, TheFolderOfALoadedBinaryIsAbsolute) {
    TestSupport::TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::copy_file(SAMPLE_LIBRARY, dir / "sub/rz_origin_probe.so");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    void* library = Platform::OpenSharedLibrary("./sub/rz_origin_probe.so");
    std::string folder;
    if (library) folder = Platform::FolderOfModuleContaining(Platform::FindSharedSymbol(library, "InitRenderer"));
    std::filesystem::current_path(previous);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(folder, std::filesystem::canonical(dir / "sub").string());
    EXPECT_EQ(Platform::FolderOfModuleContaining(nullptr), "");
}
