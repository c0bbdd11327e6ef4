#pragma once
#include "app/model/ParameterOwner.h"
#include "core/pipeline/Handover.h"
#include "core/tools/IOBase.h"
#include "ui/panels/Action.h"
#include "ui/panels/EditorServices.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/TopControlPane.h"

#include <deque>
#include <list>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

class EditPanel;
class InputPane;
class Pipeline;
class LookPane;
class MainTab;
class MonitorPane;
class OutputPane;
class TabControl;
class ToolMaker;
class ToolPane;

// What the main panel asks of the program around it: the host hand-back, the image queue, the
// window's title and a message box. The application shell provides it; without one, messages are
// kept for LastMessage and the rest does nothing.
class MainPanelHost {
public:
    virtual ~MainPanelHost() = default;
    virtual void HandBackLook(int) {}
    virtual void ProcessNextQueuedImage(bool) {}
    virtual void SetMainWindowTitle() {}
    virtual void ShowMessage(const std::string&) {}
    // Hands a new chain or new I/O tools to the render thread, which installs them in place of the
    // Pipeline's; false when there is no render thread to take them (MainPanel::HandOver installs
    // them itself).
    virtual bool HandOver(PipelineScope::Handover&) { return false; }
    // Keeps the current look as the session, so that the program's end finds it, not a look the
    // look theater shows.
    virtual void SaveSession() {}
};

// The whole content of the editor's main window and its hub: the tab strip and the four tab panes,
// the editor-wide settings (zoom, category, help, graphs, preset icons, theater folders, strength),
// the keyboard and wheel shortcuts, the undo and redo lists and the command queue.
class MainPanel : public TopControlPane, public EditorServices {
public:
    enum Tab { kInputTab = 0, kLookTab = 1, kPreviewTab = 2, kOutputTab = 3 };
    static constexpr int kUndoLimit = 12;

    // Deferred work, run and deleted on the next timer pass, in the order posted.
    class Command {
    public:
        virtual ~Command() = default;
        // False while the command has to wait: it, and every command after it, stays queued.
        virtual bool Ready(const MainPanel&) const { return true; }
        virtual void Execute(MainPanel& panel) = 0;
    };
    class UndoCommand;
    class RedoCommand;
    class ClearUndoCommand;
    class DeleteCommand;
    class SelectToolCommand;
    class ToolTrayCommand;
    class SelectLookCommand;

    // pipeline: the look's, which the panel edits and shows (null: nothing to edit, as in some tests).
    MainPanel(const Rect& rect, const ToolMaker& tools, Pipeline* pipeline, MainPanelHost* host = nullptr);
    ~MainPanel() override;

    MainPanelHost* Host() const { return host_; }
    bool Shows(const ControlPane& pane) const override;
    Pipeline* GetPipeline() const override { return pipeline_; }
    using EditorServices::HandOver;
    // A chain or I/O tools for the panel's own Pipeline.
    static void HandOver(MainPanel* panel, PipelineScope::Handover handover) {
        HandOver(panel, panel ? panel->pipeline_ : nullptr, std::move(handover));
    }

    // Tabs and panes.
    void SwitchTab(int index);
    void ShowTabStrip(bool show);
    int CurrentTab() const { return currentTab_; }
    LookPane* GetLookPane() const override { return lookPane_; }
    InputPane* PaneOfTab(int tab) const;
    // The current tab's pane: the look pane, or an I/O tab's.
    MainTab* CurrentPane() const;
    TabControl* TabStrip() const { return tabStrip_; }
    // Rows at the window's top that belong to the frame (its menu bar): the panes start below them.
    void SetTopInset(int inset);
    ::EditPanel* ActiveEditPanel() const override;
    ::EditPanel* ShownEditPanel() const override;
    void SetEditPanelTitle(const char* text) override;
    void ShowOkCancel(bool show);
    void ShowSaveCancel(bool show);
    void HighlightTrashCan(bool on) override;

    // Look pane services.
    void RefreshLookPane() override;
    void ClearToolChain();
    void RefreshIOPanes();  // from the I/O tools' published state
    ToolPane* ToolAt(int index) const;
    void SelectTool(int index);
    int Category() const override;
    void SetCategory(int category) override;
    double ZoomFactor() const override;
    void SetZoomFactor(double factor);
    void ShowPixelInfo(double x, double y) override;
    void PickColorAt(double x, double y, double w, double h) override;
    uint32_t DropTargetAt(const Point* p, int r) const override;
    uint32_t DropTargetOf(ControlPane* dragged) const override;
    bool DropGhostTool(ToolPane* dragged) override;
    // The camera is hidden again where no zone is under the item.
    int CameraZoneUnder(ControlPane* dragged) override;
    void DropIOTool(ToolPane* control) override;
    void AddFocusable(ControlPane* control) override { TopControlPane::AddFocusable(control); }

    // Undo and commands.
    using EditorServices::BeginAction;
    void BeginAction(std::unique_ptr<Action> action) override;
    void BeginToolChainEdit() override;
    void SelectToolLater(int position) override;
    void KeepToolTrayLater() override;
    void BeginSelectPresetAction();
    void CommitAction();
    // An edit whose step is begun counts: its undo waits for it (EditUnderWay) instead of being lost.
    bool CanUndo() const;
    bool CanRedo() const;
    // A drag or a typed value still making the pending step.
    bool EditUnderWay() const;
    void Undo();
    void Redo();
    void ClearUndoList();
    void ClearRedoList();
    void ClearCommandQueue();
    void PostCommand(Command* command);
    PipelineScope::IOBase* GetIOTool(int stage) const;
    // The look as the editor shows it (the chain's controls, the I/O tools' published state, the
    // strength from 0 to 1): what a save writes, without waiting for a render. False without a chain.
    bool CurrentLook(PipelineScope::Handover& look, double& strength) const;
    void SetIOTool(int stage, const PipelineScope::IOBase* tool);
    Action* PendingAction() const override { return pending_.get(); }
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    bool TrackballMode() const override { return trackball_; }
    bool WantsPointerMotion() const override { return trackball_; }

    // The shell's services, through the host.
    void ShowError(const std::string& text) override;
    void SayToolNotAdded() override;
    void ShowErrorLater(std::string text) override;
    void TitleChanged();
    const std::string& LastMessage() const { return lastMessage_; }
    // How many render results the panel has shown; a later count means a newer picture is on screen.
    uint64_t ResultsShown() const { return resultsShown_; }

    // Pane and owner overrides.
    void DeclareParameters() override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool CoversRect(const Rect& rect) const override;
    void UpdateTree() override;
    bool WantsTicks() const override;
    int NotifyValueChanged(ControlPane* sender, int flag) override;
    int NotifyCommand(ControlPane* sender) override;
    void LayoutChildren() override;
    bool OnMouseDown(int x, int y, const ModifierKeys& keys, bool doubleClick, intptr_t extra) override;
    void OnMouseMove(int x, int y, float dx, float dy, const ModifierKeys& keys, intptr_t extra) override;
    void OnMouseUp(int x, int y, intptr_t extra) override;
    int OnMouseHover(int x, int y, const ModifierKeys& keys) override;
    void OnMouseWheel(int x, int y, const ModifierKeys& keys, double steps, bool vertical) override;
    bool OnKeyDown(int key, const ModifierKeys& keys) override;
    bool OnKeyUp(int key, const ModifierKeys& keys) override;
    void OnWindowFocusLost() override;
    void EditBegins(Parameter* parameter) override;
    void ValueChanged(Parameter* parameter) override;
    void PublishValue(int index, Parameter* parameter) override;

    // Says that the change under way goes ahead without its undo step, for want of memory.
    void UndoStepLost() override;

private:
    bool PassToRenderThread(PipelineScope::Handover& handover) override;
    int topInset_ = 0;
    void BuildPanes();
    bool LookReady() const;
    void DropFocusAndHover();
    void LeaveTrackballMode();
    void EnterTrackballMode();
    void ZoomStep(bool up);
    // The window-context form stays reachable beside the main panel's own key handling.
    using TopControlPane::KeyDown;
    bool KeyDown(int key, const ModifierKeys& keys);
    uint32_t DropTargetIn(const Rect& square, bool withTrash) const;

    Pipeline* const pipeline_;
    MainPanelHost* host_;
    const ToolMaker& tools_;
    TabControl* tabStrip_ = nullptr;
    int currentTab_ = kLookTab;
    // The tabs' panes: only the current one is a child at a time.
    LookPane* lookPane_ = nullptr;
    InputPane* inputPane_ = nullptr;
    OutputPane* outputPane_ = nullptr;
    MonitorPane* monitorPane_ = nullptr;
    std::unique_ptr<Action> pending_;
    std::list<std::unique_ptr<Action>> undo_;  // newest first
    std::list<std::unique_ptr<Action>> redo_;  // newest first
    std::deque<std::unique_ptr<Command>> commands_;
    bool trackball_ = false;
    std::string lastMessage_;
    uint64_t resultsShown_ = 0;
};

// Pressed while an edit is under way, undo and redo wait for it to end and then act after it: undo
// takes that edit back.
class MainPanel::UndoCommand : public Command {
public:
    bool Ready(const MainPanel& panel) const override { return !panel.EditUnderWay(); }
    void Execute(MainPanel& panel) override {
        panel.CommitAction();
        panel.Undo();
    }
};
class MainPanel::RedoCommand : public Command {
public:
    bool Ready(const MainPanel& panel) const override { return !panel.EditUnderWay(); }
    void Execute(MainPanel& panel) override {
        panel.CommitAction();
        panel.Redo();
    }
};
class MainPanel::ClearUndoCommand : public Command {
public:
    void Execute(MainPanel& panel) override;
};
class MainPanel::DeleteCommand : public Command {
public:
    void Execute(MainPanel& panel) override;
};
class MainPanel::SelectToolCommand : public Command {
public:
    explicit SelectToolCommand(int index) : index(index) {}
    void Execute(MainPanel& panel) override;
    int index;
};
class MainPanel::ToolTrayCommand : public Command {
public:
    void Execute(MainPanel& panel) override;
    int flag = 1;
};
class MainPanel::SelectLookCommand : public Command {
public:
    SelectLookCommand(int category, int index, bool selectionOnly) : category(category), index(index), selectionOnly(selectionOnly) {}
    void Execute(MainPanel& panel) override;
    int reserved = 0, category, index;
    bool selectionOnly;
    // The look theater's look from before it started: the undo step of keeping a shown look goes
    // back to it, not to the shown look itself.
    std::unique_ptr<Action> before;
};
