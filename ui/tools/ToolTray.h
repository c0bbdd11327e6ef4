#pragma once
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ControlPane.h"

struct BitmapFont;
class ParameterOwner;
class Pipeline;
class ScrollPane;
class TabControl;
class ToolPalette;

// The drawer of tools on the Look tab: five category tabs over a scrolling page of the current
// category's tools, with the user tools saved in that category below a divider.
class ToolTray : public PaletteTray, public TitleString {
public:
    static constexpr int kTitleHeight = 20;
    static constexpr double kFrameWidth = 2.0;

    // pipeline: where the palette's tools post.
    ToolTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner* params, EditorServices* host,
             Pipeline* pipeline);

    virtual void ResetColours();
    virtual void DrawTitleBar(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual void DrawContent(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual Rect TitleRect() const;
    virtual Rect ContentRect() const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    bool SyncFromParameters() override;
    void RefreshPalette() override;

    ScrollPane* Scroller() const override { return scroller_; }
    ToolPalette* Page() const { return page_; }
    TabControl* Tabs() const { return tabs_; }
    int CurrentCategory() const { return category_; }

private:
    void Rebuild();

    const BitmapFont* font_ = nullptr;
    uint32_t frameColour_ = 0, backgroundColour_ = 0;
    TabControl* tabs_ = nullptr;
    int category_ = 0;
    ScrollPane* scroller_ = nullptr;
    ToolPalette* page_ = nullptr;
};
