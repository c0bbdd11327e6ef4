#pragma once
#include "ui/toolkit/ControlPane.h"

class ParameterOwner;
class ScrollPane;

// The look library browser in the look pane's left column. Its categories, sample pictures and
// thumbnails come with the look library's browser; this one stands in the column and scrolls.
class PresetTray : public ControlPane, public TitleString {
public:
    PresetTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner* params);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void Reload() { SetNeedsUpdate(true); }
    void ServiceThumbnails() {}
    void ShowSampleView() { SetNeedsUpdate(true); }
    ScrollPane* Scroller() const { return scroller_; }

    // The closed position's anchor: the tray lies this far beyond the pane's edge while closed.
    ControlPane::Anchor hiddenPosition;

private:
    ScrollPane* scroller_ = nullptr;
};
