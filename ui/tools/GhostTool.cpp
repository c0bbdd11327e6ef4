#include "ui/tools/GhostTool.h"

#include "platform/ExceptionInfo.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolFactory.h"

namespace {
constexpr double kFadeSeconds = 0.2;

struct Panes {
    MainPanel* panel = nullptr;
    LookPane* look = nullptr;
    ToolChain* chain = nullptr;
};

Panes FindPanes(const ToolPane& ghost) {
    Panes p;
    p.panel = ghost.Host();
    p.look = p.panel ? p.panel->GetLookPane() : nullptr;
    p.chain = p.look ? dynamic_cast<ToolChain*>(p.look->Chain()) : nullptr;
    return p;
}
}  // namespace

void GhostTool::DragMoved() {
    const Panes p = FindPanes(*this);
    if (!p.panel || !p.look || !p.chain) return;
    // A palette item over the picture goes to the end of the column of the camera's zone under it.
    if (dragState == 0) {
        if (const int zone = p.panel->CameraZoneUnder(this); zone >= 0) {
            p.chain->SetDropColumn(this, zone);
            accepted = true;
            return;
        }
    }
    accepted = p.chain->TrackDrop(this);
    if (dragState == 1) p.panel->HighlightTrashCan(!accepted);
}

void GhostTool::MouseUp(WindowContext*, int, int) {
    if (DragMode() != kMoveDrag) return;
    Rect target = GetRect();
    try {
        const Panes p = FindPanes(*this);
        if (!p.panel || !p.look || !p.chain) throw App::ExceptionInfo{14, {}};
        bool placed = false;
        if (accepted) {
            Rect where = GetRect();
            ParentToWindow(where);
            ToolControl* control = CreateChainToolControl(nullptr, where, toolId);
            if (!control) throw App::ExceptionInfo{14, {}};
            control->CopyValuesFrom(*this);
            int index = -1;
            Rect placedRect = where;
            placed = p.chain->PlaceAtDropPosition(control, placedRect, index);
            if (!placed) {
                delete control;
            } else {
                // The new tool glides into its slot while the ghost fades over it.
                control->GetWindowRect(target);
                WindowToParent(target);
            }
        }
        if (!placed && dragState == 0) target = home;
        p.chain->EndInsert(placed || dragState == 1);
        p.panel->HighlightTrashCan(false);
        p.look->HideCamera();
    } catch (const App::ExceptionInfo&) {
        // Missing panes or no tool: the chain stays as it was, and the ghost still fades out.
    }
    FadeOutTo({target.left, target.top}, 0.0);
}

void GhostTool::FadeOutTo(Point point, double opacity) {
    const Rect r = GetRect();
    AnimateOpacityTo(opacity, kFadeSeconds);
    AnimateRectTo(r.Offset(point.x - r.left, point.y - r.top), kFadeSeconds);
    SetState(kDisabled);
}

void GhostTool::SnapBack(bool toPressPlace) {
    const Rect r = GetRect();
    FadeOutTo(toPressPlace ? Point{home.left, home.top} : Point{r.left, r.top}, 0.0);
}

// A suspended ghost is no longer drawn nor hit, and the root frees it on its next update pass.
void GhostTool::OpacityAnimationFinished() { SetSuspended(true); }
