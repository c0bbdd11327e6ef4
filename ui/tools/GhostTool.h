#pragma once
#include "ui/tools/ToolControl.h"

// A palette item dragged out of a tray, or a chain tool being dragged (drag state 1: only then is
// the trash can a drop target).
class GhostTool : public ToolControl {
public:
    using ToolControl::ToolControl;

    bool IsGhost() const override { return true; }
    // A ghost follows the pointer; it never starts a drag of its own.
    void MouseDrag(WindowContext* context, int x, int y) override { DragMove(context, x, y); }
    // Back to the item's place in the palette.
    void SnapBack(bool animate);

    int dragState = 0;
    Rect home;
};
