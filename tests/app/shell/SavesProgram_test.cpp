// Saving looks in the editor program as a user does, over what a user's folders may hold: a look
// reached through a link, a read-only look, a session file that is a link, and the file a killed
// save left behind.
#include "EditorProgram.h"

#include <sys/stat.h>

using namespace EditorProgramTest;

namespace {
namespace fs = std::filesystem;
}  // namespace

TEST_F(EditorProgram, LookSavesWriteThroughLinksRefuseReadOnlyLooksAndLeaveNothingBehind) {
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
    const Rect lowKey = TopThumbnail(2), name{462, 760 - 45, 700, 760 - 27};
    // The library laid out and its thumbnails in: a click before lands on nothing.
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(lowKey.left + 60, lowKey.top + 40) != kTrayGrey; }, 60)) << "no thumbnails";
    ASSERT_TRUE(Steady({0, kListsTop, 440, 760 - 130}));
    Click(lowKey.left + 60, lowKey.top + 40);
    ASSERT_TRUE(Poll([&] { return Capture() && TextPixels(shot_, name) > 10; }, 30)) << "the look was not applied";

    auto typeName = [&](const std::string& text) {
        ASSERT_TRUE(StartTyping(480, name.top + 8, "click 1"));
        Key("ctrl+a");
        Type("--delay 40 '" + text + "'");
        Key("Return");
    };
    // The read-only look: a message, and the file stays as it was.
    typeName("Locked");
    EXPECT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 10)) << "no message for the read-only look";
    Shoot("saves_read_only.png");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10));
    EXPECT_EQ(ReadBytes((custom / "Locked.vu5").string()), locked);

    // The linked look: the question, Replace, and the file the link leads to takes the look.
    typeName("Linked");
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
