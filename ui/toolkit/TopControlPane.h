#pragma once
#include "app/model/ParameterOwner.h"
#include "ui/toolkit/ControlPane.h"

#include <vector>

// The root of a window's pane tree: it receives the window's events inside a WindowContext, routes
// presses to the deepest enabled pane (which captures the moves and the release), keys to the focus
// control with Tab along the tab order, and runs the timer passes. Its own settings are parameters.
class TopControlPane : public ControlPane, public ParameterOwner {
public:
    explicit TopControlPane(const Rect& rect);
    ~TopControlPane() override;

    WindowContext* GetWindowContext() const override { return windowContext_; }
    NativeImageBuffer* BackBuffer() const override;
    ImageBuffer* ScratchBuffer() const override;
    void TickTree() override;
    void UpdateTree() override;

    // Called for every pane taken out of the tree: drops every reference into its subtree.
    virtual void ForgetChild(ControlPane* pane);
    virtual void AttachWindowContext(WindowContext* context) { windowContext_ = context; }
    virtual void DetachWindowContext() { windowContext_ = nullptr; }
    virtual bool OnMouseDown(int x, int y, const ModifierKeys& keys, bool doubleClick, intptr_t extra);
    virtual void OnMouseMove(int x, int y, float dx, float dy, const ModifierKeys& keys, intptr_t extra);
    virtual void OnMouseUp(int x, int y, intptr_t extra);
    virtual int OnMouseHover(int x, int y, const ModifierKeys& keys);
    virtual void OnMouseWheel(int x, int y, const ModifierKeys& keys, double steps, bool vertical);
    virtual void PressTargetChosen(ControlPane*) {}
    // The window lost the keyboard (after any press in progress was ended).
    virtual void OnWindowFocusLost() {}
    // Pointer motion without a press: a root in a mode the pointer steers (the trackball mode) says so.
    virtual bool WantsPointerMotion() const { return false; }
    virtual void SetCapturedPane(ControlPane* pane) { capturedPane_ = pane; }
    virtual void ReleaseCapturedPane() { capturedPane_ = nullptr; }
    virtual ControlPane* CapturedPane() const { return capturedPane_; }
    virtual void LastMousePoint(Point& point) const { point = lastMousePoint_; }
    virtual void LastMouseDelta(float& dx, float& dy) const { dx = lastDx_; dy = lastDy_; }
    virtual void SetFocusControl(ControlPane* control, bool flag);
    virtual void ClearFocusControl(bool flag) { SetFocusControl(nullptr, flag); }
    virtual ControlPane* FocusControl() const { return focusControl_; }
    virtual bool ShouldDropFocus(ControlPane* focus, ControlPane* target) const { return focus != target; }
    // A field's typed value lies outside its range (range as "0 - 10"): true when the root told the
    // user and the field keeps its value, false when the field holds the value to its range itself.
    virtual bool RefuseValue(const std::string& range) {
        (void)range;
        return false;
    }
    virtual bool OnKeyDown(int key, const ModifierKeys& keys);
    virtual bool OnKeyUp(int key, const ModifierKeys& keys);
    virtual void SetPendingKey(int key) { pendingKey_ = key; }
    // A key held for the next tick keeps the timer.
    bool WantsTicks() const override { return ControlPane::WantsTicks() || pendingKey_ != 0; }
    virtual void ClearPendingKey() { pendingKey_ = 0; }
    virtual void ClearFocusables() { tabOrder_.clear(); }
    virtual void AddFocusable(ControlPane* control) { tabOrder_.push_back(control); }
    virtual void RemoveFocusable(ControlPane* control);
    virtual int FocusableIndex(const ControlPane* control) const;
    virtual void OpenPopup(ControlPane* popup);
    virtual void ClearHover();
    virtual ControlPane* ActivePopup() const;
    virtual ControlPane* ClosePopup();
    virtual bool IsOutsidePopup(ControlPane* popup, ControlPane* target) const;
    // A colour picked on an image view (fractions of the image's width and height, the region's
    // signed extent 0 for one pixel); the editor's main panel hands it to its colour picker.
    virtual void PickColorAt(double, double, double, double) {}

    ControlPane* HoverPane() const { return hoverPane_; }
    int FocusableCount() const { return static_cast<int>(tabOrder_.size()); }

private:
    WindowContext* windowContext_ = nullptr;
    ControlPane* capturedPane_ = nullptr;
    ControlPane* focusControl_ = nullptr;
    ControlPane* hoverPane_ = nullptr;
    Point lastMousePoint_;
    float lastDx_ = 0, lastDy_ = 0;
    std::vector<ControlPane*> tabOrder_;
    uint32_t lastTickTime_ = 0;
    int pendingKey_ = 0;
    int cursorId_ = 0;
    // The root's own record of the last press.
    Point pressPoint_;
    ModifierKeys pressKeys_;
    bool pressDoubleClick_ = false;
    intptr_t pressExtra_ = 0;
};

// The shared back buffer (all repaints are drawn into it, tile by tile) and the scratch buffer, one
// each for the whole program; a failed allocation throws App::ExceptionInfo {14}.
void EnsureBackBuffer(int width, int height);
void FreeBackBuffer();
void EnsureScratchBuffer(int width, int height);
void FreeScratchBuffer();
