/*
 * Builds the look tab's children and keeps their layout, selection and display state in step.
 * BuildControls creates every pane once; the image overlay and the camera are created but kept out
 * of the tree, and later calls insert and remove them, so most methods check both the pointer and
 * HasChild. Child notifications arrive by id in NotifyValueChanged and NotifyCommand and are
 * routed to zoom, master bypass, tool resets and the slice graph. Looks are read whole into a
 * handover and then swapped into the tool chain, with optional undo. Zoom steps along fixed
 * eighths, and any read of the pipeline's display image happens under its display lock.
 */
#include "ui/panels/LookPane.h"

#include "app/model/AppFeatureFlags.h"
#include "app/model/ListParameter.h"
#include "app/model/ParameterOwner.h"
#include "app/model/Preferences.h"
#include "app/model/TextCatalog.h"
#include "core/pipeline/Pipeline.h"
#include "core/pipeline/RenderRequest.h"
#include "lookfiles/PresetFile.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleImage.h"
#include "platform/paths/Paths.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/panels/EditPanel.h"
#include "ui/panels/HelpPanel.h"
#include "ui/panels/ImagePanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/PanelHelp.h"
#include "ui/panels/PresetTray.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Divider.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TitledControls.h"
#include "ui/toolkit/TopControlPane.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The camera lights the area of a category the dragged tool accepts; beside the picture, the
// category the tool tray shows.
class CameraDropHost : public BigCamera::DropHost {
public:
    explicit CameraDropHost(LookPane& look) : look_(look) {}
    bool AcceptsCategory(ControlPane* dragged, int category) override {
        // Panes that are not tools accept no category.
        auto* tool = dynamic_cast<ToolPane*>(dragged);
        return tool && tool->AcceptsCategory(category);
    }
    int CurrentCategory() override {
        const MainPanel* panel = look_.Owner();
        // -1 when the pane has no owner.
        return panel ? panel->Category() : -1;
    }

private:
    LookPane& look_;
};

// Each edge receives a (mode, value) pair; the four edges are set together because every layout
// here changes them as a set.
void SetAnchors(ControlPane& pane, int leftMode, double left, int topMode, double top, int rightMode, double right, int bottomMode,
            double bottom) {
    pane.LeftAnchor() = {leftMode, left};
    pane.TopAnchor() = {topMode, top};
    pane.RightAnchor() = {rightMode, right};
    pane.BottomAnchor() = {bottomMode, bottom};
}

void Help(ControlPane* pane, PanelHelpTopic topic) {
    // Panes that were not created are skipped.
    if (pane) pane->SetHelpEntry(PanelHelp(topic));
}

void SetLabels(ButtonControl& button, const char* text) {
    // The same text for both states, so the label does not change when the button toggles.
    button.SetOffLabel(text);
    button.SetOnLabel(text);
}

// The 36 x 6 faces of the bypass switch: three 12 x 6 frames, grey sides and bottom, a dark top and
// the lamp in rows 2 to 4. Frame 0 is the dark lamp, 1 the red one, 2 a highlighted red.
void MakeBypassFaces(ImageBuffer& faces) {
    faces.Allocate(36, 6, false);
    static constexpr uint32_t kLamps[3] = {0xFF000000, 0xFFFF0000, 0xFFFF4242};
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x) {
                uint32_t c = 0xFF565656;
                // Interior columns 1 .. 10 of rows 0 .. 4 are replaced; column 0, column 11 and
                // row 5 keep the grey.
                if (x >= 1 && x <= 10 && y <= 4) c = y <= 1 ? 0xFF2E2E2E : kLamps[k];
                // Frame 2 also gets a lighter row 1 across the interior.
                if (k == 2 && y == 1 && x >= 1 && x <= 10) c = 0xFF7B7B7B;
                faces.SetPixel(12 * k + x, y, c);
            }
}

}  // namespace

// Three widths: below 1100 the side is 140 narrower and the help 20 taller; from 1100 to 1500 the
// defaults hold; from 1501 the side is 140 wider.
void LookPaneSideSizes(int windowWidth, int& sideWidth, int& helpHeight) {
    sideWidth = LookPane::kSideWidth;
    helpHeight = LookPane::kHelpHeight;
    if (windowWidth < 1100) {
        sideWidth -= 140;
        helpHeight += 20;
    } else if (windowWidth >= 1501) {
        sideWidth += 140;
    }
}

LookPane::LookPane(MainPanel& owner, const Rect& rect, const ToolMaker& tools) : MainTab(owner, rect), tools_(tools) {
    // The faces are built before BuildControls hands their address to the bypass button, and as a
    // member they last as long as the button.
    MakeBypassFaces(bypassFaces_);
}

void LookPane::BuildControls(ParameterOwner* params) {
    const int W = GetRect().Width(), H = GetRect().Height();
    const AppFeatureFlags& flags = AppFeatureFlags::Instance();
    auto attach = [this](ControlPane* pane) {
        AddChild(pane, true);
        return pane;
    };

    // The four dividers are always created; later layouts re-anchor dividers_[0], [2] and [3]
    // without checking for null.
    dividers_[0] = NewPane<Divider>(this, Rect{0, 0, W, 1});
    SetAnchors(*dividers_[0], 2, 0, 4, -6, 2, -200, 2, -200);
    attach(dividers_[0]);
    dividers_[1] = NewPane<Divider>(this, Rect{0, 0, W, 1});
    SetAnchors(*dividers_[1], 2, 0, 2, 34, 2, 0, 4, 4);
    attach(dividers_[1]);
    dividers_[2] = NewPane<Divider>(this, Rect{0, 0, 1, 201});
    SetAnchors(*dividers_[2], 4, -2, 4, -201, 2, -200, 2, 0);
    attach(dividers_[2]);
    dividers_[3] = NewPane<Divider>(this, Rect{0, 0, 2, 100});
    SetAnchors(*dividers_[3], 4, -2, 2, 38, 2, -200, 2, -204);
    attach(dividers_[3]);

    trashCan_ = NewPane<TrashCan>(this, Rect{0, 0, 35, 44});
    trashCan_->SetId('trsh');
    trashCan_->RightAnchor() = {2, -160};
    trashCan_->BottomAnchor() = {2, -7};
    Help(trashCan_, PanelHelpTopic::RemoveTool);
    attach(trashCan_);

    dovuzButton_ = NewPane<PaletteButton>(this, Rect{0, 0, 12, 60});
    dovuzButton_->SetId('lkbt');
    SetLabels(*dovuzButton_, "Dovuz");
    SetAnchors(*dovuzButton_, 2, 0, 2, 38, 0, 0, 2, -207);
    Help(dovuzButton_, PanelHelpTopic::Dovuz);
    attach(dovuzButton_);
    // When the flag is off, toolsButton_ stays null. EditPanelShown returns early for it and
    // ApplyCompactLayout skips it.
    if (flags.toolsButton) {
        toolsButton_ = NewPane<PaletteButton>(this, Rect{0, 0, 12, 60});
        toolsButton_->SetId('tlbt');
        SetLabels(*toolsButton_, "Tools");
        SetAnchors(*toolsButton_, 0, 0, 2, 38, 2, 0, 2, -207);
        Help(toolsButton_, PanelHelpTopic::Tools);
        attach(toolsButton_);
    }

    imageArea_ = NewPane<ScrollPane>(this, Rect{0, 38, W, H - 204}, 0, 0, 0xFF2E2E2E, true);
    imageArea_->SetId('imag');
    SetAnchors(*imageArea_, 2, 0, 2, 38, 2, -202, 2, -206);
    Help(imageArea_, PanelHelpTopic::Preview);
    attach(imageArea_);
    // The picture lives in the scroll area's view pane, with the main panel as its host for zoom
    // and pixel read-out.
    imagePanel_ = NewPane<ImagePanel>(imageArea_->GetViewPane(), Rect{0, 0, 720, 480}, &owner_);
    imageArea_->AddContent(imagePanel_);

    // Created but not added. SelectTool inserts it for tools that use it, and HideImageOverlay
    // takes it out again.
    imageOverlay_ = NewPane<ImageOverlay>(this, Rect{0, 0, 720, 480}, &owner_);
    SetAnchors(*imageOverlay_, 2, 0, 2, 38, 2, -202, 2, -206);

    chainView_ = NewPane<ScrollPane>(this, Rect{0, H - 200, W, H}, 14, 0, 0xFF2E2E2E, false);
    chainView_->SetId('tchn');
    SetAnchors(*chainView_, 2, 0, 4, -200, 2, -202, 2, 0);
    Help(chainView_, PanelHelpTopic::ToolChain);
    attach(chainView_);
    toolChain_ = tools_.NewChainView(&owner_, chainView_->GetViewPane(), Rect{0, 0, 200, 80});
    chainView_->AddContent(toolChain_);
    if (params)
        if (Parameter* category = params->Find("Category")) {
            toolChain_->BindParameter(category);
            toolChain_->SyncFromParameters();
        }

    bypassButton_ = NewPane<BypassButton>(this, Rect{0, 0, 12, 6}, &bypassFaces_);
    bypassButton_->SetId('mbyp');
    bypassButton_->RightAnchor() = {2, -210};
    bypassButton_->BottomAnchor() = {2, -200};
    Help(bypassButton_, PanelHelpTopic::ViewLookOriginal);
    attach(bypassButton_);

    ControlPane* zoom = MakeTitledScrubber(this, {0, 0, 100, 16}, 50, 0, CatalogText("scrub.zoom", "Zoom:"), 'zoom', params, "Zoom",
                                           nullptr, nullptr, nullptr);
    // The caption's id is 'zool', which NotifyValueChanged answers by fitting the zoom to the
    // view.
    if (ControlPane* caption = zoom->ChildAt(1)) caption->SetId('zool');
    zoom->LeftAnchor() = {3, 0.3};
    zoom->TopAnchor() = {2, 9};
    Help(zoom, PanelHelpTopic::Zoom);

    infoPanel_ = NewPane<InfoPanel>(this, Rect{0, 0, 156, 16});
    infoPanel_->SetId('info');
    SetAnchors(*infoPanel_, 3, 0.43, 2, 9, 4, 156, 4, 16);
    attach(infoPanel_);

    presetTray_ = NewPane<PresetTray>(this, Rect{0, 0, 602, 500}, "Dovuz", params, tools_, &owner_,
                                         owner_.GetPipeline());
    SetAnchors(*presetTray_, 2, 0, 2, 38, 4, 602, 2, -207);
    // Hidden, the preset tray's right edge sits 602 pixels to the left, its own width.
    presetTray_->hiddenPosition = {2, -602};
    Help(presetTray_, PanelHelpTopic::Dovuz);
    attach(presetTray_);

    toolTray_ = tools_.NewToolTray(&owner_, this, Rect{0, 0, 452, 500}, "Tools", params);
    toolTray_->SetId('tool');
    SetAnchors(*toolTray_, 4, -452, 2, 38, 2, 0, 2, -207);
    // The tray opens only from its palette button; closed, it lies at its hidden position, 452
    // pixels beyond the pane's right edge.
    toolTray_->hiddenPosition = {2, 452};
    // The tray starts closed.
    toolTray_->RightAnchor() = toolTray_->hiddenPosition;
    Help(toolTray_, PanelHelpTopic::Tools);
    attach(toolTray_);

    helpSwitch_ = MakeTitledToggle(this, {0, 0, 80, 18}, 38, "Help:", 'hlpb', params, "Help", nullptr);
    helpSwitch_->RightAnchor() = {2, -10};
    helpSwitch_->TopAnchor() = {2, 8};
    Help(helpSwitch_, PanelHelpTopic::Help);

    helpPanel_ = NewPane<HelpPanel>(this, Rect{0, 0, 225, 200});
    helpPanel_->SetId('help');
    SetAnchors(*helpPanel_, 2, 0, 4, -200, 4, 225, 2, 0);
    // Hidden until ShowHelpPanel places and shows it.
    helpPanel_->SetState(kHidden);
    attach(helpPanel_);

    // The four buttons start hidden and share the bottom anchor. OK and Save sit at -18 and the
    // two cancels at -88, so each pair lies side by side.
    auto button = [&](uint32_t id, const char* text, double right, MomentaryButton*& slot) {
        slot = NewPane<MomentaryButton>(this, Rect{0, 0, 60, 20}, nullptr, nullptr);
        slot->SetId(id);
        SetLabels(*slot, text);
        slot->RightAnchor() = {2, right};
        slot->BottomAnchor() = {2, -23};
        slot->SetState(kHidden);
        attach(slot);
    };
    button('okay', CatalogText("btn.ok", "OK"), -18, okButton_);
    button('canc', CatalogText("btn.cancel", "Cancel"), -88, cancelButton_);
    button('lcan', CatalogText("btn.cancel", "Cancel"), -88, queueCancelButton_);
    button('lsav', "Save", -18, queueSaveButton_);

    // Not added here: ShowCamera and CoverPicture add it and HideCamera removes it. cameraHost_ is
    // owned by this pane.
    camera_ = NewPane<BigCamera>(this, Rect{0, 0, 720, 480});
    SetAnchors(*camera_, 2, 0, 2, 38, 2, -202, 2, -206);
    cameraHost_ = std::make_unique<CameraDropHost>(*this);
    camera_->SetDropHost(cameraHost_.get());

    // graphsPanel_ is created even without the toggle, hidden, so the methods that read it need
    // only the pointer.
    if (flags.graphsToggle) {
        graphsSwitch_ = MakeTitledToggle(this, {0, 0, 80, 18}, 38, "Graphs:", 'grfb', params, "Graphs", nullptr);
        graphsSwitch_->RightAnchor() = {2, -90};
        graphsSwitch_->TopAnchor() = {2, 8};
        Help(graphsSwitch_, PanelHelpTopic::Graphs);
    }
    graphsPanel_ = NewPane<GraphsPanel>(this, Rect{0, 0, 372, 100}, owner_.GetPipeline());
    graphsPanel_->SetId('grfs');
    SetAnchors(*graphsPanel_, 4, -372, 2, 38, 2, -202, 2, -206);
    graphsPanel_->SetState(kHidden);
    attach(graphsPanel_);

    ControlPane* theaterLabel = MakeTextLabel(this, {0, 0, 80, 16}, CatalogText("dovuz.theater", "Look Theater:"), 2, GetFont10_13(), 0, nullptr);
    theaterLabel->LeftAnchor() = {2, 8};
    theaterLabel->TopAnchor() = {2, 8};
    Help(theaterLabel, PanelHelpTopic::LookTheater);
    auto* folderMenu = NewPane<AutoShow::SubDirMenu>(this, Rect{0, 0, 100, 16});
    // A null result, from missing parameters or a parameter that is not a list, leaves the folder
    // menu unbound.
    if (auto* folders = dynamic_cast<ListParameter*>(params ? params->Find("ShowDirList") : nullptr)) {
        AutoShow::FillFolderList(*folders);
        folderMenu->BindParameter(folders);
        folderMenu->SyncFromParameters();
    }
    folderMenu->LeftAnchor() = {2, 80};
    folderMenu->TopAnchor() = {2, 9};
    Help(folderMenu, PanelHelpTopic::LookTheaterCategory);
    attach(folderMenu);
    auto* view = NewPane<ToggleButton>(this, Rect{0, 0, 45, 16}, nullptr, nullptr);
    view->SetId('show');
    SetLabels(*view, CatalogText("view", "View"));
    view->LeftAnchor() = {2, 185};
    view->TopAnchor() = {2, 9};
    Help(view, PanelHelpTopic::LookTheaterView);
    attach(view);

    nameEditor_ = NewPane<NameEditor>(*this, GetFont12_16());
    SetAnchors(*nameEditor_, 2, 0, 4, -18, 0, 0, 2, -182);
    Help(nameEditor_, PanelHelpTopic::CurrentLookPreset);
}

bool LookPane::HelpOn() const {
    const MainPanel* panel = Owner();
    // Help counts as on for any nonzero value.
    return panel && panel->GetValueByName("Help") != 0;
}

void LookPane::PlacePresetTray() {
    if (!presetTray_) return;
    presetTray_->RightAnchor() = {4, double(sideWidth_)};
    presetTray_->hiddenPosition = {2, double(-sideWidth_)};
    // With help on, the tray's bottom stops above the help panel.
    presetTray_->BottomAnchor() = {2, HelpOn() ? double(-helpHeight_) : -1.0};
    presetTray_->Layout();
    presetTray_->ShowSampleView();
}

// The order matters: the side sizes come first, since the anchors below use them, and
// LayoutChildren runs before FitZoom, which measures the image area's view.
void LookPane::ApplyCompactLayout() {
    MainPanel* panel = Owner();
    if (panel) panel->RefreshLookPane();
    Preferences::Instance().ShowIOTabs = false;
    compact_ = true;
    // The owner's width is used when there is an owner, otherwise this pane's width.
    LookPaneSideSizes(panel ? panel->GetRect().Width() : GetRect().Width(), sideWidth_, helpHeight_);

    if (graphsPanel_) {
        graphsPanel_->SetState(kHidden);
        // Hidden graphs give back their pixel memory.
        if (graphsPanel_->parade) graphsPanel_->parade->data.FreePixels();
        if (graphsPanel_->slice) graphsPanel_->slice->data.FreePixels();
    }
    SetSliceLine(false);
    if (helpPanel_) {
        helpPanel_->TopAnchor() = {4, double(-helpHeight_)};
        helpPanel_->RightAnchor() = {4, double(sideWidth_)};
    }
    if (helpSwitch_) helpSwitch_->RightAnchor() = {2, -270};
    for (ControlPane* pane : {static_cast<ControlPane*>(chainView_), static_cast<ControlPane*>(trashCan_),
                              static_cast<ControlPane*>(toolTray_), graphsSwitch_, static_cast<ControlPane*>(dovuzButton_),
                              static_cast<ControlPane*>(toolsButton_), static_cast<ControlPane*>(dividers_[2])})
        if (pane) pane->SetState(kHidden);
    if (nameEditor_ && HasChild(nameEditor_)) RemoveChild(nameEditor_);
    SetAnchors(*dividers_[0], 2, sideWidth_, 4, -6, 2, 0, 2, -50);
    SetAnchors(*dividers_[3], 4, -2, 2, 0, 2, -260, 4, 34);
    bypassButton_->RightAnchor() = {2, -180};
    bypassButton_->BottomAnchor() = {2, -50};
    for (ControlPane* pane : {static_cast<ControlPane*>(imageArea_), static_cast<ControlPane*>(imageOverlay_),
                              static_cast<ControlPane*>(camera_)}) {
        // The picture, the overlay and the camera share one set of anchors, so the handles and the
        // camera keep covering the picture.
        SetAnchors(*pane, 2, sideWidth_, 2, 38, 2, 0, 2, -56);
    }
    HideImageOverlay();
    HideCamera();
    if (nameEditor_) SetAnchors(*nameEditor_, 2, sideWidth_ + 10, 4, -18, 0, 0, 2, -27);
    // Created on the first compact layout only; later calls reuse it.
    if (!strength_) {
        strength_ = MakeTitledScrubber(this, {0, 0, 120, 16}, 50, 0, CatalogText("scrub.strength", "Strength:"), 'strn', panel, "Strength",
                                       GetFont12_16(), GetFont12_16(), GetFont10_13());
        strength_->RightAnchor() = {2, -185};
        strength_->BottomAnchor() = {2, -28};
        Help(strength_, PanelHelpTopic::Strength);
    }
    LayoutChildren();
    FitZoom();
    ApplyZoom();
    if (panel) panel->ShowTabStrip(false);
    PlacePresetTray();
    RefreshLookName();
    if (panel) panel->TitleChanged();
}

void LookPane::FitLayoutToWindow() {
    MainPanel* panel = Owner();
    // Recomputes the side sizes for the current window and moves every left edge that depends on
    // them, then lays out, fits and places as ApplyCompactLayout does.
    LookPaneSideSizes(panel ? panel->GetRect().Width() : GetRect().Width(), sideWidth_, helpHeight_);
    for (ControlPane* pane : {static_cast<ControlPane*>(dividers_[0]), static_cast<ControlPane*>(imageArea_),
                              static_cast<ControlPane*>(imageOverlay_), static_cast<ControlPane*>(camera_)})
        if (pane) pane->LeftAnchor() = {2, double(sideWidth_)};
    if (nameEditor_) nameEditor_->LeftAnchor() = {2, double(sideWidth_ + 10)};
    if (helpPanel_) {
        helpPanel_->TopAnchor() = {4, double(-helpHeight_)};
        helpPanel_->RightAnchor() = {4, double(sideWidth_)};
    }
    LayoutChildren();
    if (imageArea_ && imagePanel_) {
        FitZoom();
        ApplyZoom();
    }
    PlacePresetTray();
    RefreshLookName();
}

void LookPane::EditPanelShown(bool shown) {
    if (!toolsButton_) return;
    Rect r = toolsButton_->GetRect();
    // Open, the button reaches down to the edit panel's top; otherwise to 207 above the pane's
    // bottom, matching its anchor from BuildControls.
    r.bottom = shown && editPanel_ ? editPanel_->GetRect().top : GetRect().Height() - 207;
    toolsButton_->SetRect(r);
    toolsButton_->SetNeedsUpdate(true);
}

int LookPane::NotifyValueChanged(ControlPane* sender, int flag) {
    MainPanel* panel = Owner();
    switch (sender ? sender->Id() : 0) {
    case 'mbyp':
        if (panel) {
            // The undo action begins before the refresh and before the pipeline is told of the new
            // state.
            panel->BeginAction<EditMasterBypassAction>();
            panel->RefreshLookPane();
            OnMasterBypassChanged();
        }
        return 0;
    case 'zool':
        if (panel) {
            // FitZoom sets the factor and ApplyZoom resizes and recentres the picture for it.
            FitZoom();
            ApplyZoom();
        }
        return 0;
    case 'mrst':
    case 'rset':
        // 'mrst' resets the whole tool; 'rset' resets the group whose id is the sender's parent's,
        // or 0 without a parent. The undo action opens first and every value is published after.
        if (ToolPane* tool = SelectedTool()) {
            tool->BeginUndoAction();
            if (sender->Id() == 'mrst') tool->ResetToDefaults();
            else tool->ResetGroup(sender->Parent() ? static_cast<int>(sender->Parent()->Id()) : 0);
            tool->PublishAllValues();
        }
        return 0;
    case 'navg': return 0;
    case 'imgp':
        // The slice graph reads the display image, so it is gathered under the display lock. The
        // repaint request comes after the lock is released.
        if (imagePanel_ && graphsPanel_ && graphsPanel_->slice) {
            if (Pipeline* pipeline = owner_.GetPipeline()) {
                CriticalSectionLock hold(pipeline->displayLock);
                graphsPanel_->slice->Gather();
            }
            graphsPanel_->slice->SetNeedsUpdate(true);
        }
        return 0;
    default: return ControlPane::NotifyValueChanged(sender, flag);
    }
}

int LookPane::NotifyCommand(ControlPane* sender) {
    if (sender && sender->Id() == 'imag') {
        // Storing the visible centre as the anchor keeps a later zoom centred where the user
        // scrolled to.
        SyncImageScroll();
        return 0;
    }
    return ControlPane::NotifyCommand(sender);
}

// ---- Tools in the chain

ToolPane* LookPane::SelectedTool() const { return toolChain_ ? toolChain_->SelectedTool() : nullptr; }
int LookPane::SelectedIndex() const { return toolChain_ ? toolChain_->SelectedIndex() : -1; }
ToolPane* LookPane::ToolAt(int index) const { return toolChain_ ? toolChain_->ToolAt(index) : nullptr; }

void LookPane::SelectTool(ToolPane* tool) {
    MainPanel* panel = Owner();
    // Selecting the selected tool again does nothing.
    if (!panel || !tool || !toolChain_ || toolChain_->SelectedTool() == tool) return;
    panel->RefreshLookPane();
    panel->SetCategory(tool->category);
    toolChain_->MarkSelected(tool);
    if (chainView_) chainView_->SetNeedsUpdate(true);
    if (editPanel_) {
        const Rect b = GetRect();
        // The edit panel is 200 wide and 100 tall, at the pane's right edge, 60 above its bottom.
        editPanel_->SetRect({b.Width() - 200, b.Height() - 160, b.Width(), b.Height() - 60});
        editPanel_->SetTitle(tool->DisplayName().c_str());
        // In the tree before its rows are built: they find the main panel through it.
        ShowEditPanel();
        editPanel_->ShowTool(tool);
        // Under master bypass the edit panel is covered.
        if (IsMasterBypassed()) editPanel_->AddCover();
    }
    tool->UpdateEnabledControls();
    // The camera leaves before the overlay arrives. The overlay is reset only when newly added, so
    // reselecting a tool keeps its drag state.
    if (tool->UsesImageOverlay() && imageOverlay_) {
        HideCamera();
        if (!HasChild(imageOverlay_)) {
            // Just above the picture: the edit panel and the trays stay over the handles.
            if (imageArea_ && HasChild(imageArea_)) InsertChild(imageOverlay_, IndexOfChild(imageArea_));
            else AddChild(imageOverlay_, true);
            imageOverlay_->Reset();
        }
        // Handles are drawn but disabled while the tool or the whole look is bypassed.
        imageOverlay_->SetState(!tool->bypassed && !IsMasterBypassed() ? kNormal : kDisabled);
        if (imageArea_) imageArea_->SetNeedsUpdate(true);
    }
    // Raising the trays last keeps them above a newly inserted overlay.
    BringTraysToFront();
}

void LookPane::SelectToolAt(int index) {
    if (ToolPane* tool = ToolAt(index)) SelectTool(tool);
}

void LookPane::SelectNextTool(bool forward) {
    if (!toolChain_) return;
    const int n = toolChain_->ToolCount(), i = SelectedIndex();
    if (n < 1 || i < 0) return;
    // The selection wraps around. With n = 4 and i = 3, forward selects 0; with i = 0, backward
    // selects 3.
    SelectToolAt(forward ? (i + 1 < n ? i + 1 : 0) : (i > 0 ? i - 1 : n - 1));
}

void LookPane::SelectNextTrackballTool(bool forward) {
    if (!toolChain_) return;
    const int n = toolChain_->ToolCount(), i = SelectedIndex();
    if (n < 1 || i < 0) return;
    // Without any tool the trackball edits, the selection stays where it is.
    for (int k = 0; k < n; ++k) {
        // The double modulo keeps backward steps non-negative. With i = 0, k = 1 and n = 4, it
        // gives ((-1 % 4) + 4) % 4 = 3.
        const int j = ((i + (forward ? k : -k)) % n + n) % n;
        if (ToolPane* tool = ToolAt(j); tool && tool->trackball) {
            if (j != i) SelectToolAt(j);
            return;
        }
    }
}

void LookPane::DeselectTools() {
    if (!chainView_ || !toolChain_) return;
    toolChain_->DeselectAll();
    chainView_->SetNeedsUpdate(true);
}

void LookPane::DeleteSelectedTool(bool undoable) {
    MainPanel* panel = Owner();
    ToolPane* tool = SelectedTool();
    if (!panel || !tool) return;
    panel->RefreshLookPane();
    // Only the undoable path brackets the removal in a chain edit committed at the end.
    if (undoable) panel->BeginToolChainEdit();
    toolChain_->RemoveTool(tool);
    toolChain_->EndInsert(true);
    if (undoable) panel->CommitAction();
}

// ---- Dovuz

bool LookPane::SelectLook(int category, int index, bool withUndo, bool selectInLibrary) {
    XFileSpec spec;
    // False when the library has no file for the entry; the file is not read then.
    return PresetList::Instance().GetLookFileSpec(category, index, spec) && ApplyLookFile(spec.path, withUndo, selectInLibrary);
}

bool LookPane::ApplyLookFile(const std::string& file, bool withUndo, bool selectInLibrary) {
    MainPanel* panel = Owner();
    if (!panel || !toolChain_) return false;
    // The file is read whole before anything changes: a look that cannot be read leaves the look, the
    // strength, the shown name and the undo history as they were.
    PipelineScope::Handover handover;
    LookPreset::PresetFile preset;
    if (!preset.LoadInto(XFileSpec(file), LookPreset::PresetFile::kTools, handover)) {
        // A look a writer holds is whole, most likely: said at once rather than waited out, since the
        // user-interface thread never waits on a file, and never called damaged.
        const char* why =
            preset.heldByWriter ? CatalogText("err.why.writing", "Another program is writing the file just now. Try again shortly.")
            : !Platform::FileExists(file)
                ? CatalogText("err.why.missing", "The file does not exist.")
                : CatalogText("err.why.damaged", "The file is damaged, incomplete, or of a kind that cannot be read.");
        panel->ShowError(WithReason(CatalogText("err.look.read", "Sorry, the look file could not be read."), why));
        return false;
    }
    panel->RefreshLookPane();
    if (withUndo) panel->BeginSelectPresetAction();
    // Strength returns to 100 inside the undo action, and only when it differs.
    if (panel->GetValueByName("Strength") != 100) panel->SetValueByName("Strength", 100);
    // Shown at once and handed on as every edit of the chain is: nothing waits for a render.
    toolChain_->Replace(std::move(handover));
    if (withUndo) panel->CommitAction();
    if (selectInLibrary) {
        int category = -1, index = -1;
        // A file outside the library leaves the library selection and the shown name as they were.
        if (PresetList::Instance().FindLookByFile(XFileSpec(file), category, index)) {
            LookSelection::Current() = {category, index};
            RefreshLookName();
        }
    }
    if (IsMasterBypassed()) {
        SetMasterBypass(false);
        // A new look ends master bypass, so it shows at once; the pipeline is told through its
        // change queue.
        if (Pipeline* pipeline = owner_.GetPipeline()) pipeline->ChangeQueue().Push({-1, Pipeline::kSetBypass, 0.0});
    }
    return true;
}

bool LookPane::LoadLook(LookPreset::PresetFile& file, const XFileSpec& spec, uint32_t mask) {
    MainPanel* panel = Owner();
    PipelineScope::Handover handover;
    // Unlike ApplyLookFile, a failed read shows no error and adds no undo step; mask picks what
    // the file fills in.
    if (!panel || !toolChain_ || !file.LoadInto(spec, mask, handover)) return false;
    panel->RefreshLookPane();
    toolChain_->Replace(std::move(handover));
    panel->RefreshIOPanes();
    return true;
}

// ---- Master bypass

bool LookPane::IsMasterBypassed() const { return bypassButton_ && bypassButton_->IsDown(); }

void LookPane::SetMasterBypass(bool on) {
    if (!bypassButton_) return;
    // Only the button changes here; the pipeline learns of it from the caller, as in
    // ApplyLookFile.
    if (bypassButton_->IsDown() != on) bypassButton_->SetDown(on);
    bypassButton_->SetNeedsUpdate(true);
}

void LookPane::OnMasterBypassChanged() {
    if (MainPanel* panel = Owner()) panel->RefreshLookPane();
    if (Pipeline* pipeline = owner_.GetPipeline()) {
        // The bypass state is pushed as 1.0 or 0.0, followed by a request for a final render of
        // the chain.
        pipeline->ChangeQueue().Push({-1, Pipeline::kSetBypass, IsMasterBypassed() ? 1.0 : 0.0});
        pipeline->RequestRender(RenderRequest::kChain, RenderRequest::kFinal);
    }
}

// ---- Image and zoom

void LookPane::ApplyZoom() {
    if (!imageArea_ || !imagePanel_) return;
    // Size first, then the scroll area's layout, then the centre: AnchorCentre's point is only
    // right once the panel has its zoomed size.
    imagePanel_->SizeToImage();
    imageArea_->LayoutChildren();
    int x = 0, y = 0;
    imagePanel_->AnchorCentre(x, y);
    imageArea_->CentreOn({x, y});
    imageArea_->SetNeedsUpdate(true);
}

void LookPane::FitZoom() {
    MainPanel* panel = Owner();
    if (!imageArea_ || !imagePanel_ || !panel) return;
    Rect v, i;
    imageArea_->ViewRect(v);
    imagePanel_->ImageRect(i);
    // 34 is twice the 16-pixel margin plus the two frame pixels, and 22 is twice 10 plus 2. A view
    // 754 wide and an image 1440 wide give 720 / 1440 = 0.5. The fit never enlarges past 1, and an
    // empty image gives 1.
    const double f = i.Width() < 1 ? 1.0 : std::min(1.0, (v.Width() - 34.0) / i.Width());
    const double g = i.Height() < 1 ? 1.0 : std::min(1.0, (v.Height() - 22.0) / i.Height());
    // The anchor goes to the image's centre, so ApplyZoom centres the fitted picture.
    imagePanel_->SetAnchorToCentre(i.Width(), i.Height());
    panel->SetZoomFactor(std::min(f, g));
}

void LookPane::FitImageIfNeeded() {
    if (!imagePanel_ || !fitImage) return;
    // A one-shot request: the flag clears before the fit.
    fitImage = false;
    imagePanel_->SizeToImage();
    if (imageArea_) FitZoom();
}

void LookPane::ZoomIn() {
    const MainPanel* panel = Owner();
    const double z = panel ? panel->ZoomFactor() : 1.0;
    // Zoom stops at 32. A NaN also fails the test and leaves the zoom alone.
    if (!(z < 32)) return;
    // Steps in eighths, coarser as the zoom grows: 0.5 goes to 0.625, 1 to 1.25, 2 to 3, 8 to 10,
    // 16 to 20, and 31 to 32. An off-grid zoom truncates first, so 1.3 goes to 1.5.
    int b = static_cast<int>(8 * z);
    if (b <= 7) b += 1;
    else if (b <= 15) b = (b & ~1) + 2;
    else if (b < 64) b = (b & ~7) + 8;
    else if (b < 128) b = (b & ~15) + 16;
    else b = (b & ~31) + 32;
    if (MainPanel* p = Owner()) p->SetZoomFactor(b / 8.0);
}

void LookPane::ZoomOut() {
    const MainPanel* panel = Owner();
    const double z = panel ? panel->ZoomFactor() : 1.0;
    // Zoom stops at 0.125, the smallest step.
    if (!(z > 0.125)) return;
    // Rounding up and then one step down mirrors ZoomIn: 1.25 returns to 1, 3 to 2, 10 to 8, and 1
    // goes to 0.875. An off-grid 1.3 gives ceil(10.4) = 11, which goes to 1.25.
    int d = static_cast<int>(std::ceil(8 * z));
    auto up = [](int v, int m) { return (v + m - 1) / m * m; };
    if (d > 128) d = up(d, 32) - 32;
    else if (d > 64) d = up(d, 16) - 16;
    else if (d > 16) d = up(d, 8) - 8;
    else if (d < 9) d -= 1;
    else d = up(d, 2) - 2;
    if (MainPanel* p = Owner()) p->SetZoomFactor(d / 8.0);
}

void LookPane::SyncImageScroll() {
    if (!imageArea_ || !imagePanel_) return;
    Point c;
    imageArea_->VisibleCentre(c);
    imagePanel_->SetAnchor(c.x, c.y);
}

void LookPane::SetImageNeedsUpdate(bool flag) {
    // While the overlay is in the tree, the update goes to it; otherwise the image area's view is
    // marked.
    if (imageOverlay_ && HasChild(imageOverlay_)) imageOverlay_->SetNeedsUpdate(flag);
    else if (imageArea_) imageArea_->SetViewNeedsUpdate(flag);
}

void LookPane::ShowImageOverlay(bool enabled) {
    if (!imageOverlay_ || !HasChild(imageOverlay_)) return;
    imageOverlay_->SetState(enabled ? kNormal : kDisabled);
    if (imageArea_) imageArea_->SetNeedsUpdate(true);
}

void LookPane::HideImageOverlay() {
    if (!imageOverlay_ || !HasChild(imageOverlay_)) return;
    // Drag state and parameter bindings are cleared before removal, so a later insert starts
    // fresh.
    imageOverlay_->Reset();
    imageOverlay_->ClearBoundParameters();
    RemoveChild(imageOverlay_);
    if (imageArea_) imageArea_->SetNeedsUpdate(true);
}

void LookPane::WakeImageOverlay() {
    if (imageOverlay_ && HasChild(imageOverlay_)) imageOverlay_->WakeUp();
}

void LookPane::ResetImageOverlay() {
    if (!imageOverlay_ || !HasChild(imageOverlay_)) return;
    imageOverlay_->Reset();
    // The handles stand over the picture: it is drawn again with them.
    if (imageArea_) imageArea_->SetNeedsUpdate(true);
}

void LookPane::BringTraysToFront() {
    // Trays that are not visible are not raised.
    for (ControlPane* tray : {static_cast<ControlPane*>(toolTray_), static_cast<ControlPane*>(presetTray_)})
        if (tray && tray->IsVisible()) BringChildToFront(tray);
}

void LookPane::ShowCamera(int mode) {
    HideImageOverlay();
    // When the camera is already shown this returns before SetMode, so its mode stays as it was.
    if (!camera_ || HasChild(camera_)) return;
    AddChild(camera_, true);
    camera_->Layout();
    camera_->SetMode(mode);
    BringTraysToFront();
}

void LookPane::HideCamera() {
    if (!camera_ || !HasChild(camera_)) return;
    camera_->ClearHighlight();
    RemoveChild(camera_);
    if (imageArea_) imageArea_->SetNeedsUpdate(true);
}

// Null whenever the camera is out of the tree; UpdateSliceLine relies on this.
BigCamera* LookPane::Camera() const { return camera_ && HasChild(camera_) ? camera_ : nullptr; }

void LookPane::EndCameraDisplay() {
    HideCamera();
    UpdateSliceLine();
}

void LookPane::CoverPicture(double opacity, double target, double fadeSeconds, const char* name) {
    HideImageOverlay();
    if (camera_) {
        if (!HasChild(camera_)) {
            AddChild(camera_, true);
            camera_->Layout();
            camera_->SetMode(1);
            BringTraysToFront();
        }
        // With a fade, opacity starts at the first value and animates to target; without one it
        // jumps to target. ShowTheaterLook fades in from 0 to 1 and TheaterReveal fades out from 1
        // to 0.
        camera_->SetOpacity(fadeSeconds > 0 ? opacity : target);
        if (fadeSeconds > 0) camera_->AnimateOpacityTo(target, fadeSeconds);
        camera_->SetNeedsUpdate(true);
    }
    if (name && *name) ShowLookName(name);
    else HideNameEditor();
    // The slice marker hides while the camera covers the picture.
    UpdateSliceLine();
}

void LookPane::ShowTheaterLook(double fadeSeconds, const char* name) { CoverPicture(0.0, 1.0, fadeSeconds, name); }

void LookPane::TheaterReveal(double fadeSeconds, const char* name) { CoverPicture(1.0, 0.0, fadeSeconds, name); }

void LookPane::ShowPresetButton(bool show, bool update) {
    auto* button = dynamic_cast<PaletteButton*>(ChildWithId('lkbt'));
    if (!button) return;
    // Never shown in the compact layout.
    button->SetState(show && !compact_ ? kNormal : kHidden);
    if (update) button->SetNeedsUpdate(true);
}

void LookPane::UpdateSliceLine() {
    // The marker shows only while the graphs panel is visible, its mode is 1, and no camera is
    // shown.
    SetSliceLine(IsGraphsPanelShown() && graphsPanel_->mode == 1 && !Camera());
}

void LookPane::SetSliceLine(bool on) {
    // An unchanged state causes no repaint.
    if (!imagePanel_ || imagePanel_->showSliceMarker == on) return;
    imagePanel_->showSliceMarker = on;
    imagePanel_->SetNeedsUpdate(true);
}

// ---- Side panels

void LookPane::ShowHelpPanel() {
    if (!helpPanel_) return;
    helpPanel_->TopAnchor() = {4, double(-helpHeight_)};
    helpPanel_->RightAnchor() = {4, double(sideWidth_)};
    helpPanel_->Layout();
    helpPanel_->SetState(kNormal);
    helpPanel_->SetNeedsUpdate(true);
    if (presetTray_) {
        // The preset tray's bottom moves up to leave room for the help panel, then the tray relays
        // out its sample view.
        presetTray_->BottomAnchor() = {2, double(-helpHeight_)};
        presetTray_->Layout();
        presetTray_->ShowSampleView();
    }
}

void LookPane::HideHelpPanel() {
    if (!helpPanel_) return;
    helpPanel_->SetState(kHidden);
    // The area the panel covered is repainted, and the tray's bottom returns to -1.
    RepaintRect(helpPanel_->GetRect());
    if (presetTray_) {
        presetTray_->BottomAnchor() = {2, -1};
        presetTray_->Layout();
        presetTray_->ShowSampleView();
    }
}

bool LookPane::IsHelpPanelShown() const { return helpPanel_ && helpPanel_->IsVisible(); }

void LookPane::ShowHelpTopic(const HelpEntry* topic, int flags) {
    if (helpPanel_ && helpPanel_->SetEntry(topic, flags)) helpPanel_->SetNeedsUpdate(true);
}

bool LookPane::IsGraphsPanelShown() const { return graphsPanel_ && graphsPanel_->IsVisible(); }

void LookPane::RefreshGraphs() {
    if (!graphsPanel_) return;
    if (Pipeline* pipeline = owner_.GetPipeline()) {
        // Both graphs read the display image, so they gather under its lock.
        CriticalSectionLock hold(pipeline->displayLock);
        if (graphsPanel_->parade) graphsPanel_->parade->Gather();
        if (graphsPanel_->slice) graphsPanel_->slice->Gather();
    }
    graphsPanel_->SetNeedsUpdate(true);
}

void LookPane::RefreshPresetTray() {
    if (presetTray_) presetTray_->Reload();
}
void LookPane::RefreshSampleView() {
    // The thumbnails are rewritten under the thumbnail pass's lock; while a pass holds it the
    // refresh waits for a later hover poll instead of the user interface waiting for the pass.
    Pipeline* pipeline = owner_.GetPipeline();
    CriticalSection* pass = pipeline ? &pipeline->thumbnailPassLock : nullptr;
    // A pass holding the lock defers the refresh: the flag makes ServiceThumbnails try again on a
    // later call.
    if (pass && !pass->TryEnter()) {
        sampleRefreshDue_ = true;
        return;
    }
    sampleRefreshDue_ = false;
    SampleImage::Instance().Load(Preferences::Instance().SampleLook == 0);
    PresetList::Instance().RefreshThumbnails();
    // The lock is released before the tray reloads, so the reload never holds the pass.
    if (pass) pass->Leave();
    RefreshPresetTray();
}
void LookPane::RefreshToolTray() {
    if (toolTray_) toolTray_->RefreshPalette();
}
void LookPane::ServiceThumbnails() {
    if (sampleRefreshDue_) RefreshSampleView();
    if (presetTray_) presetTray_->ServiceThumbnails();
}

// x and y are the 0 .. 1 position from ImagePanel::MouseHover. The read-out shows zeros without a
// pipeline or outside the image.
void LookPane::ShowPixelInfo(double x, double y) {
    if (!infoPanel_) return;
    double rgb[3] = {0, 0, 0};
    if (Pipeline* pipeline = owner_.GetPipeline()) {
        CriticalSectionLock hold(pipeline->displayLock);
        const FloatBufferRGBA& image = pipeline->displayImage;
        int w = image.width, h = image.height;
        const double s = pipeline->resultScale;
        if (s != 1.0 && s > 0.0) {
            w = static_cast<int>(w / s);
            h = static_cast<int>(h / s);
        }
        // With w = 720, x = 0.522 gives column 375. The test below checks against both the scaled
        // size and the buffer's own size before indexing.
        const double fx = std::floor(w * x), fy = std::floor(h * y);
        if (image.pixels && fx >= 0 && fy >= 0 && fx < std::min(w, image.width) && fy < std::min(h, image.height)) {
            const FloatPixelRGBA& p = image.Row(static_cast<int>(fy))[static_cast<int>(fx)];
            rgb[0] = p.r;
            rgb[1] = p.g;
            rgb[2] = p.b;
            // The display values are converted in place before they are shown.
            Pipeline::DisplayToLinear(rgb);
        }
    }
    infoPanel_->SetValues(rgb[0], rgb[1], rgb[2]);
}

void LookPane::ScrollPart(uint32_t part, int by) {
    ScrollPane* scroller = part == 'tchn'                  ? chainView_
                           : part == 'tool' && toolTray_   ? toolTray_->Scroller()
                           : part == 'pres' && presetTray_ ? presetTray_->Scroller()
                                                           : nullptr;
    if (!scroller) return;
    // The tool chain scrolls sideways and the trays scroll vertically; an unknown part is ignored.
    if (part == 'tchn') scroller->ScrollBy(by, 0);
    else scroller->ScrollBy(0, by);
}
