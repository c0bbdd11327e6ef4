#include "app/shell/commands/Dialogs.h"

ExitDialog::ExitDialog(bool filesRemaining) : Dialog("Exit Revivazero", filesRemaining ? 307 : 268, 73) {
    if (filesRemaining) {
        AddText(1012, "There are files remaining to be worked on. Are you sure you want to quit?", 21, 14, 243, 12, 1);
        AddText(0, " (To continue working press cancel.)", 21, 25, 242, 12, 1);
        AddButton(kOk, "Exit", 78, 48, 60, 14, true);
        AddButton(kCancel, "Cancel", 155, 48, 57, 14, false);
    } else {
        AddText(1012, "Are you sure you want to exit before saving the current look?", 30, 12, 216, 12, 1);
        AddText(0, " (To save the look, hit cancel and highlight the look name.)", 30, 26, 212, 12, 1);
        AddButton(kOk, "Exit", 72, 48, 60, 14, true);
        AddButton(kCancel, "Cancel", 144, 48, 57, 14, false);
    }
}

CLoadingDialog::CLoadingDialog() : Dialog("", 261, 68) { AddText(kTextItem, "", 41, 18, 168, 21, 0); }
