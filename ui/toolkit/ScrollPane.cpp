/*
 * Scrolls by moving one content pane inside a view pane. ScrollPane owns the view and up to two
 * ScrollBars as children, and it keeps the scroll position, its maximum and a centring offset.
 * LayoutChildren sizes the view, derives the range from the content's size and places the content
 * at the offset minus the scroll. Every scroll setter goes through StoreScroll, which clamps the
 * position and moves the content. The bars hold no position of their own: they read it from their
 * parent to draw the thumb and write it back through SetScrollX or SetScrollY while dragged.
 */
#include "ui/toolkit/ScrollPane.h"

#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"
#include "ui/toolkit/ChildPanes.h"

#include <algorithm>
#include <cmath>

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Rounds to nearest with halves away from zero.
int RoundAway(double v) { return v < 0 ? -static_cast<int>(std::floor(-v + 0.5)) : static_cast<int>(std::floor(v + 0.5)); }

// Renders a slanted round rectangle into image as an alpha mask: alpha-only mode writes coverage
// into alpha, so the white passed has no effect. The image is length along the bar and thickness
// across it.
void MakeShape(ImageBuffer& image, int length, int thickness, bool horizontal, double radius) {
    if (horizontal)
        image.Allocate(length, thickness, false);
    else
        image.Allocate(thickness, length, false);
    // A failed or zero-size allocation leaves no mask, and DrawStretched then draws nothing for
    // it.
    if (image.IsEmpty()) return;
    VectorPath& path = VectorPath::Shared();
    // The slant equals the thickness, leaning the other way on a vertical bar.
    path.SetSlantedRoundRect(image.Bounds(), radius, horizontal ? thickness : -thickness, horizontal);
    Rasterizer::Shared().FillPath(path, image, ColorWhite, 256, true, nullptr, 0);
}

}  // namespace

// Orientation is fixed here from the first rect; a square or taller rect gives a vertical bar.
ScrollBar::ScrollBar(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect), horizontal_(rect.Height() < rect.Width()) {
    const int w = rect.Width(), h = rect.Height();
    // Until SetRange runs, the track is a point in the middle of the cross axis.
    trackStart_ = trackEnd_ = horizontal_ ? Point{0, h / 2} : Point{w / 2, 0};
    SetDefaultColours();
    const int t = horizontal_ ? h : w;
    // Masks are twice the thickness plus two long so they can be split into end caps. A 12 px bar
    // gets a 26-long trough 12 thick and a thumb 10 thick, inset one pixel as in ThumbRect.
    MakeShape(troughImage_, 2 * t + 2, t, horizontal_, cornerRadius_);
    MakeShape(thumbImage_, 2 * t + 2, t - 2, horizontal_, cornerRadius_ - 1);
}

ScrollBar::~ScrollBar() = default;

void ScrollBar::SetDefaultColours() {
    troughColours_[0] = troughColours_[1] = troughColours_[2] = ColorBlack;
    thumbColours_[0] = ColorBlack;
    thumbColours_[1] = ColorGray128;
    thumbColours_[2] = ColorWhite;
}

void ScrollBar::SetRange(int total, int visible) {
    // With no content, or content that fits, the bar is disabled and its track collapses to the
    // origin.
    if (total <= 0 || visible >= total) {
        SetState(kDisabled);
        thumbLength_ = minimumThumbLength_;
        trackStart_ = trackEnd_ = {0, 0};
        return;
    }
    SetState(kNormal);
    const Rect r = GetRect();
    const int length = horizontal_ ? r.Width() : r.Height();
    const int across = (horizontal_ ? r.Height() : r.Width()) / 2;
    // Thumb length is visible / total of the bar length less 12 px, but no less than the minimum;
    // 64-bit math keeps the product from overflowing. Example: length 212, visible 100 and total
    // 400 give 50.
    thumbLength_ = std::max(static_cast<int>(static_cast<int64_t>(visible) * (length - 12) / total), minimumThumbLength_);
    // The track holds the positions of the thumb's centre, leaving room for half the thumb plus 3
    // px before and 4 px after; here that is 28 to 183.
    const int start = thumbLength_ / 2 + 3, end = length - thumbLength_ / 2 - 4;
    trackStart_ = horizontal_ ? Point{start, across} : Point{across, start};
    trackEnd_ = horizontal_ ? Point{end, across} : Point{across, end};
}

bool ScrollBar::ParentScroll(int& position, int& maximum) const {
    auto* pane = dynamic_cast<const ScrollPane*>(Parent());
    if (!pane) return false;
    position = horizontal_ ? pane->ScrollX() : pane->ScrollY();
    maximum = horizontal_ ? pane->MaxScrollX() : pane->MaxScrollY();
    return true;
}

Point ScrollBar::ThumbCentre() const {
    int position = 0, maximum = 0;
    // Without a scroll range the thumb sits at the track start.
    if (!ParentScroll(position, maximum) || maximum < 1) return trackStart_;
    const double f = static_cast<double>(Clamp(position, 0, maximum)) / maximum;
    // Example: a track of 28..183 with position 150 of 300 gives 28 + RoundAway(77.5) = 106.
    return {trackStart_.x + RoundAway((trackEnd_.x - trackStart_.x) * f), trackStart_.y + RoundAway((trackEnd_.y - trackStart_.y) * f)};
}

Rect ScrollBar::ThumbRect(Point c) const {
    const Rect r = GetRect();
    // Centred on c along the bar and one pixel in from each long side; subtracting half and then
    // adding the full length keeps an odd length exact.
    if (horizontal_) return {c.x - thumbLength_ / 2, 1, c.x - thumbLength_ / 2 + thumbLength_, r.Height() - 1};
    return {1, c.y - thumbLength_ / 2, r.Width() - 1, c.y - thumbLength_ / 2 + thumbLength_};
}

uint32_t ScrollBar::StateColour(const uint32_t colours[3]) const {
    // A disabled state takes priority over pressed.
    if (!IsEnabled()) return colours[0];
    return State() == kPressed ? colours[2] : colours[1];
}

// The image's two halves as end caps of target, a solid fill between them.
void ScrollBar::DrawStretched(const ImageBuffer& image, uint32_t colour, const Rect& target, ImageBuffer& buffer, const Rect& area) {
    if (image.IsEmpty() || target.IsEmpty()) return;
    // The mask's colour is overwritten in place on each draw, so the cached image carries the last
    // tint.
    const_cast<ImageBuffer&>(image).PaintRectRGB(0, 0, image.Width(), image.Height(), colour);
    if (horizontal_) {
        const int c = image.Width() / 2;
        // One cap at the start, the other flush with the end and a plain fill between; a target
        // shorter than the image makes the caps overlap and leaves the fill empty.
        image.BlendBuffer({0, 0, c, image.Height()}, buffer, target.left, target.top, 256, &area);
        buffer.FillRect(target.left + c, target.top, target.right - c, target.bottom, colour, 256, &area);
        image.BlendBuffer({c, 0, image.Width(), image.Height()}, buffer, target.right - (image.Width() - c), target.top, 256, &area);
    } else {
        const int c = image.Height() / 2;
        image.BlendBuffer({0, 0, image.Width(), c}, buffer, target.left, target.top, 256, &area);
        buffer.FillRect(target.left, target.top + c, target.right, target.bottom - c, colour, 256, &area);
        image.BlendBuffer({0, c, image.Width(), image.Height()}, buffer, target.left, target.bottom - (image.Height() - c), 256, &area);
    }
}

void ScrollBar::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area = ClipInBuffer(clip, offset);
    const Rect b = BoundsInBuffer(*this, clip, offset);
    DrawStretched(troughImage_, StateColour(troughColours_), b, buffer, area);
    int position = 0, maximum = 0;
    // The trough is always drawn, but the thumb needs a ScrollPane parent with something to
    // scroll.
    if (!ParentScroll(position, maximum) || maximum < 1) return;
    // ThumbRect is in bar coordinates and is shifted by the bar's origin in the buffer.
    const Rect thumb = ThumbRect(ThumbCentre()).Offset(b.left, b.top);
    DrawStretched(thumbImage_, StateColour(thumbColours_), thumb, buffer, area);
}

void ScrollBar::MouseDown(WindowContext* context, int x, int y) {
    const Point c = ThumbCentre();
    // A press on the thumb keeps its offset from the centre so the thumb does not jump. Elsewhere
    // the offset is zero, and the centre moves to the press.
    grabOffset_ = ThumbRect(c).Contains({x, y}) ? Point{x - c.x, y - c.y} : Point{};
    // A disabled bar stays disabled but still passes the press to MouseDrag.
    if (State() == kNormal) {
        SetState(kPressed);
        Repaint();
    }
    // Dragging at once makes a plain click scroll.
    MouseDrag(context, x, y);
}

void ScrollBar::MouseDrag(WindowContext*, int x, int y) {
    auto* pane = dynamic_cast<ScrollPane*>(Parent());
    if (!pane) return;
    // p is where the thumb centre would sit along the track.
    const int p = horizontal_ ? (x - grabOffset_.x) - trackStart_.x : (y - grabOffset_.y) - trackStart_.y;
    const int len = horizontal_ ? trackEnd_.x - trackStart_.x : trackEnd_.y - trackStart_.y;
    const int maximum = horizontal_ ? pane->MaxScrollX() : pane->MaxScrollY();
    // Example: len 155, p 77 and maximum 300 give 149.03 + 0.5, so 149. A zero-length track maps
    // to 0.
    const int target = Clamp(static_cast<int>((len > 0 ? static_cast<double>(p) / len : 0.0) * maximum + 0.5), 0, maximum);
    // Setting only on change avoids a repaint and command notice for each unchanged move.
    if (horizontal_ && target != pane->ScrollX()) pane->SetScrollX(target);
    if (!horizontal_ && target != pane->ScrollY()) pane->SetScrollY(target);
}

void ScrollBar::MouseUp(WindowContext*, int, int) {
    if (State() == kPressed) {
        SetState(kNormal);
        Repaint();
    }
}

void ScrollPane::ViewPane::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // A zero alpha byte means no background, so whatever is drawn below shows through.
    if ((background_ >> 24) == 0) return;
    // The fill is the clip's size, placed at offset.
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), background_, 256, nullptr);
}

bool ScrollPane::ViewPane::CoversRect(const Rect& rect) const {
    Rect b;
    GetBounds(b);
    // Covering is reported only for a fully opaque background whose bounds contain the whole rect.
    return (background_ >> 24) == 255 && !b.IsEmpty() && !rect.IsEmpty() && Intersect(rect, b) == rect;
}

ScrollPane::ScrollPane(ControlPane* parent, const Rect& rect, int horizontalBarHeight, int verticalBarWidth,
                       uint32_t viewBackground, bool centreContent)
    : ControlPane(parent, rect),
      centreContent_(centreContent),
      horizontalBarHeight_(horizontalBarHeight),
      verticalBarWidth_(verticalBarWidth) {
    // Bars start with rects longer than they are thick because ScrollBar takes its orientation
    // from its first rect; a size under 1 means no bar.
    if (horizontalBarHeight >= 1) {
        horizontalBar_ = NewPane<ScrollBar>(this, Rect{0, 0, 2 * horizontalBarHeight, horizontalBarHeight});
        AddChild(horizontalBar_, true);
    }
    if (verticalBarWidth >= 1) {
        verticalBar_ = NewPane<ScrollBar>(this, Rect{0, 0, verticalBarWidth, 2 * verticalBarWidth});
        AddChild(verticalBar_, true);
    }
    // A placeholder size; FitViewPane sets the real one.
    view_ = NewPane<ViewPane>(this, Rect{0, 0, 100, 100}, viewBackground);
    AddChild(view_, true);
}

ScrollPane::~ScrollPane() = default;

// The content is the view's first child, as placed by AddContent.
ControlPane* ScrollPane::ContentPane() const { return view_ ? view_->ChildAt(0) : nullptr; }

void ScrollPane::ContentSize(int& width, int& height) const {
    ControlPane* content = ContentPane();
    width = content ? content->GetRect().Width() : 0;
    height = content ? content->GetRect().Height() : 0;
}

// The bar strips along the right and bottom are taken from the bounds by their configured sizes,
// whatever the bars' state.
void ScrollPane::ViewRect(Rect& rect) const {
    ViewBounds(rect);
    rect.right -= verticalBarWidth_;
    rect.bottom -= horizontalBarHeight_;
}

ControlPane* ScrollPane::AddContent(ControlPane* pane) {
    if (!view_) return nullptr;
    view_->AddChild(pane, true);
    return pane;
}

void ScrollPane::FitViewPane() {
    if (!view_) return;
    Rect v;
    ViewRect(v);
    view_->SetRect(v);
}

void ScrollPane::UpdateScrollBars() {
    int cw = 0, ch = 0;
    ContentSize(cw, ch);
    Rect v;
    ViewRect(v);
    // A view under 2 px counts as 1, keeping the visible size passed to SetRange positive.
    const int vw = v.Width() < 2 ? 1 : v.Width(), vh = v.Height() < 2 ? 1 : v.Height();
    const int ex = cw - vw, ey = ch - vh;
    // With centring, content smaller than the view is offset by half the shortfall: content 300
    // wide in a 500 view gives ex −200 and offset 100.
    contentOffset_ = centreContent_ ? Point{ex < 0 ? -ex / 2 : 0, ey < 0 ? -ey / 2 : 0} : Point{};
    maxScrollX_ = std::max(ex, 0);
    // A shrinking range pulls the position back within it.
    scrollX_ = std::min(scrollX_, maxScrollX_);
    if (horizontalBar_) {
        horizontalBar_->SetRect({v.left, v.bottom, v.right, v.bottom + horizontalBarHeight_});
        horizontalBar_->SetRange(cw, vw);
    }
    maxScrollY_ = std::max(ey, 0);
    scrollY_ = std::min(scrollY_, maxScrollY_);
    if (verticalBar_) {
        verticalBar_->SetRect({v.right, v.top, v.right + verticalBarWidth_, v.bottom});
        verticalBar_->SetRange(ch, vh);
    }
}

void ScrollPane::LayoutChildren() {
    // Order matters: MoveContent uses the offset and clamped scroll that UpdateScrollBars has just
    // set.
    FitViewPane();
    UpdateScrollBars();
    MoveContent();
}

void ScrollPane::MoveContent() {
    if (ControlPane* content = ContentPane()) content->MoveTo(contentOffset_.x - scrollX_, contentOffset_.y - scrollY_);
}

bool ScrollPane::StoreScroll(int x, int y) {
    x = Clamp(x, 0, maxScrollX_);
    y = Clamp(y, 0, maxScrollY_);
    // Returning false on no change lets callers skip the repaint and notification.
    if (x == scrollX_ && y == scrollY_) return false;
    scrollX_ = x;
    scrollY_ = y;
    MoveContent();
    return true;
}

void ScrollPane::SetScrollX(int value) {
    if (!StoreScroll(value, scrollY_)) return;
    Repaint();
    // Only the two setters notify. ScrollBy repaints without notifying, and ScrollIntoView and
    // CentreOn only move the content.
    NotifyCommand(this);
}

void ScrollPane::SetScrollY(int value) {
    if (!StoreScroll(scrollX_, value)) return;
    Repaint();
    NotifyCommand(this);
}

void ScrollPane::ScrollBy(int dx, int dy) {
    if (StoreScroll(scrollX_ + dx, scrollY_ + dy)) Repaint();
}

void ScrollPane::ScrollIntoView(const Rect& r) {
    Rect v;
    ViewRect(v);
    int x = scrollX_, y = scrollY_;
    // The right and bottom edges are tested first, so a rect larger than the view is aligned to
    // them. Example: a view right of 200 at scroll 0 and a rect right of 250 scroll to 50.
    if (r.right - scrollX_ > v.right)
        x = r.right - v.right;
    else if (r.left - scrollX_ < v.left)
        x = r.left - v.left;
    if (r.bottom - scrollY_ > v.bottom)
        y = r.bottom - v.bottom;
    else if (r.top - scrollY_ < v.top)
        y = r.top - v.top;
    StoreScroll(x, y);
}

void ScrollPane::CentreOn(Point p) {
    Rect v;
    ViewRect(v);
    // Scrolls so p lands at the view's centre, then clamps: a view 200 wide and p.x 300 give 200.
    StoreScroll(p.x - v.Width() / 2, p.y - v.Height() / 2);
}

void ScrollPane::VisibleCentre(Point& point) const {
    Rect v;
    ViewRect(v);
    // Centre of the view in content coordinates, halved by shifting right one bit: scroll (50, 10)
    // in a 200 × 100 view at the origin gives (150, 60).
    point = {(2 * scrollX_ + v.left + v.right - 2 * contentOffset_.x) >> 1, (2 * scrollY_ + v.top + v.bottom - 2 * contentOffset_.y) >> 1};
}

void ScrollPane::VisibleRect(Rect& rect) const {
    ViewRect(rect);
    // Moves the view rect into content coordinates by the scroll, less the centring offset.
    rect = rect.Offset(scrollX_ - contentOffset_.x, scrollY_ - contentOffset_.y);
}
