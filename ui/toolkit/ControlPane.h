#pragma once
#include "ui/toolkit/Geometry.h"
#include "ui/toolkit/WindowContext.h"

#include <cstdint>
#include <string>
#include <vector>

class ImageBuffer;
class NativeImageBuffer;
class Parameter;
class TopControlPane;
struct HelpEntry;

// A node of the software-drawn widget tree: a rectangle in its parent's coordinates with an ordered
// list of children (the head is top-most: drawn last, hit first), deleted with it, and apart from that
// order a list of the panes built for it, deleted with it whether shown or not. Every widget and panel
// derives from it and overrides what it draws and how it reacts.
class ControlPane {
public:
    enum State { kNormal = 0, kDisabled = 3, kHidden = 4 };
    enum DragModes { kNoDrag = 0, kPressDrag = 1, kMoveDrag = 2, kResizeDrag = 3 };

    struct Anchor {
        int mode = 0;  // 0 keep, 1 absolute, 2 from the parent's edge, 3 fraction of the parent's size, 4 from the opposite edge
        double value = 0;
    };

    ControlPane(ControlPane* parent, const Rect& rect);
    virtual ~ControlPane();
    ControlPane(const ControlPane&) = delete;
    ControlPane& operator=(const ControlPane&) = delete;

    // Tree. Adding or inserting a child makes this pane its parent (taking it from the list of any
    // other pane that holds it); removing it leaves it without one.
    virtual void AddChild(ControlPane* child, bool onTop);
    virtual void InsertChild(ControlPane* child, int index);
    virtual void RemoveChild(ControlPane* child);
    virtual void DeleteChild(ControlPane* child);
    virtual void DeleteAllChildren();
    virtual void BringToFront();
    virtual void BringChildToFront(ControlPane* child);
    ControlPane* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    ControlPane* ChildWithId(uint32_t id) const;
    ControlPane* ChildAt(int index) const;
    int IndexOfChild(const ControlPane* child) const;
    bool HasChild(const ControlPane* child) const;
    bool IsAncestorOf(const ControlPane* pane) const;
    ControlPane* FindById(uint32_t id) const;
    TopControlPane* RootPane() const;
    // The root of the tree this pane is in, as its parents lead there: a pane built for a parent is in
    // the parent's tree from the start, shown there or not; null once removed, or under a pane in no
    // tree. Kept as panes join and leave, so asking costs no walk.
    TopControlPane* TreeTop() const { return treeTop_; }

    // Ownership, apart from the drawing order: an owned pane goes with this one, shown here, shown
    // elsewhere or hidden; one deleted earlier leaves the list. NewPane hands a pane to its parent.
    void Own(ControlPane* pane);
    bool Owns(const ControlPane* pane) const;

    // State.
    virtual void SetState(int state) { state_ = state; }
    virtual int State() const { return state_; }
    virtual bool IsVisible() const { return state_ != kHidden && !suspended_; }
    virtual bool IsEnabled() const { return state_ != kDisabled && !suspended_; }
    virtual void SetStateRecursive(int state);
    virtual void Hide();
    virtual void Show();
    virtual void SetEnabled(bool on);
    virtual void SetChildEnabled(uint32_t id, bool on, bool markNeedsUpdate, bool resync);
    virtual void SetChildrenEnabled(bool on);
    virtual void SetSuspended(bool flag) { suspended_ = flag; }
    virtual bool IsSuspended() const { return suspended_; }

    // Identity and geometry.
    virtual void SetId(uint32_t code) { id_ = code; }
    virtual uint32_t Id() const { return id_; }
    virtual void SetRect(const Rect& rect) { rect_ = rect; }
    virtual Rect GetRect() const { return rect_; }
    virtual WindowContext* GetWindowContext() const;
    virtual void MoveTo(Point point) { MoveTo(point.x, point.y); }
    virtual void MoveTo(int x, int y) { MoveBy(x - rect_.left, y - rect_.top); }
    virtual void MoveBy(int dx, int dy) { rect_ = rect_.Offset(dx, dy); }
    virtual void GetWindowRect(Rect& rect) const;
    virtual void GetBounds(Rect& rect) const { rect = {0, 0, rect_.Width(), rect_.Height()}; }
    virtual void ClipToBounds(Rect& rect) const;
    virtual void ClipToVisible(Rect& rect) const;
    virtual void LocalToWindow(Rect& rect) const;
    virtual void LocalToWindow(Point& point) const;
    virtual void WindowToLocal(Rect& rect) const;
    virtual void WindowToLocal(Point& point) const;
    virtual void ParentToWindow(Rect& rect) const;
    virtual void ParentToWindow(Point& point) const;
    virtual void WindowToParent(Rect& rect) const;
    virtual void WindowToParent(Point& point) const;
    virtual void LocalToParent(Rect& rect) const { rect = rect.Offset(rect_.left, rect_.top); }
    virtual void LocalToParent(Point& point) const { point = {point.x + rect_.left, point.y + rect_.top}; }
    virtual void ParentToLocal(Rect& rect) const { rect = rect.Offset(-rect_.left, -rect_.top); }
    virtual void ParentToLocal(Point& point) const { point = {point.x - rect_.left, point.y - rect_.top}; }

    // Painting.
    virtual NativeImageBuffer* BackBuffer() const;
    virtual ImageBuffer* ScratchBuffer() const;
    virtual void RepaintRect(const Rect& rect);
    virtual void RepaintRectViaParent(const Rect& rect);
    virtual void RepaintRectFromRoot(const Rect& rect);
    virtual void Repaint();
    virtual void SyncAndRepaint();
    virtual void DrawTree(const Rect& clip, Point origin, ImageBuffer& buffer);
    // clip is the local rect to draw; offset is where its top-left lies in the buffer.
    virtual void Draw(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset);
    virtual bool CoversRect(const Rect& rect) const;
    // Also ends a running fade, which would otherwise overwrite the value on its next step.
    virtual void SetOpacity(double value) {
        opacity_ = value;
        opacityAnimation_.running = false;
        RequestUpdatePass();
    }
    virtual double Opacity() const { return opacity_; }
    virtual void SetNeedsUpdate(bool flag) {
        if (flag && !needsUpdate_) RequestUpdatePass();
        needsUpdate_ = flag;
    }
    // A change made outside an input event (a render's result, a command) is drawn, and what it
    // started is timed, by an update pass of its own: the window has no timer while it idles.
    static void RequestUpdatePass();
    virtual bool NeedsUpdate() const { return needsUpdate_; }
    virtual void ClearNeedsUpdateTree();

    // Pointer.
    virtual bool IsGhost() const { return false; }
    virtual ControlPane* HitTest(Point windowPoint);
    virtual bool ContainsPoint(Point localPoint) const;
    virtual void BeginPress(WindowContext* context, int x, int y, const ModifierKeys& keys, bool doubleClick, intptr_t extra);
    virtual void EndPress() { SetDragMode(kNoDrag); }
    virtual void MouseDown(WindowContext* context, int x, int y);
    virtual void MouseDrag(WindowContext* context, int x, int y);
    virtual void MouseUp(WindowContext* context, int x, int y);
    virtual bool PressWasDoubleClick() const { return pressDoubleClick_; }
    virtual bool PressShift() const { return pressKeys_.shift; }
    virtual bool PressControl() const { return pressKeys_.control; }
    virtual bool PressAlt() const { return pressKeys_.alt; }
    virtual bool PressCommand() const { return pressKeys_.command; }
    virtual void SetDragMode(int mode) { dragMode_ = mode; }
    virtual int DragMode() const { return dragMode_; }
    virtual void DragMove(WindowContext* context, int x, int y);
    virtual void DragResize(WindowContext* context, int x, int y);
    virtual void DragMoved() {}

    // Timer.
    virtual void Tick(WindowContext* context);
    virtual void TickTree();
    // Whether something timed is under way here (an animation, a blinking caret, a press held): the
    // window's timer runs only while some pane of the tree says so.
    virtual bool WantsTicks() const { return rectAnimation_.running || opacityAnimation_.running; }
    bool TreeWantsTicks() const;
    // The cursor wanted while the pointer rests here; a negative id keeps this pane as the hover target.
    virtual int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys);

    // Keyboard.
    virtual void FocusGained() {}
    virtual void FocusLost(bool flag);
    virtual bool KeyDown(WindowContext* context, int key, const ModifierKeys& keys);
    virtual bool KeyUp(WindowContext* context, int key, const ModifierKeys& keys);

    // Parameters (not owned).
    virtual void BindParameter(Parameter* parameter) { boundParameters_.push_back(parameter); }
    virtual Parameter* BoundParameter(int index) const;
    virtual bool SyncFromParameters() { return false; }
    virtual bool AnyBoundParameterChanged() const;
    virtual void UpdateTree();
    void ClearBoundParameters() { boundParameters_.clear(); }

    // Notices travel up to the panel that handles the sender's id.
    virtual int NotifyValueChanged(ControlPane* sender, int flag);
    virtual int NotifyCommand(ControlPane* sender);
    virtual bool IsPopup() const { return false; }

    // Which border band, margin pixels wide, holds the point: 0-3 left, top, right, bottom edges,
    // 4-7 top-left, top-right, bottom-left, bottom-right corners.
    virtual bool EdgeHit(Point localPoint, int margin, int& zone) const;
    virtual void BringToFrontAndRepaint();

    // Layout.
    virtual void LayoutChildren();
    virtual void Layout();
    virtual Anchor& LeftAnchor() { return anchors_[0]; }
    virtual Anchor& TopAnchor() { return anchors_[1]; }
    virtual Anchor& RightAnchor() { return anchors_[2]; }
    virtual Anchor& BottomAnchor() { return anchors_[3]; }

    // Animation (advanced by the update passes).
    virtual void AnimateRectTo(const Rect& target, double seconds);
    virtual void AnimateOpacityTo(double target, double seconds);
    virtual void StepAnimation();
    virtual void RectAnimationFinished() {}
    virtual void OpacityAnimationFinished() {}
    virtual void AnimationTargetRect(Rect& rect) const;
    virtual double AnimationTargetOpacity() const { return opacityAnimation_.target; }
    bool OpacityAnimating() const { return opacityAnimation_.running; }

    // Help.
    virtual void SetHelpEntry(const HelpEntry* entry) { helpEntry_ = entry; }
    virtual const HelpEntry* HelpEntryAt(Point) const { return helpEntry_; }
    virtual void SetHelpFlags(int value) { helpFlags_ = value; }
    virtual int HelpFlags() const { return helpFlags_; }
    virtual ControlPane* HelpPaneAt(Point windowPoint);

    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);

protected:
    // Drawn again by the next pass, without asking for one: for a draw that found the render lock
    // taken, whose render wakes the window when it ends. Asking would spin until then.
    void RedrawOnNextPass() { needsUpdate_ = true; }
    Point PressPointWindow() const { return pressPointWindow_; }
    Point PressPointLocal() const { return pressPointLocal_; }
    Rect RectAtPress() const { return rectAtPress_; }
    void SetResizeEdge(int zone) { resizeEdge_ = zone; }
    // For a destructor whose owned panes must go while its own members still live.
    void DeleteOwned();

private:
    friend class TopControlPane;
    void Unlink(ControlPane* child);
    void Adopt(ControlPane* child);
    void Disown(ControlPane* pane);
    void SetTreeTop(TopControlPane* top);

    struct RectAnimation {
        bool running = false;
        double startTime = 0, duration = 0;
        double start[4] = {}, target[4] = {}, current[4] = {};
    };
    struct OpacityAnimation {
        bool running = false;
        double startTime = 0, duration = 0, start = 0, target = 0, current = 0;
    };

    ControlPane* parent_;
    Rect rect_;
    uint32_t id_ = 0;
    int state_ = kNormal;
    bool needsUpdate_ = false;
    double opacity_ = 1.0;
    bool suspended_ = false;
    Anchor anchors_[4];
    // Beside the lists it is carried down, so that a subtree leaving a tree is read once.
    TopControlPane* treeTop_ = nullptr;
    std::vector<ControlPane*> children_;
    ControlPane* owner_ = nullptr;
    std::vector<ControlPane*> owned_;
    int dragMode_ = kNoDrag;
    Point pressPointWindow_, pressPointLocal_;
    ModifierKeys pressKeys_;
    bool pressDoubleClick_ = false;
    intptr_t pressExtra_ = 0;
    Rect rectAtPress_;
    int resizeEdge_ = 0;
    int minWidth_ = 100, minHeight_ = 100, maxWidth_ = 1000, maxHeight_ = 1000;
    std::vector<Parameter*> boundParameters_;
    RectAnimation rectAnimation_;
    OpacityAnimation opacityAnimation_;
    const HelpEntry* helpEntry_ = nullptr;
    int helpFlags_ = 0;
};

// The title text of labels, editors, tool controls and many panels.
class TitleString {
public:
    virtual ~TitleString() = default;
    virtual void SetTitle(const char* text) { title_ = text ? text : ""; }
    virtual void GetTitle(std::string& out) const { out = title_; }

private:
    std::string title_;
};
