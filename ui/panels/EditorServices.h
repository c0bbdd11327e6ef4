#pragma once
#include "core/pipeline/Handover.h"
#include "ui/panels/Action.h"
#include "ui/toolkit/Geometry.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>

class ControlPane;
class EditPanel;
class LookPane;
class Pipeline;
class ToolPane;

// What the editor's panes and tool controls ask of the editor they were made for: its look pane and
// edit panel, the picture's zoom, the chain's category and drops, undo steps, work done after the
// queued commands, and messages. The main panel implements it; a pane keeps it from its making and
// uses it only while Shows(pane) holds.
class EditorServices {
public:
    // Whether the pane is in this editor's tree now: a pane acts on its editor only while shown there.
    virtual bool Shows(const ControlPane& pane) const = 0;

    // ---- Panes.
    virtual Pipeline* GetPipeline() const = 0;
    virtual LookPane* GetLookPane() const = 0;
    virtual EditPanel* ActiveEditPanel() const = 0;
    virtual EditPanel* ShownEditPanel() const = 0;
    virtual void SetEditPanelTitle(const char* text) = 0;
    virtual void RefreshLookPane() = 0;
    virtual void HighlightTrashCan(bool on) = 0;
    // The control joins the window's Tab order.
    virtual void AddFocusable(ControlPane* control) = 0;

    // ---- The picture.
    virtual double ZoomFactor() const = 0;
    virtual void ShowPixelInfo(double x, double y) = 0;
    virtual bool TrackballMode() const = 0;

    // ---- The chain: its category, drops and hand-over.
    virtual int Category() const = 0;
    virtual void SetCategory(int category) = 0;
    virtual uint32_t DropTargetAt(const Point* p, int r) const = 0;
    virtual uint32_t DropTargetOf(ControlPane* dragged) const = 0;
    // A palette item or dragged tool let go outside the tray (or a palette item double-clicked): a
    // tool of its kind joins the end of its category's column. False when refused; a ghost then
    // goes back to its place.
    virtual bool DropGhostTool(ToolPane* dragged) = 0;
    // While a palette item is dragged over the picture: the camera's category zone under it, else -1.
    virtual int CameraZoneUnder(ControlPane* dragged) = 0;
    // An I/O tray item (double click) or its ghost dropped on the current tab's pane.
    virtual void DropIOTool(ToolPane* control) = 0;
    // A chain or I/O tools for pipeline: through the editor's render thread, or installed at once
    // when there is none (or no editor) to take them. Without a pipeline they go nowhere.
    static void HandOver(EditorServices* editor, Pipeline* pipeline, PipelineScope::Handover handover);

    // ---- Undo, and work after the queued commands. An action begins the undo step of the change
    // that follows; a step that cannot be made for want of memory is said, and the change goes ahead
    // without it.
    template <class A, class... Args>
    void BeginAction(Args&&... args) {
        try {
            BeginAction(std::unique_ptr<Action>(new A(std::forward<Args>(args)...)));
        } catch (const std::bad_alloc&) {
            UndoStepLost();
        }
    }
    virtual void BeginAction(std::unique_ptr<Action> action) = 0;
    virtual void BeginToolChainEdit() = 0;
    virtual Action* PendingAction() const = 0;
    virtual void UndoStepLost() = 0;
    virtual void SelectToolLater(int position) = 0;
    // The I/O tab's tool tray is kept open.
    virtual void KeepToolTrayLater() = 0;

    // ---- Messages.
    virtual void ShowError(const std::string& text) = 0;
    // As ShowError, on the next timer pass: for what is found while the window is still being built.
    virtual void ShowErrorLater(std::string text) = 0;
    // "The tool could not be added to the look."
    virtual void SayToolNotAdded() = 0;

protected:
    ~EditorServices() = default;
    // Hands the chain to the render thread; false when there is none to take it.
    virtual bool PassToRenderThread(PipelineScope::Handover& handover) = 0;
};

// editor while the pane is in its tree, else null.
inline EditorServices* HostWhileInTree(const ControlPane& pane, EditorServices* editor) {
    return editor && editor->Shows(pane) ? editor : nullptr;
}
