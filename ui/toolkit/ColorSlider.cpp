/*
 * Channel sliders of the colour picker, and its lightness slider. A ColorSlider paints a face
 * image once per colour, a gamma-encoded ramp from black up to its colour, and draws that face
 * with a capsule thumb on top. With full range the ramp follows the slider curve and turns into a
 * gradient to white beyond linear value 1. Inside a ColorPicker, setting a position does not move
 * the slider: it asks the picker to change the channel. The picker's sync then brings the position
 * and the face back. LumSlider does the same for the picker's lightness and rebuilds its face
 * whenever the hue or saturation changes.
 */
#include "ui/toolkit/ColorSlider.h"

#include "app/model/ColorSliderCurve.h"
#include "core/imaging/ColorConversion.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <cmath>

namespace {

// Margin in pixels: the track's ends stand this far in along the slider, and the face is drawn
// this far in across it.
constexpr int kEndInset = 4;

// Rounds to whole thousandths, so 0.4996 and 0.5004 both give 500 and compare equal; syncs use it
// to ignore changes too small to show.
int Thousandths(double v) { return static_cast<int>(v * 1000 + 0.5); }

// Gamma-encodes a linear grey with exponent 1/2.2 (0.5 becomes about 0.73) and returns one byte,
// since all three channels are equal.
uint8_t GreyByte(double linear) {
    ColorTriple t;
    t.v[0] = t.v[1] = t.v[2] = std::pow(linear, 1 / 2.2);
    uint8_t r, g, b;
    t.ToBytes(&r, &g, &b);
    return r;
}

}  // namespace

// The thumb is 8 pixels and the track runs along the middle line. A vertical track runs from the
// bottom to the top, so position 0 is at the bottom.
ColorSlider::ColorSlider(ControlPane* parent, const Rect& rect, bool fullRange) : Slider(parent, rect), fullRange_(fullRange) {
    const int w = rect.Width(), h = rect.Height();
    thumbSize_ = 8;
    if (horizontal_) {
        trackStart_ = {kEndInset, h / 2};
        trackEnd_ = {w - kEndInset, h / 2};
    } else {
        trackStart_ = {w / 2, h - kEndInset};
        trackEnd_ = {w / 2, kEndInset};
    }
}

// Null when the parent is not a ColorPicker; the slider then behaves as a plain Slider.
ColorPicker* ColorSlider::Picker() const { return dynamic_cast<ColorPicker*>(Parent()); }

// The face is cleared before the size check, so a zero-sized slider ends up with an empty face and
// Draw skips it. Only whether each channel byte of the colour is non-zero counts, not its size:
// 0xFF800000 and 0xFFFF0000 both give a pure red ramp.
void ColorSlider::SetColour(uint32_t colour) {
    faceColour_ = colour;
    const int w = GetRect().Width(), h = GetRect().Height();
    const int faceW = horizontal_ ? w : w - 2 * kEndInset, faceH = horizontal_ ? h - 2 * kEndInset : h;
    face_.Allocate(faceW, faceH, false);
    face_.FillRect(0, 0, faceW, faceH, 0, 256, nullptr);
    if (faceW <= 0 || faceH <= 0) return;
    const int n = horizontal_ ? faceW : faceH;
    const uint32_t alpha = colour & 0xFF000000u;
    int i = 0;
    for (; i < n; ++i) {
        // With a single pixel, p is 0, which avoids a division by zero.
        const double p = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        const double u = fullRange_ ? SliderToLinearValue(p) : p;
        // In full range the loop stops at the first pixel past linear 1, which leaves i at the
        // start of the overbright part.
        if (u > 1) break;
        const uint32_t g = GreyByte(u);
        const uint32_t pixel = alpha | ((colour & 0xFF0000u) ? g << 16 : 0) | ((colour & 0xFF00u) ? g << 8 : 0) | ((colour & 0xFFu) ? g : 0);
        if (horizontal_)
            face_.FillRect(i, 0, i + 1, faceH, pixel, 256, nullptr);
        else
            face_.FillRect(0, faceH - 1 - i, faceW, faceH - i, pixel, 256, nullptr);
    }
    // Vertical rows count upward from faceH-1, so the overbright part covers rows 0 to n-i at the
    // top.
    if (fullRange_ && i < n) {
        // The overbright part ramps on from the slider's colour to white.
        if (horizontal_)
            face_.FillHorizontalGradient(i, 0, n, faceH, {colour, ColorWhite, true, true}, nullptr);
        else
            face_.FillVerticalGradient(0, 0, faceW, n - i, {ColorWhite, colour, true, true}, nullptr);
    }
}

// The thumb is white while pressed and grey otherwise, and it is clipped to the repaint area.
void ColorSlider::DrawThumb(ImageBuffer& buffer, const Rect& b, const Rect& area, double radius, int opacity) {
    Point tp;
    ThumbPoint(position_, tp);
    Rect r;
    ThumbRect(tp, r);
    VectorPath& path = VectorPath::Shared();
    path.SetCapsule(r.Offset(b.left, b.top), radius);
    Rasterizer::Shared().FillPath(path, buffer, DragMode() == kPressDrag ? ColorWhite : ColorGray179, opacity, false, &area, 1.0);
}

// A disabled slider draws its face at 100/256 opacity. The face is offset by the inset on the
// cross axis, matching the size SetColour gave it.
void ColorSlider::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    const int opacity = IsEnabled() ? 256 : 100;
    if (!face_.IsEmpty())
        face_.Blit(face_.Bounds(), buffer, horizontal_ ? b.left : b.left + kEndInset, horizontal_ ? b.top + kEndInset : b.top, opacity,
                   &area);
    DrawThumb(buffer, b, area, 4, 256);
}

// The slider's Id is passed as the channel index, so the channel sliders must carry ids 0 to 2.
// Inside a picker position_ is not set here; it follows from the next sync.
void ColorSlider::SetPosition(double t) {
    if (ColorPicker* picker = Picker())
        picker->SetComponentFromSlider(static_cast<int>(Id()), t);
    else
        Slider::SetPosition(t);
}

LumSlider::LumSlider(ControlPane* parent, const Rect& rect, bool fullRange) : ColorSlider(parent, rect, fullRange) {}

// The face is 10 pixels narrower than the slider, 5 on each side, to match the offset in Draw.
// With full range, when h is 150, rows 0 to 50 ramp from white to the colour and rows 50 to 150
// ramp from the colour to black.
void LumSlider::SetColour(uint32_t colour) {
    faceColour_ = colour;
    const int w = GetRect().Width() - 10, h = GetRect().Height();
    face_.Allocate(w, h, false);
    if (w <= 0 || h <= 0) return;
    face_.FillRect(0, 0, w, h, 0, 256, nullptr);
    if (fullRange_) {
        const int third = h / 3;
        face_.FillVerticalGradient(0, 0, w, third, {ColorWhite, colour, true, true}, nullptr);
        face_.FillVerticalGradient(0, third, w, h, {colour, ColorBlack, true, true}, nullptr);
    } else {
        face_.FillVerticalGradient(0, 0, w, h, {colour, ColorBlack, true, true}, nullptr);
    }
}

void LumSlider::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    if (!face_.IsEmpty()) face_.Blit(face_.Bounds(), buffer, b.left + 5, b.top, IsEnabled() ? 256 : 100, &area);
    DrawThumb(buffer, b, area, 3, 256);
}

// Maps the picker's lightness onto the slider; for example, a lightness equal to 1/kControlScale
// gives position 1 without full range.
double LumSlider::LightnessPosition() const {
    const ColorPicker* picker = Picker();
    if (!picker) return 0;
    const double v = picker->GetLightness() * ColorTriple::kControlScale;
    return fullRange_ ? LinearValueToSlider(v) : v;
}

// The face colour is the display colour with HSV value forced to 1, so it depends only on hue and
// saturation. It is rebuilt when that colour changes or when the face was never built. The method
// returns true if either the position or the face changed, so the caller repaints.
bool LumSlider::SyncFromParameters() {
    ColorPicker* picker = Picker();
    if (!picker) return false;
    bool changed = false;
    const double p = LightnessPosition();
    if (Thousandths(p) != Thousandths(position_)) {
        position_ = p;
        changed = true;
    }
    double rgb[3];
    picker->GetDisplayRGB(rgb);
    ColorTriple display, hsv, full;
    for (int k = 0; k < 3; ++k) display.v[k] = rgb[k];
    hsv.RgbToHsvUnit(display);
    hsv.v[2] = 1;
    full.HsvToRgbUnit(hsv);
    uint8_t r, g, b;
    full.ToBytes(&r, &g, &b);
    const uint32_t colour = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    if (colour != faceColour_ || face_.IsEmpty()) {
        SetColour(colour);
        changed = true;
    }
    return changed;
}

// This is the inverse of LightnessPosition, and it sets the lightness absolutely. position_ stays
// as it was until a sync or ApplyPosition updates it.
void LumSlider::SetPosition(double t) {
    ColorPicker* picker = Picker();
    if (!picker) return;
    const double x = fullRange_ ? SliderToLinearValue(t) : t;
    picker->SetLightness(x / ColorTriple::kControlScale, false);
}

// The normal white level, 1.0: the top of a full-range slider would be the 999.9 ceiling.
void LumSlider::ResetToDefault() { SetPosition(fullRange_ ? LinearValueToSlider(1.0) : 1.0); }

// On its own the sync moves position_ only when it differs by at least a thousandth.
void LumSlider::ApplyPosition(double t) {
    SetPosition(t);
    SyncAndRepaint();
    // The lightness, not the first bound parameter (red), is what this slider shows; keep it exactly so
    // that relative steps finer than the sync's thousandths still add up.
    if (Picker()) position_ = LightnessPosition();
}
