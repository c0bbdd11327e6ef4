#include "ui/tools/ToolControl.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Palette.h"

ToolControl::ToolControl(ControlPane* parent, const Rect& rect, ToolId id, int category)
    : ControlPane(parent, rect), toolId(id), category(category) {}

ToolControl::~ToolControl() = default;

void ToolControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b{offset.x - clip.left, offset.y - clip.top, offset.x - clip.left + GetRect().Width(),
                 offset.y - clip.top + GetRect().Height()};
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    buffer.FillRect(b.left, b.top, b.right, b.bottom, selected ? ColorGray102 : ColorGray76, 256, &area);
    buffer.FrameRect(b, selected ? ColorGold : ColorGray25, 1, 256, &area);
}
