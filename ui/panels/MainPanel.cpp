/*
 * A top-level pane that holds the four tab panes (input, look, preview, output) and shows exactly
 * one of them at a time through SwitchTab. It owns the zoom, category, help, graphs, icon-mode and
 * strength parameters, and their published values drive the look pane and the pipeline. On each
 * update pass UpdateTree reads and clears the pipeline's change bits, refreshes the views those
 * changes affect, and then runs the queued commands. Mouse, wheel and trackball input is routed to
 * the look pane and its shown edit panel. Requests such as handing back a look, showing messages
 * or passing chain handovers go to the host when one is set.
 */
#include "ui/panels/MainPanel.h"

#include "app/model/BoolParameter.h"
#include "app/model/HostMode.h"
#include "app/model/IntegerParameter.h"
#include "app/model/ListParameter.h"
#include "app/model/LogParameter.h"
#include "app/model/PercentParameter.h"
#include "app/model/Preferences.h"
#include "app/model/Registry.h"
#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/ImagePanel.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/PanelHelp.h"
#include "ui/panels/PresetTray.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/MenuControl.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

// Parameters are declared first, then the panes are built, and ResetToDefaults runs last.
MainPanel::MainPanel(const Rect& rect, const ToolMaker& tools, Pipeline* pipeline, MainPanelHost* host)
    : TopControlPane(rect), pipeline_(pipeline), host_(host), tools_(tools) {
    DeclareParameters();
    BuildPanes();
    ResetToDefaults();
}

// Outside host mode the help and graphs panel states and the icon mode are written under the same
// registry names that DeclareParameters reads on the next start. The popup, command queue, undo
// and redo lists and any pending action are then released.
MainPanel::~MainPanel() {
    // A host's editor leaves the user's own settings as the user's editor left them.
    if (!IsHostMode()) {
        WriteRegistryDword("HelpPanel", lookPane_ && lookPane_->IsHelpPanelShown() ? 1 : 0);
        WriteRegistryDword("GraphsPanel", lookPane_ && lookPane_->IsGraphsPanelShown() ? 1 : 0);
        WriteRegistryDword("PresetIconMode", static_cast<int32_t>(GetValueByName("PresetIconMode")));
    }
    ClosePopup();
    ClearCommandQueue();
    ClearUndoList();
    ClearRedoList();
    pending_.reset();
}

void MainPanel::DeclareParameters() {
    Add(new LogParameter(this, "Zoom", "%", 12.5, 3200, 100, 1, 1000, (3200 - 12.5) / 999, 10 * (3200 - 12.5) / 999));
    Add(new IntegerParameter(this, "Category", nullptr, 0, 4, 0, 5));
    // Help and Graphs start on only when the stored value is exactly 1.
    Add(new BoolParameter(this, "Help", nullptr, ReadRegistryDword("HelpPanel") == 1));
    Add(new BoolParameter(this, "Graphs", nullptr, ReadRegistryDword("GraphsPanel") == 1));
    Add(new IntegerParameter(this, "PresetIconMode", nullptr, 0, 2, ReadRegistryDword("PresetIconMode"), 3));
    Add(new ListParameter(this, "ShowDirList", nullptr, 0, 0));
    Add(new PercentParameter(this, "Strength", "%", 0, 100, 100, 1, 1001, 0.1, 0.5));
}

void MainPanel::BuildPanes() {
    const Rect b{0, 0, GetRect().Width(), GetRect().Height()};
    // The 'mtab' id is how NotifyValueChanged recognises this control. Tab indices become
    // currentTab_ directly, so the title order must agree with the tab constants.
    tabStrip_ = NewPane<TabControl>(this, Rect{0, 0, 380, 20}, GetFont15_14());
    tabStrip_->SetId('mtab');
    tabStrip_->LeftAnchor() = {2, 1};
    tabStrip_->TopAnchor() = {2, 1.0 + topInset_};
    tabStrip_->RightAnchor() = {4, 380};
    tabStrip_->BottomAnchor() = {4, 19};
    for (const char* title : {"Input", "Look", "Preview", "Output"}) tabStrip_->AddTab(title, nullptr);
    AddChild(tabStrip_, true);

    auto anchorPane = [](ControlPane& pane, double top) {
        pane.LeftAnchor() = {2, 0};
        pane.RightAnchor() = {2, 0};
        pane.TopAnchor() = {2, top};
        pane.BottomAnchor() = {2, 0};
    };
    // The three I/O panes are built hidden and not added as children; SwitchTab adds whichever one
    // is current. They sit 20 pixels below the inset to leave room for the tab strip.
    inputPane_ = NewPane<InputPane>(*this, b, tools_);
    outputPane_ = NewPane<OutputPane>(*this, b, tools_);
    monitorPane_ = NewPane<MonitorPane>(*this, b, tools_);
    for (InputPane* pane : {inputPane_, static_cast<InputPane*>(outputPane_), static_cast<InputPane*>(monitorPane_)}) {
        pane->SetState(kHidden);
        anchorPane(*pane, 20.0 + topInset_);
        pane->BuildContent(this);
        pane->RefreshIOToolPanel();
    }
    // The look pane is the only tab pane added here. Its top anchor of 20 is corrected at the next
    // step once the ShowIOTabs preference is known.
    lookPane_ = NewPane<LookPane>(*this, b, tools_);
    anchorPane(*lookPane_, 20);
    AddChild(lookPane_, true);
    lookPane_->Layout();
    lookPane_->BuildControls(this);
    const bool tabs = Preferences::Instance().ShowIOTabs;
    tabStrip_->SetState(tabs ? kNormal : kHidden);
    lookPane_->TopAnchor() = {2, (tabs ? 20.0 : 0.0) + topInset_};
    SwitchTab(kLookTab);
    lookPane_->RefreshPresetTray();
    lookPane_->RefreshToolTray();
    if (lookPane_->Chain()) lookPane_->Chain()->Relayout(false);
    lookPane_->ApplyCompactLayout();
    // The compact layout hides the tab strip and clears the setting in memory; the user's stored
    // "ShowIOTabs" brings both back, so a later save of the preferences keeps it.
    if (tabs) {
        Preferences::Instance().ShowIOTabs = true;
        ShowTabStrip(true);
    }
}

// The look tab and any unknown index give null.
InputPane* MainPanel::PaneOfTab(int tab) const {
    switch (tab) {
    case kInputTab: return inputPane_;
    case kPreviewTab: return monitorPane_;
    case kOutputTab: return outputPane_;
    default: return nullptr;
    }
}

// True only while the look tab is current and the pane exists; most of the look-pane calls below
// are guarded by it.
bool MainPanel::LookReady() const { return currentTab_ == kLookTab && lookPane_; }

MainTab* MainPanel::CurrentPane() const {
    if (currentTab_ == kLookTab) return lookPane_;
    return PaneOfTab(currentTab_);
}

void MainPanel::DropFocusAndHover() {
    ClearFocusControl(false);
    ClearHover();
    ClearFocusables();
}

// Drops focus and hover and closes the look pane's edit panel, overlay and camera, and deselects
// its tools. Does nothing outside the look tab.
void MainPanel::RefreshLookPane() {
    if (!LookReady()) return;
    DropFocusAndHover();
    lookPane_->HideEditPanel();
    lookPane_->HideImageOverlay();
    lookPane_->HideCamera();
    lookPane_->DeselectTools();
}

// The old pane's edit panel is hidden before currentTab_ changes. An index outside 0 to 3 keeps
// the current tab but still re-shows it. Leaving the look tab requests an interactive render of
// the output view.
void MainPanel::SwitchTab(int index) {
    RefreshLookPane();
    DropFocusAndHover();
    if (MainTab* pane = CurrentPane()) pane->HideEditPanel();
    if (lookPane_) lookPane_->Theater().Stop(false);
    const int previous = currentTab_;
    if (index >= 0 && index <= 3) currentTab_ = index;
    if (tabStrip_) {
        tabStrip_->SetSelectedIndex(currentTab_);
        tabStrip_->SetNeedsUpdate(true);
    }
    MainTab* current = CurrentPane();
    // Every pane except the current one is removed from the tree and hidden.
    for (MainTab* pane : {static_cast<MainTab*>(inputPane_), static_cast<MainTab*>(lookPane_), static_cast<MainTab*>(monitorPane_),
                          static_cast<MainTab*>(outputPane_)}) {
        if (!pane || pane == current) continue;
        if (HasChild(pane)) RemoveChild(pane);
        pane->SetState(kHidden);
    }
    if (current) {
        if (HasChild(current)) BringChildToFront(current);
        else AddChild(current, true);
        current->SetState(kNormal);
    }
    if (currentTab_ != kLookTab) {
        if (InputPane* pane = PaneOfTab(currentTab_)) {
            pane->ShowIOToolPanel();
            pane->RefreshGraphs();
        }
    } else if (lookPane_ && lookPane_->IsGraphsPanelShown()) {
        lookPane_->RefreshGraphs();
    }
    LayoutChildren();
    SetNeedsUpdate(true);
    if (currentTab_ == kLookTab) {
        if (lookPane_) lookPane_->FitImageIfNeeded();
    } else if (previous == kLookTab) {
        if (Pipeline* pipeline = pipeline_) pipeline->RequestRender(RenderRequest::kOutputView, RenderRequest::kInteractive);
    }
}

// Moves the look pane's top down 20 pixels when the strip shows and to 0 when it doesn't, then
// always switches to the look tab.
void MainPanel::ShowTabStrip(bool show) {
    if (tabStrip_) tabStrip_->SetState(show ? kNormal : kHidden);
    if (lookPane_) lookPane_->TopAnchor() = {2, (show ? 20.0 : 0.0) + topInset_};
    SwitchTab(kLookTab);
}

// Anchors move by the difference from the old inset, so repeated calls do not add up. For example,
// going from 0 to 24 shifts them by +24, and then going to 10 shifts them by -14.
void MainPanel::SetTopInset(int inset) {
    const double shift = inset - topInset_;
    topInset_ = inset;
    if (tabStrip_) tabStrip_->TopAnchor().value += shift;
    for (ControlPane* pane : {static_cast<ControlPane*>(inputPane_), static_cast<ControlPane*>(outputPane_),
                              static_cast<ControlPane*>(monitorPane_), static_cast<ControlPane*>(lookPane_)})
        if (pane) pane->TopAnchor().value += shift;
    LayoutChildren();
    Repaint();
}

::EditPanel* MainPanel::ActiveEditPanel() const {
    const MainTab* pane = CurrentPane();
    return pane ? pane->EditPanel() : nullptr;
}

::EditPanel* MainPanel::ShownEditPanel() const {
    const MainTab* pane = CurrentPane();
    return pane ? pane->ShownEditPanel() : nullptr;
}

void MainPanel::SetEditPanelTitle(const char* text) {
    if (MainTab* pane = CurrentPane()) pane->SetEditPanelTitle(text);
}

void MainPanel::ShowOkCancel(bool show) {
    for (MainTab* pane : {static_cast<MainTab*>(inputPane_), static_cast<MainTab*>(lookPane_), static_cast<MainTab*>(monitorPane_),
                          static_cast<MainTab*>(outputPane_)})
        if (pane) pane->ShowOkCancel(show);
}

void MainPanel::ShowSaveCancel(bool show) {
    if (lookPane_) lookPane_->ShowSaveCancel(show);
}

// State 2 makes TrashCan::Draw paint the can white. An unchanged state returns early without a
// redraw.
void MainPanel::HighlightTrashCan(bool on) {
    if (!LookReady() || !lookPane_->GetTrashCan()) return;
    ControlPane* can = lookPane_->GetTrashCan();
    const int state = on ? 2 : 0;
    if (can->State() == state) return;
    can->SetState(state);
    can->SetNeedsUpdate(true);
}

// With a chain, clearing goes through the chain itself; without one, an empty handover marked
// hasChain is sent instead.
void MainPanel::ClearToolChain() {
    RefreshLookPane();
    if (lookPane_ && lookPane_->Chain()) {
        // Handed on as every edit of the chain is: nothing waits for a render.
        lookPane_->Chain()->Clear();
        return;
    }
    PipelineScope::Handover empty;
    empty.hasChain = true;
    HandOver(this, std::move(empty));
}

// Nothing happens for an empty handover or a missing pipeline. If the editor's render thread
// accepts the handover, that is all; otherwise it is applied now and a final chain render is
// requested.
void EditorServices::HandOver(EditorServices* editor, Pipeline* pipeline, PipelineScope::Handover handover) {
    if (handover.Empty() || !pipeline) return;
    if (editor && editor->PassToRenderThread(handover)) return;
    pipeline->HandOverNow(std::move(handover));
    pipeline->RequestRender(RenderRequest::kChain, RenderRequest::kFinal);
}

// Returns false when there is no host.
bool MainPanel::PassToRenderThread(PipelineScope::Handover& handover) { return host_ && host_->HandOver(handover); }

// A pane counts as shown when the top of its tree is this panel.
bool MainPanel::Shows(const ControlPane& pane) const { return pane.TreeTop() == this; }

// Refreshes all three I/O panes but rebuilds the tool panel only for the current tab's pane, then
// requests final renders of both views.
void MainPanel::RefreshIOPanes() {
    for (InputPane* pane : {inputPane_, static_cast<InputPane*>(outputPane_), static_cast<InputPane*>(monitorPane_)})
        if (pane) pane->Refresh();
    if (InputPane* pane = PaneOfTab(currentTab_)) {
        pane->RefreshIOToolPanel();
        pane->ShowIOToolPanel();
    }
    if (Pipeline* pipeline = pipeline_) {
        pipeline->RequestRender(RenderRequest::kInputView, RenderRequest::kFinal);
        pipeline->RequestRender(RenderRequest::kOutputView, RenderRequest::kFinal);
    }
}

ToolPane* MainPanel::ToolAt(int index) const { return lookPane_ ? lookPane_->ToolAt(index) : nullptr; }

void MainPanel::SelectTool(int index) {
    if (LookReady()) lookPane_->SelectToolAt(index);
}

int MainPanel::Category() const { return static_cast<int>(GetValueByName("Category")); }

void MainPanel::SetCategory(int category) {
    RefreshLookPane();
    SetValueByName("Category", category);
}

// A stored zoom of 0 is treated as 1.0. For example, 250 gives 2.5.
double MainPanel::ZoomFactor() const {
    const double zoom = GetValueByName("Zoom");
    return zoom == 0 ? 1.0 : zoom / 100;
}

void MainPanel::SetZoomFactor(double factor) { SetValueByName("Zoom", factor * 100); }

// The text is kept in lastMessage_ even when there is no host to show it.
void MainPanel::ShowError(const std::string& text) {
    lastMessage_ = text;
    if (host_) host_->ShowMessage(text);
}

// Queues the message as a command so that it is shown from the drain in UpdateTree rather than
// immediately.
void MainPanel::ShowErrorLater(std::string text) {
    class Say : public Command {
    public:
        explicit Say(std::string text) : text_(std::move(text)) {}
        void Execute(MainPanel& panel) override { panel.ShowError(text_); }

    private:
        std::string text_;
    };
    PostCommand(new Say(std::move(text)));
}

void MainPanel::TitleChanged() {
    if (host_) host_->SetMainWindowTitle();
}

// ---- Drawing and the timer pass

void MainPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // The visible area is filled grey. When the tab strip is visible, a one-pixel white line at
    // row 19 runs from x = 380, where the 380-wide strip ends, to the right edge.
    const Rect area = Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
    buffer.FillRect(area.left, area.top, area.right, area.bottom, kPanelGrey, 256, nullptr);
    if (tabStrip_ && tabStrip_->IsVisible()) {
        const int dx = offset.x - clip.left, dy = offset.y - clip.top;
        buffer.FillRect(380 + dx, 19 + dy, GetRect().Width() + dx, 20 + dy, 0xFFFFFFFF, 256, &area);
    }
}

// An empty rect or empty bounds give false; otherwise true only when the rect lies entirely inside
// the bounds.
bool MainPanel::CoversRect(const Rect& rect) const {
    Rect b;
    GetBounds(b);
    return !rect.IsEmpty() && !b.IsEmpty() && Intersect(rect, b) == rect;
}

void MainPanel::UpdateTree() {
    if (Pipeline* pipeline = pipeline_) {
        // Each bit is tested and cleared on every pass.
        const bool result = pipeline->TestAndClearChange(Pipeline::kChangeResult, true);
        // A new input view is a new source picture (or a new decode of it): the library's thumbnails
        // show each look on it, so they follow it, and only it.
        const bool source = pipeline->TestAndClearChange(Pipeline::kChangeInputView, true);
        bool any = result || source;
        for (int bit : {Pipeline::kChangeOutputView, Pipeline::kChangePreviewView})
            any = pipeline->TestAndClearChange(bit, true) || any;
        if (source && lookPane_) lookPane_->RefreshSampleView();
        if (result) ++resultsShown_;
        if (any) {
            // The geometry bit is only read and cleared when some view changed.
            const bool geometry = pipeline->TestAndClearChange(Pipeline::kChangeGeometry, true);
            // After a geometry change the look pane refits its image.
            if (geometry && lookPane_) lookPane_->fitImage = true;
            if (currentTab_ != kLookTab) {
                if (InputPane* pane = PaneOfTab(currentTab_)) {
                    if (geometry) SetNeedsUpdate(true);
                    else pane->SetNeedsUpdate(true);
                    pane->RefreshGraphs();
                }
            } else if (lookPane_) {
                if (geometry) {
                    lookPane_->FitImageIfNeeded();
                    lookPane_->ApplyZoom();
                    lookPane_->ResetImageOverlay();
                    SetNeedsUpdate(true);
                } else {
                    lookPane_->SetImageNeedsUpdate(true);
                }
                if (lookPane_->IsGraphsPanelShown()) lookPane_->RefreshGraphs();
            }
        }
    }
    TopControlPane::UpdateTree();
    // Commands queued while the queue drains run in the same pass; one that waits holds back the rest.
    bool ran = false;
    while (!commands_.empty() && commands_.front()->Ready(*this)) {
        std::unique_ptr<Command> command = std::move(commands_.front());
        commands_.pop_front();
        command->Execute(*this);
        ran = true;
    }
    // What a command stores (an undone strength, a control's value) is published and shown by the
    // pass after this one, which an idle window would otherwise not run until the next input.
    if (ran) RequestUpdatePass();
    if (lookPane_) lookPane_->Theater().Tick();
}

// Ticks continue while commands are queued or while the AutoShow runs unpaused.
bool MainPanel::WantsTicks() const {
    if (TopControlPane::WantsTicks() || !commands_.empty()) return true;
    const AutoShow* theater = lookPane_ ? &lookPane_->Theater() : nullptr;
    return theater && theater->Running() && theater->CurrentState() != AutoShow::kPaused;
}

// ---- Parameters

void MainPanel::EditBegins(Parameter* parameter) {
    // A Strength edit on the look tab starts one EditStrengthAction when none is pending;
    // CommitAction on mouse up or on leaving trackball mode ends it.
    if (!pending_ && LookReady() && parameter && parameter->NameEquals("Strength")) BeginAction<EditStrengthAction>();
}

void MainPanel::ValueChanged(Parameter* parameter) {
    ParameterOwner::ValueChanged(parameter);
    if (LookReady() && parameter && parameter->NameEquals("Category")) RefreshLookPane();
}

// Acts only on the look tab. Strength is sent to the pipeline as a fraction: 100 becomes 1.0 and
// 37.5 becomes 0.375.
void MainPanel::PublishValue(int, Parameter* parameter) {
    if (!LookReady() || !parameter) return;
    if (parameter->NameEquals("Zoom")) {
        lookPane_->ApplyZoom();
    } else if (parameter->NameEquals("Help")) {
        if (GetValueByName("Help") != 0) lookPane_->ShowHelpPanel();
        else lookPane_->HideHelpPanel();
    } else if (parameter->NameEquals("Strength")) {
        if (Pipeline* pipeline = pipeline_) {
            pipeline->ChangeQueue().Push({Pipeline::kStrengthTool, 0, GetValueByName("Strength") / 100});
            pipeline->RequestRender(RenderRequest::kChain, RenderRequest::kInteractive);
        }
    }
}

// ---- Notices

int MainPanel::NotifyValueChanged(ControlPane* sender, int) {
    // Switches only when the strip's selection differs from the current tab.
    if (sender && sender->Id() == 'mtab' && tabStrip_ && tabStrip_->SelectedIndex() != currentTab_) SwitchTab(tabStrip_->SelectedIndex());
    return 0;
}

// Acts on the sender's four-character id; a null sender, or an id not listed here, does nothing.
// Every case returns 0.
int MainPanel::NotifyCommand(ControlPane* sender) {
    switch (sender ? sender->Id() : 0) {
    case 'okay':
        if (host_) host_->HandBackLook(1);
        break;
    case 'canc':
        if (host_) host_->HandBackLook(0);
        break;
    case 'lsav':
        if (host_) host_->ProcessNextQueuedImage(true);
        break;
    case 'lcan':
        if (host_) host_->ProcessNextQueuedImage(false);
        break;
    case 'show':
        if (lookPane_) {
            const auto* toggle = dynamic_cast<const ButtonControl*>(sender);
            if (toggle && toggle->IsDown()) lookPane_->Theater().Start();
            else lookPane_->Theater().Stop(false);
        }
        break;
    case 'aspe':
        // The input panel's pixel-aspect menu: the pane sets its tool's aspect from the chosen line.
        if (auto* menu = dynamic_cast<const MenuControl*>(sender))
            if (InputPane* pane = PaneOfTab(currentTab_)) pane->SetAspectChoice(menu->SelectedIndex());
        break;
    case 'shwm':
        if (lookPane_) lookPane_->Theater().ResetPosition();
        break;
    default: break;
    }
    return 0;
}

// Clears focus and hover and, on the look tab, closes the same edit state as RefreshLookPane
// before the base lays the children out. The look pane is then fitted to the window.
void MainPanel::LayoutChildren() {
    ClearFocusControl(false);
    ClearHover();
    if (LookReady()) {
        DropFocusAndHover();
        lookPane_->HideEditPanel();
        lookPane_->HideImageOverlay();
        lookPane_->HideCamera();
        lookPane_->DeselectTools();
    }
    TopControlPane::LayoutChildren();
    if (LookReady()) lookPane_->FitLayoutToWindow();
}

// ---- Mouse

bool MainPanel::OnMouseDown(int x, int y, const ModifierKeys& keys, bool doubleClick, intptr_t extra) {
    if (lookPane_) {
        lookPane_->SyncImageScroll();
        lookPane_->WakeImageOverlay();
    }
    // Any click ends trackball mode.
    if (trackball_) LeaveTrackballMode();
    return TopControlPane::OnMouseDown(x, y, keys, doubleClick, extra);
}

void MainPanel::OnMouseMove(int x, int y, float dx, float dy, const ModifierKeys& keys, intptr_t extra) {
    if (lookPane_) lookPane_->WakeImageOverlay();
    // In trackball mode, mouse motion drives the shown edit panel's zone drag and the cursor is
    // kept hidden.
    if (trackball_) {
        if (::EditPanel* edit = ShownEditPanel()) edit->ApplyZoneDrag(dx, dy, 0.0);
        if (WindowContext* context = GetWindowContext()) context->ShowMouseCursor(false);
    }
    TopControlPane::OnMouseMove(x, y, dx, dy, keys, extra);
}

void MainPanel::OnMouseUp(int x, int y, intptr_t extra) {
    // Ends the selected tool's edit and commits any pending action.
    TopControlPane::OnMouseUp(x, y, extra);
    if (LookReady())
        if (ToolPane* tool = lookPane_->SelectedTool()) tool->EndEdit();
    CommitAction();
}

int MainPanel::OnMouseHover(int x, int y, const ModifierKeys& keys) {
    if (currentTab_ == kInputTab || currentTab_ == kOutputTab) {
        if (InputPane* pane = PaneOfTab(currentTab_)) {
            Point p{x, y};
            pane->WindowToLocal(p);
            pane->HoverStep(p);
        }
    } else if (LookReady()) {
        lookPane_->ServiceThumbnails();
    }
    if (lookPane_ && lookPane_->IsHelpPanelShown()) {
        const HelpEntry* entry = nullptr;
        int flags = 0;
        if (ControlPane* pane = HelpPaneAt({x, y}); pane && pane->IsVisible())
            if ((entry = pane->HelpEntryAt({x, y})) != nullptr) flags = pane->HelpFlags() | (pane->IsEnabled() ? 0 : 2);
        lookPane_->ShowHelpTopic(entry ? entry : PanelHelp(PanelHelpTopic::Default), entry ? flags : 0);
    }
    return TopControlPane::OnMouseHover(x, y, keys);
}

void MainPanel::OnMouseWheel(int x, int y, const ModifierKeys&, double delta, bool vertical) {
    if (lookPane_) lookPane_->WakeImageOverlay();
    if (trackball_) {
        if (::EditPanel* edit = ShownEditPanel()) edit->ApplyZoneDrag(0.0, 0.0, delta);
        return;
    }
    if (!LookReady()) return;
    const Point p{x, y};
    // Each whole wheel unit scrolls 10 pixels in the opposite direction. The fraction is
    // truncated, so a delta of 1.7 gives -10 and a delta of 0.5 gives no scroll.
    const int scroll = -10 * static_cast<int>(std::trunc(delta));
    // The image zooms and the tool and preset parts scroll only for vertical wheels; the chain
    // scrolls for either direction.
    switch (const uint32_t part = DropTargetAt(&p, 0)) {
    case 'imag':
        if (vertical) SetPositionByName("Zoom", GetPositionByName("Zoom") + delta * 0.01);
        break;
    case 'tchn': lookPane_->ScrollPart(part, scroll); break;
    case 'tool':
    case 'pres':
        if (vertical) lookPane_->ScrollPart(part, scroll);
        break;
    default: break;
    }
}

// ---- Keys

void MainPanel::OnWindowFocusLost() {
    if (trackball_) LeaveTrackballMode();
}

void MainPanel::LeaveTrackballMode() {
    trackball_ = false;
    if (::EditPanel* edit = ShownEditPanel()) edit->SetNeedsUpdate(true);
    if (WindowContext* context = GetWindowContext()) context->ShowMouseCursor(true);
    CommitAction();
}

// Picks the first tool when none is selected and then steps to the next trackball tool. The cursor
// is hidden until LeaveTrackballMode shows it again.
void MainPanel::EnterTrackballMode() {
    ClearFocusControl(false);
    ClearHover();
    if (lookPane_->SelectedIndex() < 0) lookPane_->SelectToolAt(0);
    lookPane_->SelectNextTrackballTool(true);
    trackball_ = true;
    if (::EditPanel* edit = ShownEditPanel()) edit->SetNeedsUpdate(true);
    if (WindowContext* context = GetWindowContext()) context->ShowMouseCursor(false);
}

void MainPanel::ZoomStep(bool up) {
    // The zoom is rounded to the nearest whole percent and snapped to multiples of 10. Going up,
    // 137 becomes 140 and 140 becomes 150. Going down, 137 becomes 130 and, because of the p - 1,
    // 140 also becomes 130.
    const int p = static_cast<int>(std::trunc(ZoomFactor() * 100 + 0.5));
    const int q = up ? p : p - 1;
    SetValueByName("Zoom", up ? q - q % 10 + 10 : q - q % 10);
}
