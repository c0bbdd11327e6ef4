/*
 * Lays the camera picture's six decoded zone masks over the panel and tracks tool drops onto them.
 * ZoneRect centres the design rectangles in the panel and keeps zones 0 and 4 inside it. TrackDrop
 * uses those rectangles with the drop host to pick the highlighted zone. Draw in mode 0 paints
 * each mask, white for the highlight, over half-opacity grey.
 */
#include "ui/toolkit/BigCamera.h"

#include "ui/toolkit/AlphaMask.h"
#include "ui/toolkit/CameraMasks.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"

namespace {

// Halves, rounding toward minus infinity, so -3 gives -2 where plain division gives -1.
int FloorHalf(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

BigCamera::BigCamera(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect) {
    for (int z = 0; z < kZoneCount; ++z) masks_[z] = CameraMasks::Decode(z);
}

void BigCamera::SetMode(int mode) {
    highlight_ = -1;
    mode_ = mode;
    Layout();
    SetNeedsUpdate(true);
}

void BigCamera::ZoneRect(int zone, Rect& rect) const {
    if (zone < 0 || zone >= kZoneCount) return;
    Rect bounds;
    GetBounds(bounds);
    const int w = bounds.Width(), h = bounds.Height();
    int dx = 0, dy = 0;
    if (w > 0 && h > 0) {
        // Centres the 857 x 266 picture; zone 0 starts at x 91 of it, hence the 675.
        dx = bounds.left + FloorHalf(w - 675) - 91;
        dy = bounds.top + FloorHalf(h - CameraMasks::kPictureHeight);
    }
    Rect r = CameraMasks::DesignRect(zone).Offset(dx, dy);
    // The person and the reel stay inside a panel narrower than the picture.
    if (zone == 0 && r.left < bounds.left) r = r.Offset(bounds.left - r.left, 0);
    if (zone == 4 && r.right > bounds.right) r = r.Offset(bounds.right - r.right, 0);
    rect = r;
}

bool BigCamera::TrackDrop(ControlPane* dragged) {
    int zone = -1;
    bool accepted = false;
    WindowContext* context = GetWindowContext();
    if (dropHost_ && context) {
        Point p;
        context->CursorPosition(p);
        WindowToLocal(p);
        Rect bounds;
        GetBounds(bounds);
        if (bounds.Contains(p))
            for (int z = 0; z < 5 && !accepted; ++z) {
                Rect r;
                ZoneRect(z, r);
                if (r.Contains(p) && dropHost_->AcceptsCategory(dragged, z)) {
                    zone = z;
                    accepted = true;
                }
            }
        // Off every accepting zone, or outside the panel, the tray's current category is the
        // target if it takes the tool.
        if (!accepted) {
            const int c = dropHost_->CurrentCategory();
            if (c >= 0 && dropHost_->AcceptsCategory(dragged, c)) {
                zone = c;
                accepted = true;
            }
        }
    }
    // With no host, zone stays -1, so any highlight is cleared.
    if (zone != highlight_) {
        highlight_ = zone;
        SetNeedsUpdate(true);
    }
    return accepted;
}

void BigCamera::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    if (mode_ == 0) {
        buffer.FillRect(b.left, b.top, b.right, b.bottom, kCoverGrey, 128, &area);
        // Drawn from 5 down to 0, so the silhouette lies beneath and lower-numbered zones end on
        // top.
        for (int z = kZoneCount - 1; z >= 0; --z) {
            Rect r;
            ZoneRect(z, r);
            const AlphaMask mask{r.Width(), r.Height(), r.Width(), masks_[z].data()};
            mask.Draw(0, 0, r.Width(), r.Height(), buffer, b.left + r.left, b.top + r.top, z == highlight_ ? ColorWhite : ColorBlack,
                      256, &area);
        }
    } else if (mode_ == 1 && Opacity() > 0) {
        buffer.FillRect(b.left, b.top, b.right, b.bottom, kCoverGrey, static_cast<int>(256 * Opacity()), &area);
    }
}
