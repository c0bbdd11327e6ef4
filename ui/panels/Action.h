#pragma once

class MainPanel;

// One undoable edit of the look. It is begun on the main panel before the change (CaptureBefore
// records the state and the tab it was made on) and committed at the end of the gesture; the state
// after the edit is recorded only when the edit is undone.
class Action {
public:
    virtual ~Action() = default;
    virtual void Unused(int) {}
    virtual void CaptureBefore(MainPanel& panel);
    virtual void CaptureAfter(MainPanel&) {}
    virtual void Undo(MainPanel&) {}
    virtual void Redo(MainPanel&) {}

    // The main panel's tab when the action was begun; -1 until then.
    int tab = -1;
};

// The look strength before and after an edit of "Strength".
class EditStrengthAction : public Action {
public:
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    double before = 1.0, after = 1.0;
};

// The master bypass before and after a click of its switch.
class EditMasterBypassAction : public Action {
public:
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    bool before = false, after = false;
};
