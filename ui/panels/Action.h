#pragma once
#include "core/tools/IOBase.h"

#include <memory>
#include <string>

class MainPanel;
class ToolChainView;
class ToolPane;

// The look library's selection as an action keeps it: the pair and the name it showed.
struct LookChoice {
    int category = -1, index = -1;
    std::string name;
};

// One undoable edit of the look. It is begun on the main panel before the change (CaptureBefore
// records the state and the tab it was made on) and committed at the end of the gesture; the state
// after the edit is recorded only when the edit is undone. Undo and Redo install copies of what was
// recorded, so an action can go back and forth any number of times.
class Action {
public:
    virtual ~Action() = default;
    virtual void Unused(int) {}
    virtual void CaptureBefore(MainPanel& panel);
    virtual void CaptureAfter(MainPanel&) {}
    virtual void Undo(MainPanel&) {}
    virtual void Redo(MainPanel&) {}

    // The edited tool's place in the chain view; -1 when the tool control was not in it.
    int position = 0;
    // The main panel's tab when the action was begun; -1 until then.
    int tab = -1;
    LookChoice selectionBefore, selectionAfter;

protected:
    // From now on the look shows as untitled; the library's choice before is kept.
    void MarkUntitled(MainPanel& panel);
    static LookChoice CurrentSelection(MainPanel& panel);
    static void RestoreSelection(MainPanel& panel, const LookChoice& choice);
};

// The values of one chain tool, as clones of its control.
class EditToolParamAction : public Action {
public:
    explicit EditToolParamAction(int toolPosition);
    ~EditToolParamAction() override;
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    std::unique_ptr<ToolPane> before, after;

private:
    void Restore(MainPanel& panel, const ToolPane* snapshot, const LookChoice& choice);
};

// The on/off lamp of one chain tool. A tool outside the chain (position -1) has nothing to switch
// back; the master bypass is a target of its own, never a position.
class EditToolBypassAction : public Action {
public:
    explicit EditToolBypassAction(int toolPosition);
    static std::unique_ptr<EditToolBypassAction> ForMasterBypass();
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    bool master = false;
    bool before = false, after = false;

private:
    void Restore(MainPanel& panel, bool state, const LookChoice& choice);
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

// The look strength before and after an edit of "Strength".
class EditStrengthAction : public Action {
public:
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    double before = 1.0, after = 1.0;
};

// The whole chain view (insert, delete or move a tool, a new look) and the strength.
class EditToolChainAction : public Action {
public:
    EditToolChainAction();
    ~EditToolChainAction() override;
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    std::unique_ptr<ToolChainView> before, after;
    double strengthBefore = 1.0, strengthAfter = 1.0;

protected:
    // marksUntitled: the look edited is no longer the library's look of its name.
    explicit EditToolChainAction(bool marksUntitled);

private:
    void Restore(MainPanel& panel, const ToolChainView* chain, double strength, const LookChoice& choice);
    bool marksUntitled_ = true;
};

// The input, preview or output tool of the tab the edit was made on.
class EditIOToolAction : public Action {
public:
    EditIOToolAction();
    ~EditIOToolAction() override;
    void CaptureBefore(MainPanel& panel) override;
    void CaptureAfter(MainPanel& panel) override;
    void Undo(MainPanel& panel) override;
    void Redo(MainPanel& panel) override;

    std::unique_ptr<PipelineScope::IOBase> before, after;

private:
    void Restore(MainPanel& panel, const PipelineScope::IOBase* tool);
};

// A look applied from the library or a file: a chain edit that leaves the name shown to the look.
class SelectPresetAction : public EditToolChainAction {
public:
    SelectPresetAction() : EditToolChainAction(false) {}
};
