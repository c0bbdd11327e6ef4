#pragma once
// Making a panel's widgets.
#include <new>
#include <utility>

#include "platform/ExceptionInfo.h"
#include "ui/toolkit/ControlPane.h"

// A new widget nobody owns yet: for a copy its caller keeps or deletes (a clone an undo step holds).
// A failed allocation is the resource failure the editor reports (said to the user, never a crash
// half-way through building a panel).
template <class Pane, class... Args>
Pane* NewUnownedPane(Args&&... args) {
    Pane* pane = new (std::nothrow) Pane(std::forward<Args>(args)...);
    if (!pane) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
    return pane;
}

// A new widget, owned by the parent it was built for (deleted with it, shown or not).
template <class Pane, class... Args>
Pane* NewPane(Args&&... args) {
    Pane* pane = NewUnownedPane<Pane>(std::forward<Args>(args)...);
    if (ControlPane* parent = static_cast<ControlPane*>(pane)->Parent()) parent->Own(pane);
    return pane;
}
