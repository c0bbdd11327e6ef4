#pragma once
#include "app/shell/commands/Dialogs.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class DUrirudADEdu;

// The name Save Image As proposes: "_out" before the last '.' of the file name (the folder part is
// never touched), the name unchanged when it has no '.'; "Processed.jpg" when no picture was opened.
std::string DefaultOutputName(const std::string& lastImagePath);
// The help file in the program's folder.
std::string HelpFilePath(const std::string& programFolder);
// The support page.
extern const char* const kSupportAddress;

// The main menu's commands on the application object, the main window's accelerators and its menu
// bar; the help and support pages open through xdg-open, started with an argument list.
class MenuCommands {
public:
    explicit MenuCommands(DUrirudADEdu& app);
    ~MenuCommands();
    MenuCommands(const MenuCommands&) = delete;
    MenuCommands& operator=(const MenuCommands&) = delete;

    // The command map of the application object.
    void MapCommands();
    // The accelerators and the bar over the view's tree; false without a main window and a tree.
    bool AttachMenuBar();
    // Collects the document openers that have ended; one that failed to hand its document over is
    // said with what it opened. An opener still running after the hand-over time waits on the
    // program that shows the document (the desktop's generic road): how that program ends, like an
    // end by a signal, is no failure to open.
    void ReapFinished();
    void SetHandOverTime(std::chrono::milliseconds time) { handOverTime_ = time; }
    bool HasOpeners() const { return !children_.empty(); }

    // Opens a document or address with the desktop's opener; when the file is missing, no opener
    // is installed or it fails, a message says so with the file's path or the address and why.
    void OpenWithDesktop(const std::string& target);
    void OpenImage();
    void SaveImage();
    // The chain becomes empty in one undoable step, at full strength, with no look chosen.
    void ShowPreferences();
    void ShowAbout();
    CPrefsPanelDialog& PreferencesDialog() { return preferencesDialog_; }

private:
    DUrirudADEdu& app_;
    CPrefsPanelDialog preferencesDialog_;
    struct Opener {
        int pid;
        std::string target;
        std::chrono::steady_clock::time_point started;
        bool handedOver = false;
    };
    std::vector<Opener> children_;
    std::chrono::milliseconds handOverTime_{10000};
};
