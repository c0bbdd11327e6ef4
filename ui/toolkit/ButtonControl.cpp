/*
 * Draws and drives a push or toggle button. MouseDown flips down_ and, for a bound parameter,
 * edits its step and syncs. MouseDrag tracks the pointer only for a momentary button, and MouseUp
 * sends the command and returns a momentary button's parameter to step 0. SyncFromParameters
 * copies the step back into down_, and Draw shows down_ either as half of a face image or as a
 * framed label.
 */
#include "ui/toolkit/ButtonControl.h"

#include "app/model/Parameter.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/TopControlPane.h"

ButtonControl::ButtonControl(ControlPane* parent, const Rect& rect, ImageBuffer* faceImage, bool toggle,
                             const BitmapFont* font)
    : ControlPane(parent, rect), faceImage_(faceImage), font_(font), toggle_(toggle), downColour_(ColorGray204) {}

ButtonControl::~ButtonControl() = default;

void ButtonControl::FocusGained() { SetNeedsUpdate(true); }

void ButtonControl::FocusLost(bool) { SetNeedsUpdate(true); }

void ButtonControl::MouseDown(WindowContext*, int, int) {
    tracking_ = true;
    down_ = !down_;
    Repaint();
    if (Parameter* p = BoundParameter(0)) {
        // The sync afterwards sets down_ from the parameter's step, so what the parameter holds
        // decides the face.
        p->EditStep(down_ ? 1 : 0);
        SyncAndRepaint();
    }
    NotifyValueChanged(this, 0);
}

void ButtonControl::MouseDrag(WindowContext*, int x, int y) {
    if (toggle_) return;
    Rect bounds;
    GetBounds(bounds);
    // Repaints only when the pointer crosses the edge.
    const bool inside = bounds.Contains({x, y});
    if (inside != down_) {
        down_ = inside;
        Repaint();
    }
}

void ButtonControl::MouseUp(WindowContext*, int, int) {
    tracking_ = false;
    if (toggle_) {
        Repaint();
        NotifyCommand(this);
        return;
    }
    if (down_) {
        down_ = false;
        Repaint();
        NotifyCommand(this);
    } else {
        Repaint();
    }
    // Reached only by a momentary button, whose parameter returns to step 0 even after a release
    // outside.
    if (Parameter* p = BoundParameter(0)) {
        p->EditStep(0);
        SyncAndRepaint();
    }
}

bool ButtonControl::SyncFromParameters() {
    Parameter* p = BoundParameter(0);
    if (!p) return false;
    const bool on = p->Step() != 0;
    if (on == down_) return false;
    down_ = on;
    return true;
}

void ButtonControl::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect bounds = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    const bool enabled = IsEnabled();
    const TopControlPane* root = RootPane();
    const bool focused = enabled && root && root->FocusControl() == this;

    if (faceImage_) {
        // The face holds two frames side by side: a 40-wide image gives half 20, up frame [0, 20)
        // and down frame [20, 40), centred across the bounds.
        const int half = faceImage_->Width() >> 1;
        const Rect source = down_ ? Rect{half, 0, 2 * half, faceImage_->Height()} : Rect{0, 0, half, faceImage_->Height()};
        faceImage_->BlendBuffer(source, buffer, bounds.left + ((bounds.Width() - half) >> 1), bounds.top,
                                enabled ? 256 : 150, &area);
        return;
    }

    const int opacity = enabled ? 256 : 180;
    if (focused) buffer.FrameRect(bounds, ColorWhite, 2, opacity, &area);
    else buffer.FrameRect(bounds, down_ ? ColorGray76 : ColorGray128, 1, opacity, &area);

    Rect inner{bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2};
    // A fill colour with a non-zero alpha byte fills one pixel inside the frame; without one, only
    // the down state fills, two pixels in.
    if (fillColour_ >> 24) {
        inner = {bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - 1};
        buffer.FillRect(inner.left, inner.top, inner.right, inner.bottom, down_ ? downColour_ : fillColour_, opacity,
                        &area);
    } else if (down_) {
        buffer.FillRect(inner.left, inner.top, inner.right, inner.bottom, downColour_, opacity, &area);
    }

    // Empty labels take their defaults at the first draw, so the getters return "On" and "Off"
    // only after one.
    if (offLabel_.empty()) offLabel_ = "Off";
    if (onLabel_.empty()) onLabel_ = "On";
    Labeler& labeler = Labeler::Shared();
    labeler.SetFont(font_ ? font_ : GetFont10_13());
    labeler.DrawText(buffer, down_ ? onLabel_ : offLabel_, inner, Labeler::kCentre, down_ ? ColorBlack : ColorGray179,
                     ColorBlack, true, &area, opacity);
}
