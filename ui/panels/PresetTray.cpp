/*
 * Shows the library's look presets in a titled tray whose tabs switch between Sample View (icon
 * mode 0, thumbnails in a grid) and Chain View (mode 1, chain icons in a column). The tabs and the
 * tray share the bound "PresetIconMode" parameter; a change of its step reaches the tray through
 * SyncFromParameters, which calls Reload. Inside a scroll pane, a DirPane stacks one ListPane per
 * category index from 0 to the category count, and each ListPane holds one Item per look plus,
 * from index 1 up, a header triangle. Thumbnails come from a pipeline pass: ServiceThumbnails
 * polls their done flags and requests new ones, and Item::Draw copies pixels under the pipeline's
 * thumbnail lock, using TryEnter so the UI thread never waits. Clicking an Item applies its look
 * through the LookPane, and folder open states persist under the "LookSubDir" registry value.
 */
#include "ui/panels/PresetTray.h"

#include "app/model/HostMode.h"
#include "app/model/Parameter.h"
#include "app/model/ParameterOwner.h"
#include "app/model/Registry.h"
#include "core/pipeline/Pipeline.h"
#include "lookfiles/PresetList.h"
#include "lookfiles/SampleLook.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/AutoShow.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/PanelHelp.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/ChildPanes.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TabControl.h"
#include "ui/toolkit/Twirly.h"
#include "ui/toolkit/VectorPath.h"
#include "ui/toolkit/WorldCopies.h"

#include <algorithm>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFrameGrey = 0xFF6A6A6A;  // (106, 106, 106): not a palette colour
// Height of a category header row; a list's items start below it.
constexpr int kHeaderHeight = 20;

PresetList& Library() { return PresetList::Instance(); }

// The icon mode the panes of a tray follow: Chain View (1) outside a tray.
int IconModeOf(const ControlPane* pane) {
    // Falls back to Chain View when the pane is not inside any tray.
    const PresetTray* tray = PresetTrayOf(pane);
    return tray ? tray->IconMode() : 1;
}

// False for a null image, null pixels or a zero width or height, so an unfinished thumbnail is
// treated as absent.
bool HasPixels(const PresetList::Image* image) { return image && image->pixels && image->width > 0 && image->height > 0; }

}  // namespace

// Nearest tray among the pane and its ancestors. The const_cast lets callers holding only a const
// pane request thumbnails or frame images from it.
PresetTray* PresetTrayOf(const ControlPane* pane) {
    for (const ControlPane* p = pane; p; p = p->Parent())
        if (auto* tray = dynamic_cast<const PresetTray*>(p)) return const_cast<PresetTray*>(tray);
    return nullptr;
}

// ---- The tray

PresetTray::PresetTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner* owner, const ToolMaker& tools,
                       EditorServices* host, Pipeline* pipeline)
    : ControlPane(parent, rect), tools_(tools), host_(host), pipeline_(pipeline), titleFont_(GetFont13_13()) {
    SetTitle(title ? title : "");
    ResetColors();
    const Rect b{0, 0, rect.Width(), rect.Height()};

    // Tabs fill the top-right 180 pixels of the 20-pixel title row. Their order, Sample then
    // Chain, lines up with icon modes 0 and 1.
    tabs_ = NewPane<TabControl>(this, Rect{b.right - 180, 1, b.right, 20}, GetFont12_12());
    AddChild(tabs_, true);
    tabs_->AddTab("Sample View", PanelHelp(PanelHelpTopic::SampleView));
    tabs_->AddTab("Chain View", PanelHelp(PanelHelpTopic::ChainView));

    // The scroll area starts under the 20-pixel title row and is inset 4 pixels on each side.
    scroller_ = NewPane<ScrollPane>(this, Rect{b.left + 4, b.top + 20, b.right - 4, b.bottom}, 0, 14, 0x00000000, false);
    scroller_->LeftAnchor() = {2, 4};
    scroller_->TopAnchor() = {2, 20};
    scroller_->RightAnchor() = {2, -4};
    scroller_->BottomAnchor() = {2, -4};
    AddChild(scroller_, true);

    // Made without a parent, then handed to the scroller as its content, so the scroller positions
    // and clips it.
    dirPane_ = NewPane<DirPane>(nullptr, Rect{4, 20, b.right - 19, b.bottom});
    scroller_->AddContent(dirPane_);

    // Both the tabs and the tray bind the same parameter. A tab click changes its step, and the
    // tray sees the change on its next SyncFromParameters.
    if (owner)
        if (Parameter* mode = owner->Find("PresetIconMode")) {
            tabs_->BindParameter(mode);
            tabs_->SyncFromParameters();
            BindParameter(mode);
            // Reloads only when the stored mode differs, so a tray built in the mode it already
            // has skips a rebuild.
            if (mode->Step() != iconMode_) {
                iconMode_ = mode->Step();
                Reload();
            }
        }
}

PresetTray::~PresetTray() = default;

// Null without a pipeline; every caller then reads thumbnails without locking.
CriticalSection* PresetTray::ThumbnailLock() const { return pipeline_ ? &pipeline_->thumbnailPassLock : nullptr; }

bool PresetTray::ShowsIOTools() const { return pipeline_ && !pipeline_->ioToolsHidden; }

// Null when no host panel is found, for example for a tray outside the editor; Item::MouseDown
// then does nothing.
LookPane* PresetTray::Look() const {
    EditorServices* panel = HostWhileInTree(*this, host_);
    return panel ? panel->GetLookPane() : nullptr;
}

void PresetTray::ResetColors() {
    borderColour_ = ColorGray153;
    bodyColour_ = ColorGray25;
}

void PresetTray::TitleBarRect(Rect& rect) const {
    GetBounds(rect);
    rect.bottom = rect.top + titleHeight_;
}

// The area below the title bar, inset by the border width on the left, right and bottom;
// DrawOverlay paints the border itself.
void PresetTray::BodyRect(Rect& rect) const {
    const int b = static_cast<int>(borderWidth_);
    Rect bounds;
    GetBounds(bounds);
    rect = {bounds.left + b, bounds.top + titleHeight_, bounds.right - b, bounds.bottom - b};
}

void PresetTray::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    DrawTitleBar(clip, buffer, offset);
    DrawBody(clip, buffer, offset);
}

// Skips all work when the clip misses the title bar. dx and dy move pane coordinates into buffer
// coordinates: a point at clip.left lands at offset.x.
void PresetTray::DrawTitleBar(const Rect& clip, ImageBuffer& buffer, Point offset) {
    Rect bar;
    TitleBarRect(bar);
    bar = Intersect(bar, clip);
    if (bar.IsEmpty()) return;
    const int dx = offset.x - clip.left, dy = offset.y - clip.top;
    const Rect area = ClipInBuffer(clip, offset);
    Rect full;
    TitleBarRect(full);
    full = full.Offset(dx, dy);
    // Near-opaque black band (alpha 220 of 256), with a one-pixel light line along its bottom
    // edge.
    buffer.FillRect(full.left, full.top, full.right, full.bottom, ColorBlack, 220, &area);
    buffer.FillRect(full.left, full.bottom - 1, full.right, full.bottom, ColorGray179, 256, &area);
    std::string title;
    GetTitle(title);
    if (title.empty()) return;
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(titleFont_);
    // The title is inset 10 pixels on both sides; the tabs draw over its right end.
    labeler.DrawText(buffer, title, {full.left + 10, full.top, full.right - 10, full.bottom}, Labeler::kLeft, ColorGray230, ColorBlack,
                     true, &area, 256);
}

void PresetTray::DrawBody(const Rect& clip, ImageBuffer& buffer, Point offset) {
    Rect body;
    BodyRect(body);
    if (Intersect(body, clip).IsEmpty()) return;
    body = body.Offset(offset.x - clip.left, offset.y - clip.top);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(body.left, body.top, body.right, body.bottom, bodyColour_, 230, &area);
}

// Paints the border after the children, so the lists scrolled under it cannot cover it. A clip
// lying wholly inside the inner area touches no border pixel and returns early.
void PresetTray::DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const int b = static_cast<int>(borderWidth_);
    Rect bounds;
    GetBounds(bounds);
    const Rect inner{bounds.left + b, bounds.top + b + 20, bounds.right - b, bounds.bottom - b};
    if (Intersect(clip, inner) == clip) return;
    const Rect area = ClipInBuffer(clip, offset);
    const Rect r = bounds.Offset(offset.x - clip.left, offset.y - clip.top);
    // Bottom, left and right strips only, the side strips starting 20 pixels down; the title bar
    // forms the top edge.
    buffer.FillRect(r.left, r.bottom - b, r.right, r.bottom, borderColour_, 256, &area);
    buffer.FillRect(r.left, r.top + 20, r.left + b, r.bottom - b, borderColour_, 256, &area);
    buffer.FillRect(r.right - b, r.top + 20, r.right, r.bottom - b, borderColour_, 256, &area);
}

// Returns true only when the mode actually changed and the lists were rebuilt.
bool PresetTray::SyncFromParameters() {
    Parameter* mode = BoundParameter(0);
    if (!mode || mode->Step() == iconMode_) return false;
    iconMode_ = mode->Step();
    Reload();
    return true;
}

int PresetTray::NotifyCommand(ControlPane* sender) {
    // Only header triangles send commands here. Opening or folding one changes that list's height,
    // so the stack is laid out again and the scroller's content size updated.
    if (dynamic_cast<Twirly*>(sender) && dirPane_ && scroller_) {
        dirPane_->Layout();
        scroller_->LayoutChildren();
        scroller_->SetNeedsUpdate(true);
    }
    return 0;
}

void PresetTray::Layout() {
    // When shown, the ordinary anchors apply.
    if (shown_) return ControlPane::Layout();
    // Hidden: laid out from the hidden-position record, the ordinary one kept for later.
    const Anchor ordinary = ControlPane::LeftAnchor();
    // The ordinary left anchor is restored straight after, so a later show lays out from it
    // unchanged.
    ControlPane::LeftAnchor() = hiddenPosition;
    ControlPane::Layout();
    ControlPane::LeftAnchor() = ordinary;
}

// Rebuilds all lists from the library, then lets the scroller measure the new content height and
// repaint.
void PresetTray::Reload() {
    if (!dirPane_ || !scroller_) return;
    dirPane_->Rebuild();
    scroller_->LayoutChildren();
    scroller_->SetNeedsUpdate(true);
}

void PresetTray::ShowSampleView() {
    // Sets mode 0 directly, without touching the bound parameter, and hides the tabs so the tray
    // stays in thumbnail mode.
    iconMode_ = 0;
    if (tabs_) tabs_->SetState(kHidden);
    shown_ = true;
    ControlPane::Layout();
    if (dirPane_) {
        // The lists span the view less the bar, whatever the scroll position has done to the left.
        Rect r = dirPane_->GetRect();
        // Example: a tray 300 pixels wide gives lists 277 pixels wide, whatever width the scroller
        // has given them.
        r.right = r.left + GetRect().Width() - 23;
        dirPane_->SetRect(r);
    }
    BringToFront();
    Reload();
}

void PresetTray::ServiceThumbnails() {
    // Thumbnails are serviced only for a visible tray in Sample View; in Chain View no thumbnail
    // is requested.
    if (shown_ && iconMode_ == 0 && dirPane_) dirPane_->ServiceThumbnails();
}

// Cached ring drawn behind every thumbnail, rebuilt only when a different size is asked for.
const ImageBuffer& PresetTray::FrameImage(int width, int height) {
    if (frameImage_.IsEmpty() || frameImage_.Width() != width || frameImage_.Height() != height) {
        frameImage_.Allocate(width, height, false);
        // Cleared to zero first, so the pixels outside the rounded corners stay zero.
        for (int y = 0; y < height; ++y) std::fill_n(frameImage_.Row(y), width, 0u);
        VectorPath path;
        path.SetRoundRectCorners({0, 0, width, height}, 5.0, true, true, true, true);
        Rasterizer::Shared().FillPath(path, frameImage_, kFrameGrey, 256, false, nullptr, 0.0);
        // Black interior inset 6 pixels. For a 100 x 60 thumbnail the frame is 114 x 74 with black
        // from 6 to 108 across. Drawn at item offset 1, with the picture at offset 8, the picture
        // sits one pixel inside the black.
        frameImage_.FillRect(6, 6, width - 6, height - 6, ColorBlack, 256, nullptr);
    }
    return frameImage_;
}

// ---- Directory pane

PresetTray::DirPane::~DirPane() { SaveExpandedState(); }

// Linear search by category index; null when no list has it.
PresetTray::ListPane* PresetTray::DirPane::List(int category) const {
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* list = dynamic_cast<ListPane*>(ChildAt(i)); list && list->Category() == category) return list;
    return nullptr;
}

// Writes one value per list in child order, 1 for open and 0 for folded. List 0 has no triangle
// and always counts as open.
void PresetTray::DirPane::SaveExpandedState() {
    // A host's editor leaves the user's folders as the user's editor left them.
    if (IsHostMode()) return;
    std::vector<int32_t> states;
    for (int i = 0; i < ChildCount(); ++i)
        if (const auto* list = dynamic_cast<const ListPane*>(ChildAt(i))) states.push_back(list->Expanded() ? 1 : 0);
    // Nothing is written when there are no lists, so a tray that was never built leaves the stored
    // value alone.
    if (!states.empty()) WriteRegistryIntArray("LookSubDir", states);
}

void PresetTray::DirPane::Rebuild() {
    // A reload keeps each folder as the user left it, found by its name: a folder that a save adds
    // shifts the others, and a stored list of the old length would fold them all.
    std::map<std::string, bool> current;
    // Only a rebuild of existing lists has state to carry over. The very first build relies on the
    // registry alone.
    if (ChildCount() > 0) {
        // Saving first means the array read back below matches the current lists whenever the
        // library kept its size.
        SaveExpandedState();
        for (int i = 0; i < ChildCount(); ++i)
            if (const auto* list = dynamic_cast<const ListPane*>(ChildAt(i)); list && list->Triangle())
                current[list->Name()] = list->Expanded();
    }
    std::vector<int32_t> stored;
    ReadRegistryIntArray("LookSubDir", stored);
    DeleteAllChildren();
    // One list per category index from 0 to the category count, hence the +1.
    const int lists = Library().GetCategoryCount() + 1;
    // A stored list of another length belongs to another library: every header starts folded.
    const bool matches = static_cast<int>(stored.size()) == lists;
    Rect b;
    GetBounds(b);
    for (int i = 0; i < lists; ++i) {
        auto* list = NewPane<ListPane>(this, b, i);
        AddChild(list, false);
        bool expanded = matches && stored[static_cast<size_t>(i)] == 1;
        // Example: folders A and B were open, a save adds C, and the list count grows from 3 to 4.
        // The stored array no longer matches, but the name map reopens A and B while C starts
        // folded. A name not in the map starts folded even when the stored array says open.
        if (!current.empty()) {
            const auto found = current.find(Library().GetCategory(i)->GetCategoryName());
            expanded = found != current.end() && found->second;
        }
        // List 0 gets no header, so its expanded flag is ignored and it always shows its looks.
        list->Populate(i > 0, expanded);
    }
    Layout();
}

// Stacks the lists top to bottom in child order, each right under the one before, then sets the
// pane's height to their total so the scroller knows how far it can scroll.
void PresetTray::DirPane::Layout() {
    Rect r = GetRect();
    int y = 0;
    for (int i = 0; i < ChildCount(); ++i) {
        auto* list = dynamic_cast<ListPane*>(ChildAt(i));
        if (!list) continue;
        // Each list lays itself out first, because its height depends on its items and on whether
        // it is open.
        list->Layout();
        Rect l = list->GetRect();
        l = l.Offset(0, y - l.top);
        list->SetRect(l);
        y = l.bottom;
    }
    r.bottom = r.top + y;
    SetRect(r);
}

void PresetTray::DirPane::ServiceThumbnails() {
    Rect visible;
    PresetTray* tray = PresetTrayOf(this);
    // Without a scroller the whole pane counts as visible.
    if (tray && tray->Scroller()) tray->Scroller()->VisibleRect(visible);
    else GetBounds(visible);
    // The flags are written by the thumbnail pass under its lock; a pass that holds it now is not
    // waited for: the flags are read on a later poll.
    CriticalSection* lock = tray ? tray->ThumbnailLock() : nullptr;
    const bool locked = !lock || lock->TryEnter();
    bool queued = false;
    for (int i = 0; i < ChildCount(); ++i) {
        auto* list = dynamic_cast<ListPane*>(ChildAt(i));
        // Folded lists, empty lists and lists that miss the visible rect get no service.
        if (!list || !list->Expanded() || list->LookCount() <= 0) continue;
        const Rect r = list->GetRect();
        if (r.IsEmpty() || visible.IsEmpty() || !(r.left < visible.right && visible.left < r.right && r.top < visible.bottom &&
                                                  visible.top < r.bottom))
            continue;
        for (int k = 0; k < list->LookCount(); ++k) {
            SampleLook::Builder* look = Library().GetSampleLook(list->Category(), k);
            if (!look) continue;
            // A finished thumbnail is taken only while the lock is held: its flag is cleared and
            // its item repainted. Without the lock, or before the thumbnail is done, the look is
            // asked for one, and only one accepted request is made per poll.
            if (locked && look->thumbnailDone) {
                look->thumbnailDone = false;
                if (Item* item = list->ItemAt(k)) item->SetNeedsUpdate(true);
            } else if (!queued) {
                queued = look->RequestThumbnail();
            }
            // Set by Item::Draw when it could not copy the pixels. Every serviced item is then
            // repainted, so the skipped one is drawn on a later poll.
            if (missedThumbnail)
                if (Item* item = list->ItemAt(k)) item->SetNeedsUpdate(true);
        }
    }
    // The miss flag is cleared only on a poll that held the lock.
    if (locked) {
        missedThumbnail = false;
        if (lock) lock->Leave();
    }
}

// ---- One category

PresetTray::ListPane::ListPane(ControlPane* parent, const Rect& rect, int category) : ControlPane(parent, rect), category_(category) {}

// A list without a header, that is list 0, always counts as open.
bool PresetTray::ListPane::Expanded() const { return !triangle_ || triangle_->IsOpen(); }

PresetTray::Item* PresetTray::ListPane::ItemAt(int index) const {
    // Items occupy the first lookCount_ children, since Populate adds them before the triangle, so
    // a child index doubles as a look index.
    return index >= 0 && index < lookCount_ ? dynamic_cast<Item*>(ChildAt(index)) : nullptr;
}

// Rebuilds the list's items from the library category. A missing category leaves it with no looks
// and an empty name.
void PresetTray::ListPane::Populate(bool hasHeader, bool expanded) {
    DeleteAllChildren();
    triangle_ = nullptr;
    PresetList* category = Library().GetCategory(category_);
    lookCount_ = category ? category->GetLookCount() : 0;
    name_ = category ? category->GetCategoryName() : std::string();
    Rect b;
    GetBounds(b);
    for (int k = 0; k < lookCount_; ++k) AddChild(NewPane<Item>(this, b, category_), false);
    if (hasHeader) {
        // Triangle in the header's top-left corner, set open or closed without animation. Its id
        // is the category index, though the tray reacts to any Twirly the same way.
        triangle_ = NewPane<Twirly>(this, Rect{1, 1, 17, 17}, ColorGray230);
        triangle_->SetOpen(expanded);
        triangle_->SetPosition(expanded ? 1.0 : 0.0);
        triangle_->SetId(static_cast<uint32_t>(category_));
        AddChild(triangle_, false);
    }
    Layout();
}

void PresetTray::ListPane::Layout() {
    Rect r = GetRect();
    // Collapses to zero height first, so a list without looks ends up with no height except its
    // header.
    r.bottom = r.top;
    SetRect(r);
    int indent = 0, y = 2;
    bool expanded = true;
    if (triangle_) {
        r.bottom = r.top + kHeaderHeight;
        indent = 10;
        y = kHeaderHeight;
        expanded = triangle_->IsOpen();
    }
    const int width = r.Width() - indent;
    // A list narrower than one cell still shows its looks, one under the other.
    const int columns = std::max(width / kCellWidth, 1);
    const int cell = width / columns;
    const int x0 = (cell - kCellWidth) / 2 + indent;
    const bool sampleView = IconModeOf(this) == 0;
    for (int k = 0; k < lookCount_; ++k) {
        Item* item = ItemAt(k);
        if (!item) continue;
        item->FitToContent(k);
        Rect it = item->GetRect();
        if (sampleView) {
            const int column = k % columns;
            it = it.Offset(x0 + column * cell - it.left, y - it.top);
            // The next row starts under the item that ends a row or under the last look.
            if (column == columns - 1 || k == lookCount_ - 1) y = it.bottom;
        } else {
            it = it.Offset(indent - it.left, y - it.top);
            y = it.bottom;
        }
        item->SetRect(it);
    }
    // A folded list keeps only its header height; its items are still placed but lie outside the
    // list.
    if (expanded) r.bottom = r.top + y;
    SetRect(r);
}

void PresetTray::ListPane::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // List 0 has no header and draws nothing of its own.
    if (category_ <= 0) return;
    const Rect b = BoundsInBuffer(*this, clip, offset), area = ClipInBuffer(clip, offset);
    buffer.FillRect(b.left, b.top, b.right, b.top + 19, ColorBlack, 128, &area);
    if (PresetList* category = Library().GetCategory(category_); category && !category->GetCategoryName().empty()) {
        Labeler& labeler = Labeler::Shared();
        labeler.SetFont(GetFont13_13());
        labeler.DrawText(buffer, category->GetCategoryName(), {b.left + 20, b.top, b.right, b.top + 19}, Labeler::kLeft, ColorGray204,
                         ColorBlack, true, &area, 256);
    }
    // Darkens the 10-pixel indent column down the whole list.
    buffer.FillRect(b.left, b.top, b.left + 10, b.bottom, ColorBlack, 80, &area);
}

void PresetTray::ListPane::MouseDown(WindowContext* context, int x, int y) {
    // Only a double click on the header row (local y below 19) reaches the triangle, so
    // double-clicking the header folds or opens the list as well as clicking the triangle.
    if (!PressWasDoubleClick() || !triangle_) return;
    Point p{x, y};
    WindowToLocal(p);
    if (p.y < 19) triangle_->MouseDown(context, x, y);
}

// ---- One look

int PresetTray::Item::Index() const { return Parent() ? Parent()->IndexOfChild(this) : -1; }

// Sizes the item for its look at index in the current icon mode.
void PresetTray::Item::FitToContent(int index) {
    PresetList& library = Library();
    std::string name;
    library.GetLookName(category_, index, name);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    const int textWidth = name.empty() ? 0 : labeler.TextWidth(name);
    Rect r = GetRect();
    int width = r.Width(), height = 18;
    if (IconModeOf(this) == 0) {
        // The size is the UI thread's to change; the pass writes only the pixels.
        if (const PresetList::Image* thumbnail = library.GetLookThumbnail(category_, index); HasPixels(thumbnail)) {
            // Example: a 100 x 60 thumbnail makes a 116 x 96 item, the space below the picture
            // holding the name. Without a thumbnail the item keeps its width and is 18 pixels
            // high.
            width = thumbnail->width + 16;
            height = thumbnail->height + 36;
        }
    } else {
        width = std::max(width, textWidth + 20);
        if (const PresetList::Image* icon = library.GetLookIcon(category_, index); HasPixels(icon)) {
            // The I/O kinds' icons flank the picture, 32 pixels a side: the item holds them.
            const PresetTray* tray = PresetTrayOf(this);
            // Example: a 200-pixel chain icon with I/O tools shown makes the item at least 264
            // pixels wide.
            width = std::max(width, static_cast<int>(icon->width) + (tray && tray->ShowsIOTools() ? 64 : 0));
            height = icon->height + 15;
        }
    }
    // Never narrower than the name.
    r.right = r.left + std::max(width, textWidth);
    r.bottom = r.top + height;
    SetRect(r);
}

void PresetTray::Item::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset), area = ClipInBuffer(clip, offset);
    const int index = Index();
    PresetList& library = Library();
    uint32_t labelColour = ColorGray204;
    // A press in progress shows as a white item with a black label.
    if (DragMode() == kPressDrag) {
        buffer.FillRect(b.left, b.top, b.right, b.bottom, ColorWhite, 256, &area);
        labelColour = ColorBlack;
    }
    std::string name;
    library.GetLookName(category_, index, name);
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(GetFont10_13());
    PresetTray* tray = PresetTrayOf(this);
    if (IconModeOf(this) == 0) {
        const PresetList::Image* thumbnail = library.GetLookThumbnail(category_, index);
        if (tray && HasPixels(thumbnail)) {
            const int w = thumbnail->width, h = thumbnail->height;
            // Frame at offset 1, 14 pixels larger than the picture, so it surrounds the picture by
            // 7 pixels on each side.
            const ImageBuffer& frame = tray->FrameImage(w + 14, h + 14);
            frame.BlendBuffer(frame.Bounds(), buffer, b.left + 1, b.top + 1, 256, &area);
            // The pass may be writing these pixels: they are copied under its lock, or, while it
            // holds the lock, left for the next poll to draw.
            ImageBuffer picture;
            CriticalSection* lock = tray->ThumbnailLock();
            if (!lock || lock->TryEnter()) {
                CopyWorldToImageBuffer(*thumbnail, picture);
                if (lock) lock->Leave();
            } else if (auto* dir = dynamic_cast<DirPane*>(Parent() ? Parent()->Parent() : nullptr)) {
                // The grandparent is the DirPane; flagging it makes its next poll repaint the
                // items.
                dir->missedThumbnail = true;
            }
            if (!picture.IsEmpty()) picture.Blit(picture.Bounds(), buffer, b.left + 8, b.top + 8, 256, &area);
        }
        // Name centred in the band 22 to 4 pixels above the item's bottom.
        if (!name.empty())
            labeler.DrawText(buffer, name, {b.left, b.bottom - 22, b.right, b.bottom - 4}, Labeler::kCentre, labelColour, ColorBlack, true,
                             &area, 256);
        return;
    }
    int labelTop = b.top;
    if (const PresetList::Image* icon = library.GetLookIcon(category_, index); HasPixels(icon)) {
        const bool showIO = tray && tray->ShowsIOTools();
        ImageBuffer picture;
        CopyWorldToImageBuffer(*icon, picture);
        // With I/O tools the chain shifts 32 pixels right to leave room for the input icon.
        const int offset = showIO ? 32 : 0;
        picture.BlendBuffer(picture.Bounds(), buffer, b.left + offset, b.top, 256, &area);
        // The look's input and output kinds flank its chain.
        if (const SampleLook::Builder* look = showIO && tray ? library.GetSampleLook(category_, index) : nullptr) {
            if (const ImageBuffer* in = tray->Tools().IOToolIcon(look->inputToolId))
                in->BlendBuffer(in->Bounds(), buffer, b.left, b.top + 4, 256, &area);
            if (const ImageBuffer* out = tray->Tools().IOToolIcon(look->outputToolId))
                out->BlendBuffer(out->Bounds(), buffer, b.left + icon->width + 2 * offset - out->Width(), b.top + 4, 256, &area);
        }
        // The label overlaps the bottom 10 pixels of the icon; with the item icon height + 15
        // tall, it gets the last 25 pixels.
        labelTop = b.top + icon->height - 10;
    }
    if (!name.empty())
        labeler.DrawText(buffer, name, {b.left + 10, labelTop, b.right - 10, b.bottom}, Labeler::kLeft, labelColour, ColorBlack, true, &area,
                         256);
    // One-pixel separator line at the bottom of each Chain View row.
    buffer.FillRect(b.left, b.bottom - 1, b.right, b.bottom, ColorGray128, 256, &area);
}

void PresetTray::Item::MouseDown(WindowContext*, int, int) {
    // The first click of a double click has applied the look already.
    if (PressWasDoubleClick()) return;
    // Repaints at once so the pressed look shows.
    SetNeedsUpdate(true);
    PresetTray* tray = PresetTrayOf(this);
    LookPane* look = tray ? tray->Look() : nullptr;
    if (!look) return;
    // The theater would move on from the chosen look, and Esc would drop it: the choice ends the show.
    if (AutoShow& theater = look->Theater(); theater.Running()) theater.StopWithLook(category_, Index());
    else look->SelectLook(category_, Index(), true, true);
}

// Repaints after the press ends so the white pressed look goes away.
void PresetTray::Item::EndPress() {
    ControlPane::EndPress();
    SetNeedsUpdate(true);
}
