#pragma once
// Making a panel's widgets, and owning the ones it shows and hides.
#include <new>
#include <utility>

#include "platform/ExceptionInfo.h"
#include "ui/toolkit/ControlPane.h"

// A new widget, or the resource failure the editor reports when memory runs out (a failed
// allocation is said to the user, never a crash half-way through building a panel).
template <class Pane, class... Args>
Pane* NewPane(Args&&... args) {
    Pane* pane = new (std::nothrow) Pane(std::forward<Args>(args)...);
    if (!pane) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    return pane;
}

// A child its parent shows and hides (AddChild, RemoveChild): owned here, shown or not, and deleted
// with the parent, so a pane that is hidden when the parent goes is not left behind.
template <class Pane>
class SwitchedChild {
public:
    explicit SwitchedChild(ControlPane& parent) : parent_(parent) {}
    ~SwitchedChild() { reset(); }
    SwitchedChild(const SwitchedChild&) = delete;
    SwitchedChild& operator=(const SwitchedChild&) = delete;

    // Takes pane, made for the parent, shown or not; the pane held before goes.
    void reset(Pane* pane = nullptr) {
        if (pane == pane_) return;
        if (pane_) {
            if (parent_.HasChild(pane_)) parent_.RemoveChild(pane_);
            delete pane_;
        }
        pane_ = pane;
    }
    SwitchedChild& operator=(Pane* pane) {
        reset(pane);
        return *this;
    }
    Pane* get() const { return pane_; }
    Pane* operator->() const { return pane_; }
    operator Pane*() const { return pane_; }

private:
    ControlPane& parent_;
    Pane* pane_ = nullptr;
};
