// The starter library in the editor program, as a user new to it goes through it: one look of each
// folder applied with a click, and each of its tools selected from the keyboard ('`', Escape, then
// the right arrow), each showing its panel.
#include "EditorProgram.h"

#include <set>

using namespace EditorProgramTest;

namespace {

namespace fs = std::filesystem;

// The edit panel at the look pane's lower right.
const Rect kEditPanel{1000, kTopRows, 1200, 760 - 60};

// The library's folders as the program lists them, and the kinds of the first look of each.
struct Folder {
    std::string name;
    std::vector<ToolId> firstLook;
};
std::vector<Folder> ShippedFolders() {
    std::set<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(fs::path(EDITOR_PROGRAM).parent_path() / "Dovuz"))
        if (entry.is_directory()) folders.insert(entry.path());
    std::vector<Folder> out;
    for (const fs::path& folder : folders) {
        std::set<fs::path> looks;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".vu5") looks.insert(entry.path());
        if (looks.empty()) continue;  // no looks: not listed
        Folder f{folder.filename().string(), {}};
        LookPreset::PresetFile file;
        PipelineScope::ToolList tools;
        if (file.LoadToolsInto(XFileSpec(looks.begin()->string()), tools))
            for (const PipelineScope::ToolBase* tool : tools) f.firstLook.push_back(tool->toolId);
        out.push_back(f);
    }
    return out;
}

}  // namespace

TEST_F(EditorProgram, ALookOfEachFolderShowsThePanelOfEachOfItsTools) {
    const std::vector<Folder> folders = ShippedFolders();
    ASSERT_GE(folders.size(), 8u);
    ASSERT_TRUE(StartEditor()) << Errors();
    ASSERT_TRUE(Poll([&] { return Capture() && PictureWidthOnRow(shot_, 380, 452, 1200) == 642; }, 60));
    // The thumbnails arrive one by one: the column is still once they all have.
    Shot column = shot_;
    Poll([&] {
        SleepMs(500);
        const Shot last = column;
        if (!Capture()) return false;
        column = shot_;
        return DifferingPixels(last, shot_, 0, kListsTop, 440, 760 - 130) == 0;
    }, 30);
    const Shot noPanel = shot_;
    const Rect name{462, 760 - 45, 700, 760 - 27};

    int kinds = 0;
    for (size_t k = 0; k < folders.size(); ++k) {
        SCOPED_TRACE(folders[k].name);
        const int header = FolderHeaderTop(static_cast<int>(k));
        const Point frame = SubFolderFrame(header, 0);
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            Click(12, header + 9);
            opened = Poll([&] { return Capture() && shot_.At(frame.x, frame.y) == 0x6A6A6A; }, 10);
        }
        ASSERT_TRUE(opened) << "the folder did not open";
        const Shot before = shot_;
        Click(frame.x + 60, frame.y + 40);
        ASSERT_TRUE(Poll([&] { return Capture() && DifferingPixels(before, shot_, name.left, name.top, name.right, name.bottom) > 10; }, 20))
            << "the look was not applied";
        // The first tool, as a user picks it: '`' over the picture, Escape to leave the trackball mode.
        Move(700, 300);
        Key("grave");
        Key("Escape");
        Shot previous = noPanel;
        for (size_t t = 0; t < folders[k].firstLook.size(); ++t) {
            if (t > 0) Key("Right");
            const bool shown = Poll([&] {
                return Capture() && DifferingPixels(noPanel, shot_, kEditPanel.left, kEditPanel.top, kEditPanel.right, kEditPanel.bottom) > 2000 &&
                       (t == 0 || DifferingPixels(previous, shot_, kEditPanel.left, kEditPanel.top, kEditPanel.right, kEditPanel.bottom) > 100);
            }, 10);
            const ToolId id = folders[k].firstLook[t];
            const std::string kind{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8), static_cast<char>(id)};
            EXPECT_TRUE(shown) << "no panel for tool " << t << " ('" << kind << "')";
            if (t == 0) Shoot("library_folder_" + std::to_string(k) + "_panel.png");
            previous = shot_;
            ++kinds;
        }
        // The folder shut again, so the next header stands where it did.
        Click(12, header + 9);
        ASSERT_TRUE(Poll([&] { return Capture() && shot_.At(frame.x, frame.y) != 0x6A6A6A; }, 10)) << "the folder did not close";
    }
    EXPECT_GT(kinds, 10);
    EXPECT_EQ(CloseEdited(20), 0) << Errors();
}
