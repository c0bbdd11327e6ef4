#pragma once
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/ImageBuffer.h"

#include <cstdint>
#include <string>

struct BitmapFont;
class LookPane;
class CriticalSection;
class EditorServices;
class ParameterOwner;
class Pipeline;
class ScrollPane;
class TabControl;
class ToolMaker;
class Twirly;

// A pane that can be marked selected; the mark is the owner's to use.
class Selectable {
public:
    virtual ~Selectable() = default;
    virtual void SetSelected(bool on) {
        selected_ = on;
        SelectionChanged();
    }
    virtual void SelectionChanged() {}
    virtual bool IsSelected() const { return selected_; }

private:
    bool selected_ = false;
};

// The look library's browser in the look pane's left column: one list per library folder (the top
// folder without a header, each sub-folder under a header that folds), every look drawn on the
// sample picture ("Sample View") or as its chain ("Chain View"). A click applies the look. Names,
// pictures and sample looks are always read from the library by (category, index).
class PresetTray : public ControlPane, public TitleString {
public:
    class DirPane;
    class ListPane;
    class Item;

    static constexpr int kCellWidth = 136;

    // Throws App::ExceptionInfo {14} when a child cannot be allocated.
    // host: the editor whose look pane applies the looks chosen here; pipeline: the one whose
    // thumbnail pass renders the library's thumbnails.
    PresetTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner* owner, const ToolMaker& tools,
               EditorServices* host, Pipeline* pipeline);
    ~PresetTray() override;

    virtual void ResetColors();
    virtual void DrawTitleBar(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual void DrawBody(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual void TitleBarRect(Rect& rect) const;
    virtual void BodyRect(Rect& rect) const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool SyncFromParameters() override;
    int NotifyCommand(ControlPane* sender) override;
    // Until the first ShowSampleView the tray lies at its hidden position.
    void Layout() override;

    void Reload();
    void ShowSampleView();
    // One pass of thumbnail servicing: repaints finished thumbnails, requests at most one.
    void ServiceThumbnails();

    ScrollPane* Scroller() const { return scroller_; }
    DirPane* Directory() const { return dirPane_; }
    TabControl* Tabs() const { return tabs_; }
    int IconMode() const { return iconMode_; }
    bool Shown() const { return shown_; }
    // The rounded frame behind every thumbnail, rebuilt only when the size changes.
    const ImageBuffer& FrameImage(int width, int height);
    // The maker of the tools' panes, for the I/O tools' pictures beside a look.
    const ToolMaker& Tools() const { return tools_; }
    // The host's look pane while the tray is in its tree.
    LookPane* Look() const;
    // The lock under which the thumbnail pass writes the library's thumbnails; null without a Pipeline.
    CriticalSection* ThumbnailLock() const;
    // Chain View shows each look's input and output kinds while the I/O tools are shown.
    bool ShowsIOTools() const;

    // The left anchor while the tray is hidden; the look pane sets it.
    ControlPane::Anchor hiddenPosition;

private:
    const ToolMaker& tools_;
    EditorServices* const host_;
    Pipeline* const pipeline_;
    const BitmapFont* titleFont_;
    uint32_t borderColour_ = 0, bodyColour_ = 0;
    int titleHeight_ = 20;
    double borderWidth_ = 2.0;
    bool shown_ = false;
    ScrollPane* scroller_ = nullptr;
    DirPane* dirPane_ = nullptr;
    TabControl* tabs_ = nullptr;
    int iconMode_ = 0;
    ImageBuffer frameImage_;
};

// The scroll pane's content: the lists, stacked in category order.
class PresetTray::DirPane : public ControlPane {
public:
    using ControlPane::ControlPane;
    ~DirPane() override;

    void Rebuild();
    void Layout() override;
    void ServiceThumbnails();
    // "LookSubDir": 1 for each open (or header-less) list, 0 for each folded one.
    void SaveExpandedState();
    ListPane* List(int category) const;
    // Items drawn without their thumbnail because the render thread held it; repainted next pass.
    bool missedThumbnail = false;
};

// One category: its header (sub-folders only) and its looks.
class PresetTray::ListPane : public ControlPane {
public:
    ListPane(ControlPane* parent, const Rect& rect, int category);

    void Populate(bool hasHeader, bool expanded);
    void Layout() override;
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;

    int Category() const { return category_; }
    int LookCount() const { return lookCount_; }
    // The folder's name when the list was filled: the library may have reloaded since.
    const std::string& Name() const { return name_; }
    Twirly* Triangle() const { return triangle_; }
    bool Expanded() const;
    Item* ItemAt(int index) const;

private:
    int category_;
    int lookCount_ = 0;
    std::string name_;
    Twirly* triangle_ = nullptr;
};

// One look of the library.
class PresetTray::Item : public ControlPane, public TitleString, public Selectable {
public:
    Item(ControlPane* parent, const Rect& rect, int category) : ControlPane(parent, rect), category_(category) {}

    void FitToContent(int index);
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void EndPress() override;

    int Category() const { return category_; }
    int Index() const;

private:
    int category_;
};

// The tray that holds a pane (the pane itself included), or null.
PresetTray* PresetTrayOf(const ControlPane* pane);
