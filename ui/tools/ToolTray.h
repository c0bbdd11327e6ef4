#pragma once
#include "ui/toolkit/ControlPane.h"

class ParameterOwner;
class ScrollPane;

// The tool palette tray: a scroll pane of palette items by category. The palette's pages come with
// the tool panels; the tray stands in its place, scrolls and answers the look pane's calls.
class ToolTray : public ControlPane, public TitleString {
public:
    ToolTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner* params);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void RefreshPalette();
    ScrollPane* Scroller() const { return scroller_; }

    // The closed position's anchor: the tray lies this far beyond the pane's edge while closed.
    ControlPane::Anchor hiddenPosition;

private:
    ScrollPane* scroller_ = nullptr;
};
