#include "ui/panels/PresetTray.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/ScrollPane.h"

PresetTray::PresetTray(ControlPane* parent, const Rect& rect, const char* title, ParameterOwner*) : ControlPane(parent, rect) {
    SetTitle(title);
    SetId('pres');
    scroller_ = new ScrollPane(this, {0, 0, rect.Width(), rect.Height()}, 0, 14, 0xFF262626, false);
    scroller_->RightAnchor() = {2, 0};
    scroller_->BottomAnchor() = {2, 0};
    AddChild(scroller_, true);
    scroller_->AddContent(new ControlPane(scroller_->GetViewPane(), {0, 0, rect.Width() - 14, 2 * rect.Height()}));
}

void PresetTray::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    buffer.FillRect(offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height(), 0xFF262626, 256, nullptr);
}
