// Saving looks in the editor program as a user does, over what a user's folders may hold: a look
// reached through a link, a read-only look, a session file that is a link, and the file a killed
// save left behind.
#include "EditorProgram.h"

#include <sys/stat.h>

using namespace EditorProgramTest;

namespace {
namespace fs = std::filesystem;

class SavesProgram : public EditorProgram {
protected:
    // The look's name field below the picture.
    const Rect name_{462, 760 - 45, 700, 760 - 27};

    // A look of the library's top folder applied by a click on its thumbnail once the library stands;
    // a click the starting editor is not ready for is lost, so it is clicked again until the look's
    // name shows. False when it never does.
    bool ApplyTopLook(int k) {
        const Rect thumb = TopThumbnail(k);
        if (!Poll([&] { return Capture() && shot_.At(thumb.left + 60, thumb.top + 40) != kTrayGrey; }, 60)) return false;
        if (!Steady({0, kListsTop, 440, 760 - 130})) return false;
        const auto applied = [&] { return Capture() && TextPixels(shot_, name_) > 10; };
        for (int tries = 0; tries < 5 && !applied(); ++tries) {
            Click(thumb.left + 60, thumb.top + 40);
            Poll(applied, 5);
        }
        return applied();
    }
    // The look saved under a typed name, as a user does it in the name field.
    bool TypeLookName(const std::string& text) {
        if (!StartTyping(480, name_.top + 8, "click 1")) return false;
        Key("ctrl+a");
        Type("--delay 40 '" + text + "'");
        Key("Return");
        return true;
    }
};
}  // namespace

TEST_F(SavesProgram, LookSavesWriteThroughLinksRefuseReadOnlyLooksAndLeaveNothingBehind) {
    const fs::path data = fs::path(dir_ / "data") / "Revivazero", custom = data / "Dovuz" / "Custom";
    const fs::path elsewhere = dir_ / "elsewhere.vu5", keptSession = dir_ / "kept-session.vu5";
    WriteExposureLook(elsewhere, 2.0);
    WriteExposureLook(custom / "Locked.vu5", 1.0);
    fs::permissions(custom / "Locked.vu5", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(elsewhere, custom / "Linked.vu5");
    WriteExposureLook(keptSession, -0.5);
    fs::create_symlink(keptSession, data / "CurrentSession.vu5");
    WriteBytes((custom / ".rzsave-00000000dead").string(), {1, 2, 3});  // left by a save that was killed
    const auto locked = ReadBytes((custom / "Locked.vu5").string());
    const auto linkedBefore = ReadBytes(elsewhere.string());
    const auto sessionBefore = ReadBytes(keptSession.string());

    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    EXPECT_FALSE(fs::exists(custom / ".rzsave-00000000dead")) << "the killed save's file is still there";
    ASSERT_TRUE(ApplyTopLook(2)) << "the look was not applied";

    // The read-only look: a message, and the file stays as it was.
    ASSERT_TRUE(TypeLookName("Locked"));
    EXPECT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 10)) << "no message for the read-only look";
    Shoot("saves_read_only.png");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10));
    EXPECT_EQ(ReadBytes((custom / "Locked.vu5").string()), locked);

    // The linked look: the question, Replace, and the file the link leads to takes the look.
    ASSERT_TRUE(TypeLookName("Linked"));
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 10)) << "no question before replacing";
    Key("Return");
    EXPECT_TRUE(Poll([&] { return ReadBytes(elsewhere.string()) != linkedBefore; }, 10)) << "the linked file did not take the look";
    EXPECT_TRUE(fs::is_symlink(custom / "Linked.vu5"));

    // Closing writes the session through its link.
    ASSERT_EQ(Close(30), 0) << Errors();
    EXPECT_TRUE(fs::is_symlink(data / "CurrentSession.vu5"));
    EXPECT_NE(ReadBytes(keptSession.string()), sessionBefore);
    for (const auto& entry : fs::directory_iterator(custom))
        EXPECT_NE(entry.path().filename().string().rfind(".rzsave-", 0), 0u) << entry.path();
}

// A look name in the Custom folder that is a link to a text file: the library does not list it, and a
// save under that name is refused with a message, no question; the text file stays as it was.
TEST_F(SavesProgram, ASaveNeverWritesOverAFileThatIsNoLookThroughALink) {
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom", notes = dir_ / "notes.txt";
    fs::create_directories(custom);
    {
        std::ofstream(notes) << "a text the user keeps\n";
    }
    const auto before = ReadBytes(notes.string());
    fs::create_symlink(notes, custom / "Keep.vu5");

    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    ASSERT_TRUE(ApplyTopLook(2)) << "the look was not applied";
    ASSERT_TRUE(TypeLookName("Keep"));
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 10)) << "no message about the link";
    ASSERT_TRUE(Steady({0, 0, 1200, 760}) && Dimmed());
    ASSERT_TRUE(WriteShot("saves_link_to_no_look.png"));
    Key("Return");  // OK on a question would write the look
    ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the box stayed";
    EXPECT_EQ(Close(30), 0) << Errors();
    EXPECT_EQ(ReadBytes(notes.string()), before);
    EXPECT_TRUE(fs::is_symlink(custom / "Keep.vu5"));
}

// A settings write that fails once the editor runs (its file grown to the process's file-size limit)
// loses the change: a box says so when it happens (here the library's folders stored as it comes up),
// once; the writes that fail after it, as a saved look refreshes the folders, are not said again.
TEST_F(SavesProgram, ASettingsWritePastTheFileSizeLimitIsSaidOnce) {
    const fs::path config = dir_ / "config", custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
    // Close under the limit: the next value the editor adds takes the file past it.
    constexpr size_t kLimit = 131072;
    const std::string head = "binary Filler=", tail = "\n";
    WriteSettings(config, head + std::string(kLimit - 41 - head.size() - tail.size(), '0') + tail);
    ASSERT_EQ(fs::file_size(SettingsFile(config)), kLimit - 41);
    const std::string launcher = dir_ / "limited.sh";
    {
        std::ofstream script(launcher);
        script << "#!/bin/sh\nexec prlimit --fsize=" << kLimit << " '" << EDITOR_PROGRAM << "'\n";
    }
    fs::permissions(launcher, fs::perms::owner_all);

    ASSERT_TRUE(StartEditor(Environment(config), "errors.txt", launcher)) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 30)) << "no message about the settings";
    ASSERT_TRUE(Steady({0, 0, 1200, 760}) && Dimmed());
    ASSERT_TRUE(WriteShot("saves_settings_write_failed.png"));
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the box stayed";

    ASSERT_TRUE(ApplyTopLook(2)) << "the look was not applied";
    ASSERT_TRUE(TypeLookName("Mine"));
    ASSERT_TRUE(Poll([&] { return fs::exists(custom / "Mine.vu5"); }, 20)) << "the look was not saved";
    ASSERT_TRUE(Steady({0, 0, 1200, 760}));
    EXPECT_FALSE(Dimmed()) << "the same spell of failures was said again";
    EXPECT_EQ(Close(30), 0) << Errors();
    // The values that fitted were written; none cut the file at the limit.
    const uintmax_t size = fs::file_size(SettingsFile(config));
    EXPECT_TRUE(size >= kLimit - 41 && size < kLimit) << size;
}

// A save past the process's file-size limit is a failed save like one on a full disk: the message, the
// old look whole, nothing left beside it, and the editor goes on and closes normally. The limit is set
// as a user's shell sets it, before the program starts.
TEST_F(SavesProgram, ASavePastTheFileSizeLimitIsReportedAndTheEditorRunsOn) {
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
    WriteExposureLook(custom / "Keep.vu5", 1.0);
    const auto kept = ReadBytes((custom / "Keep.vu5").string());
    const std::string launcher = dir_ / "limited.sh";
    {
        std::ofstream script(launcher);
        script << "#!/bin/sh\nexec prlimit --fsize=8192 '" << EDITOR_PROGRAM << "'\n";
    }
    fs::permissions(launcher, fs::perms::owner_all);

    ASSERT_TRUE(StartEditor(Environment(dir_ / "config"), "errors.txt", launcher)) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    ASSERT_TRUE(ApplyTopLook(2)) << "the look was not applied";
    ASSERT_TRUE(TypeLookName("Keep"));
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 10)) << "no question before replacing";
    ASSERT_TRUE(Steady({0, 0, 1200, 760}));  // the box drawn whole
    const std::vector<uint32_t> question = shot_.pixels;
    Key("Return");
    // The question goes and the message comes: a box with other words over the dimmed window.
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed() && shot_.pixels != question; }, 20)) << "no message" << Errors();
    ASSERT_TRUE(Steady({0, 0, 1200, 760}) && Dimmed());
    ASSERT_TRUE(WriteShot("saves_file_size_limit.png"));
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the editor is gone or the box stayed";
    EXPECT_EQ(ReadBytes((custom / "Keep.vu5").string()), kept);
    for (const auto& entry : fs::directory_iterator(custom))
        EXPECT_NE(entry.path().filename().string().rfind(".rzsave-", 0), 0u) << entry.path();
    EXPECT_EQ(Close(30), 0) << Errors();
}

// The user's Custom folder kept elsewhere behind a link, and a typed name with a dot near its end: the
// look is saved under the name as typed beside the look whose name it begins with (no question about
// replacing that one), and the folder lists both.
TEST_F(SavesProgram, DottedNamesSaveAsTypedIntoACustomFolderThatIsALink) {
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom", elsewhere = dir_ / "looks";
    WriteExposureLook(elsewhere / "Warm v1.vu5", 1.0);
    const auto warm = ReadBytes((elsewhere / "Warm v1.vu5").string());
    fs::create_directories(custom.parent_path());
    fs::create_directory_symlink(elsewhere, custom);

    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    ASSERT_TRUE(ApplyTopLook(2)) << "the look was not applied";
    ASSERT_TRUE(TypeLookName("Warm v1.2"));
    // A question would hold the save back until answered: the file comes only without one.
    ASSERT_TRUE(Poll([&] { return fs::exists(elsewhere / "Warm v1.2.vu5"); }, 20)) << "not saved under the typed name";
    EXPECT_EQ(ReadBytes((elsewhere / "Warm v1.vu5").string()), warm);
    EXPECT_FALSE(fs::exists(elsewhere / "Warm v1.vu5.vu5"));

    const int customHeader = FolderHeaderTop(kCustomFolder);
    const Point first = SubFolderFrame(customHeader, 0), second = SubFolderFrame(customHeader, 1);
    auto listed = [&] { return Capture() && shot_.At(first.x, first.y) == 0x6A6A6A && shot_.At(second.x, second.y) == 0x6A6A6A; };
    for (int tries = 0; tries < 5 && !listed(); ++tries) {
        Click(12, customHeader + 9);
        Poll(listed, 5);
    }
    ASSERT_TRUE(WriteShot("saves_dotted_name_linked_custom.png"));
    EXPECT_TRUE(listed()) << "the linked Custom folder does not list both looks";
    EXPECT_TRUE(fs::is_symlink(custom));
    EXPECT_EQ(Close(30), 0) << Errors();
}
