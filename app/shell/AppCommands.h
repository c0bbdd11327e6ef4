#pragma once
#include "lookfiles/XFile.h"

// The application's look commands and command hooks on the active main panel. Each finds the panel
// through GetActiveMainPanel and, without one, does what its comment says. User-interface thread
// only; posted commands run on the panel's next tick.

// Enable tests and posts of the Edit menu.
bool CanDeleteSelection();
void PostDeleteCommand();
bool CanUndo();
void PostUndoCommand();
bool CanRedo();
void PostRedoCommand();
void PostClearUndoCommand();
bool IsLookTabActive();
// Shows the value in the input pane's selected parameter (the input tool's pixel aspect); nothing
// without a panel or an input pane.
void SetInputPaneValue(double value);

// Writes the current look, with the chain's picture as its icon, into the library at location
// (".vu5" added) under the selected look's name; the library reloads. 1 written, 0 not (or no panel).
int SaveCurrentLook(const XFileSpec& location);
int SaveCurrentLookWithOptions(const XFileSpec& location, bool withIOIcons, bool refreshTray);
// An empty look at strength 100, selection cleared; one undo step when undoable.
void NewLook(bool undoable);
// Applies a look file's tools as one undo step and selects it in the library. Always 0.
int ApplyLookFile(const XFileSpec& location);
// Loads a look or session file (its I/O tools too when asked) into the chain with its strength;
// byName selects the library look the file names. The undo history is cleared either way. True
// when the file was read and applied; a file that cannot be read changes nothing else.
bool LoadSessionIntoChain(const XFileSpec& location, bool withIOTools, bool byName);
// The session: the current look in the library's session file, the pixel aspect and the look
// selection in the settings. Saved at the main window's close, restored at the next start.
void SaveSessionState();
void RestoreSessionState();
