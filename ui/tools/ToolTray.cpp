/*
 * Builds the tool drawer: a tab strip in the title band over a scroll pane whose content is a
 * ToolPalette page. The page shows the category chosen by the bound "Category" parameter. The
 * constructor and SyncFromParameters compare that parameter's step with the cached category_ and
 * call Rebuild. Rebuild rebuilds the page, lays out the scroller and marks it for redraw. Drawing
 * fills a dark title bar and the tinted content area, and the overlay adds the frame below the
 * title.
 */
#include "ui/tools/ToolTray.h"

#include "app/model/ParameterOwner.h"
#include "app/model/Parameter.h"
#include "ui/panels/PanelHelp.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"
#include "ui/tools/ToolPalette.h"
#include "ui/toolkit/ChildPanes.h"

namespace {
constexpr uint32_t kFrame = 0xFF999999, kBackground = 0xFF191919;
}  // namespace

ToolTray::ToolTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner* params, EditorServices* host,
                   Pipeline* pipeline)
    : PaletteTray(parent, rect, host) {
    ResetColours();
    font_ = GetFont13_13();
    if (title) SetTitle(title);
    const int w = rect.Width(), h = rect.Height();
    // The tab strip runs from y 1 to kTitleHeight, so it sits inside the title band.
    tabs_ = NewPane<TabControl>(this, Rect{0, 1, w, kTitleHeight}, font_);
    AddChild(tabs_, true);
    const PanelHelpTopic topics[5] = {PanelHelpTopic::Subject, PanelHelpTopic::Matte, PanelHelpTopic::Lens, PanelHelpTopic::Camera,
                                      PanelHelpTopic::Post};
    const char* names[5] = {"Subject", "Matte", "Lens", "Camera", "Post"};
    // topics and names are index-aligned: tab i gets name i and help topic i, in the order
    // Subject, Matte, Lens, Camera, Post.
    for (int i = 0; i < 5; ++i) tabs_->AddTab(names[i], PanelHelp(topics[i]));
    tabs_->RightAnchor() = {2, 0};
    scroller_ = NewPane<ScrollPane>(this, Rect{2, kTitleHeight, w - 2, h}, 0, 14, kBackground, false);
    scroller_->LeftAnchor() = {2, 2};
    scroller_->TopAnchor() = {2, kTitleHeight};
    scroller_->RightAnchor() = {2, 2};
    scroller_->BottomAnchor() = {2, 2};
    AddChild(scroller_, true);
    const Rect s = scroller_->GetRect();
    // The page is 15 pixels narrower than the scroller's rect and starts as tall as it.
    page_ = NewPane<ToolPalette>(scroller_->GetViewPane(), Rect{0, 0, s.Width() - 15, s.Height()}, host, pipeline);
    scroller_->AddContent(page_);
    Parameter* category = params ? params->Find("Category") : nullptr;
    // Without a Category parameter nothing is bound and no page is built here; a later
    // RefreshPalette still builds category 0.
    if (!category) return;
    tabs_->BindParameter(category);
    tabs_->SyncFromParameters();
    BindParameter(category);
    // The comparison only skips an equal assignment; Rebuild runs either way because the page has
    // not been built yet.
    if (category->Step() != category_) category_ = category->Step();
    Rebuild();
}

void ToolTray::ResetColours() {
    frameColour_ = kFrame;
    backgroundColour_ = kBackground;
}

Rect ToolTray::TitleRect() const {
    Rect b;
    GetBounds(b);
    return {b.left, b.top, b.right, b.top + kTitleHeight};
}

Rect ToolTray::ContentRect() const {
    Rect b;
    GetBounds(b);
    const int f = static_cast<int>(kFrameWidth);
    return {b.left + f, b.top + kTitleHeight, b.right - f, b.bottom - f};
}

void ToolTray::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    DrawTitleBar(clip, buffer, offset);
    DrawContent(clip, buffer, offset);
}

// clip is in the tray's coordinates; offset is where its top-left lands in the buffer.
void ToolTray::DrawTitleBar(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // Shifting by offset minus clip's top-left maps tray coordinates into the buffer; with
    // clip.left 10 and offset.x 100, x moves by 90.
    const Rect r = Intersect(TitleRect(), clip).Offset(offset.x - clip.left, offset.y - clip.top);
    buffer.FillRect(r.left, r.top, r.right, r.bottom, ColorBlack, 220, &r);
}

void ToolTray::DrawContent(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect r = Intersect(ContentRect(), clip).Offset(offset.x - clip.left, offset.y - clip.top);
    buffer.FillRect(r.left, r.top, r.right, r.bottom, backgroundColour_, 230, &r);
}

void ToolTray::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    Rect b;
    GetBounds(b);
    const int f = static_cast<int>(kFrameWidth);
    const Rect inner{b.left + f, b.top + kTitleHeight, b.right - f, b.bottom - f};
    // When the clip lies wholly inside the framed content, no frame strip can touch it, so nothing
    // is drawn.
    if (Intersect(clip, inner) == clip) return;
    const int dx = offset.x - clip.left, dy = offset.y - clip.top;
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    // Three strips: the bottom edge across the full width, then the left and right edges from
    // below the title down to the bottom strip. No top edge is drawn. With kFrameWidth 2 each
    // strip is 2 pixels thick, and all are clipped to the buffer area of the clip.
    buffer.FillRect(b.left + dx, b.bottom - f + dy, b.right + dx, b.bottom + dy, frameColour_, 256, &area);
    buffer.FillRect(b.left + dx, b.top + kTitleHeight + dy, b.left + f + dx, b.bottom - f + dy, frameColour_, 256, &area);
    buffer.FillRect(b.right - f + dx, b.top + kTitleHeight + dy, b.right + dx, b.bottom - f + dy, frameColour_, 256, &area);
}

bool ToolTray::SyncFromParameters() {
    Parameter* category = BoundParameter(0);
    // Returns false when nothing is bound or the step already matches, so the caller can tell
    // whether the page was rebuilt.
    if (!category || category->Step() == category_) return false;
    category_ = category->Step();
    Rebuild();
    return true;
}

void ToolTray::RefreshPalette() { Rebuild(); }

void ToolTray::Rebuild() {
    // Does nothing until both panes exist.
    if (!page_ || !scroller_) return;
    page_->BuildPage(category_);
    scroller_->LayoutChildren();
    scroller_->SetNeedsUpdate(true);
}
