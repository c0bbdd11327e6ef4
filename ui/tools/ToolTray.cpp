#include "ui/tools/ToolTray.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ScrollPane.h"

ToolTray::ToolTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner*) : ControlPane(parent, rect) {
    SetTitle(title);
    scroller_ = new ScrollPane(this, {0, 0, rect.Width(), rect.Height()}, 0, 14, 0xFF2E2E2E, false);
    scroller_->RightAnchor() = {2, 0};
    scroller_->BottomAnchor() = {2, 0};
    AddChild(scroller_, true);
    // The palette page: as tall as the categories' items need.
    scroller_->AddContent(new ControlPane(scroller_->GetViewPane(), {0, 0, rect.Width() - 14, 2 * rect.Height()}));
}

void ToolTray::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), ColorGray25, 256, nullptr);
}

void ToolTray::RefreshPalette() {
    scroller_->LayoutChildren();
    SetNeedsUpdate(true);
}
