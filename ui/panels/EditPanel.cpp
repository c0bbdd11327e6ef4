#include "ui/panels/EditPanel.h"

#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Palette.h"

void EditPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect area{offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()};
    buffer.FillRect(area.left, area.top, area.right, area.bottom, ColorGray25, 256, nullptr);
    // A covered panel is dimmed: its tool or the whole look is bypassed.
    if (covered_) buffer.FillRect(area.left, area.top, area.right, area.bottom, ColorBlack, 128, nullptr);
}
