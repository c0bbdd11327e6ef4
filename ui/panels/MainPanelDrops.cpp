// Where tools dragged from the palette, the chain or the I/O tray land, and the camera's zones
// while they are dragged over the picture.
#include <cstring>
#include <new>
#include <string>

#include "app/model/TextCatalog.h"
#include "platform/ExceptionInfo.h"
#include "ui/panels/IOPanes.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/PresetTray.h"
#include "ui/panels/ToolViews.h"
#include "ui/toolkit/BigCamera.h"
#include "ui/toolkit/ScrollPane.h"

namespace {

// Shared by every failed drop and by SayToolNotAdded; the catalog text has a built-in fallback.
const char* ToolNotAdded() { return CatalogText("err.tool.add", "The tool could not be added to the look."); }

bool Overlaps(const Rect& a, const Rect& b) { return !Intersect(a, b).IsEmpty(); }

}  // namespace

void MainPanel::SayToolNotAdded() { ShowError(ToolNotAdded()); }

// Never inserts the dragged pane itself: it builds a new tool at the dragged pane's window rect
// and inserts that. Returns true only when the chain accepts the copy; otherwise a ghost snaps
// back.
bool MainPanel::DropGhostTool(ToolPane* dragged) {
    if (!LookReady() || !dragged) return false;
    ToolPane* ghost = dragged->IsGhost() ? dragged : nullptr;
    Rect r;
    dragged->GetWindowRect(r);
    Rect inLook = r;
    // The same rect in look pane coordinates, used only for the test against the tool tray.
    lookPane_->WindowToLocal(inLook);
    const ControlPane* tray = lookPane_->GetToolTray();
    bool handled = false;
    // A ghost let go over the palette went back to it.
    if (!ghost || !tray || !tray->IsVisible() || !Overlaps(tray->GetRect(), inLook)) {
        ToolPane* tool = nullptr;
        try {
            ToolChainView* chain = lookPane_->Chain();
            // A missing chain throws, so it ends in the same error message as a failed NewTool.
            if (!chain) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
            tool = tools_.NewTool(this, nullptr, r, dragged->toolId);
            if (!tool) throw App::ExceptionInfo(App::ExceptionInfo::kResource);
            // A dragged pane with no parameters gives the new tool its declared defaults;
            // otherwise the new tool takes the dragged pane's values.
            if (dragged->Count() == 0) tool->DeclareParameters();
            else tool->CopyParameters(*dragged);
            std::string title;
            dragged->GetTitle(title);
            tool->SetTitle(title.c_str());
            std::memcpy(tool->userName, dragged->userName, sizeof tool->userName);
            // A user tool's face holds its stored icon, which a fresh render would lose.
            tool->CopyFaceFrom(*dragged);
            Rect placed;
            int index = -1;
            // On success the chain owns the tool, so the pointer is cleared to keep the delete
            // below from freeing it.
            if (chain->InsertTool(tool, dragged->category, placed, index)) {
                tool = nullptr;
                chain->EndInsert(true);
                handled = true;
            }
        } catch (const std::bad_alloc&) {
            // Running out of memory adds the reason to the message; every other exception gets the
            // plain message.
            ShowError(WithReason(ToolNotAdded(), OutOfMemoryReason()));
        } catch (...) {
            ShowError(ToolNotAdded());
        }
        // Frees the new tool whenever the chain did not take it, including after an exception;
        // after a successful insert it is null.
        delete tool;
    }
    if (!handled && ghost) ghost->SnapBack(true);
    return handled;
}

// Returns the camera zone under the dragged item, or -1 with the camera hidden.
int MainPanel::CameraZoneUnder(ControlPane* dragged) {
    if (!LookReady()) return -1;
    // DropTargetAt reports the image area only when none of the earlier parts is under the
    // 11-by-11 square around the pointer (r = 5), and the item must not be over the tool tray.
    if (DropTargetAt(nullptr, 5) == 'imag' && DropTargetOf(dragged) != 'tool') {
        lookPane_->ShowCamera(0);
        if (BigCamera* camera = lookPane_->Camera(); camera && camera->TrackDrop(dragged)) return camera->HighlightedZone();
    }
    lookPane_->HideCamera();
    return -1;
}

// The square must be in look pane coordinates. Parts are tested in a fixed order and the first
// overlap wins, so a square over both the trash can and the image area reports the trash can.
// Returns 0 when nothing is hit.
uint32_t MainPanel::DropTargetIn(const Rect& square, bool withTrash) const {
    const ControlPane* parts[5] = {lookPane_->GetTrashCan(), lookPane_->GetToolTray(), lookPane_->GetPresetTray(),
                                   lookPane_->ChainView(), lookPane_->ImageArea()};
    static constexpr uint32_t kIds[5] = {'trsh', 'tool', 'pres', 'tchn', 'imag'};
    for (int i = 0; i < 5; ++i) {
        // A hidden part takes nothing: the compact layout keeps the chain view and the trays alive.
        if (!parts[i] || !parts[i]->IsVisible() || (i == 0 && !withTrash)) continue;
        if (Overlaps(parts[i]->GetRect(), square)) return kIds[i];
    }
    return 0;
}

uint32_t MainPanel::DropTargetAt(const Point* p, int r) const {
    if (!LookReady()) return 0;
    Point at;
    if (p) at = *p;
    else LastMousePoint(at);
    // Right and bottom are one past the centre's reach: a point at (100, 40) with r = 5 gives {95,
    // 35, 106, 46}.
    Rect square{at.x - r, at.y - r, at.x + r + 1, at.y + r + 1};
    lookPane_->WindowToLocal(square);
    return DropTargetIn(square, true);
}

uint32_t MainPanel::DropTargetOf(ControlPane* dragged) const {
    if (!LookReady() || !dragged) return 0;
    Rect r;
    dragged->GetBounds(r);
    dragged->LocalToWindow(r);
    lookPane_->WindowToLocal(r);
    const auto* tool = dynamic_cast<const ToolPane*>(dragged);
    // The trash can counts only for a tool dragged out of the chain; any other item never reports
    // it.
    return DropTargetIn(r, tool && tool->DraggedFromChain());
}

void MainPanel::DropIOTool(ToolPane* control) {
    // When the current tab has no input pane, the drop does nothing and a ghost returns to where
    // it came from.
    InputPane* pane = PaneOfTab(currentTab_);
    if (pane) pane->DropIOTool(control);
    else if (control && control->IsGhost()) control->SnapBack(true);
}
