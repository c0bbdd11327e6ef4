#pragma once
#include "ui/panels/MainTab.h"

#include <functional>

class EditPanel;
class EditorServices;
class IOGraph;
class ImageBuffer;
class ParameterOwner;
class RGBParade;
class SliceGraph;
class TabControl;
class ToolMaker;
class ToolPane;
class IOTray;
class Pipeline;

// One of the three pictures of the I/O tabs (0 the look, 1 the input, 2 the output), fitted into its
// rectangle under its title. The input picture may carry a region selection; the main picture of a
// tab shows the slice row while the slice graph is shown.
class IOPaneImage : public ControlPane, public TitleString {
public:
    // pipeline: the look's, whose pictures the pane shows.
    IOPaneImage(ControlPane* parent, const Rect& rect, const char* title, int imageIndex, Pipeline* pipeline);
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;

    int imageIndex;
    bool showSliceMarker = false;
    bool regionSelection = false;
    Rect selection;  // in the pane's coordinates; empty: none

private:
    Pipeline* const pipeline_;
    // Where the picture lies in the bounds, fitted and centred; empty without a picture.
    Rect PictureRect(int width, int height) const;
};

// The Input tab: the input picture large, its analyzer, the look and output pictures small, the
// input tool's control and the tray of input tools. OutputPane and MonitorPane make other choices.
class InputPane : public MainTab {
public:
    class AnalyzerPane;
    class PreviewPane;

    InputPane(MainPanel& owner, const Rect& rect, const ToolMaker& tools);

    virtual bool IsInputPane() const { return true; }
    virtual bool IsOutputPane() const { return false; }
    virtual bool IsMonitorPane() const { return false; }
    // The main panel's calls.
    virtual void BuildContent(ParameterOwner* owner);
    virtual void Refresh();
    virtual void RefreshIOToolPanel();
    virtual void ShowIOToolPanel() { ShowIOToolEditor(); }
    virtual void RefreshGraphs();
    virtual void HoverStep(Point p) { TrackTrayHover(p.x, p.y); }
    virtual void SetAspectChoice(int index) { SetPixelAspectPreset(index); }
    virtual void AddEditPanelExtras(::EditPanel&) {}
    virtual void ShowSliceMarker(bool on);

    void SetIOToolPanel(ToolPane* control);
    void ShowIOToolEditor();
    void MarkImagesForUpdate(bool on);
    void SetPixelAspectPreset(int index);
    void SetSelectedParameterValue(double value);
    void TrackTrayHover(int x, int y);
    void IOToolPanelOrigin(Point& out) const;
    // The drop of a tray item or its ghost on this tab (the main panel's DropIOTool): true when a new
    // tool was installed.
    bool DropIOTool(ToolPane* dropped);

    int NotifyValueChanged(ControlPane* sender, int flag) override;

    ToolPane* IOToolPanel() const { return ioPanel_; }
    const ToolMaker& Tools() const { return tools_; }
    IOTray* Tray() const { return tray_; }
    AnalyzerPane* Analyzer() const { return analyzer_; }
    IOPaneImage* MainImage() const;
    IOPaneImage* InputImage() const { return inputImage_; }
    IOPaneImage* LookImage() const { return lookImage_; }
    IOPaneImage* OutputImage() const { return outputImage_; }

    // Set by the main panel's tool-tray command: slide the tray out at the next hover step.
    bool toolTray = false;
    // The hover step's clock, seconds; tests put their own.
    std::function<double()> clock;

protected:
    // The picture indices: analyzer, main, left and right small; tray kind (0: none).
    struct Choices {
        int analyzer, main, left, right, trayKind;
    };
    virtual Choices PaneChoices() const { return {1, 1, 0, 2, 1}; }
    void Build();

private:
    const ToolMaker& tools_;
    AnalyzerPane* analyzer_ = nullptr;
    IOPaneImage* inputImage_ = nullptr;
    IOPaneImage* lookImage_ = nullptr;
    IOPaneImage* outputImage_ = nullptr;
    ToolPane* ioPanel_ = nullptr;
    IOTray* tray_ = nullptr;
    double hoverDeadline_ = 0;
    bool hoverTiming_ = false;
};

class InputPane::AnalyzerPane : public ControlPane {
public:
    AnalyzerPane(ControlPane* parent, const Rect& rect, int imageIndex, Pipeline* pipeline);
    void SelectGraph(int index);
    int NotifyValueChanged(ControlPane* sender, int flag) override;

    int imageIndex;
    int currentGraph = 0;
    TabControl* tabs = nullptr;
    // One of the three is shown at a time.
    IOGraph* graph = nullptr;
    RGBParade* parade = nullptr;
    SliceGraph* slice = nullptr;
};

class InputPane::PreviewPane : public ControlPane {
public:
    using ControlPane::ControlPane;
};

// The Output tab: the output picture and tool, and the link toggle to the input tool.
class OutputPane : public InputPane {
public:
    using InputPane::InputPane;
    bool IsInputPane() const override { return false; }
    bool IsOutputPane() const override { return true; }
    void AddEditPanelExtras(::EditPanel& edit) override;

protected:
    Choices PaneChoices() const override { return {2, 2, 1, 0, 2}; }
};

// The Preview tab: the look picture and the preview tool; no tray.
class MonitorPane : public InputPane {
public:
    using InputPane::InputPane;
    bool IsInputPane() const override { return false; }
    bool IsMonitorPane() const override { return true; }
    void AddEditPanelExtras(::EditPanel& edit) override;

protected:
    Choices PaneChoices() const override { return {0, 0, 1, 2, 0}; }
};

// The titled tray ("Tools") of the tool kinds a stage can take: 0 preview, 1 input, 2 output. It lies
// beyond its pane's right edge until it slides in.
class IOTray : public ControlPane, public TitleString {
public:
    // host: the editor its tools are dragged into.
    IOTray(ControlPane* parent, const Rect& rect, const char* title, int kind, const ToolMaker& tools, EditorServices* host);

    void Populate();
    void SlideIn();
    void SlideOut();
    bool IsShown() const { return shown_; }
    virtual void DrawTitleBar(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual void DrawBody(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual void TitleBarRect(Rect& out) const;
    virtual void BodyRect(Rect& out) const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;

    int kind;
    int titleHeight = 20;
    double borderWidth = 2.0;
    // The right anchor while out of the pane (the pane sets it) and while in.
    Anchor hiddenRight;
    Anchor shownRight{2, 0};

private:
    const ToolMaker& tools_;
    EditorServices* const host_;
    bool shown_ = false;
};
