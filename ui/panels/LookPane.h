#pragma once
#include "core/tools/GenericWorld.h"
#include "ui/panels/AutoShow.h"
#include "ui/panels/MainTab.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/ButtonControl.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/TextEditor.h"

#include <cstdint>
#include <memory>
#include <string>

class BigCamera;
class Divider;
class HelpPanel;
class ImageOverlay;
class ImagePanel;
class InfoPanel;
class ParameterOwner;
class Pipeline;
class PresetTray;
class RGBParade;
class ScrollPane;
class SliceGraph;
class TabControl;
class ToolChainView;
class ToolMaker;
class ToolPane;
class PaletteTray;
struct HelpEntry;
struct XFileSpec;
namespace LookPreset {
class PresetFile;
}

// The Look tab: the graded picture, the look library's column, the tool chain, the strength, the
// master bypass, the zoom, the look theater's controls, the help and graphs panels. Built in a full
// layout and then switched to the compact one the editor shows; the hidden parts stay alive.
class LookPane : public MainTab {
public:
    // The drop target 'trsh' for tools dragged out of the chain.
    class TrashCan : public ControlPane {
    public:
        using ControlPane::ControlPane;
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    };
    // A tray's vertical tab: its title one character under the other.
    class PaletteButton : public MomentaryButton {
    public:
        PaletteButton(ControlPane* parent, const Rect& rect) : MomentaryButton(parent, rect, nullptr, nullptr) {}
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    };
    // The master bypass switch: on shows the picture without the look.
    class BypassButton : public ToggleButton {
    public:
        BypassButton(ControlPane* parent, const Rect& rect, ImageBuffer* faces)
            : ToggleButton(parent, rect, faces, nullptr), faces_(faces) {}
        void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;

    private:
        ImageBuffer* faces_;
    };
    // The current look's name under the picture. A click edits it; Enter saves the look under the
    // typed name into the library, Escape (or leaving the field) puts the shown name back.
    class NameEditor : public TextEditor {
    public:
        NameEditor(LookPane& look, const BitmapFont* font) : TextEditor(&look, {0, 0, 100, 20}, font, true, 0), look_(look) {}
        void MouseDown(WindowContext* context, int x, int y) override;
        bool KeyUp(WindowContext* context, int key, const ModifierKeys& keys) override;
        void FocusLost(bool commit) override;

    private:
        LookPane& look_;
        bool enterPressed_ = false;
    };
    // The RGB parade and the slice graph of the look result, one at a time by its tab strip.
    class GraphsPanel : public ControlPane {
    public:
        GraphsPanel(ControlPane* parent, const Rect& rect, Pipeline* pipeline);
        int NotifyValueChanged(ControlPane* sender, int flag) override;
        void SwitchMode();

        int mode = 0;
        TabControl* tabs = nullptr;
        RGBParade* parade = nullptr;
        SliceGraph* slice = nullptr;
    };

    static constexpr int kSideWidth = 452, kHelpHeight = 120;

    LookPane(MainPanel& owner, const Rect& rect, const ToolMaker& tools);

    void BuildControls(ParameterOwner* params);
    void ApplyCompactLayout();
    void FitLayoutToWindow();
    void EditPanelShown(bool shown) override;
    int NotifyValueChanged(ControlPane* sender, int flag) override;
    int NotifyCommand(ControlPane* sender) override;

    // Tools in the chain.
    ToolPane* SelectedTool() const;
    int SelectedIndex() const;
    ToolPane* ToolAt(int index) const;
    void SelectTool(ToolPane* tool);
    void SelectToolAt(int index);
    void SelectNextTool(bool forward);
    void SelectNextTrackballTool(bool forward);
    void DeselectTools();
    void DeleteSelectedTool(bool undoable);

    // Dovuz.
    // False when the library has no such look or its file could not be read.
    bool SelectLook(int category, int index, bool withUndo, bool selectInLibrary);
    // False when the file could not be read: look, strength and undo history stay as they were.
    bool ApplyLookFile(const std::string& file, bool withUndo, bool selectInLibrary);
    // Reads a look or session (the parts the mask names) into `file` and, when it was read whole,
    // shows it and hands it on without waiting for a render. False changes nothing.
    bool LoadLook(LookPreset::PresetFile& file, const XFileSpec& spec, uint32_t mask);
    void RefreshLookName();
    void ShowLookName(const char* name);
    void HideNameEditor();
    // Saves the current look into the library under a typed name; the shown name follows the saved
    // look, or stays as it was when nothing was saved. True when saved.
    bool SaveLookAs(const std::string& name);

    // Master bypass.
    bool IsMasterBypassed() const;
    void SetMasterBypass(bool on);
    void OnMasterBypassChanged();

    // Image, zoom, overlay and camera.
    void ApplyZoom();
    void FitImageIfNeeded();
    void FitZoom();
    void ZoomIn();
    void ZoomOut();
    void SyncImageScroll();
    void SetImageNeedsUpdate(bool flag);
    void ShowImageOverlay(bool enabled);
    void HideImageOverlay();
    void WakeImageOverlay();
    // Lays the handles out afresh over a new picture and shows them.
    void ResetImageOverlay();
    void ShowCamera(int mode);
    void HideCamera();
    BigCamera* Camera() const;
    // The look theater's cover over the picture: the camera in its plain mode, faded in from clear
    // (ShowTheaterLook, at once for a fade of 0), faded out to clear (TheaterReveal) or removed
    // (EndCameraDisplay). A null name takes the name away; an empty one leaves none shown.
    void ShowTheaterLook(double fadeSeconds, const char* name);
    void TheaterReveal(double fadeSeconds, const char* name);
    void EndCameraDisplay();
    // The look library's palette button ('lkbt'); the compact layout keeps it hidden.
    void ShowPresetButton(bool show, bool update);

    // Side panels and helpers.
    void ShowHelpPanel();
    void HideHelpPanel();
    bool IsHelpPanelShown() const;
    void ShowHelpTopic(const HelpEntry* topic, int flags);
    bool IsGraphsPanelShown() const;
    void RefreshGraphs();
    void RefreshPresetTray();
    // The sample picture and every thumbnail made again (the picture shown or its size changed); put
    // off to a later hover poll while a thumbnail pass runs.
    void RefreshSampleView();
    bool SampleRefreshDue() const { return sampleRefreshDue_; }
    void RefreshToolTray();
    void ServiceThumbnails();
    void ShowPixelInfo(double x, double y);

    // The chain's picture for a saved look, 48 pixels high and at most kChainIconWidth wide (the start
    // of a longer chain, which the library's column could not show whole anyway); with the I/O tools'
    // icons beside it. Null when the image cannot be made; throws {14} without a chain.
    static constexpr int kChainIconWidth = 384;
    GenericWorld<Int8PixelARGB>* SnapshotChain(bool withIOIcons);

    int SideWidth() const { return sideWidth_; }
    int HelpHeight() const { return helpHeight_; }
    ScrollPane* ImageArea() const { return imageArea_; }
    ImagePanel* GetImagePanel() const { return imagePanel_; }
    InfoPanel* GetInfoPanel() const { return infoPanel_; }
    ScrollPane* ChainView() const { return chainView_; }
    ToolChainView* Chain() const { return toolChain_; }
    TrashCan* GetTrashCan() const { return trashCan_; }
    PaletteTray* GetToolTray() const { return toolTray_; }
    PresetTray* GetPresetTray() const { return presetTray_; }
    // Scrolls a part the wheel is over by `by` pixels: the chain view ('tchn') across, the tool
    // ('tool') and preset ('pres') trays down.
    void ScrollPart(uint32_t part, int by);
    HelpPanel* GetHelpPanel() const { return helpPanel_; }
    GraphsPanel* GetGraphsPanel() const { return graphsPanel_; }
    BypassButton* GetBypassButton() const { return bypassButton_; }
    NameEditor* GetNameEditor() const { return nameEditor_; }
    ControlPane* StrengthControl() const { return strength_; }
    const ImageBuffer& BypassFaces() const { return bypassFaces_; }
    AutoShow& Theater() { return theater_; }
    const AutoShow& Theater() const { return theater_; }
    bool fitImage = true;

private:
    bool HelpOn() const;
    void PlacePresetTray();
    void BringTraysToFront();
    void SetSliceLine(bool on);
    // The slice graph's line on the picture only while the graph shows and nothing covers the picture.
    void UpdateSliceLine();
    void CoverPicture(double opacity, double target, double fadeSeconds, const char* name);

    ScrollPane* imageArea_ = nullptr;
    ImagePanel* imagePanel_ = nullptr;
    ImageOverlay* imageOverlay_ = nullptr;
    ScrollPane* chainView_ = nullptr;
    const ToolMaker& tools_;
    ToolChainView* toolChain_ = nullptr;
    TrashCan* trashCan_ = nullptr;
    PaletteTray* toolTray_ = nullptr;
    PresetTray* presetTray_ = nullptr;
    InfoPanel* infoPanel_ = nullptr;
    HelpPanel* helpPanel_ = nullptr;
    GraphsPanel* graphsPanel_ = nullptr;
    ImageBuffer bypassFaces_;
    BypassButton* bypassButton_ = nullptr;
    PaletteButton* dovuzButton_ = nullptr;
    PaletteButton* toolsButton_ = nullptr;
    // Answers the camera's drop questions from the dragged tool and the main panel's category; made
    // before the camera, which asks it only during a drag.
    std::unique_ptr<BigCamera::DropHost> cameraHost_;
    BigCamera* camera_ = nullptr;
    NameEditor* nameEditor_ = nullptr;
    Divider* dividers_[4] = {};
    ControlPane* helpSwitch_ = nullptr;
    ControlPane* graphsSwitch_ = nullptr;
    ControlPane* strength_ = nullptr;
    bool sampleRefreshDue_ = false;
    bool compact_ = false;
    int sideWidth_ = kSideWidth;
    int helpHeight_ = kHelpHeight;
    AutoShow theater_{*this};
};

// The side column's width and the help panel's height for a main panel of that width.
void LookPaneSideSizes(int windowWidth, int& sideWidth, int& helpHeight);
