/*
 * Tests that find the editor program and read its settings inside scoped user folders. They cover
 * the lookup order (install-key values, then the engine's module folder, then the other folders in
 * order), the file-name suffix swap used for the XR program, and reading a program setting's first
 * four bytes. Settings are written with the Platform settings calls before each lookup.
 */
#include "engine/EditorLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/settings/Settings.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// This key's "AppPathDL", "AppPath" and "AppPathXR" values are read when the first flag is true.
const char* const kRadivaroKey = "Software\\Kestrune Software\\ZiduvoriRadivaro";
// This key's "AppPath" is read when the first flag is false.
const char* const kVodiruKey = "Software\\Kestrune Software\\ZiduvoriVodiru";

struct Install {
    TestSupport::ScopedUserFolders user;
    // The module folder is searched first, then "usr_local", then "opt". Because "opt" comes last,
    // its path is returned when nothing exists.
    EditorSearchFolders folders{user.Dir() / "module", {user.Dir() / "usr_local", user.Dir() / "opt"}};

    // Creates the file and its parent folders under the user folder so that a lookup sees it
    // exist. Returns the full path.
    std::string Put(const std::string& relative) {
        const std::string path = user.Dir() / relative;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "#";
        return path;
    }
};

}  // namespace

TEST(EditorLocation, DefaultsAreTriedInOrderAndTheLastIsKeptWhenNoneExists) {
    Install in;
    // No candidate exists yet, so the path under "opt", the last folder, is returned.
    EXPECT_EQ(FindEditorProgram(true, false, in.folders), in.user.Dir() / "opt/Revivazero/RozuvodoreZU");
    EXPECT_EQ(FindEditorProgram(false, false, in.folders), in.user.Dir() / "opt/Revivazero/Revivazero");
    const std::string local = in.Put("usr_local/Revivazero/RozuvodoreZU");
    EXPECT_EQ(FindEditorProgram(true, false, in.folders), local);
    const std::string beside = in.Put("module/RozuvodoreZU");
    EXPECT_EQ(FindEditorProgram(true, false, in.folders), beside) << "the engine's own folder comes first";

    // XR mode: the XR program beside the engine or under Revivazero, then the XR edition's folders.
    EXPECT_EQ(FindEditorProgram(true, true, in.folders), in.user.Dir() / "opt/RevivazeroXR/RevivazeroXR");
    // The XR program under "usr_local" now exists, so the "opt" fallback is no longer returned.
    const std::string xr = in.Put("usr_local/RevivazeroXR/RevivazeroXR");
    EXPECT_EQ(FindEditorProgram(true, true, in.folders), xr);
}

TEST(EditorLocation, InstallKeyValuesWinAndXrDerivesFromAppPath) {
    Install in;
    ASSERT_TRUE(Platform::WriteSettingString(kRadivaroKey, "AppPathDL", "/somewhere/RozuvodoreZU"));
    ASSERT_TRUE(Platform::WriteSettingString(kVodiruKey, "AppPath", "/else/Revivazero"));
    EXPECT_EQ(FindEditorProgram(true, false, in.folders), "/somewhere/RozuvodoreZU") << "used even when missing";
    EXPECT_EQ(FindEditorProgram(false, false, in.folders), "/else/Revivazero");

    // XR: "AppPathXR" first; else "AppPath" with the suffix swapped, which needs an extension.
    ASSERT_TRUE(Platform::WriteSettingString(kRadivaroKey, "AppPath", "/apps/Revivazero.bin"));
    EXPECT_EQ(FindEditorProgram(true, true, in.folders), in.user.Dir() / "opt/RevivazeroXR/RevivazeroXR")
        << "/apps/RevivazeroXR.bin does not exist, so the XR folders are tried";
    // The folder "x.y" holds a dot, so this also checks that only the file name's extension is
    // swapped: "Revivazero.run" becomes "RevivazeroXR.run".
    const std::string xrPath = in.Put("x.y/Revivazero.run");
    const std::string xrTarget = in.Put("x.y/RevivazeroXR.run");
    ASSERT_TRUE(Platform::WriteSettingString(kRadivaroKey, "AppPath", xrPath));
    EXPECT_EQ(FindEditorProgram(true, true, in.folders), xrTarget);
    const std::string direct = in.Put("xr/Own");
    // A direct "AppPathXR" value takes precedence over the swapped "AppPath".
    ASSERT_TRUE(Platform::WriteSettingString(kRadivaroKey, "AppPathXR", direct));
    EXPECT_EQ(FindEditorProgram(true, true, in.folders), direct);

    // A value too long for the path buffer counts as none.
    ASSERT_TRUE(Platform::WriteSettingString(kVodiruKey, "AppPath", "/" + std::string(300, 'a')));
    // The over-long "AppPath" counts as none, so the lookup falls back to the "opt" default.
    EXPECT_EQ(FindEditorProgram(false, false, in.folders), in.user.Dir() / "opt/Revivazero/Revivazero");
}

TEST(EditorLocation, SuffixSwapTouchesOnlyTheFileNamesExtension) {
    EXPECT_EQ(SwapSuffix("/opt/R/Revivazero.exe", "XR"), "/opt/R/RevivazeroXR.exe");
    EXPECT_EQ(SwapSuffix("/opt/R/Revivazero", "XR"), "/opt/R/Revivazero") << "no '.': unchanged";
    EXPECT_EQ(SwapSuffix("/home/u/.apps/Revivazero", "XR"), "/home/u/.apps/Revivazero") << "a '.' in a folder is not an extension";
    // Swapping in "XR" would give 296 characters, and the path is expected back unchanged.
    const std::string longPath = "/" + std::string(291, 'a') + ".x";  // 294 characters
    EXPECT_EQ(SwapSuffix(longPath, "XR"), longPath);
}

TEST(EditorLocation, ProgramSettingsReadTheirFirstFourBytesOrZero) {
    Install in;
    // Nothing has been written yet, so the result is 0.
    EXPECT_EQ(ReadProgramSetting(1, "RenderMethod"), 0u);
    ASSERT_TRUE(Platform::WriteSettingDword("Software\\KestruneSoftware\\RozuvodoreZU", "RenderMethod", 1));
    ASSERT_TRUE(Platform::WriteSetting("Software\\KestruneSoftware\\Revivazero", "RenderMethod",
                                       {Platform::SettingType::Binary, {2, 0}}));
    EXPECT_EQ(ReadProgramSetting(1, "RenderMethod"), 1u);
    // The stored binary bytes {2, 0} read back as 2.
    EXPECT_EQ(ReadProgramSetting(0, "RenderMethod"), 2u) << "any other selector reads the older key; short values pad with 0";
    EXPECT_EQ(ReadProgramSetting(7, "RenderMethod"), 2u);
}
