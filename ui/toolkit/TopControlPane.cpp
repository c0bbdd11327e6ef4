/*
 * Acts as the root of a window's pane tree and holds the program-wide back and scratch buffers. A
 * press is hit-tested to a target, which becomes the captured pane. Moves are then routed to it by
 * its drag mode, and the release ends the press and drops the capture. Keys go to the focus
 * control, with Tab stepping through tabOrder_. At most one popup is open, as child 0. The raw
 * pointers in focusControl_, capturedPane_, hoverPane_ and tabOrder_ point into the tree, and
 * ForgetChild nulls those inside a subtree that leaves it. The timer pass runs only when more than
 * 25 ms have elapsed, and the update pass deletes suspended children.
 */
#include "ui/toolkit/TopControlPane.h"

#include "platform/ExceptionInfo.h"
#include "ui/toolkit/Keys.h"
#include "ui/toolkit/NativeImageBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// One pair of buffers serves every root. After a Free call, BackBuffer or ScratchBuffer returns
// null until the next Ensure call.
std::unique_ptr<NativeImageBuffer> gBackBuffer;
std::unique_ptr<ImageBuffer> gScratchBuffer;

// The buffer object is created once, and a failed nothrow new becomes a kResource exception.
// Allocate runs on every call, not only on the first.
template <class Buffer>
void EnsureBuffer(std::unique_ptr<Buffer>& buffer, int width, int height) {
    if (!buffer) {
        buffer.reset(new (std::nothrow) Buffer);
        if (!buffer) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    }
    buffer->Allocate(width, height, false);
}

}  // namespace

void EnsureBackBuffer(int width, int height) { EnsureBuffer(gBackBuffer, width, height); }
void FreeBackBuffer() { gBackBuffer.reset(); }
void EnsureScratchBuffer(int width, int height) { EnsureBuffer(gScratchBuffer, width, height); }
void FreeScratchBuffer() { gScratchBuffer.reset(); }

TopControlPane::TopControlPane(const Rect& rect) : ControlPane(nullptr, rect) {
    // The root is its own tree top.
    treeTop_ = this;
}

TopControlPane::~TopControlPane() {
    // An open popup belongs to whoever opened it, and must not point back at a root that is gone.
    TopControlPane::ClosePopup();
    DeleteAllChildren();
    // Hidden panes too, while the parameters they show still live.
    DeleteOwned();
    tabOrder_.clear();
}

NativeImageBuffer* TopControlPane::BackBuffer() const { return gBackBuffer.get(); }
ImageBuffer* TopControlPane::ScratchBuffer() const { return gScratchBuffer.get(); }

// Entries are set to null rather than erased, so the other tab positions keep their indices.
// OnKeyDown skips null entries.
void TopControlPane::ForgetChild(ControlPane* pane) {
    if (!pane) return;
    // The whole subtree leaves with the pane, so references to its descendants go too.
    auto inside = [pane](const ControlPane* p) { return p && (p == pane || pane->IsAncestorOf(p)); };
    if (inside(focusControl_)) focusControl_ = nullptr;
    if (inside(capturedPane_)) capturedPane_ = nullptr;
    if (inside(hoverPane_)) hoverPane_ = nullptr;
    for (ControlPane*& entry : tabOrder_)
        if (inside(entry)) entry = nullptr;
}

// Replaces every occurrence, not just the first, and keeps the vector's length.
void TopControlPane::RemoveFocusable(ControlPane* control) { std::replace(tabOrder_.begin(), tabOrder_.end(), control, static_cast<ControlPane*>(nullptr)); }

// Linear search for the first match, or -1 when the control is absent.
int TopControlPane::FocusableIndex(const ControlPane* control) const {
    const auto it = std::find(tabOrder_.begin(), tabOrder_.end(), control);
    return it == tabOrder_.end() ? -1 : static_cast<int>(it - tabOrder_.begin());
}

bool TopControlPane::OnMouseDown(int x, int y, const ModifierKeys& keys, bool doubleClick, intptr_t extra) {
    ControlPane* target = HitTest({x, y});
    if (!target) return false;
    // With the default rule, pressing any pane other than the focus control drops the focus before
    // the press goes on.
    if (focusControl_ && ShouldDropFocus(focusControl_, target)) ClearFocusControl(true);
    // A press outside the open popup's subtree closes the popup and drops the hover pane.
    if (ControlPane* popup = ActivePopup(); popup && IsOutsidePopup(popup, target)) ClearHover();
    // Closing the popup or dropping the focus may have taken the target out of the tree.
    if (target != this && !IsAncestorOf(target)) return false;
    // A missing window context or a disabled target refuses the press after the focus and popup
    // changes have already happened, and nothing is captured.
    if (!windowContext_ || !target->IsEnabled()) return false;
    PressTargetChosen(target);
    SetCapturedPane(target);
    // The press record is kept even though the target is also told. BeginPress gets window
    // coordinates, while MouseDown gets local ones.
    pressPoint_ = {x, y};
    pressKeys_ = keys;
    pressDoubleClick_ = doubleClick;
    pressExtra_ = extra;
    lastMousePoint_ = {x, y};
    target->BeginPress(windowContext_, x, y, keys, doubleClick, extra);
    Point local{x, y};
    target->WindowToLocal(local);
    target->MouseDown(windowContext_, local.x, local.y);
    return true;
}

void TopControlPane::OnMouseMove(int x, int y, float dx, float dy, const ModifierKeys&, intptr_t) {
    // Moves without a captured pane do nothing here, and they do not update lastMousePoint_.
    if (!windowContext_ || !capturedPane_) return;
    lastMousePoint_ = {x, y};
    lastDx_ = dx;
    lastDy_ = dy;
    Point local{x, y};
    capturedPane_->WindowToLocal(local);
    // The captured pane's drag mode picks the handler. kNoDrag and any other mode still record the
    // point and delta but call nothing.
    switch (capturedPane_->DragMode()) {
    case kPressDrag: capturedPane_->MouseDrag(windowContext_, local.x, local.y); break;
    case kMoveDrag: capturedPane_->DragMove(windowContext_, local.x, local.y); break;
    case kResizeDrag: capturedPane_->DragResize(windowContext_, local.x, local.y); break;
    default: break;
    }
}

void TopControlPane::OnMouseUp(int x, int y, intptr_t) {
    if (windowContext_) {
        // The cursor is shown again on every release with a context, in case a drag hid it.
        windowContext_->ShowMouseCursor(true);
        if (ControlPane* pane = capturedPane_; pane && pane->DragMode() != kNoDrag) {
            Point local{x, y};
            pane->WindowToLocal(local);
            pane->MouseUp(windowContext_, local.x, local.y);
            // MouseUp may release the capture or hand it to another pane. EndPress runs only if
            // the pane still holds it.
            if (capturedPane_ == pane) pane->EndPress();
        }
    }
    // The capture is dropped on every release, even without a context or a drag mode.
    ReleaseCapturedPane();
}

int TopControlPane::OnMouseHover(int x, int y, const ModifierKeys& keys) {
    // A hover pane kept from the last call gets the event without hit-testing.
    ControlPane* target = hoverPane_ ? hoverPane_ : HitTest({x, y});
    int id = 0;
    if (target && windowContext_ && target->IsVisible() && target->IsEnabled()) {
        Point local{x, y};
        target->WindowToLocal(local);
        id = target->MouseHover(windowContext_, local.x, local.y, keys);
        // A negative id keeps the target as the hover pane for the next call. For example, -3
        // keeps it and sets cursor 3; a later 3 clears it and leaves the cursor unchanged.
        hoverPane_ = id < 0 ? target : nullptr;
    }
    const int magnitude = std::abs(id);
    // The cursor shape is the id's magnitude, sent to the window only when it changes. No eligible
    // target means shape 0.
    if (magnitude != cursorId_) {
        cursorId_ = magnitude;
        if (windowContext_) windowContext_->SetCursorShape(magnitude);
    }
    return id;
}

void TopControlPane::OnMouseWheel(int, int, const ModifierKeys&, double, bool) {}

void TopControlPane::SetFocusControl(ControlPane* control, bool flag) {
    // Setting the current focus again changes nothing and sends no notices.
    if (control == focusControl_) return;
    ControlPane* old = focusControl_;
    // The field changes before FocusLost, so the old control already sees another focus while
    // handling it. Any pending key is dropped on every change.
    focusControl_ = control;
    if (old) old->FocusLost(flag);
    ClearPendingKey();
    if (control) control->FocusGained();
}

bool TopControlPane::OnKeyDown(int key, const ModifierKeys& keys) {
    if (key == Key::kTab) {
        const int count = static_cast<int>(tabOrder_.size());
        if (count == 0) return false;
        const int step = keys.shift ? -1 : 1;
        // With no focus, the start lies just outside the list, so the first step lands on 0 going
        // forward or count - 1 going back. A focus missing from the list gives -1, which has the
        // same effect.
        int index = focusControl_ ? FocusableIndex(focusControl_) : (keys.shift ? count : -1);
        // At most count steps, skipping null, hidden and disabled entries. If the focus is the
        // only eligible entry, the last step returns to it; that is a no-op but still returns
        // true.
        for (int tries = 0; tries < count; ++tries) {
            index += step;
            if (index >= count) index = 0;
            if (index < 0) index = count - 1;
            ControlPane* entry = tabOrder_[static_cast<size_t>(index)];
            if (entry && entry->IsVisible() && entry->IsEnabled()) {
                SetFocusControl(entry, true);
                return true;
            }
        }
        return false;
    }
    // Other keys reach the focus control only while it is visible and enabled.
    if (focusControl_ && windowContext_ && focusControl_->IsVisible() && focusControl_->IsEnabled())
        return focusControl_->KeyDown(windowContext_, key, keys);
    return false;
}

bool TopControlPane::OnKeyUp(int key, const ModifierKeys& keys) {
    if (focusControl_ && windowContext_ && focusControl_->IsVisible() && focusControl_->IsEnabled())
        return focusControl_->KeyUp(windowContext_, key, keys);
    return false;
}

void TopControlPane::OpenPopup(ControlPane* popup) {
    // A second popup is ignored while one is open.
    if (ActivePopup() || !popup) return;
    // Only while it is open is the popup in the tree: its notices and repaints go through the root.
    AddChild(popup, true);
    RepaintRect(popup->GetRect());
}

void TopControlPane::ClearHover() {
    if (ControlPane* popup = ClosePopup()) RepaintRect(popup->GetRect());
    hoverPane_ = nullptr;
}

ControlPane* TopControlPane::ActivePopup() const {
    // Only child 0 counts, so a popup child at any other index is not reported.
    ControlPane* head = ChildAt(0);
    return head && head->IsPopup() ? head : nullptr;
}

// Returns the removed popup, or null, so the caller can repaint the area it covered.
ControlPane* TopControlPane::ClosePopup() {
    ControlPane* popup = ActivePopup();
    if (popup) RemoveChild(popup);
    return popup;
}

// The popup itself and any pane below it count as inside.
bool TopControlPane::IsOutsidePopup(ControlPane* popup, ControlPane* target) const { return target != popup && !popup->IsAncestorOf(target); }

void TopControlPane::TickTree() {
    const uint32_t now = Milliseconds();
    // A signed difference, so the pass survives the counter wrapping.
    if (static_cast<int32_t>(now - lastTickTime_) <= 25) return;
    lastTickTime_ = now;
    ControlPane::TickTree();
    if (pendingKey_ && focusControl_ && windowContext_) {
        ModifierKeys keys;
        windowContext_->ReadModifierKeys(keys);
        const int key = pendingKey_;
        // The pending key is delivered once, with the modifiers read now rather than those at the
        // time it was set.
        pendingKey_ = 0;
        focusControl_->KeyDown(windowContext_, key, keys);
    }
    // Also discards the key when no focus control or context could take it.
    pendingKey_ = 0;
}

void TopControlPane::UpdateTree() {
    // Parameters are published before the children update, and the change flags are cleared after
    // it.
    PublishParameters(false);
    ControlPane::UpdateTree();
    ClearChanged();
    // The index does not advance after a deletion, because the next child moves into slot i. The
    // rect is read before deleting, for the repaint.
    for (int i = 0; i < ChildCount();) {
        ControlPane* child = ChildAt(i);
        // A suspended pane that holds the capture, itself or deeper down, lives until the release.
        if (child->IsSuspended() && capturedPane_ != child && !child->IsAncestorOf(capturedPane_)) {
            const Rect rect = child->GetRect();
            DeleteChild(child);
            RepaintRect(rect);
            continue;
        }
        ++i;
    }
}
