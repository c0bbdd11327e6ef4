#include "ui/tools/GhostTool.h"

#include <memory>

#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/tools/ToolChain.h"
#include "ui/tools/ToolFactory.h"

namespace {
constexpr double kFadeSeconds = 0.2;

struct Panes {
    EditorServices* panel = nullptr;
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
    // Outside an editor's look tab the ghost only fades out.
    if (const Panes p = FindPanes(*this); p.panel && p.look && p.chain) {
        bool placed = false;
        if (accepted) {
            Rect where = GetRect();
            ParentToWindow(where);
            std::unique_ptr<ToolControl> control(CreateChainToolControl(nullptr, where, toolId, GetPipeline()));
            if (control) {
                control->CopyValuesFrom(*this);
                int index = -1;
                Rect placedRect = where;
                placed = p.chain->PlaceAtDropPosition(control.get(), placedRect, index);
            } else {
                // A tool taken from the chain leaves it, as one dropped on the trash does: the step
                // can be undone.
                p.panel->SayToolNotAdded();
            }
            if (placed) {
                // The new tool glides into its slot while the ghost fades over it.
                control.release()->GetWindowRect(target);
                WindowToParent(target);
            }
        }
        if (!placed && dragState == 0) target = home;
        p.chain->EndInsert(placed || dragState == 1);
        p.panel->HighlightTrashCan(false);
        p.look->HideCamera();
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
