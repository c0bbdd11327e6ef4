/*
 * The base pane of the control tree. Each pane lists its children front first, so index 0 is drawn
 * last and hit first, and it keeps a separate list of panes it owns and deletes. Every pane caches
 * the TopControlPane at the top of its tree and passes it down when it joins or leaves.
 * Coordinates convert through the parent chain, and repaints draw the tree into the root's back
 * buffer in tiles before presenting them to the window. Beyond these, the pane handles parameter
 * sync in UpdateTree, pressing, dragging and resizing, anchor layout, and rectangle and opacity
 * animations stepped on each update pass.
 */
#include "ui/toolkit/ControlPane.h"

#include "app/model/Parameter.h"
#include "ui/toolkit/NativeImageBuffer.h"
#include "platform/window/Window.h"
#include "ui/toolkit/TopControlPane.h"
#include "ui/toolkit/WindowContext.h"

#include <algorithm>
#include <cmath>

// A pane built for a parent is in that parent's tree from the start: panels build their panes, and
// act on their editor, before they are added.
ControlPane::ControlPane(ControlPane* parent, const Rect& rect) : parent_(parent), rect_(rect), treeTop_(parent ? parent->treeTop_ : nullptr) {}

// The pane leaves its owner's list first, so the owner does not delete it a second time.
ControlPane::~ControlPane() {
    if (owner_) owner_->Disown(this);
    // The root forgot this subtree when it left the tree, and the old parent may be gone by now, so the
    // children are deleted without walking up to a root. Front first as always, but taken off the end of
    // a reversed list: a chain of many thousand tools goes in time proportional to its length. The
    // children not yet deleted stay listed, so one that removes a sibling as it goes removes it once.
    std::reverse(children_.begin(), children_.end());
    while (!children_.empty()) {
        ControlPane* child = children_.back();
        children_.pop_back();
        delete child;
    }
    // Owned panes go after the children.
    DeleteOwned();
}

// Ownership is separate from parenthood. A pane moves from any previous owner, and null, self and
// a pane already owned here are ignored.
void ControlPane::Own(ControlPane* pane) {
    if (!pane || pane == this || pane->owner_ == this) return;
    if (pane->owner_) pane->owner_->Disown(pane);
    pane->owner_ = this;
    owned_.push_back(pane);
}

bool ControlPane::Owns(const ControlPane* pane) const { return std::find(owned_.begin(), owned_.end(), pane) != owned_.end(); }

// Removes every entry of the pane and clears its owner; the pane must not be null.
void ControlPane::Disown(ControlPane* pane) {
    owned_.erase(std::remove(owned_.begin(), owned_.end(), pane), owned_.end());
    pane->owner_ = nullptr;
}

void ControlPane::DeleteOwned() {
    // Latest first, as members go; a pane still shown somewhere leaves that list first, without walking
    // up to a root (as for the children).
    while (!owned_.empty()) {
        ControlPane* pane = owned_.back();
        // Deleting the pane runs its destructor, which calls Disown on this pane and takes the
        // pane off owned_, so the loop always moves on.
        if (pane->parent_) pane->parent_->Unlink(pane);
        delete pane;
    }
}

// This changes the list only: the child's parent, tree top and any root records stay as they are.
void ControlPane::Unlink(ControlPane* child) { children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end()); }

// The child is not put in the list here; AddChild and InsertChild do that once it is adopted.
void ControlPane::Adopt(ControlPane* child) {
    // A pane stands in one list only: one that another pane holds leaves it first.
    if (child->parent_ && child->parent_ != this && child->parent_->HasChild(child)) child->parent_->RemoveChild(child);
    child->parent_ = this;
    child->SetTreeTop(treeTop_);
}

void ControlPane::SetTreeTop(TopControlPane* top) {
    // A listed child, and a pane built here and not shown, always has its parent's top, so a subtree
    // already there is done: moving a pane within its tree costs nothing, joining or leaving costs its
    // subtree once.
    if (treeTop_ == top) return;
    treeTop_ = top;
    for (ControlPane* c : children_) c->SetTreeTop(top);
    for (ControlPane* pane : owned_)
        if (pane->parent_ == this) pane->SetTreeTop(top);
}

// onTop puts the child at the front, so it is drawn over its siblings and hit before them.
void ControlPane::AddChild(ControlPane* child, bool onTop) {
    if (!child) return;
    Adopt(child);
    if (onTop)
        children_.insert(children_.begin(), child);
    else
        children_.push_back(child);
}

// A negative index inserts at the front, and one at or past the end appends.
void ControlPane::InsertChild(ControlPane* child, int index) {
    if (!child) return;
    Adopt(child);
    if (index < 0) index = 0;
    if (index >= ChildCount())
        children_.push_back(child);
    else
        children_.insert(children_.begin() + index, child);
}

// The root forgets the child while the child is still listed. Afterwards the child is its own tree
// top if it is a TopControlPane, and has none otherwise.
void ControlPane::RemoveChild(ControlPane* child) {
    if (!child || !HasChild(child)) return;
    if (TopControlPane* root = RootPane()) root->ForgetChild(child);
    Unlink(child);
    // Out of the tree, its notices and repaints have nowhere to go.
    child->parent_ = nullptr;
    child->SetTreeTop(dynamic_cast<TopControlPane*>(child));
}

// The removal comes first so the root drops its entries before the child, and the child's own
// subtree, are deleted.
void ControlPane::DeleteChild(ControlPane* child) {
    RemoveChild(child);
    delete child;
}

void ControlPane::DeleteAllChildren() {
    while (!children_.empty()) DeleteChild(children_.front());
}

void ControlPane::BringToFront() {
    if (parent_) parent_->BringChildToFront(this);
}

void ControlPane::BringChildToFront(ControlPane* child) {
    if (!child || (!children_.empty() && children_.front() == child)) return;
    // Only the order changes: the pane never leaves the tree, so the root keeps its focus, capture,
    // hover and tab entries inside it.
    Unlink(child);
    AddChild(child, true);
}

void ControlPane::BringToFrontAndRepaint() {
    BringToFront();
    Repaint();
}

// Searches direct children only, front to back.
ControlPane* ControlPane::ChildWithId(uint32_t id) const {
    for (ControlPane* c : children_)
        if (c->Id() == id) return c;
    return nullptr;
}

ControlPane* ControlPane::ChildAt(int index) const { return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)] : nullptr; }

int ControlPane::IndexOfChild(const ControlPane* child) const {
    const auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int>(it - children_.begin());
}

bool ControlPane::HasChild(const ControlPane* child) const { return IndexOfChild(child) >= 0; }

// Searches depth first; a pane is not its own ancestor.
bool ControlPane::IsAncestorOf(const ControlPane* pane) const {
    for (ControlPane* c : children_)
        if (c == pane || c->IsAncestorOf(pane)) return true;
    return false;
}

// A depth-first search that skips this pane itself and returns the first match in front-to-back
// order.
ControlPane* ControlPane::FindById(uint32_t id) const {
    for (ControlPane* c : children_) {
        if (c->Id() == id) return c;
        if (ControlPane* found = c->FindById(id)) return found;
    }
    return nullptr;
}

// Null when the top of the parent chain is not a TopControlPane, that is, when the pane is
// detached.
TopControlPane* ControlPane::RootPane() const {
    const ControlPane* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<TopControlPane*>(const_cast<ControlPane*>(top));
}

void ControlPane::SetStateRecursive(int state) {
    for (ControlPane* c : children_) c->SetStateRecursive(state);
    SetState(state);
}

// Show sets the whole subtree to kNormal, whatever state each pane had before.
void ControlPane::Hide() {
    if (IsVisible()) SetStateRecursive(kHidden);
}

void ControlPane::Show() {
    if (!IsVisible()) SetStateRecursive(kNormal);
}

void ControlPane::SetEnabled(bool on) { SetStateRecursive(on ? kNormal : kDisabled); }

// Searches the whole subtree. A resync refreshes the child at once, and markNeedsUpdate leaves its
// repaint to the next UpdateTree.
void ControlPane::SetChildEnabled(uint32_t id, bool on, bool markNeedsUpdate, bool resync) {
    ControlPane* child = FindById(id);
    if (!child) return;
    child->SetStateRecursive(on ? kNormal : kDisabled);
    if (resync) child->SyncFromParameters();
    if (markNeedsUpdate) child->SetNeedsUpdate(true);
}

void ControlPane::SetChildrenEnabled(bool on) {
    for (ControlPane* c : children_) c->SetStateRecursive(on ? kNormal : kDisabled);
}

WindowContext* ControlPane::GetWindowContext() const {
    TopControlPane* root = RootPane();
    return root ? root->GetWindowContext() : nullptr;
}

// Walks every ancestor, so the cost grows with depth; each conversion below pays it again.
void ControlPane::GetWindowRect(Rect& rect) const {
    rect = GetRect();
    for (const ControlPane* p = parent_; p; p = p->parent_) p->LocalToParent(rect);
}

void ControlPane::ClipToBounds(Rect& rect) const {
    if (rect.IsEmpty()) return;
    Rect bounds;
    GetBounds(bounds);
    rect = bounds.IsEmpty() ? Rect{} : Intersect(rect, bounds);
}

// Narrows the rect to the part inside this pane and every ancestor, and returns it in local
// coordinates; an empty pane rect makes the result empty.
void ControlPane::ClipToVisible(Rect& rect) const {
    Rect r = rect;
    LocalToParent(r);
    if (!r.IsEmpty()) r = rect_.IsEmpty() ? Rect{} : Intersect(r, rect_);
    if (parent_) parent_->ClipToVisible(r);
    ParentToLocal(r);
    rect = r;
}

void ControlPane::LocalToWindow(Rect& rect) const {
    Rect w;
    GetWindowRect(w);
    rect = rect.Offset(w.left, w.top);
}

void ControlPane::LocalToWindow(Point& point) const {
    Rect w;
    GetWindowRect(w);
    point = {point.x + w.left, point.y + w.top};
}

void ControlPane::WindowToLocal(Rect& rect) const {
    Rect w;
    GetWindowRect(w);
    rect = rect.Offset(-w.left, -w.top);
}

void ControlPane::WindowToLocal(Point& point) const {
    Rect w;
    GetWindowRect(w);
    point = {point.x - w.left, point.y - w.top};
}

void ControlPane::ParentToWindow(Rect& rect) const {
    if (parent_) parent_->LocalToWindow(rect);
}
void ControlPane::ParentToWindow(Point& point) const {
    if (parent_) parent_->LocalToWindow(point);
}
void ControlPane::WindowToParent(Rect& rect) const {
    if (parent_) parent_->WindowToLocal(rect);
}
void ControlPane::WindowToParent(Point& point) const {
    if (parent_) parent_->WindowToLocal(point);
}

NativeImageBuffer* ControlPane::BackBuffer() const {
    TopControlPane* root = RootPane();
    return root ? root->BackBuffer() : nullptr;
}

ImageBuffer* ControlPane::ScratchBuffer() const {
    TopControlPane* root = RootPane();
    return root ? root->ScratchBuffer() : nullptr;
}

// With a 256×256 back buffer, a 600×300 repaint is drawn as columns 256, 256 and 88 wide, over
// rows 256 and 44 high: six tiles. The 64-bit sums keep x+tileW from overflowing near the integer
// limit. Each tile is drawn at the buffer's origin and presented from there.
void ControlPane::RepaintRect(const Rect& rect) {
    Rect r = rect;
    ClipToVisible(r);
    if (r.IsEmpty()) return;
    WindowContext* context = GetWindowContext();
    NativeImageBuffer* buffer = BackBuffer();
    if (!context || !buffer || buffer->IsEmpty()) return;
    // Tiles of the back buffer's size, row by row, so a repaint of any size works with a buffer of any size.
    const int tileW = buffer->Width(), tileH = buffer->Height();
    for (int y = r.top; y < r.bottom;) {
        const int bottom = static_cast<int>(std::min<int64_t>(r.bottom, int64_t{y} + tileH));
        for (int x = r.left; x < r.right;) {
            const int right = static_cast<int>(std::min<int64_t>(r.right, int64_t{x} + tileW));
            const Rect tile{x, y, right, bottom};
            DrawTree(tile, {x, y}, *buffer);
            Point at{x, y};
            LocalToWindow(at);
            buffer->PresentRect(0, 0, tile.Width(), tile.Height(), at.x, at.y, context);
            x = right;
        }
        y = bottom;
    }
}

void ControlPane::RepaintRectViaParent(const Rect& rect) {
    if (!parent_) return;
    Rect r = rect;
    LocalToParent(r);
    parent_->RepaintRect(r);
}

// The rect goes through window coordinates into the root's; a detached pane repaints nothing.
void ControlPane::RepaintRectFromRoot(const Rect& rect) {
    TopControlPane* root = RootPane();
    if (!root) return;
    Rect r = rect;
    LocalToWindow(r);
    root->WindowToLocal(r);
    root->RepaintRect(r);
}

void ControlPane::Repaint() {
    Rect bounds;
    GetBounds(bounds);
    RepaintRectFromRoot(bounds);
}

void ControlPane::SyncAndRepaint() {
    if (SyncFromParameters()) Repaint();
}

// Children are drawn from the back of the list to the front. The search for a covering child runs
// front to back, and a child that covers the clip becomes the starting point. Children behind it
// and the pane's own Draw are skipped, but the overlay is always drawn. offset maps local
// coordinates to buffer pixels.
void ControlPane::DrawTree(const Rect& clip, Point origin, ImageBuffer& buffer) {
    // The first visible child that covers the clip hides everything under it, the pane's own drawing included.
    ptrdiff_t start = static_cast<ptrdiff_t>(children_.size()) - 1;
    bool covered = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        ControlPane* c = children_[i];
        if (!c->IsVisible()) continue;
        Rect local = clip;
        c->ParentToLocal(local);
        if (c->CoversRect(local)) {
            start = static_cast<ptrdiff_t>(i);
            covered = true;
            break;
        }
    }
    const Point offset{clip.left - origin.x, clip.top - origin.y};
    if (!covered) Draw(clip, buffer, offset);
    for (ptrdiff_t i = start; i >= 0; --i) {
        // Guards against the list shrinking while the children draw.
        if (i >= static_cast<ptrdiff_t>(children_.size())) continue;
        ControlPane* c = children_[static_cast<size_t>(i)];
        if (!c->IsVisible()) continue;
        Rect part = Intersect(clip, c->GetRect());
        if (part.IsEmpty()) continue;
        Point childOrigin = origin;
        c->ParentToLocal(part);
        c->ParentToLocal(childOrigin);
        c->DrawTree(part, childOrigin, buffer);
    }
    DrawOverlay(clip, buffer, offset);
}

void ControlPane::Draw(const Rect&, ImageBuffer&, Point) {}
void ControlPane::DrawOverlay(const Rect&, ImageBuffer&, Point) {}
// A plain pane never hides what lies under it.
bool ControlPane::CoversRect(const Rect&) const { return false; }

void ControlPane::ClearNeedsUpdateTree() {
    for (ControlPane* c : children_) c->ClearNeedsUpdateTree();
    needsUpdate_ = false;
}

// Children are tried front to back, each clipped to its ancestors, so nothing is hit outside a
// parent. Hidden or disabled panes, and their subtrees, are never hit. ContainsPoint lets a
// subclass narrow its hit area.
ControlPane* ControlPane::HitTest(Point windowPoint) {
    for (size_t i = 0; i < children_.size(); ++i) {
        ControlPane* c = children_[i];
        if (!c->IsVisible() || !c->IsEnabled()) continue;
        if (ControlPane* hit = c->HitTest(windowPoint)) return hit;
    }
    if (!IsVisible() || !IsEnabled()) return nullptr;
    Rect bounds;
    GetBounds(bounds);
    ClipToVisible(bounds);
    LocalToWindow(bounds);
    if (!bounds.Contains(windowPoint)) return nullptr;
    Point local = windowPoint;
    WindowToLocal(local);
    return ContainsPoint(local) ? this : nullptr;
}

bool ControlPane::ContainsPoint(Point localPoint) const {
    Rect bounds;
    GetBounds(bounds);
    return bounds.Contains(localPoint);
}

// The press point is kept in both window and local coordinates, and the rect as it was at the
// press is kept for DragResize.
void ControlPane::BeginPress(WindowContext*, int x, int y, const ModifierKeys& keys, bool doubleClick, intptr_t extra) {
    pressPointWindow_ = {x, y};
    pressPointLocal_ = {x, y};
    WindowToLocal(pressPointLocal_);
    pressKeys_ = keys;
    pressDoubleClick_ = doubleClick;
    pressExtra_ = extra;
    rectAtPress_ = GetRect();
    SetDragMode(kPressDrag);
}

void ControlPane::MouseDown(WindowContext*, int, int) {}
void ControlPane::MouseDrag(WindowContext*, int, int) {}
void ControlPane::MouseUp(WindowContext*, int, int) {}

// Local coordinates move with the pane, so x minus the local press point is the movement still to
// apply. A pane larger than its parent ends up aligned to the parent's right and bottom, because
// those shifts come last. Both places are repainted.
void ControlPane::DragMove(WindowContext*, int x, int y) {
    if (!parent_) return;
    const Rect old = GetRect();
    Rect r = old.Offset(x - pressPointLocal_.x, y - pressPointLocal_.y);
    Rect p;
    parent_->GetBounds(p);
    if (!p.IsEmpty()) {
        if (r.left < p.left) r = r.Offset(p.left - r.left, 0);
        if (r.top < p.top) r = r.Offset(0, p.top - r.top);
        if (r.right > p.right) r = r.Offset(p.right - r.right, 0);
        if (r.bottom > p.bottom) r = r.Offset(0, p.bottom - r.bottom);
    }
    if (r == old) return;
    Rect dirty = Union(old, r);
    SetRect(r);
    ParentToLocal(dirty);
    if (!dirty.IsEmpty()) RepaintRectFromRoot(dirty);
    DragMoved();
}

void ControlPane::DragResize(WindowContext*, int x, int y) {
    if (!parent_) return;
    // The pointer's offset from the press moves the edges named by the zone, within the size limits.
    const Rect old = GetRect();
    const Rect a = rectAtPress_;
    const int dx = x + old.left - a.left - pressPointLocal_.x, dy = y + old.top - a.top - pressPointLocal_.y;
    const int z = resizeEdge_;
    const bool left = z == 0 || z == 4 || z == 6, right = z == 2 || z == 5 || z == 7;
    const bool top = z == 1 || z == 4 || z == 5, bottom = z == 3 || z == 6 || z == 7;
    Rect p;
    parent_->GetBounds(p);
    Rect r = a;
    if (right) r.right = std::clamp(a.right + dx, a.left + minWidth_, std::max(a.left + minWidth_, std::min(a.left + maxWidth_, p.right)));
    if (left) r.left = std::clamp(a.left + dx, std::min(a.right - minWidth_, std::max(a.right - maxWidth_, p.left)), a.right - minWidth_);
    if (bottom) r.bottom = std::clamp(a.bottom + dy, a.top + minHeight_, std::max(a.top + minHeight_, std::min(a.top + maxHeight_, p.bottom)));
    if (top) r.top = std::clamp(a.top + dy, std::min(a.bottom - minHeight_, std::max(a.bottom - maxHeight_, p.top)), a.bottom - minHeight_);
    if (r == old) return;
    Rect dirty = Union(old, r);
    SetRect(r);
    LayoutChildren();
    ParentToLocal(dirty);
    RepaintRectFromRoot(dirty);
}

void ControlPane::Tick(WindowContext*) {}

bool ControlPane::TreeWantsTicks() const {
    return WantsTicks() || std::any_of(children_.begin(), children_.end(), [](const ControlPane* c) { return c->TreeWantsTicks(); });
}

// Children tick before their parent, and a disabled pane skips its whole subtree.
void ControlPane::TickTree() {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->IsEnabled()) children_[i]->TickTree();
    WindowContext* context = GetWindowContext();
    if (context && IsEnabled()) Tick(context);
}

int ControlPane::MouseHover(WindowContext*, int, int, const ModifierKeys&) { return 0; }


void ControlPane::FocusLost(bool) {}
bool ControlPane::KeyDown(WindowContext*, int, const ModifierKeys&) { return false; }
bool ControlPane::KeyUp(WindowContext*, int, const ModifierKeys&) { return false; }

Parameter* ControlPane::BoundParameter(int index) const {
    return index >= 0 && index < static_cast<int>(boundParameters_.size()) ? boundParameters_[static_cast<size_t>(index)] : nullptr;
}

// Null entries are skipped.
bool ControlPane::AnyBoundParameterChanged() const {
    return std::any_of(boundParameters_.begin(), boundParameters_.end(), [](const Parameter* p) { return p && p->IsChanged(); });
}

// A pane that needs an update clears the flag for its whole subtree, because its repaint covers
// the children too. It resyncs only when enabled and a bound parameter changed. Its children
// update next, and its animation steps last.
void ControlPane::UpdateTree() {
    bool repaint = false;
    if (NeedsUpdate()) {
        ClearNeedsUpdateTree();
        repaint = true;
    }
    if (IsEnabled() && AnyBoundParameterChanged() && SyncFromParameters()) repaint = true;
    if (repaint) Repaint();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateTree();
    StepAnimation();
}

// Notices bubble up to the root; 0 means no pane on the way handled them.
int ControlPane::NotifyValueChanged(ControlPane* sender, int flag) { return parent_ ? parent_->NotifyValueChanged(sender, flag) : 0; }
int ControlPane::NotifyCommand(ControlPane* sender) { return parent_ ? parent_->NotifyCommand(sender) : 0; }

// With margin 4 and bounds 0..100, the point (2,50) is zone 0 and (2,2) is corner zone 4, while an
// inner point returns false and leaves zone unchanged.
bool ControlPane::EdgeHit(Point p, int margin, int& zone) const {
    Rect b;
    GetBounds(b);
    if (!b.Contains(p)) return false;
    const bool nearLeft = p.x < b.left + margin, nearRight = p.x >= b.right - margin;
    const bool nearTop = p.y < b.top + margin, nearBottom = p.y >= b.bottom - margin;
    const bool vertical = nearTop || nearBottom, horizontal = nearLeft || nearRight;
    if (nearLeft && !vertical) zone = 0;
    else if (nearTop && !horizontal) zone = 1;
    else if (nearRight && !vertical) zone = 2;
    else if (nearBottom && !horizontal) zone = 3;
    else if (nearTop && nearLeft) zone = 4;
    else if (nearTop && nearRight) zone = 5;
    else if (nearBottom && nearLeft) zone = 6;
    else if (nearBottom && nearRight) zone = 7;
    else return false;
    return true;
}

void ControlPane::LayoutChildren() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Layout();
}

namespace {

// One axis of the anchor layout; lo and hi are the pane's edges, size the parent's extent.
void LayoutAxis(int& lo, int& hi, const ControlPane::Anchor& a, const ControlPane::Anchor& b, int parentLo, int parentHi) {
    // Anchor modes: 1 is an absolute coordinate, 2 an offset from the parent's edge, 3 a fraction
    // of the parent's extent from that edge, and 4 a distance from the other edge. Mode 0 keeps
    // the current size against the other anchor. In a parent spanning 0..300, a = mode 2 (10) and
    // b = mode 4 (80) give 10..90; a = mode 0 and b = mode 2 (-10) give hi 290 and keep the size.
    // Both modes 0 leave the axis as it is.
    const int size = hi - lo, extent = parentHi - parentLo;
    auto place = [&](const ControlPane::Anchor& anchor, int edge) {
        switch (anchor.mode) {
        case 1: return static_cast<int>(anchor.value);
        case 2: return edge + static_cast<int>(anchor.value);
        case 3: return edge + static_cast<int>(extent * anchor.value);
        default: return 0;
        }
    };
    if (a.mode >= 1 && a.mode <= 3) lo = place(a, parentLo);
    if (b.mode >= 1 && b.mode <= 3) hi = place(b, parentHi);
    else if (b.mode == 4) hi = lo + static_cast<int>(b.value);
    else if (b.mode == 0 && a.mode != 0) hi = lo + size;
    if (a.mode == 4) lo = hi + static_cast<int>(a.value);
    else if (a.mode == 0 && b.mode != 0) lo = hi - size;
}

}  // namespace

// Anchors 0 to 3 are the left, top, right and bottom edges. Children are laid out again only when
// this pane's rect changes.
void ControlPane::Layout() {
    if (!parent_) return;
    Rect p;
    parent_->GetBounds(p);
    Rect r = GetRect();
    LayoutAxis(r.left, r.right, anchors_[0], anchors_[2], p.left, p.right);
    LayoutAxis(r.top, r.bottom, anchors_[1], anchors_[3], p.top, p.bottom);
    if (r == GetRect()) return;
    SetRect(r);
    LayoutChildren();
}

void ControlPane::RequestUpdatePass() {
    if (Platform::Window* window = InputWindow()) window->RequestPass();
}

// The target is in parent coordinates. The requested pass makes UpdateTree run StepAnimation, and
// the animation starts again from the current rect.
void ControlPane::AnimateRectTo(const Rect& target, double seconds) {
    RequestUpdatePass();
    const Rect r = GetRect();
    const double now[4] = {double(r.left), double(r.top), double(r.right), double(r.bottom)};
    const double to[4] = {double(target.left), double(target.top), double(target.right), double(target.bottom)};
    for (int i = 0; i < 4; ++i) {
        rectAnimation_.start[i] = rectAnimation_.current[i] = now[i];
        rectAnimation_.target[i] = to[i];
    }
    rectAnimation_.startTime = NowSeconds();
    rectAnimation_.duration = seconds;
    rectAnimation_.running = true;
}

void ControlPane::AnimateOpacityTo(double target, double seconds) {
    RequestUpdatePass();
    opacityAnimation_.start = opacityAnimation_.current = opacity_;
    opacityAnimation_.target = target;
    opacityAnimation_.startTime = NowSeconds();
    opacityAnimation_.duration = seconds;
    opacityAnimation_.running = true;
}

// Values move linearly: from left 0 toward 100 over 0.5 s, 0.2 s in gives 40. Past the duration,
// with no duration, or with a clock that went back, each value jumps to its target and the
// animation finishes. The rect is written to rect_ directly, not through SetRect. Both repaints
// are merged into one before the finish callbacks run.
void ControlPane::StepAnimation() {
    if (!rectAnimation_.running && !opacityAnimation_.running) return;
    Rect dirty;
    bool rectDone = false, opacityDone = false;
    const double now = NowSeconds();
    if (rectAnimation_.running) {
        RectAnimation& a = rectAnimation_;
        const double t = now - a.startTime;
        const bool going = t >= 0 && t < a.duration && a.duration > 0;
        for (int i = 0; i < 4; ++i) a.current[i] = going ? a.start[i] + (a.target[i] - a.start[i]) * t / a.duration : a.target[i];
        if (!going) a.running = false, rectDone = true;
        const Rect r{int(std::lround(a.current[0])), int(std::lround(a.current[1])), int(std::lround(a.current[2])),
                     int(std::lround(a.current[3]))};
        if (r != GetRect()) {
            // Both places in the parent's coordinates, made local only once the pane stands at the new
            // one, so that the repaint covers the old place too.
            dirty = Union(GetRect(), r);
            rect_ = r;
            ParentToLocal(dirty);
        }
    }
    if (opacityAnimation_.running) {
        OpacityAnimation& a = opacityAnimation_;
        const double t = now - a.startTime;
        const bool going = t >= 0 && t < a.duration && a.duration > 0;
        a.current = going ? a.start + (a.target - a.start) * t / a.duration : a.target;
        if (!going) a.running = false, opacityDone = true;
        if (a.current != opacity_) {
            opacity_ = a.current;
            Rect bounds;
            GetBounds(bounds);
            dirty = Union(dirty, bounds);
        }
    }
    if (!dirty.IsEmpty()) RepaintRectFromRoot(dirty);
    if (rectDone) RectAnimationFinished();
    if (opacityDone) OpacityAnimationFinished();
}

// Returns the last target set, rounded to whole pixels; it stays after the animation ends.
void ControlPane::AnimationTargetRect(Rect& rect) const {
    const double* t = rectAnimation_.target;
    rect = {int(std::trunc(t[0] + 0.5)), int(std::trunc(t[1] + 0.5)), int(std::trunc(t[2] + 0.5)), int(std::trunc(t[3] + 0.5))};
}

// Like HitTest, but disabled panes count, and only a pane that reports a help entry at the point
// is returned.
ControlPane* ControlPane::HelpPaneAt(Point windowPoint) {
    for (size_t i = 0; i < children_.size(); ++i) {
        ControlPane* c = children_[i];
        if (!c->IsVisible()) continue;
        if (ControlPane* pane = c->HelpPaneAt(windowPoint)) return pane;
    }
    if (!IsVisible() || !HelpEntryAt(windowPoint)) return nullptr;
    Rect bounds;
    GetBounds(bounds);
    ClipToVisible(bounds);
    LocalToWindow(bounds);
    return bounds.Contains(windowPoint) ? this : nullptr;
}

void ControlPane::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    minWidth_ = minWidth;
    minHeight_ = minHeight;
    maxWidth_ = maxWidth;
    maxHeight_ = maxHeight;
}
