// Runs the editor program itself under xvfb-run, as a user starts it: its window, what it shows,
// the close request and the exit status.
#include "EditorProgram.h"

using namespace EditorProgramTest;

TEST_F(EditorProgram, ShowsTheGradedDefaultPictureAndClosesWithStatusZero) {
    ASSERT_TRUE(StartEditor()) << "no editor window appeared; its errors: " << Errors();

    ImageBuffer expected;
    JpegReader reader;
    ASSERT_TRUE(reader.ReadFile(SHELL_SOURCE_DIR "/default.jpg", expected));
    // The picture stands 1:1 in the middle of the image area, right of the 452-pixel side column and
    // between the menu bar with the 38-pixel top bar under it and the 56 pixels below, once the render
    // thread has taken it in.
    int left = 0, top = 0;
    const bool shown = Poll([&] {
        if (!Capture()) return false;
        left = 452 + (shot_.width - 452 - expected.Width()) / 2;
        top = kTopRows + (shot_.height - kTopRows - 56 - expected.Height()) / 2;
        if (left < 0 || top < 0) return false;
        for (int y = 0; y < expected.Height(); y += 9)
            for (int x = 0; x < expected.Width(); x += 9)
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((shot_.At(left + x, top + y) >> shift) & 255) -
                                 static_cast<int>((expected.PixelAt(x, y) >> shift) & 255)) > 6)
                        return false;
        return true;
    }, 60);
    ASSERT_TRUE(WriteShot("editor_window.png"));
    ASSERT_TRUE(shown) << "the window does not show the picture; see editor_window.png";
    EXPECT_EQ(shot_.At(5, kMenuRows + 5), kBackground);

    EXPECT_EQ(Close(10), 0) << Errors();
}

// A settings folder that cannot be made: the editor runs all the same, says once that its settings
// will not be kept, and ends normally.
TEST_F(EditorProgram, ASettingsFolderThatCannotBeWrittenIsSaidAndTheEditorRuns) {
    const std::string blocker = dir_ / "blocker";
    std::ofstream(blocker) << "x";
    ASSERT_TRUE(StartEditor(Environment(blocker + "/config"))) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 30)) << "no message box";
    Shoot("editor_settings_not_kept.png");
    Key("Return");
    EXPECT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the box stayed";
    EXPECT_EQ(Close(10), 0) << Errors();
    EXPECT_EQ(ReadFile(blocker), "x");
}

// A settings file that is a link into a missing folder cannot be written where it lies: the start says
// so, as it does for a folder that cannot be made.
TEST_F(EditorProgram, ASettingsFileLinkedIntoAMissingFolderIsSaid) {
    const std::filesystem::path config = dir_ / "config";
    std::filesystem::create_directories(SettingsFile(config).parent_path());
    std::filesystem::create_symlink(std::filesystem::path(dir_ / "gone") / "settings.conf", SettingsFile(config));
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 30)) << "no message box";
    ASSERT_TRUE(Steady({0, 0, 1200, 760}) && Dimmed());
    Shoot("editor_settings_link_missing_folder.png");
    Key("Return");
    EXPECT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the box stayed";
    EXPECT_EQ(Close(10), 0) << Errors();
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsFile(config)));
}

// FIFOs in place of the settings file and of the start picture hold nothing up: the window comes,
// and a box says the picture is missing. SIGTERM while the box is open ends the editor as a close
// request does, with status 0. The middle of the window is the view's grey before the box comes too:
// the box is there once the window behind it is dimmed to half.
TEST_F(EditorProgram, FifosDoNotHoldStartUpAndSigtermEndsItUnderAMessageBox) {
    const std::string folder = dir_ / "program";
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/RozuvodoreZU";
    std::filesystem::copy_file(EDITOR_PROGRAM, program);
    ASSERT_EQ(mkfifo((folder + "/default.jpg").c_str(), 0600), 0);
    std::filesystem::create_directories(SettingsFile(dir_ / "config").parent_path());
    ASSERT_EQ(mkfifo(SettingsFile(dir_ / "config").c_str(), 0600), 0);

    ASSERT_TRUE(StartEditor(Environment(dir_ / "config"), "errors.txt", program))
        << "no window: start-up waited on a FIFO; its errors: " << Errors();
    ASSERT_TRUE(MessageBoxShown("editor_start_picture_missing.png"))
        << "no message box about the start picture; see editor_start_picture_missing.png";

    editor_->Signal(SIGTERM);
    EXPECT_EQ(editor_->WaitExit(10), 0) << "the editor did not end on SIGTERM: " << Errors();
}

TEST(EditorProgramWithoutDisplay, PrintsTheGenericErrorAndFails) {
    TempDir dir;
    EditorProcess editor({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"},
                          {"XDG_CONFIG_HOME", dir / "config"}, {"HOME", dir / "home"}},
                         dir / "errors.txt");
    const int status = editor.WaitExit(30);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "it crashed or hung";
    EXPECT_NE(ReadFile(dir / "errors.txt").find("Sorry, an error occurred (14)."), std::string::npos)
        << ReadFile(dir / "errors.txt");
}

TEST_F(EditorProgram, TheLookTabZoomsPansReadsOutAndKeepsItsHelpSwitch) {
    const std::string config = dir_ / "config";
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    // The image area's middle row; the picture is 640 wide plus its frame at 100 %.
    const int row = kTopRows + (760 - kTopRows - 56) / 2, areaLeft = 452, areaRight = 1200;
    auto width = [&] { return PictureWidthOnRow(shot_, row, areaLeft, areaRight); };
    ASSERT_TRUE(Poll([&] { return Capture() && width() == 642; }, 60)) << "width " << width();
    Shoot("look_tab_start.png");
    EXPECT_EQ(shot_.At(300, 300), kTrayGrey) << "the look library's column";
    EXPECT_EQ(PictureWidthOnRow(shot_, row, areaLeft, areaLeft + 53), 0) << "centred: 53 pixels and the frame each side";
    EXPECT_EQ(PictureWidthOnRow(shot_, row, areaRight - 53, areaRight), 0);
    Move(600, 300);

    // '.' twice and ',' step the zoom by 10 %: 704 and 768 (more than the area's 748), back to 704.
    Key("period");
    EXPECT_TRUE(Poll([&] { return Capture() && width() == 706; }, 10)) << "110 %: " << width();
    Key("period");
    // Larger than the area: the picture fills it but for what is left of one margin.
    EXPECT_TRUE(Poll([&] { return Capture() && width() > 720; }, 10)) << "120 %: " << width();
    Shoot("look_tab_zoom_120.png");
    Key("comma");
    EXPECT_TRUE(Poll([&] { return Capture() && width() == 706; }, 10)) << "110 %: " << width();
    Key("comma");
    ASSERT_TRUE(Poll([&] { return Capture() && width() == 642; }, 10)) << "100 %: " << width();

    // A wheel notch over the side column changes nothing; over the picture it zooms (114.9 %). The
    // notch back ends at 100 % only if the side column's notch left the zoom alone.
    Pointer(200, 300, "click 4");
    Pointer(826, 370, "click 4");
    // 735 pixels and the margins: more than the area, so the pointer's anchor decides what shows.
    EXPECT_TRUE(Poll([&] { return Capture() && width() > 720; }, 10)) << "one notch: " << width();
    Shoot("look_tab_wheel.png");
    Pointer(826, 370, "click 5");
    ASSERT_TRUE(Poll([&] { return Capture() && width() == 642; }, 10)) << width();

    // The read-out under a dark point of the sky and a bright one on the rocket differ.
    const int infoLeft = static_cast<int>(1200 * 0.43), infoTop = kMenuRows + 9;
    const Rect readout{infoLeft, infoTop, infoLeft + 156, infoTop + 16};
    auto readoutChange = [&](const Shot& from) { return DifferingPixels(from, shot_, readout.left, readout.top, readout.right, readout.bottom); };
    ASSERT_TRUE(Capture());
    const Shot elsewhere = shot_;
    Move(520, 170);
    ASSERT_TRUE(Poll([&] { return Capture() && readoutChange(elsewhere) > 20; }, 10)) << "the read-out did not follow the pointer";
    ASSERT_TRUE(Steady(readout));
    const Shot dark = shot_;
    Move(826, 420);
    EXPECT_TRUE(Poll([&] { return Capture() && readoutChange(dark) > 20; }, 10)) << "the read-out did not change";
    Shoot("look_tab_readout_bright.png");

    // Shift-click zooms in at the point: 125 %, with the clicked point of the picture staying put.
    const double before = MeanLuma(shot_, 816, 410, 836, 430);
    Pointer(826, 420, "keydown shift click 1 keyup shift");
    EXPECT_TRUE(Poll([&] { return Capture() && width() > 720; }, 10)) << "125 %: " << width();
    Shoot("look_tab_shift_click.png");
    EXPECT_NEAR(MeanLuma(shot_, 816, 410, 836, 430), before, 40) << "the point under the pointer moved away";

    // The lamp switches the master bypass: red while the look applies, dark while bypassed.
    const int lampX = 1200 - 180 - 6, lampY = 760 - 50 - 3;
    ASSERT_TRUE(Capture());
    EXPECT_EQ(shot_.At(lampX, lampY), 0xFF0000u);
    Click(lampX, lampY);
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(lampX, lampY) == 0x000000u; }, 10));
    Shoot("look_tab_bypassed.png");
    Xdo(window_, "click 1");
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(lampX, lampY) == 0xFF0000u; }, 10));

    // The Help switch shows the strip in the lower left corner, and the setting survives a restart.
    const int stripY = 760 - 120 + 8;
    Click(911, kMenuRows + 17);
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(100, stripY) != kTrayGrey; }, 10));
    Shoot("look_tab_help.png");
    EXPECT_EQ(Close(10), 0) << Errors();
    ASSERT_TRUE(StartEditor(Environment(config), "errors2.txt"));
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(100, stripY) != kTrayGrey && shot_.At(100, 300) == kTrayGrey; }, 20))
        << "the help strip after the restart";
    Shoot("look_tab_help_restarted.png");

    // A narrower window gives the narrower side column: 312 pixels below 1100.
    Xdo(window_, "windowsize " + id_ + " 1000 700");
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.width == 1000 && shot_.At(305, 300) != kBackground && shot_.At(320, 300) == kBackground; }, 10));
    Shoot("look_tab_narrow.png");
    EXPECT_EQ(Close(10), 0) << Errors();
}

// Damaged and hostile library files in the user's folders: the program starts, shows its window,
// says in one box which saved tools it could not read, closes cleanly and writes nothing but its
// own folders.
TEST_F(EditorProgram, HostileLibraryFilesDoNotStopTheProgram) {
    namespace fs = std::filesystem;
    const fs::path data = dir_ / "data", tools = data / "Revivazero" / "Custom Tools" / "Subject";
    const fs::path looks = data / "Revivazero" / "Dovuz" / "Custom";
    fs::create_directories(tools);
    fs::create_directories(looks);
    const auto write = [](const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
    const std::string header("VU5t\0\0\0\x02", 8);
    // An icon chunk claiming 65535 x 65535 pixels in 28 bytes, a cut file, and a stored name that
    // points out of the folder.
    write(tools / "Huge.g5t", header + std::string("icon\0\0\0\x1c\0\0\xff\xff\0\0\xff\xff\0\x03\xff\xfc", 20) + std::string(16, '\0'));
    write(tools / "Cut.g5t", header + "cs");
    write(tools / "Sneaky.g5t", header + std::string("cstl\0\0\0\x94../../Escape", 19) + std::string(128 - 12 + 12, '\0'));
    write(looks / "Cut.vu5", std::string("VU5p\0\0\0\x08#tls\0\0\0\x04\0\0\0\x09tool", 24));
    // Beside them a good user tool, which the palette's Subject page reads at start-up.
    CustomToolFile::Tool good;
    std::strcpy(good.name, "Good");
    good.toolId = 'satu';
    good.values = {1.5};
    ASSERT_TRUE(CustomToolFile().Write(XFileSpec((tools / "Good.g5t").string()), good, nullptr));
    const auto goodSize = fs::file_size(tools / "Good.g5t");
    ASSERT_TRUE(StartEditor()) << "no editor window appeared; its errors: " << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && Dimmed(); }, 30)) << "no message box about the damaged tools";
    Shoot("editor_damaged_user_tools.png");
    Key("Return");
    EXPECT_TRUE(Poll([&] { return Capture() && !Dimmed(); }, 10)) << "the box stayed";
    EXPECT_TRUE(fs::is_directory(data / "Revivazero" / "Custom Tools" / "Post"));
    EXPECT_EQ(Close(20), 0) << Errors();
    for (const auto& entry : fs::recursive_directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find("Escape"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(fs::file_size(tools / "Good.g5t"), goodSize) << "the program only reads the library's files";
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "data" || name == "config" || name == "cache" || name == "home" || name == "errors.txt") << name;
    }
}

// A look followed by a quarter gigabyte of zeros (a sparse file, no disk used) in the user's library:
// the window comes and shows the picture as usual, the library's other looks still apply, and the
// editor closes as usual, its session saved.
TEST_F(EditorProgram, AHugeLookOfZerosInTheLibraryHoldsNeitherTheStartNorTheClose) {
    namespace fs = std::filesystem;
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
    WriteExposureLook(custom / "Zeros.vu5", 1.0);
    fs::resize_file(custom / "Zeros.vu5", uint64_t{256} << 20);
    ASSERT_TRUE(StartEditor()) << "no editor window appeared; its errors: " << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60))
        << "the picture never showed";
    const Rect thumb = TopThumbnail(2);
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(thumb.left + 60, thumb.top + 40) != kTrayGrey; }, 60))
        << "the library's thumbnails never came";
    ASSERT_TRUE(Steady({0, kListsTop, 440, 760 - 130}));
    Shoot("editor_huge_zeros_look.png");
    const Rect name{462, 760 - 45, 700, 760 - 27};
    const auto applied = [&] { return Capture() && TextPixels(shot_, name) > 10; };
    for (int tries = 0; tries < 5 && !applied(); ++tries) {
        Click(thumb.left + 60, thumb.top + 40);
        Poll(applied, 5);
    }
    EXPECT_TRUE(applied()) << "a look of the library was not applied";
    EXPECT_EQ(Close(30), 0) << Errors();
    EXPECT_EQ(fs::file_size(custom / "Zeros.vu5"), uint64_t{256} << 20);
}

// The shipped library and the user's own looks (a fixture in the data folder): the thumbnails are
// drawn and differ, a click applies a look and shows its name, strength 0 typed in gives back the
// ungraded picture, a damaged look changes nothing and says so, a typed name saves the look into the
// library; the next start shows the same look, the folder left open and the saved look.
TEST_F(EditorProgram, TheLookLibraryAppliesSavesAndKeepsTheSession) {
    namespace fs = std::filesystem;
    const fs::path custom = fs::path(dir_ / "data") / "Revivazero" / "Dovuz" / "Custom";
    WriteExposureLook(custom / "Fixture Bright.vu5", 1.5);
    WriteExposureLook(custom / "Broken.vu5", -1.0);
    fs::resize_file(custom / "Broken.vu5", fs::file_size(custom / "Broken.vu5") - 9);
    // The program's own custom folder, as the first custom save makes it: the user's custom looks
    // join the library's "Custom" folder.
    fs::create_directories(fs::path(EDITOR_PROGRAM).parent_path() / "Dovuz" / "Custom");
    const std::string config = dir_ / "config";
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    const Rect picture{700, 250, 1000, 450}, name{462, 760 - 45, 700, 760 - 27};

    // The four looks of the top folder drawn on the sample picture, each its own.
    auto thumbnailsDiffer = [&] {
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                if (Distance(Mean(shot_, TopThumbnail(a)), Mean(shot_, TopThumbnail(b))) < 4) return false;
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Poll([&] { return Capture() && thumbnailsDiffer(); }, 30)) << "the thumbnails are not drawn apart";
    std::printf("[ INFO     ] thumbnails drawn %.1f s after the window appeared\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    Shoot("library_thumbnails.png");
    const MeanColour ungraded = Mean(shot_, picture);
    EXPECT_EQ(TextPixels(shot_, name), 0) << "no look selected yet";

    // "Low Key" (the third look): the picture darkens and the name shows.
    const Rect lowKey = TopThumbnail(2);
    Click(lowKey.left + 60, lowKey.top + 40);
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, picture), ungraded) > 20 && TextPixels(shot_, name) > 10; }, 20));
    Shoot("library_applied.png");
    const MeanColour graded = Mean(shot_, picture);

    // Strength 0, typed into the scrubber: the ungraded picture again.
    ASSERT_TRUE(StartTyping(985, 724, "click --repeat 2 --delay 60 1"));
    Type("0");
    Key("Return");
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, picture), ungraded) < 3; }, 20))
        << Distance(Mean(shot_, picture), ungraded) << " from the ungraded picture, " << Distance(graded, ungraded) << " graded";
    Shoot("library_strength_zero.png");
    ASSERT_TRUE(StartTyping(985, 724, "click --repeat 2 --delay 60 1"));
    Type("100");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, picture), graded) < 3; }, 20));

    // The folders below the top one: Black and White, Colour Correction, then Custom. Open Custom.
    const int customHeader = FolderHeaderTop(kCustomFolder);
    Click(12, customHeader + 9);
    const Point firstFrame = SubFolderFrame(customHeader, 0), secondFrame = SubFolderFrame(customHeader, 1);
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(firstFrame.x, firstFrame.y) == 0x6A6A6A && shot_.At(secondFrame.x, secondFrame.y) == 0x6A6A6A; }, 10))
        << "the Custom folder did not open";
    Shoot("library_custom_open.png");

    // The damaged look ("Broken", first): a message, and the picture and name stay.
    const MeanColour before = Mean(shot_, picture);
    const Rect box{500, 330, 700, 430};
    const MeanColour underBox = Mean(shot_, box);
    Click(firstFrame.x + 60, firstFrame.y + 40);
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, box), underBox) > 10; }, 10)) << "no message";
    Shoot("library_damaged_message.png");
    Key("Return");
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, box), underBox) < 2; }, 10)) << "the message stayed";
    ASSERT_TRUE(Steady(picture));
    EXPECT_LT(Distance(Mean(shot_, picture), before), 2) << "the damaged look changed the picture";
    EXPECT_GT(TextPixels(shot_, name), 10);

    // A typed name saves the look into the user's custom folder; it joins the open Custom folder.
    ASSERT_TRUE(StartTyping(480, name.top + 8, "click 1"));
    Type("--delay 40 'Kept Look'");
    Key("Return");
    const Point thirdFrame = SubFolderFrame(customHeader, 2);
    EXPECT_TRUE(Poll([&] { return fs::exists(custom / "Kept Look.vu5") && Capture() && shot_.At(thirdFrame.x, thirdFrame.y) == 0x6A6A6A; }, 20))
        << "the saved look is not in the library";
    Shoot("library_saved.png");

    // Closing writes the session: a look file.
    ASSERT_EQ(Close(30), 0) << Errors();
    EXPECT_EQ(ReadFile(dir_ / "data/Revivazero/CurrentSession.vu5").substr(0, 4), "VU5p");

    // The next start: the same look, its name, Custom still open with the saved look in it.
    ASSERT_TRUE(StartEditor(Environment(config), "errors2.txt")) << Errors();
    EXPECT_TRUE(Poll([&] {
        return Capture() && Distance(Mean(shot_, picture), graded) < 3 && TextPixels(shot_, name) > 10 &&
               shot_.At(thirdFrame.x, thirdFrame.y) == 0x6A6A6A;
    }, 40)) << Distance(Mean(shot_, picture), graded);
    Shoot("library_restarted.png");
    EXPECT_EQ(Close(30), 0) << Errors();
}

// With "ShowIOTabs" on the tab strip shows; the Input tab shows the Video input's face, and a
// Panalog input dragged out of the tray replaces it.
TEST_F(EditorProgram, TheIOTabsShowAndATrayDragInstallsAPanalogInput) {
    namespace fs = std::filesystem;
    const fs::path config = dir_ / "config";
    WriteSettings(config, "dword ShowIOTabs=1\n");
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    // The pane starts below the menu bar and the tab strip; the tool's face stands 59 above its bottom.
    const int paneTop = kMenuRows + 20;
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.width == 1200; }, 60));
    const int faceTop = shot_.height - 59 - 132;
    // The face's family icon: the Video monitor's bezel, the Panalog camera's body.
    const int bezelX = 20 + 10 + 40, bezelY = faceTop + 10 + 16;
    const int bodyX = 20 + 10 + 16, bodyY = faceTop + 10 + 64;
    const Rect window{0, 0, 1200, shot_.height};
    ASSERT_TRUE(Steady(window));
    Shoot("io_tabs_look.png");

    Move(48, kMenuRows + 10);
    Xdo(window_, "click 1");
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(bezelX, bezelY) == 0xB8C0CA; }, 20)) << "the Input tab shows the Video input";
    Shoot("io_tabs_input.png");

    // Resting at the pane's right edge beside the tray slides it in.
    std::string rest;
    for (int i = 1; i < 6; ++i)
        rest += " sleep 0.12 mousemove --window " + id_ + " " + std::to_string(1195 - i % 2) + " " + std::to_string(paneTop + 150 + i % 2);
    Pointer(1195, paneTop + 150, rest);
    const int cellX = 1200 - 232 + 122 + 50, cellY = paneTop + 4 + 30 + 60;
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(cellX, cellY) != kBackground; }, 10)) << "the tray slid in";
    ASSERT_TRUE(Steady(window));
    Shoot("io_tabs_tray.png");
    // The drag out of the tray in one xdotool run, as a hand moves it.
    std::string drag = "mousedown 1";
    for (int step = 1; step <= 10; ++step)
        drag += " mousemove --window " + id_ + " " + std::to_string(cellX - 60 * step) + " " + std::to_string(cellY + 20 * step) + " sleep 0.04";
    Pointer(cellX, cellY, drag + " sleep 0.2 mouseup 1");
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(bodyX, bodyY) == 0xC8BCD4; }, 20)) << "the Panalog input is installed";
    ASSERT_TRUE(Steady(window));
    Shoot("io_tabs_panalog.png");
    // The Output and Preview tabs show the Video output and monitor, each with its link toggle.
    for (const auto& [x, name] : {std::pair{333, "io_tabs_output.png"}, std::pair{238, "io_tabs_preview.png"}}) {
        Move(x, kMenuRows + 10);
        Xdo(window_, "click 1");
        EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(bezelX, bezelY) == 0xB8C0CA; }, 20)) << name;
        EXPECT_TRUE(Steady(window));
        Shoot(name);
    }
    EXPECT_EQ(Close(20), 0) << Errors();
}

// The session holds a look of three tools (exposure, fill light, shoulder); the tools are selected,
// edited and deleted from the keyboard and the edit panel.
TEST_F(EditorProgram, TheToolsOfTheLookAreSelectedEditedAndDeleted) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(dir_ / "data") / "Revivazero";
    fs::create_directories(folder);
    {
        std::vector<PipelineScope::ToolBase*> tools{CreateTool('expo'), CreateTool('fill'), CreateTool('shol')};
        tools[2]->flags = 3;
        LookPreset::PresetFile file;
        const bool written = file.Write(XFileSpec((folder / "CurrentSession.vu5").string()), LookPreset::PresetFile::kTools,
                                        LookPreset::PresetFile::ToolSpan(tools.data(), tools.size()), nullptr, nullptr, nullptr,
                                        "Three", 5, 1.0);
        for (PipelineScope::ToolBase* tool : tools) delete tool;
        ASSERT_TRUE(written);
    }
    ASSERT_TRUE(StartEditor()) << Errors();
    const int row = kTopRows + (760 - kTopRows - 56) / 2;
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, row, 452, 1000) > 0; }, 60));
    ASSERT_TRUE(Steady({0, 0, 1200, 760}));
    const Shot start = shot_;
    // The edit panel stands at the look pane's lower right: 200 wide, its foot 60 above the bottom.
    const int panelLeft = 1000, panelRight = 1200, panelBottom = 760 - 60;
    // A part of the picture the panel never covers.
    const int px0 = 560, py0 = 260, px1 = 700, py1 = 400;

    // '`' selects the first tool: its panel with its title.
    Pointer(700, row, "key --window " + id_ + " grave");
    // No skip here: ctest would mark the whole program's run skipped, its failures included.
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(start, shot_, panelLeft, panelBottom - 200, panelRight, panelBottom) > 500; }, 10))
        << "no edit panel: the session's look was not restored at start-up, or '`' selected no tool";
    Shoot("tools_first_selected.png");
    const Shot exposure = shot_;
    // Escape leaves the trackball mode; Right steps to the fill light, whose panel shows its colour wheel.
    Key("Escape");
    Key("Right");
    // Below the picture, where the fill light's colour wheel stands.
    const int wheelTop = 600;
    EXPECT_TRUE(Poll([&] { return Capture() && ColourfulPixels(shot_, panelLeft, wheelTop, panelRight, panelBottom) > 1000; }, 10))
        << "no colour wheel";
    Shoot("tools_fill_light.png");
    EXPECT_GT(DifferingPixels(exposure, shot_, panelLeft, panelBottom - 200, panelRight, panelBottom - 170), 20)
        << "the title did not change";
    Key("Right");
    EXPECT_TRUE(Poll([&] { return Capture() && ColourfulPixels(shot_, panelLeft, wheelTop, panelRight, panelBottom) < 100; }, 10))
        << "the shoulder has no wheel";
    Shoot("tools_shoulder.png");
    Key("Left");
    Key("Left");
    // The title band of the first tool's panel again.
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(exposure, shot_, panelLeft, panelBottom - 200, panelRight, panelBottom - 175) < 20; }, 10))
        << "back on the first tool";

    // Dragging the first row's value field to the right raises the stops: the picture brightens.
    const double before = MeanLuma(shot_, px0, py0, px1, py1);
    const int fieldY = panelBottom - 200 + 30 + 16 + 8, fieldX = panelLeft + 135;
    DragAcross(fieldX, fieldY, 5);
    EXPECT_TRUE(Poll([&] { return Capture() && MeanLuma(shot_, px0, py0, px1, py1) > before + 15; }, 15))
        << "before " << before << ", now " << MeanLuma(shot_, px0, py0, px1, py1);
    // The whole drag rendered, not the first step past the mark: the undo below brings back all of it.
    ASSERT_TRUE(Steady({0, 0, 1200, 760}));
    Shoot("tools_exposure_raised.png");
    const double raised = MeanLuma(shot_, px0, py0, px1, py1);

    // Delete removes the tool: the raise goes with it.
    Pointer(700, row, "key --window " + id_ + " Delete");
    EXPECT_TRUE(Poll([&] { return Capture() && MeanLuma(shot_, px0, py0, px1, py1) < raised - 15; }, 15));
    Shoot("tools_deleted.png");
    // Escape closes the panel; the picture stays as it is.
    const Shot deleted = shot_;
    Key("Escape");
    ASSERT_TRUE(Steady({0, 0, 1200, 760}));
    Shoot("tools_closed.png");
    EXPECT_LT(DifferingPixels(deleted, shot_, px0, py0, px1, py1), 10) << "the picture changed";
    // One Ctrl+Z brings the deleted tool back with its raise.
    Key("ctrl+z");
    EXPECT_TRUE(Poll([&] { return Capture() && std::abs(MeanLuma(shot_, px0, py0, px1, py1) - raised) < 3; }, 15))
        << "raised " << raised << ", now " << MeanLuma(shot_, px0, py0, px1, py1);
    Shoot("tools_delete_undone.png");
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}

// The menu bar and its commands as a user reaches them: the File menu by a click and by Alt+F with
// its look-file items grey, pictures opened with Ctrl+O and a typed path, Ctrl+S with the proposed
// name, the strength undone and redone by its keys, the preferences kept across openings and the
// about box.
TEST_F(EditorProgram, TheMenusOpenAndSavePicturesUndoAndShowTheirDialogs) {
    const std::string jpeg = dir_ / "rocket.jpg", tiff = dir_ / "retina.tif";
    const Photo rocket("rocket_crop.ppm"), retina("retina_crop.ppm");
    ASSERT_GT(rocket.width, 0);
    WriteBytes(jpeg, MakeJpeg(rocket.width, rocket.height, JpegLayout::kBaseline, std::cref(rocket), 92));
    ASSERT_TRUE(MakeTiff(tiff, retina.width, retina.height, TiffLayout{}, std::cref(retina)));

    ASSERT_TRUE(StartEditor()) << Errors();
    const int row = kTopRows + (760 - kTopRows - 56) / 2;
    auto width = [&] { return PictureWidthOnRow(shot_, row, 452, 1200); };
    ASSERT_TRUE(Poll([&] { return Capture() && width() == 642; }, 60)) << "width " << width();
    // The library's thumbnails arrive one by one: the start is the column once they have all come.
    Shot settled = shot_;
    ASSERT_TRUE(Poll([&] {
        SleepMs(500);
        const Shot before = settled;
        if (!Capture()) return false;
        settled = shot_;
        return DifferingPixels(shot_, before, 0, 21, 150, 200) == 0;
    }, 30));
    const Shot start = shot_;

    // The File menu on a click of its title: "Open Look File..." (the fourth item) is grey, "Open
    // Image File..." above it is not.
    Click(14, 10);
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(shot_, start, 0, 21, 150, 200) > 500; }, 10));
    Shoot("menu_file_clicked.png");
    EXPECT_GT(CountNear(shot_, 24, 64, 140, 82, 0x7A7A7A, 30), 20) << "Open Look File is grey";
    EXPECT_EQ(CountNear(shot_, 24, 64, 140, 82, 0xE6E6E6, 30), 0);
    EXPECT_GT(CountNear(shot_, 24, 46, 140, 64, 0xE6E6E6, 30), 20) << "Open Image File is not";
    Key("Escape");
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(shot_, start, 0, 21, 150, 200) < 50; }, 10));
    Key("alt+f");
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(shot_, start, 0, 21, 150, 200) > 500; }, 10)) << "Alt+F";
    Shoot("menu_file_alt_f.png");
    Key("Escape");
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(shot_, start, 0, 21, 150, 200) < 50; }, 10));

    // Ctrl+O, a typed path and Enter: the TIFF, then the JPEG; the picture takes each one's width.
    for (const auto& opened : {std::pair{tiff, retina.width}, std::pair{jpeg, rocket.width}}) {
        // Named apart from the pair: clang 14 lets no lambda capture a structured binding.
        const std::string& path = opened.first;
        const int pictureWidth = opened.second;
        ASSERT_TRUE(KeyToDialog("ctrl+o")) << "no file dialog";
        Type("--delay 5 '" + path + "'");
        Key("Return");
        EXPECT_TRUE(Poll([&] { return Capture() && width() == pictureWidth + 2; }, 20)) << path << ": " << width();
    }
    Shoot("menu_opened_jpeg.png");

    // Ctrl+S proposes rocket_out.jpg beside it; Enter writes a file djpeg reads.
    ASSERT_TRUE(KeyToDialog("ctrl+s")) << "no file dialog";
    Shoot("menu_save_dialog.png");
    Key("Return");
    const std::string saved = dir_ / "rocket_out.jpg";
    // Read once whole: the file may show before its last byte is in.
    EXPECT_TRUE(Poll([&] { return ::Run("djpeg -outfile /dev/null '" + saved + "' 2>/dev/null"); }, 20)) << "djpeg cannot read " << saved << Errors();

    // "Low Key" from the library grades the picture; the strength to 0 typed into its field takes the
    // grade away, Ctrl+Z brings the graded picture and the 100 back, Ctrl+Shift+Z the 0.
    // The middle of the picture, which stands centred right of the 452-pixel column.
    const int middle = 452 + (1200 - 452) / 2;
    const Rect picture{middle - 80, row - 50, middle + 80, row + 50};
    // The "Writing image file..." note may still stand over the picture as the file decodes.
    ASSERT_TRUE(Steady({0, 0, 1200, 760}));
    const MeanColour ungraded = Mean(shot_, picture);
    ASSERT_TRUE(ApplyLowKey(picture, ungraded)) << "the look did not apply";
    const Shot full = shot_;
    const MeanColour graded = Mean(shot_, picture);
    const int fieldX = kStrengthX, fieldY = kStrengthY;
    ASSERT_TRUE(TypeStrengthZero());
    auto strengthShown = [&](const Shot& like) { return DifferingPixels(shot_, like, fieldX - 60, fieldY - 10, fieldX + 30, fieldY + 10) == 0; };
    ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(shot_, full, fieldX - 60, fieldY - 10, fieldX + 30, fieldY + 10) > 10; }, 10));
    // The field changes first as the 0 is typed, then again as Enter formats it: the zero to come back
    // to is the field once it stays the same.
    ASSERT_TRUE(Poll([&] {
        const Shot before = shot_;
        SleepMs(500);
        return Capture() && DifferingPixels(shot_, before, fieldX - 60, fieldY - 10, fieldX + 30, fieldY + 10) == 0 &&
               DifferingPixels(shot_, full, fieldX - 60, fieldY - 10, fieldX + 30, fieldY + 10) > 10;
    }, 10));
    EXPECT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, picture), ungraded) < 3; }, 20)) << "strength 0 is ungraded";
    Shoot("menu_strength_zero.png");
    const Shot zero = shot_;
    // One press each: a key is acted on however busy the render is.
    Key("ctrl+z");
    EXPECT_TRUE(Poll([&] { return Capture() && strengthShown(full) && Distance(Mean(shot_, picture), graded) < 3; }, 30))
        << "Ctrl+Z: " << Distance(Mean(shot_, picture), graded) << " from the graded picture";
    Shoot("menu_strength_undone.png");
    Key("ctrl+shift+z");
    EXPECT_TRUE(Poll([&] { return Capture() && strengthShown(zero) && Distance(Mean(shot_, picture), ungraded) < 3; }, 30))
        << "Ctrl+Shift+Z: " << Distance(Mean(shot_, picture), ungraded) << " from the ungraded picture";
    Shoot("menu_strength_redone.png");

    // The preferences: File, Preferences...; the hold time typed as 7 seconds and OK.
    const int left = (1200 - 535) / 2, top = (760 - 323 + 20) / 2;
    auto openPreferences = [&] {
        if (!ClickFileMenuItem(40, 141)) return false;
        return Poll([&] { return Capture() && shot_.At(left + 10, top + 10) == kBackground && shot_.At(left - 1, top + 100) != kBackground; }, 10);
    };
    ASSERT_TRUE(openPreferences());
    Shoot("preferences_open.png");
    // With the render-method row the hold time is the third row, else the second.
    const bool renderRow = CountNear(shot_, left + 302, top + 147, left + 380, top + 163, 0xFFFFFF, 120) > 10;
    const int holdX = left + 283, holdY = top + (renderRow ? 130 : 100);
    const Shot firstOpening = shot_;
    ASSERT_TRUE(StartTyping(holdX, holdY));
    Type("7");
    // The first Enter ends the typing, the second is the dialog's OK.
    Key("Return");
    Key("Return");
    ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(left + 10, top + 10) != kBackground; }, 10)) << "OK closes the dialog";
    auto storedHoldTime = [&] {
        const std::string settings = ReadFile(SettingsFile(dir_ / "config"));
        const size_t at = settings.find("AutoShowSpeed=");
        return at == std::string::npos ? 0 : std::atoi(settings.c_str() + at + 14);
    };
    // Under the X server the typed digit joins the field's "3" (the headless test, whose double click
    // selects the text, stores exactly 71): 37 seconds are held to the range's 10, kept as 101 tenths.
    const int stored = storedHoldTime();
    EXPECT_TRUE(stored == 71 || stored == 101) << "whole seconds kept as tenths plus one: " << stored;
    ASSERT_TRUE(openPreferences());
    Shoot("preferences_reopened.png");
    const Shot reopened = shot_;
    EXPECT_GT(DifferingPixels(shot_, firstOpening, holdX - 15, holdY - 9, holdX + 15, holdY + 9), 5) << "the hold time shows 7";
    // Another hold time, dragged down on its field, then Escape: the dialog closes and stores nothing.
    DragAcross(holdX, holdY, -5);
    EXPECT_TRUE(Poll([&] { return Capture() && DifferingPixels(shot_, reopened, holdX - 15, holdY - 9, holdX + 15, holdY + 9) > 5; }, 10))
        << "the hold time did not change";
    Shoot("preferences_changed.png");
    Key("Escape");
    EXPECT_TRUE(Poll([&] { return Capture() && shot_.At(left + 10, top + 10) != kBackground; }, 10)) << "Escape closes it";
    EXPECT_EQ(storedHoldTime(), stored) << "Escape stored the change";

    // The about box from the Help menu's first item; its picture and the version; Escape closes it.
    const int boxLeft = (1200 - 570) / 2, boxTop = (760 - 270) / 2;
    ASSERT_TRUE(ClickMenuItem(85, 110, 30)) << "the Help menu did not open";
    EXPECT_TRUE(Poll([&] { return Capture() && CountNear(shot_, boxLeft + 116, boxTop + 112, boxLeft + 126, boxTop + 122, 0x26A0AC, 40) > 50; }, 10))
        << "the about picture";
    Shoot("about_box.png");
    EXPECT_GT(CountNear(shot_, boxLeft + 160, boxTop + 200, boxLeft + 230, boxTop + 215, 0xE6E6E6, 40), 10) << "the version";
    Key("Escape");
    EXPECT_TRUE(Poll([&] { return Capture() && CountNear(shot_, boxLeft + 116, boxTop + 112, boxLeft + 126, boxTop + 122, 0x26A0AC, 40) < 50; }, 10));

    EXPECT_EQ(Close(10), 0) << Errors();
}

// Undo and redo by their keys on a window left alone: "Low Key" applied from the library and the
// strength typed to 0, each taken back and brought again, three times over. Each key's press and
// release come in one burst, as a quick hand gives them, and no other input follows: every step shows
// by itself.
TEST_F(EditorProgram, UndoAndRedoShowWithNoFurtherInput) {
    ASSERT_TRUE(StartEditor()) << Errors();
    const int row = kTopRows + (760 - kTopRows - 56) / 2, middle = 452 + (1200 - 452) / 2;
    const Rect window{0, 0, 1200, 760}, picture{middle - 80, row - 50, middle + 80, row + 50};
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, row, 452, 1200) == 642; }, 60));
    // The library's thumbnails arrive one by one.
    ASSERT_TRUE(Steady(window));
    const MeanColour ungraded = Mean(shot_, picture);
    ASSERT_TRUE(ApplyLowKey(picture, ungraded)) << "the look did not apply";
    const MeanColour graded = Mean(shot_, picture);
    ASSERT_TRUE(TypeStrengthZero());
    ASSERT_TRUE(Poll([&] { return Capture() && Distance(Mean(shot_, picture), ungraded) < 3; }, 20)) << "strength 0 is ungraded";
    ASSERT_TRUE(Steady(window));

    // Each step turns the picture from graded to ungraded or back.
    const struct {
        const char* keys;
        const MeanColour& shows;
        const char* what;
    } steps[] = {{"ctrl+z", graded, "the strength undone"},
                 {"ctrl+z", ungraded, "the look undone"},
                 {"ctrl+shift+z", graded, "the look redone"},
                 {"ctrl+shift+z", ungraded, "the strength redone"}};
    for (int round = 0; round < 3; ++round)
        for (const auto& step : steps) {
            ASSERT_TRUE(Steady(picture)) << step.what;
            Key(std::string("--delay 0 ") + step.keys);
            const bool shown = Poll([&] { return Capture() && Distance(Mean(shot_, picture), step.shows) < 3; }, 20);
            if (!shown) WriteShot("undo_idle_stuck.png");
            ASSERT_TRUE(shown) << step.what << " in round " << round << " did not show; see undo_idle_stuck.png";
        }
    Shoot("undo_idle_redone.png");
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}

namespace {
// The mean spread of the channels over a rectangle: how much colour a picture shows.
double MeanSpread(const Shot& shot, const Rect& r) {
    double sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = shot.At(x, y);
            const int c[3] = {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
            sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
        }
    return sum / (r.Width() * r.Height());
}
}  // namespace

// "Hard Mono" at 80 %, as the last session left it: the Look tab shows a fifth of the source's colour,
// and so does the Output tab's picture, which is what a saved picture holds.
TEST_F(EditorProgram, TheOutputTabShowsTheLookAtItsStrength) {
    namespace fs = std::filesystem;
    const fs::path config = dir_ / "config";
    WriteSettings(config, "dword ShowIOTabs=1\n");
    LookContents hardMono;
    hardMono.tools = {{'mono', {{0, 0.3086}, {1, 0.6094}, {2, 0.082}}}, {'cont', {{0, 0.8}, {1, 0.18}}}};
    hardMono.name = "Hard Mono";
    hardMono.strength = 0.8;
    WriteLook(dir_ / "data/Revivazero/CurrentSession.vu5", hardMono);
    ASSERT_TRUE(StartEditor(Environment(config))) << Errors();
    const Rect picture{700, 270, 1000, 470};
    double look = 0;
    // The ungraded photograph spreads its channels far more than a fifth of it does.
    const auto fifth = [](double spread) { return spread > 4 && spread < 20; };
    const bool coloured = Poll([&] { return Capture() && shot_.width == 1200 && fifth(look = MeanSpread(shot_, picture)); }, 60);
    WriteShot("output_strength_look.png");
    ASSERT_TRUE(coloured) << "at 80 % a fifth of the colour shows, not " << look;

    // The tab's large Output picture beside its small Look picture, the same middle of the photograph.
    Move(333, kMenuRows + 10);
    Xdo(window_, "click 1");
    const Rect large{124, 164, 464, 391}, small{665, 570, 856, 697};
    double output = 0, shown = 0;
    EXPECT_TRUE(Poll([&] {
        return Capture() && fifth(shown = MeanSpread(shot_, small)) && std::abs((output = MeanSpread(shot_, large)) - shown) < shown / 3;
    }, 20)) << "the Output picture shows " << output << " of colour, the Look picture " << shown;
    Shoot("output_strength_output.png");
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}
