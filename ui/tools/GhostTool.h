#pragma once
#include "ui/tools/ToolControl.h"

// The semi-transparent copy of a tool that follows the pointer while a palette item or a chain tool
// is dragged: it tracks a place in the chain and, on release, becomes a tool there or fades back.
class GhostTool : public ToolControl {
public:
    using ToolControl::ToolControl;

    bool IsGhost() const override { return true; }
    void MouseDown(WindowContext*, int, int) override {}
    // A ghost follows the pointer; it never starts a drag of its own.
    void MouseDrag(WindowContext* context, int x, int y) override { DragMove(context, x, y); }
    void MouseUp(WindowContext* context, int x, int y) override;
    void DragMoved() override;
    void OpacityAnimationFinished() override;
    void Tick(WindowContext*) override {}

    // Takes no more events once fading.
    void FadeOutTo(Point point, double opacity) override;
    void SnapBack(bool toPressPlace) override;
    bool DraggedFromChain() const override { return dragState == 1; }

    // The last tracking found a place for the tool.
    bool accepted = false;
    // 1 when the ghost was made from a tool of the chain (only then is the trash can a target), 0 for a
    // palette item or a user tool.
    int dragState = 0;
    // The ghost's rectangle when the drag began.
    Rect home;
};
