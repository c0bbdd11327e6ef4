#pragma once
#include "lookfiles/XFile.h"

class DUrirudADEdu;
class LookPane;
class MainPanel;

// The application's look commands and command hooks on its active main panel; without one, each
// does what its comment says. User-interface thread only; posted commands run on the panel's next
// tick.
class AppCommands {
public:
    explicit AppCommands(DUrirudADEdu& app) : app_(app) {}

    // Enable tests and posts of the Edit menu.
    bool CanDeleteSelection() const;
    void PostDeleteCommand() const;
    bool CanUndo() const;
    void PostUndoCommand() const;
    bool CanRedo() const;
    void PostRedoCommand() const;
    void PostClearUndoCommand() const;
    bool IsLookTabActive() const;
    // Shows the value in the input pane's selected parameter (the input tool's pixel aspect); nothing
    // without a panel or an input pane.
    void SetInputPaneValue(double value) const;

    // Writes the current look, with the chain's picture as its icon, into the library at location
    // (".vu5" added) under the selected look's name; the library reloads. 1 written, 0 not (or no
    // panel).
    int SaveCurrentLook(const XFileSpec& location) const;
    // An empty look at strength 100, selection cleared; one undo step when undoable.
    void NewLook(bool undoable) const;
    // Applies a look file's tools as one undo step and selects it in the library. Always 0.
    int ApplyLookFile(const XFileSpec& location) const;
    // Loads a look or session file (its I/O tools too when asked) into the chain with its strength;
    // byName selects the library look the file names. The undo history is cleared either way. True
    // when the file was read and applied; a file that cannot be read changes nothing else.
    bool LoadSessionIntoChain(const XFileSpec& location, bool withIOTools, bool byName) const;
    // The session: the current look in the library's session file, the pixel aspect and the look
    // selection in the settings. Saved at the main window's close, restored at the next start.
    void SaveSessionState() const;
    void RestoreSessionState() const;

private:
    MainPanel* Panel() const;
    LookPane* Look() const;

    DUrirudADEdu& app_;
};
