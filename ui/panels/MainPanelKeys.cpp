// The main panel's key map: what each key does on the tab and in the mode the editor is in.
#include "ui/panels/EditPanel.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/Keys.h"

bool MainPanel::OnKeyDown(int key, const ModifierKeys& keys) {
    // Every key handler ends by committing what it began (a deletion, a typed value).
    const bool handled = KeyDown(key, keys);
    CommitAction();
    return handled;
}

// A focused control takes every key and the map below is skipped. A false return leaves the key
// unhandled, and most keys need a ready look.
bool MainPanel::KeyDown(int key, const ModifierKeys& keys) {
    if (FocusControl()) return TopControlPane::OnKeyDown(key, keys);
    const bool look = LookReady();
    const bool theater = look && lookPane_->Theater().Running();
    MainTab* pane = CurrentPane();
    ::EditPanel* edit = ShownEditPanel();
    switch (key) {
    case Key::kBackspace:
    case Key::kDelete:
        if (!look) return false;
        lookPane_->DeleteSelectedTool(true);
        return true;
    case Key::kTab:
        if (!(look && trackball_ && edit)) return false;
        // Tab moves between zones only in trackball mode with an edit panel shown; Shift steps
        // backwards.
        edit->StepZoneFocus(keys.shift == 0);
        return true;
    // Return and Escape follow the same order. First they leave trackball mode, then they stop the
    // theater (true for Return, false for Escape), then they press the shown OK or Cancel. Escape
    // last refreshes the look pane.
    case Key::kReturn:
        if (look && trackball_) LeaveTrackballMode();
        else if (theater) lookPane_->Theater().Stop(true);
        else if (pane && pane->IsOkShown()) pane->PressOk(true);
        else return false;
        return true;
    case Key::kEscape:
        if (look && trackball_) LeaveTrackballMode();
        else if (theater) lookPane_->Theater().Stop(false);
        else if (pane && pane->IsOkShown()) pane->PressCancel(true);
        else if (look) RefreshLookPane();
        else return false;
        return true;
    // Left/Right and a/d step through looks while the theater runs. Otherwise they step the tool
    // selection, and in trackball mode the trackball tool as well.
    case Key::kLeft:
    case 'a':
    case Key::kRight:
    case 'd': {
        if (!look) return false;
        const bool forward = key == Key::kRight || key == 'd';
        if (theater) {
            if (forward) lookPane_->Theater().Next();
            else lookPane_->Theater().Previous();
            return true;
        }
        lookPane_->SelectNextTool(forward);
        if (trackball_) lookPane_->SelectNextTrackballTool(forward);
        return true;
    }
    case Key::kUp:
    case 'w':
    case Key::kDown:
    case 's':
        if (!(look && trackball_ && edit)) return false;
        // Down and s step forward, Up and w step back.
        edit->StepZoneFocus(key == Key::kDown || key == 's');
        return true;
    case ' ':
        if (!look) return false;
        lookPane_->Theater().TogglePause();
        return true;
    case ',':
    case '.':
        if (!look) return false;
        // ',' zooms out and '.' zooms in.
        ZoomStep(key == '.');
        return true;
    case '`':
    case '~':
        if (!look) return false;
        if (trackball_) LeaveTrackballMode();
        else EnterTrackballMode();
        return true;
    default: return false;
    }
}

// A key up on a focused control ends the selected tool's edit and commits it, so a typed value
// becomes one undo step.
bool MainPanel::OnKeyUp(int key, const ModifierKeys& keys) {
    if (FocusControl()) {
        const bool handled = TopControlPane::OnKeyUp(key, keys);
        if (LookReady())
            if (ToolPane* tool = lookPane_->SelectedTool()) tool->EndEdit();
        CommitAction();
        return handled;
    }
    MainTab* pane = CurrentPane();
    // These are the conditions under which KeyDown pressed OK or Cancel: the button is shown, one
    // of the two is pressed, and neither trackball mode nor the theater is active.
    const bool ready = pane && pane->IsOkShown() && pane->IsOkOrCancelPressed() && !trackball_ &&
                       !(lookPane_ && lookPane_->Theater().Running());
    if ((key == Key::kReturn || key == Key::kEscape) && ready) {
        if (key == Key::kReturn) pane->PressOk(false);
        else pane->PressCancel(false);
        // The look goes back on key up: the host gets 1 for Return and 0 for Escape.
        if (host_) host_->HandBackLook(key == Key::kReturn ? 1 : 0);
        return true;
    }
    return false;
}
