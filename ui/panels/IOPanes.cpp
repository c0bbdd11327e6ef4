/*
 * Panes of the I/O tabs. IOPaneImage draws one of the pipeline's pictures fitted under a 16-pixel
 * title and, when enabled, lets a drag mark a selection. The analyzer switches among three graphs
 * by tab, and InputPane builds the tab's layout, keeps its stage's tool control (ioPanel_) in step
 * with the pipeline, opens it in the edit panel and takes dropped I/O tools. IOTray is the sliding
 * strip of tool faces at the right edge. The pipeline's displayLock is shared with rendering and
 * is only ever tried here, never waited on, so a busy image is simply skipped until the next pass.
 */
#include "ui/panels/IOPanes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/model/DoubleParameter.h"
#include "app/model/TextCatalog.h"
#include "core/pipeline/Pipeline.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/ImagePanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"
#include "ui/toolkit/TopControlPane.h"

namespace {

// Arguments come in left, top, right, bottom order, and each Anchor is passed on as given.
void SetAnchors(ControlPane& pane, ControlPane::Anchor left, ControlPane::Anchor top, ControlPane::Anchor right,
                ControlPane::Anchor bottom) {
    pane.LeftAnchor() = left;
    pane.TopAnchor() = top;
    pane.RightAnchor() = right;
    pane.BottomAnchor() = bottom;
}

// Index 0 is the look, 1 the input; 2 and any other value give "Output".
const char* ImageTitle(int index) { return index == 0 ? "Look" : index == 1 ? "Input" : "Output"; }

}  // namespace

// ---- Pictures

IOPaneImage::IOPaneImage(ControlPane* parent, const Rect& rect, const char* title, int imageIndex, Pipeline* pipeline)
    : ControlPane(parent, rect), imageIndex(imageIndex), pipeline_(pipeline) {
    SetTitle(title);
}

// Fits a width×height image, stretched across by the pipeline's stored pixel aspect, centred in
// the area under the title without changing its shape. For bounds 200 wide and 116 high (100 below
// the title) and a 400×100 image at aspect 1, scale is min(0.5, 1) = 0.5, giving {0, 41, 200, 91}.
// The result is in the pane's own coordinates, and non-positive sizes give an empty rect.
Rect IOPaneImage::PictureRect(int width, int height) const {
    Rect b;
    GetBounds(b);
    b.top += 16;
    if (width <= 0 || height <= 0 || b.Width() <= 0 || b.Height() <= 0) return {};
    const double aspect = pipeline_ ? pipeline_->StoredPixelAspect() : 1.0;
    const double scale = std::min(b.Width() / (width * aspect), double(b.Height()) / height);
    // At least one pixel each way, so a very small scale still leaves a drawable picture.
    const int w = std::max(1, int(width * aspect * scale)), h = std::max(1, int(height * scale));
    const int l = b.left + (b.Width() - w) / 2, t = b.top + (b.Height() - h) / 2;
    return {l, t, l + w, t + h};
}

void IOPaneImage::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(b.left, b.top, b.right, b.bottom, kPanelGrey, 256, &area);
    buffer.FillRect(b.left, b.top + 16, b.right, b.bottom, 0xFF000000, 256, &area);
    std::string title;
    GetTitle(title);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    labeler.DrawText(buffer, title, {b.left + 2, b.top, b.right, b.top + 15}, 0, ColorGray230, 0, true, &area, 256);
    // Returning here also skips the selection frame for this pass.
    Pipeline* pipeline = pipeline_;
    // Drawing never waits for a render: a busy display image is drawn at the next pass.
    if (!pipeline || !pipeline->displayLock.TryEnter()) return;
    // Index 0 reads the display image; other indices read the view images, clamped to 0..2.
    const FloatBufferRGBA& image = imageIndex == 0 ? pipeline->displayImage : pipeline->viewImages[std::clamp(imageIndex, 0, 2)];
    int width = image.width, height = image.height;
    // Only for the look picture: a result scale other than 0 or 1 narrows the region read from the
    // top-left, so a 1920×1080 buffer at scale 2 reads 960×540. The min keeps a scale below 1 from
    // reading past the buffer.
    if (imageIndex == 0 && pipeline->resultScale > 0 && pipeline->resultScale != 1.0) {
        width = std::min(image.width, int(width / pipeline->resultScale));
        height = std::min(image.height, int(height / pipeline->resultScale));
    }
    // An image without pixels gives an empty picture, so nothing is scaled.
    const Rect picture = image.pixels ? PictureRect(width, height) : Rect{};
    if (!picture.IsEmpty()) {
        const Rect dest = picture.Offset(b.left, b.top);
        ScaleImageRect(image, {0, 0, width, height}, buffer, dest, area);
        if (showSliceMarker) {
            // The one-pixel gold line is placed by rounding; a position of 0.5 on a 101-pixel-high
            // picture puts it 50 rows below the top.
            const int row = dest.top + int((dest.Height() - 1) * SliceGraph::Position() + 0.5);
            buffer.FillRect(dest.left, row, dest.right, row + 1, ColorGold, 200, &area);
        }
    }
    // The lock is let go before the frame, which reads only this pane's own selection.
    pipeline->displayLock.Leave();
    if (regionSelection && !selection.IsEmpty()) buffer.FrameRect(selection.Offset(b.left, b.top), ColorWhite, 1, 256, &area);
}

void IOPaneImage::MouseDown(WindowContext*, int x, int y) {
    // A press starts a zero-size selection at the press point, in local coordinates.
    if (regionSelection) selection = {x, y, x, y};
}

void IOPaneImage::MouseDrag(WindowContext*, int x, int y) {
    if (!regionSelection) return;
    const Point p = PressPointLocal();
    // Normalised so a drag in any direction gives left < right; the +1 includes the pointer's
    // pixel, so a press at (10,20) dragged to (5,30) gives {5, 20, 11, 31}.
    selection = {std::min(p.x, x), std::min(p.y, y), std::max(p.x, x) + 1, std::max(p.y, y) + 1};
    Repaint();
}

// ---- The analyzer

InputPane::AnalyzerPane::AnalyzerPane(ControlPane* parent, const Rect& rect, int imageIndex, Pipeline* pipeline)
    : ControlPane(parent, rect), imageIndex(imageIndex) {
    // Tab order must match the graphs array in SelectGraph: 0 graph, 1 parade, 2 slice.
    tabs = NewPane<TabControl>(this, Rect{0, 0, 100, 100}, GetFont13_13());
    for (const char* title : {"Graph", "RGB Parade", "Slice"}) tabs->AddTab(title, nullptr);
    SetAnchors(*tabs, {2, 0}, {2, 2}, {2, 0}, {4, 19});
    AddChild(tabs, true);
    // The three graphs are made but not added here; SelectGraph adds only the current one.
    graph = NewPane<IOGraph>(this, Rect{0, 0, 300, 300}, nullptr, imageIndex, pipeline);
    SetAnchors(*graph, {2, 36}, {2, 22}, {4, 300}, {2, 0});
    parade = NewPane<RGBParade>(this, Rect{0, 0, 100, 100}, imageIndex, pipeline);
    SetAnchors(*parade, {2, 0}, {2, 22}, {2, 0}, {2, 0});
    slice = NewPane<SliceGraph>(this, Rect{0, 0, 100, 100}, imageIndex, pipeline);
    SetAnchors(*slice, {2, 0}, {2, 22}, {2, 0}, {2, 0});
    SelectGraph(0);
}

void InputPane::AnalyzerPane::SelectGraph(int index) {
    // An out-of-range index keeps the previous graph, and the tab selection and children are still
    // resynced to it.
    if (index >= 0 && index <= 2) currentGraph = index;
    tabs->SetSelectedIndex(currentGraph);
    tabs->SetNeedsUpdate(true);
    ControlPane* graphs[3] = {graph, parade, slice};
    for (int i = 0; i < 3; ++i) {
        ControlPane* g = graphs[i];
        // Only the current graph is a child and shown; the others leave the child list and are
        // hidden, so they take no layout, drawing or input. Only the first graph rereads its
        // parameters on being shown.
        if (i == currentGraph) {
            if (HasChild(g)) BringChildToFront(g);
            else AddChild(g, true);
            g->SetState(kNormal);
            if (i == 0) g->SyncFromParameters();
        } else {
            if (HasChild(g)) RemoveChild(g);
            g->SetState(kHidden);
        }
    }
    LayoutChildren();
    SetNeedsUpdate(true);
    // The main picture's slice marker is shown only while the Slice tab is current, and only when
    // the analyzer sits in an InputPane.
    if (auto* pane = dynamic_cast<InputPane*>(Parent())) pane->ShowSliceMarker(currentGraph == 2);
}

int InputPane::AnalyzerPane::NotifyValueChanged(ControlPane* sender, int) {
    if (sender == tabs) SelectGraph(tabs->SelectedIndex());
    return 0;
}

// ---- The pane

InputPane::InputPane(MainPanel& owner, const Rect& rect, const ToolMaker& tools)
    : MainTab(owner, rect), clock([] { return NowSeconds(); }), tools_(tools) {
    tools_.IOLinkPicture(true);
    tools_.IOLinkPicture(false);
}

// The parameter owner is not used; the layout comes from PaneChoices alone.
void InputPane::BuildContent(ParameterOwner*) { Build(); }

void InputPane::Build() {
    // The choices say which graph the analyzer starts on, which image goes in the main and the two
    // small slots, and which tray kind to build.
    const Choices choices = PaneChoices();
    auto* horizontal = NewPane<Divider>(this, Rect{0, 0, 100, 4});
    SetAnchors(*horizontal, {2, 0}, {4, -4}, {2, -232}, {2, -262});
    auto* vertical1 = NewPane<Divider>(this, Rect{0, 0, 2, 100});
    SetAnchors(*vertical1, {2, 140}, {4, -262}, {4, 2}, {2, 0});
    auto* vertical2 = NewPane<Divider>(this, Rect{0, 0, 2, 100});
    SetAnchors(*vertical2, {4, -2}, {2, 0}, {2, -230}, {2, 0});
    auto* vertical3 = NewPane<Divider>(this, Rect{0, 0, 2, 100});
    SetAnchors(*vertical3, {4, -2}, {2, 0}, {2, -604}, {2, -266});
    for (ControlPane* d : {static_cast<ControlPane*>(horizontal), static_cast<ControlPane*>(vertical1),
                           static_cast<ControlPane*>(vertical2), static_cast<ControlPane*>(vertical3)})
        AddChild(d, true);

    analyzer_ = NewPane<AnalyzerPane>(this, Rect{0, 0, 372, 100}, choices.analyzer, owner_.GetPipeline());
    SetAnchors(*analyzer_, {4, -372}, {2, 0}, {2, -232}, {2, -266});
    AddChild(analyzer_, true);

    // Each image is recorded by index, so if two slots show the same index only the last one made
    // is kept; MainImage relies on these pointers.
    auto makeImage = [this](ControlPane* parent, int index) {
        auto* image = NewPane<IOPaneImage>(parent, Rect{0, 0, 100, 100}, ImageTitle(index), index, owner_.GetPipeline());
        (index == 0 ? lookImage_ : index == 1 ? inputImage_ : outputImage_) = image;
        return image;
    };
    IOPaneImage* main = makeImage(this, choices.main);
    main->SetId('prev');
    SetAnchors(*main, {2, 10}, {2, 10}, {2, -622}, {2, -270});
    AddChild(main, true);

    auto* small = NewPane<PreviewPane>(this, Rect{0, 0, 100, 100});
    SetAnchors(*small, {2, 150}, {4, -230}, {2, -240}, {2, -20});
    AddChild(small, true);
    IOPaneImage* left = makeImage(small, choices.left);
    SetAnchors(*left, {2, 0}, {2, 0}, {3, -0.51}, {2, 0});
    small->AddChild(left, true);
    IOPaneImage* right = makeImage(small, choices.right);
    SetAnchors(*right, {3, 0.51}, {2, 0}, {2, 0}, {2, 0});
    small->AddChild(right, true);

    // Kind 0 builds no tray here, and tray_ stays null.
    if (choices.trayKind != 0) {
        tray_ = NewPane<IOTray>(this, Rect{0, 0, 232, 320}, "Tools", choices.trayKind, tools_, &owner_);
        SetAnchors(*tray_, {4, -232}, {2, 4}, {2, 0}, {4, 320});
        // The tray starts on its hidden anchor, matching its not-shown state, so a first layout
        // places it beyond the right edge; SlideIn switches to shownRight.
        tray_->hiddenRight = {2, 232};
        tray_->RightAnchor() = tray_->hiddenRight;
        AddChild(tray_, true);
        tray_->Populate();
    }

    // OK and Cancel start hidden; both labels come from the text catalogue with English fallbacks,
    // and each button uses the same text for its on and off states.
    auto* ok = NewPane<MomentaryButton>(this, Rect{0, 0, 80, 20}, nullptr, nullptr);
    ok->SetId('okay');
    const std::string okText = TextCatalog::Instance().Lookup("btn.ok", "OK");
    ok->SetOnLabel(okText);
    ok->SetOffLabel(okText);
    SetAnchors(*ok, {4, -80}, {4, -20}, {2, -30}, {2, -23});
    ok->SetState(kHidden);
    AddChild(ok, true);
    auto* cancel = NewPane<MomentaryButton>(this, Rect{0, 0, 80, 20}, nullptr, nullptr);
    cancel->SetId('canc');
    const std::string cancelText = TextCatalog::Instance().Lookup("btn.cancel", "Cancel");
    cancel->SetOnLabel(cancelText);
    cancel->SetOffLabel(cancelText);
    SetAnchors(*cancel, {4, -80}, {4, -20}, {2, -120}, {2, -23});
    cancel->SetState(kHidden);
    AddChild(cancel, true);
    okButton_ = ok;
    cancelButton_ = cancel;
    LayoutChildren();
}

// Follows PaneChoices().main at call time; null when no image of that index was made.
IOPaneImage* InputPane::MainImage() const {
    switch (PaneChoices().main) {
    case 0: return lookImage_;
    case 1: return inputImage_;
    default: return outputImage_;
    }
}

void InputPane::Refresh() {
    // The current tab's pane is refreshed and shown by the main panel itself.
    if (!(Parent() && Parent()->HasChild(this))) RefreshIOToolPanel();
}

// The stage's tool id comes from the pipeline (input, output or preview by pane kind), 0 without a
// pipeline. A control that is not an IOToolPane is not installed. Values are loaded from the
// engine tool only after installing, and the changed marks are cleared last so the load does not
// count as a user edit.
void InputPane::RefreshIOToolPanel() {
    ToolId id = 0;
    if (Pipeline* pipeline = owner_.GetPipeline())
        id = pipeline->IOState(IsInputPane() ? Pipeline::kInputTool : IsOutputPane() ? Pipeline::kOutputTool : Pipeline::kPreviewTool).toolId;
    ToolPane* control = tools_.NewIOTool(&owner_, this, {0, 0, 100, 100}, id);
    auto* io = dynamic_cast<IOToolPane*>(control);
    if (!io) return;
    control->DeclareParameters();
    // The face is what the look's chain picture shows of the stage's tool.
    control->RenderFace(nullptr);
    SetIOToolPanel(control);
    io->LoadFromEngineTool();
    control->ClearChanged();
}

void InputPane::SetIOToolPanel(ToolPane* control) {
    // The edit panel is hidden before the old control can be deleted.
    HideEditPanel();
    // The factory's control is owned here like what the pane builds; the one it replaces goes.
    if (ioPanel_ && ioPanel_ != control) DeleteChild(ioPanel_);
    ioPanel_ = control;
    // A null control leaves the pane without a tool control.
    if (!control) return;
    Own(control);
    AddChild(control, true);
    control->LeftAnchor() = {2, 20};
    control->BottomAnchor() = {2, -59};
    control->TopAnchor() = {0, 0};
    control->RightAnchor() = {0, 0};
    control->Layout();
    control->SetNeedsUpdate(true);
    if (inputImage_) {
        // Only an input pane with the 'vidi' tool lets the input picture mark a selection, and any
        // earlier selection is cleared on each change.
        inputImage_->regionSelection = IsInputPane() && control->toolId == 'vidi';
        inputImage_->selection = {};
    }
}

void InputPane::ShowIOToolEditor() {
    ToolPane* panel = ioPanel_;
    auto* io = dynamic_cast<IOToolPane*>(panel);
    if (!io) return;
    // Values are reloaded from the engine tool first, so the editor opens on the pipeline's
    // current values.
    io->LoadFromEngineTool();
    panel->ClearChanged();
    if (::EditPanel* edit = EditPanel()) {
        const int w = GetRect().Width(), h = GetRect().Height();
        HideEditPanel();
        // The panel sits 230 pixels wide at the right, from 200 to 100 above the bottom: a
        // 1000×700 pane gives {770, 500, 1000, 600}.
        edit->SetRect({w - 230, h - 200, w, h - 100});
        edit->SetTitle(panel->DisplayName().c_str());
        // The edit panel joins the tree first: its rows look for the main panel.
        ShowEditPanel();
        edit->ShowTool(panel);
        AddEditPanelExtras(*edit);
        edit->LeftAnchor() = {0, 0};
        edit->TopAnchor() = {0, 0};
        edit->RightAnchor() = {2, 0};
        edit->BottomAnchor() = {2, -100};
        panel->UpdateEnabledControls();
    }
    // Raised after the edit panel joins, so a shown tray stays above it.
    if (tray_ && tray_->IsShown()) BringChildToFront(tray_);
}

void InputPane::RefreshGraphs() {
    Pipeline* pipeline = owner_.GetPipeline();
    if (!analyzer_ || !pipeline) return;
    // The user-interface thread never waits for a render: busy images are gathered at the next delivery.
    if (!pipeline->displayLock.TryEnter()) return;
    if (analyzer_->parade) analyzer_->parade->Gather();
    if (analyzer_->slice) analyzer_->slice->Gather();
    pipeline->displayLock.Leave();
    analyzer_->SetNeedsUpdate(true);
}

void InputPane::MarkImagesForUpdate(bool on) {
    // Panes that were never made stay null and are skipped.
    for (ControlPane* pane : {static_cast<ControlPane*>(inputImage_), static_cast<ControlPane*>(outputImage_),
                              static_cast<ControlPane*>(lookImage_), static_cast<ControlPane*>(analyzer_)})
        if (pane) pane->SetNeedsUpdate(on);
}

void InputPane::ShowSliceMarker(bool on) {
    // The marker goes on whichever image is the main one now.
    if (IOPaneImage* image = MainImage()) {
        image->showSliceMarker = on;
        image->SetNeedsUpdate(true);
    }
}

void InputPane::SetPixelAspectPreset(int index) {
    // A preset index outside the table is ignored.
    if (index < 0 || index >= IOPixelAspect::kCount) return;
    SetSelectedParameterValue(IOPixelAspect::kValues[index]);
}

void InputPane::SetSelectedParameterValue(double value) {
    ToolPane* panel = ioPanel_;
    const auto* io = dynamic_cast<const IOToolPane*>(panel);
    // Only an input tool has an aspect: an output's inherited index names one of its own values.
    if (!io || !io->IsInputStage()) return;
    const int index = io->PixelAspectIndex();
    auto* parameter = dynamic_cast<DoubleParameter*>(panel->At(index));
    // A negative index or a parameter that is not a double leaves everything unchanged.
    if (index < 0 || !parameter) return;
    // Stored first, then reported to the tool, then the shown edit panel and its 'aspe' control
    // are resynced to show the new value.
    parameter->StoreValue(value);
    panel->ValueChanged(parameter);
    if (::EditPanel* edit = ShownEditPanel()) edit->SetNeedsUpdate(true);
    if (ControlPane* popup = ShownEditPanel() ? ShownEditPanel()->FindById('aspe') : nullptr) popup->SyncFromParameters();
}

// Same left offset of 20 as the tool control's anchor; DropIOTool fades a ghost to this point.
void InputPane::IOToolPanelOrigin(Point& out) const { out = {20, GetRect().Height() - 191}; }

// Runs on each pointer report and keeps one timer for both directions. A shown tray slides out
// once the pointer has stayed 0.1 s outside it (grown by 10 pixels at left, top and bottom and 20
// at right), or at once when toolTray is set. A hidden tray slides in after 0.1 s on a strip 10
// pixels either side of the pane's right edge within the tray's height, outside a shown edit
// panel. The deadline is only checked on a later call: a first hot call at 5.00 s sets 5.10, and a
// call at 5.12 slides the tray in.
void InputPane::TrackTrayHover(int x, int y) {
    MainPanel* panel = Owner();
    if (!panel || !tray_) return;
    ControlPane* captured = panel->CapturedPane();
    const bool scrollCapture = captured && dynamic_cast<ScrollBar*>(captured) != nullptr;
    const double now = clock ? clock() : NowSeconds();
    const Rect t = tray_->GetRect();
    if (tray_->IsShown()) {
        // While a scroll bar holds the pointer, a shown tray neither starts nor ends a timer.
        if (scrollCapture) return;
        if (toolTray) {
            tray_->SlideOut();
            toolTray = false;
            return;
        }
        const bool away = !(x >= t.left - 10 && x < t.right + 20 && y >= t.top - 10 && y < t.bottom + 10);
        if (!away) hoverTiming_ = false;
        else if (!hoverTiming_) hoverDeadline_ = now + 0.1, hoverTiming_ = true;
        else if (now >= hoverDeadline_) tray_->SlideOut(), hoverTiming_ = false;
        return;
    }
    // With any pane captured, the hidden tray never begins to slide in.
    if (captured) return;
    const int right = GetRect().Width();
    bool hot = y >= t.top && y < t.bottom && x >= right - 10 && x < right + 10;
    if (hot)
        if (::EditPanel* edit = ShownEditPanel()) {
            const Rect e = edit->GetRect();
            if (x >= e.left && x < e.right + 10 && y >= e.top && y < e.bottom) hot = false;
        }
    if (!hot) hoverTiming_ = false;
    else if (!hoverTiming_) hoverDeadline_ = now + 0.1, hoverTiming_ = true;
    else if (now >= hoverDeadline_) tray_->SlideIn(), hoverTiming_ = false;
}

int InputPane::NotifyValueChanged(ControlPane* sender, int) {
    if (!sender) return 0;
    // The reset button's group is the Id of the sub-group it sits in, else 0. The undo step is
    // begun before the reset so the old values are kept.
    if (sender->Id() == 'rset' && ioPanel_) {
        const int group = sender->Parent() && dynamic_cast<::EditPanel::SubGroup*>(sender->Parent())
                              ? static_cast<int>(sender->Parent()->Id())
                              : 0;
        ioPanel_->BeginUndoAction();
        ioPanel_->ResetGroup(group);
        ioPanel_->PublishAllValues();
        if (::EditPanel* edit = ShownEditPanel()) edit->RefreshSubGroups();
    } else if (dynamic_cast<IOPaneImage*>(sender) && analyzer_ && analyzer_->slice) {
        // The slice graph is regathered only if the lock is free, but it is marked for repaint
        // either way.
        if (Pipeline* pipeline = owner_.GetPipeline(); pipeline && pipeline->displayLock.TryEnter()) {
            analyzer_->slice->Gather();
            pipeline->displayLock.Leave();
        }
        analyzer_->slice->SetNeedsUpdate(true);
    }
    return 0;
}

bool InputPane::DropIOTool(ToolPane* dropped) {
    MainPanel* panel = Owner();
    // The dropped pane counts as a ghost only when it says so; other drops come from a double
    // click.
    ToolPane* ghost = dropped && dropped->IsGhost() ? dropped : nullptr;
    const int tab = panel ? panel->CurrentTab() : -1;
    // Without a main panel the tab is -1, so the drop is refused.
    const bool stageOk = (tab == MainPanel::kInputTab && IsInputPane()) || (tab == MainPanel::kOutputTab && IsOutputPane());
    bool counts = stageOk && dropped && IsIOToolId(dropped->toolId);
    // A ghost let go over the tray is refused, so dragging a tool back onto the tray does not
    // install it.
    if (counts && ghost && tray_) {
        Rect r;
        ghost->GetWindowRect(r);
        WindowToLocal(r);
        counts = Intersect(r, tray_->GetRect()).IsEmpty();
    }
    if (!counts) {
        if (ghost) ghost->SnapBack(true);
        return false;
    }
    // The new control is made without a parent; SetIOToolPanel adds it to this pane.
    ToolPane* control = tools_.NewIOTool(&owner_, nullptr, dropped->GetRect(), dropped->toolId);
    auto* io = dynamic_cast<IOToolPane*>(control);
    if (!io) throw App::ExceptionInfo{14, {}};
    // A dropped tool that already holds parameters passes on its values, and an empty palette face
    // gets fresh ones.
    if (dropped->Count() > 0) control->CopyParameters(*dropped);
    else control->DeclareParameters();
    std::string title;
    dropped->GetTitle(title);
    control->SetTitle(title.c_str());
    std::copy(std::begin(dropped->userName), std::end(dropped->userName), std::begin(control->userName));
    control->CopyFaceFrom(*dropped);
    if (control->Face().IsEmpty()) control->RenderFace(nullptr);
    if (ghost) {
        Point to;
        IOToolPanelOrigin(to);
        LocalToWindow(to);
        ghost->FadeOutTo(to, 0.3);
    }
    // Order matters: the undo step begins, the new engine tool goes to the pipeline, the control
    // is installed and loaded from it, and the action is committed only after renders are asked
    // for.
    panel->BeginAction<EditIOToolAction>();
    PipelineScope::Handover handover;
    // Slot 0 of the hand-over takes the input tool, slot 1 any other stage's.
    handover.io[IsInputPane() ? 0 : 1] = Pipeline::MakeIOTool(dropped->toolId);
    MainPanel::HandOver(Owner(), std::move(handover));
    SetIOToolPanel(control);
    io->LoadFromEngineTool();
    control->ClearChanged();
    io->RequestRenders();
    panel->CommitAction();
    ShowIOToolEditor();
    SetNeedsUpdate(true);
    return true;
}

// ---- Link toggles of the output and monitor panes

namespace {
void AddLinkToggle(::EditPanel& edit, InputPane& pane, bool linked) {
    // Nothing is added when the tool shares no link.
    if (!linked) return;
    Rect b;
    edit.GetBounds(b);
    auto* toggle =
        NewPane<ToggleButton>(&edit, Rect{b.right - 40, b.top + 10, b.right - 5, b.top + 24}, pane.Tools().IOLinkPicture(true), nullptr);
    toggle->SetId('link');
    edit.AddChild(toggle, true);
    ToolPane* panel = pane.IOToolPanel();
    const auto* io = dynamic_cast<const IOToolPane*>(panel);
    const int index = io ? io->LinkSwitchIndex() : -1;
    // An index outside the control's parameters leaves the toggle unbound.
    if (io && index >= 0 && index < panel->Count()) {
        toggle->BindParameter(panel->At(index));
        toggle->SyncFromParameters();
    }
}

// Whether the pane's tool shares a link with the one upstream.
bool Linked(InputPane& pane) {
    const auto* tool = dynamic_cast<const IOToolPane*>(pane.IOToolPanel());
    return tool && tool->StageSharesLink(nullptr);
}
}  // namespace

void OutputPane::AddEditPanelExtras(::EditPanel& edit) { AddLinkToggle(edit, *this, Linked(*this)); }
void MonitorPane::AddEditPanelExtras(::EditPanel& edit) { AddLinkToggle(edit, *this, Linked(*this)); }

// ---- The tray

IOTray::IOTray(ControlPane* parent, const Rect& rect, const char* title, int kind, const ToolMaker& tools, EditorServices* host)
    : ControlPane(parent, rect), kind(kind), tools_(tools), host_(host) {
    SetTitle(title ? title : "");
}

// Resets the height to the title plus 152 and deletes all earlier faces, then lays out one 100×132
// face per tool of the tray's kind in two columns, rows 136 apart. Each face grows the tray to end
// 136 below its cell top. For a 232-wide input tray, half is 112 and margin 6, so cells start at x
// 10 and 122 and the third face opens a second row. A kind other than 0 to 2 leaves the tray
// empty.
void IOTray::Populate() {
    static constexpr ToolId kInput[] = {'vidi', 'pani', 'cini'};
    static constexpr ToolId kOutput[] = {'vido', 'cino'};
    static constexpr ToolId kPreview[] = {'vidp'};
    Rect r = GetRect();
    r.bottom = r.top + titleHeight + 152;
    SetRect(r);
    DeleteAllChildren();
    const ToolId* ids = kind == 0 ? kPreview : kind == 1 ? kInput : kind == 2 ? kOutput : nullptr;
    const int count = kind == 0 ? 1 : kind == 1 ? 3 : kind == 2 ? 2 : 0;
    const int half = (r.Width() - 8) / 2, margin = (half - 100) / 2;
    for (int i = 0; i < count; ++i) {
        const int left = margin + (i % 2) * half + 4, top = titleHeight + (i / 2) * 136 + 10;
        const Rect cell{left, top, left + 100, top + 132};
        Rect grown = GetRect();
        grown.bottom = grown.top + cell.top + 136;
        SetRect(grown);
        ToolPane* face = tools_.NewIOTool(host_, this, cell, ids[i]);
        // A face the maker cannot build is skipped, though the tray has already grown for its
        // cell.
        if (!face) continue;
        AddChild(face, true);
        face->DeclareParameters();
        face->SetTitle(face->DisplayName().c_str());
    }
}

// Raised before moving so it slides over its siblings; the offset brings its right edge to the
// parent's right edge. Nothing happens when the tray is already in or has no parent.
void IOTray::SlideIn() {
    if (shown_ || !Parent()) return;
    Rect p;
    Parent()->GetBounds(p);
    const Rect r = GetRect();
    BringToFront();
    AnimateRectTo(r.Offset(p.right - r.right, 0), 0.15);
    shown_ = true;
    // A relayout while in keeps the tray at the pane's right edge, while out beyond it.
    RightAnchor() = shownRight;
}

void IOTray::SlideOut() {
    if (!shown_ || !Parent()) return;
    Rect p;
    Parent()->GetBounds(p);
    const Rect r = GetRect();
    // The offset puts the tray's left edge at the parent's right edge, just out of view.
    AnimateRectTo(r.Offset(p.right - r.left, 0), 0.15);
    shown_ = false;
    RightAnchor() = hiddenRight;
}

void IOTray::TitleBarRect(Rect& out) const {
    GetBounds(out);
    out.left += 2;
    // Two pixels in from the left and titleHeight tall.
    out.bottom = out.top + titleHeight;
}

void IOTray::BodyRect(Rect& out) const {
    Rect b;
    GetBounds(b);
    const int inset = static_cast<int>(borderWidth);
    // Below the title, inset by the border width at left, right and bottom, where DrawOverlay
    // draws the frame.
    out = {b.left + inset, b.top + titleHeight, b.right - inset, b.bottom - inset};
}

void IOTray::DrawTitleBar(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    const Point o{offset.x - clip.left, offset.y - clip.top};
    Rect t;
    TitleBarRect(t);
    t = t.Offset(o.x, o.y);
    // Alpha 180 against 256 for a full fill, so the picture behind shows through the title bar.
    buffer.FillRect(t.left, t.top, t.right, t.bottom, ColorBlack, 180, &area);
    std::string title;
    GetTitle(title);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont13_13());
    labeler.DrawText(buffer, title, {t.left + 10, t.top, t.right - 10, t.bottom}, 2, ColorGray230, 0, true, &area, 256);
}

void IOTray::DrawBody(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    Rect body;
    BodyRect(body);
    body = body.Offset(offset.x - clip.left, offset.y - clip.top);
    buffer.FillRect(body.left, body.top, body.right, body.bottom, ColorGray25, 230, &area);
}

void IOTray::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    DrawTitleBar(clip, buffer, offset);
    DrawBody(clip, buffer, offset);
}

void IOTray::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const int w = static_cast<int>(borderWidth);
    // Frames the left, right and bottom edges with the border width; the side lines start 20
    // pixels down, and no top line is drawn.
    buffer.FillRect(b.left, b.top + 20, b.left + w, b.bottom, ColorGray153, 256, &area);
    buffer.FillRect(b.right - w, b.top + 20, b.right, b.bottom, ColorGray153, 256, &area);
    buffer.FillRect(b.left, b.bottom - w, b.right, b.bottom, ColorGray153, 256, &area);
}
