#include "app/shell/commands/MenuCommands.h"

#include "app/model/Preferences.h"
#include "app/model/TextCatalog.h"
#include "app/shell/AppCommands.h"
#include "app/shell/DIvazevAVAzer.h"
#include "app/shell/DUrirudADEdu.h"
#include "app/shell/images/ImageFiles.h"
#include "engine/SharedControlBlock.h"
#include "platform/paths/Paths.h"
#include "platform/process/Process.h"
#include "ui/frame/FileDialog.h"
#include "ui/frame/MenuBar.h"
#include "ui/frame/View.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/toolkit/TopControlPane.h"

#include <cstdlib>
#include <memory>

using AppFrame::CommandState;
namespace Command = AppFrame::Command;

const char* const kSupportAddress = "https://www.revivazero.com/support/faq/product-specific/radivaro/";

namespace {

const char* ImageFilter() { return CatalogText("flt.img", "Image Files (*.jpg,*.tif)|*.jpg;*.tif||"); }

// The program in the folders of PATH (posix_spawn does not search it).
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t i = 0;
    while (i <= folders.size()) {
        const size_t colon = std::min(folders.find(':', i), folders.size());
        const std::string folder = folders.substr(i, colon - i);
        i = colon + 1;
        if (folder.empty() || folder[0] != '/') continue;  // never the current folder
        const std::string candidate = Platform::JoinPath(folder, name);
        if (Platform::FileExists(candidate) && !Platform::IsDirectory(candidate)) return candidate;
    }
    return {};
}

}  // namespace

std::string DefaultOutputName(const std::string& lastImagePath) {
    if (lastImagePath.empty()) return "Processed.jpg";
    const size_t slash = lastImagePath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = lastImagePath.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return lastImagePath;
    return lastImagePath.substr(0, dot) + "_out" + lastImagePath.substr(dot);
}

std::string HelpFilePath(const std::string& programFolder) {
    return Platform::JoinPath(programFolder, "Help/Radivaro/DO_Ruvovezo_z1.0_Arede.html");
}

MenuCommands::MenuCommands(DUrirudADEdu& app) : app_(app) {}

MenuCommands::~MenuCommands() { ReapFinished(); }

void MenuCommands::MapCommands() {
    // The image commands work on the Look tab and wait for the file queue to empty; the look-file
    // commands and the clipboard have no handler and stay grey.
    const AppCommands& looks = app_.Looks();
    auto lookTab = [&looks](CommandState& s) { s.enabled = looks.IsLookTabActive(); };
    auto imageReady = [this](CommandState& s) { s.enabled = app_.ImageFileQueue().empty() && app_.Looks().IsLookTabActive(); };
    auto never = [](CommandState& s) { s.enabled = false; };
    app_.MapCommand(Command::NewLook, [&looks] { looks.NewLook(true); }, lookTab);
    app_.MapCommand(Command::OpenImage, [this] { OpenImage(); }, imageReady);
    app_.MapCommand(Command::SaveImage, [this] { SaveImage(); }, imageReady);
    app_.MapCommand(Command::OpenLook, {}, never);
    app_.MapCommand(Command::SaveLook, {}, never);
    app_.MapCommand(Command::Preferences, [this] {
        app_.RefreshActiveView();
        ShowPreferences();
    });
    app_.MapCommand(Command::Exit, [this] { app_.PostClose(); });
    app_.MapCommand(Command::Undo, [&looks] { looks.PostUndoCommand(); }, [&looks](CommandState& s) { s.enabled = looks.CanUndo(); });
    app_.MapCommand(Command::Redo, [&looks] { looks.PostRedoCommand(); }, [&looks](CommandState& s) { s.enabled = looks.CanRedo(); });
    app_.MapCommand(Command::Delete, [&looks] { looks.PostDeleteCommand(); },
                    [&looks](CommandState& s) { s.enabled = looks.CanDeleteSelection(); });
    app_.MapCommand(Command::About, [this] { ShowAbout(); },
                    [](CommandState& s) { s.text = CatalogText("inf.about", "About RozuvodoreZU..."); });
    app_.MapCommand(Command::Support, [this] {
        app_.RefreshActiveView();
        OpenWithDesktop(kSupportAddress);
    });
    app_.MapCommand(Command::Help, [this] {
        app_.RefreshActiveView();
        OpenWithDesktop(HelpFilePath(app_.ProgramFolder()));
    });
}


namespace {
// What saving the preferences changes in the running editor.
class ShellPreferenceEffects : public PreferenceEffects {
public:
    explicit ShellPreferenceEffects(DUrirudADEdu& app) : app_(app) {}
    void ShowTabStrip(bool show) override {
        MainPanel* panel = app_.ActivePanel();
        if (!panel) return;
        panel->ShowTabStrip(show);
        // The library's Chain View makes room for each look's I/O icons only while the I/O tools show.
        if (LookPane* look = panel->GetLookPane()) look->RefreshPresetTray();
    }
    void RefreshSampleThumbnails() override {
        // The sample picture itself changes (the frame or the program's picture), then the looks on it.
        MainPanel* panel = app_.ActivePanel();
        if (panel && panel->GetLookPane()) panel->GetLookPane()->RefreshSampleView();
    }

    Pipeline* LookPipeline() override { return &app_.GetPipeline(); }

private:
    DUrirudADEdu& app_;
};
}  // namespace

void MenuCommands::ShowPreferences() {
    ShellPreferenceEffects effects(app_);
    preferencesDialog_.DoModal(app_, &effects);
}

void MenuCommands::ShowAbout() {
    CSplashDialog about(HostFeatureWord(app_.Link()));
    about.DoModal(app_);
}

bool MenuCommands::AttachMenuBar() {
    AppFrame::FrameWindow* frame = app_.MainWindow();
    AppFrame::View* view = frame ? frame->GetActiveView() : nullptr;
    TopControlPane* root = view ? view->Root() : nullptr;
    if (!root) return false;
    AppFrame::AddMainAccelerators(frame->Accelerators());
    frame->SetMenuBar(new AppFrame::MenuBar(*frame, *root, AppFrame::MainMenus()));
    if (auto* panel = dynamic_cast<MainPanel*>(root)) panel->SetTopInset(AppFrame::MenuBar::kHeight);
    return true;
}

namespace {
bool IsAddress(const std::string& target) { return target.find("://") != std::string::npos; }

// The target on lines of its own, then why it did not open.
void ShowNotOpened(const std::string& target, const char* reason) {
    ShowMessage(std::string(IsAddress(target) ? CatalogText("err.open.address", "The page could not be opened. Its address is:")
                                    : CatalogText("err.open.file", "The help could not be opened. It is the file:")) +
                "\r\r" + target + "\r\r" + reason);
}

const char* OpenerFailed() { return CatalogText("err.why.openerfailed", "The program that opens it (xdg-open) failed."); }
}  // namespace

void MenuCommands::ReapFinished() {
    std::vector<std::string> failed;
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(children_, [&](Opener& child) {
        int status = 0;
        if (!Platform::ReapProcess(child.pid, &status)) {
            if (now - child.started >= handOverTime_) child.handedOver = true;
            return false;
        }
        // -1: a signal ended the opener, or the browser it became.
        if (status != 0 && status != -1 && !child.handedOver) failed.push_back(child.target);
        return true;
    });
    // Said once the list stands: a message box runs idle passes, which come back here.
    for (const std::string& target : failed) ShowNotOpened(target, OpenerFailed());
}

void MenuCommands::OpenWithDesktop(const std::string& target) {
    ReapFinished();
    const std::string opener = FindProgram("xdg-open");
    int pid = 0;
    const char* reason = nullptr;
    if (!IsAddress(target) && !Platform::FileExists(target)) reason = CatalogText("err.why.missing", "The file does not exist.");
    else if (opener.empty()) reason = CatalogText("err.why.noopener", "No program to open it (xdg-open) was found.");
    // The target is one argument: nothing in it reaches a shell. The opener, and whatever it starts,
    // serves no host: an editor started with the host's id would take this editor's host as its own.
    else if (!Platform::StartProcess(opener, {target}, "", pid, {SharedControlBlock::kHostProcessVariable}))
        reason = OpenerFailed();
    if (reason) {
        ShowNotOpened(target, reason);
        return;
    }
    children_.push_back({pid, target, std::chrono::steady_clock::now()});
}

void MenuCommands::OpenImage() {
    AppFrame::FileDialog dialog(AppFrame::FileDialog::kOpen, ImageFilter());
    dialog.SetTypeTest([](const std::string& name) { return ImageFileFormat("/" + name) != 0; });
    // The folder of the last picture, without a proposed name.
    const std::string& last = app_.LastImagePath();
    const size_t slash = last.rfind('/');
    dialog.SetInitialPath(slash == std::string::npos ? std::string() : last.substr(0, slash + 1));
    if (dialog.DoModal(app_) != AppFrame::Dialog::kOk) return;
    app_.LoadImageFile(dialog.PathName(), true);
}

void MenuCommands::SaveImage() {
    AppFrame::FileDialog dialog(AppFrame::FileDialog::kSave, ImageFilter(), ".jpg");
    dialog.SetTypeTest([](const std::string& name) { return ImageFileFormat("/" + name) != 0; });
    dialog.SetInitialPath(DefaultOutputName(app_.LastImagePath()));
    if (dialog.DoModal(app_) != AppFrame::Dialog::kOk) return;
    app_.SaveImageFile(app_.LoadedImageType(), dialog.PathName());
}
