/*
 * A disc showing the colour picker's current colour over a black square. The face is built from
 * the linear RGB it last synced. A sync rebuilds it when any channel moves by 0.0001 or more, and
 * Draw builds it on first use. With full range the outer part of the disc is drawn darker, so a
 * colour scaled beyond what the display can show still shows its hue at the rim.
 */
#include "ui/toolkit/ColorSwatch.h"

#include "core/imaging/ColorConversion.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/PaneDrawing.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/Rasterizer.h"
#include "ui/toolkit/VectorPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales linear RGB by scale, converts it to display gamma and packs it as an opaque 0xAARRGGBB
// pixel.
uint32_t DisplayPixel(const double linear[3], double scale) {
    ColorTriple t, d;
    for (int k = 0; k < 3; ++k) t.v[k] = linear[k] * scale;
    t.ToDisplayGamma(d);
    uint8_t r, g, b;
    d.ToBytes(&r, &g, &b);
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

}  // namespace

ColorSwatch::ColorSwatch(ControlPane* parent, const Rect& rect, bool fullRange) : ControlPane(parent, rect), fullRange_(fullRange) {}

ColorPicker* ColorSwatch::Picker() const { return dynamic_cast<ColorPicker*>(Parent()); }

void ColorSwatch::BuildFace() {
    const int w = GetRect().Width(), h = GetRect().Height();
    face_.Allocate(w, h, false);
    if (w <= 0 || h <= 0) return;
    // The colour everywhere with alpha 0; the disc's coverage then becomes the alpha.
    face_.FillRect(0, 0, w, h, DisplayPixel(colour_, 1.0) & 0x00FFFFFFu, 256, nullptr);
    VectorPath& path = VectorPath::Shared();
    path.SetEllipseInRect({0, 0, w - 1, h - 1});
    Rasterizer::Shared().FillPath(path, face_, ColorWhite, 256, true, nullptr, 0);
    // With full range, from 0.6 of the radius outward the brightness falls as f², where f runs
    // from 1 to 0. At d = 0.8, f is 0.5 and the scale is 0.25, so a channel at linear 4 shows as 1
    // there. The disc's alpha is kept as it was.
    if (!fullRange_) return;
    const double centre = w / 2.0, reach = w / 2.0 - 1;
    if (reach <= 0) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = face_.PixelAt(x, y);
            // Pixels outside the disc have alpha 0 and stay untouched.
            if (!(p >> 24)) continue;
            const double d = std::hypot(x - centre, y - centre) / reach;
            if (d < 0.6) continue;
            const double f = std::max(0.0, 1 - (d - 0.6) / 0.4);
            face_.SetPixel(x, y, (p & 0xFF000000u) | (DisplayPixel(colour_, f * f) & 0x00FFFFFFu));
        }
}

// The corners outside the disc show the black fill.
void ColorSwatch::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const Rect b = BoundsInBuffer(*this, clip, offset);
    const Rect area = ClipInBuffer(clip, offset);
    buffer.FillRect(b.left, b.top, b.right, b.bottom, ColorBlack, 256, &area);
    if (face_.IsEmpty()) BuildFace();
    face_.BlendBuffer(face_.Bounds(), buffer, b.left, b.top, 256, &area);
}

bool ColorSwatch::SyncFromParameters() {
    ColorPicker* picker = Picker();
    if (!picker) return false;
    double rgb[3];
    picker->GetRGB(rgb);
    bool differs = false;
    for (int k = 0; k < 3; ++k) differs = differs || std::fabs(rgb[k] - colour_[k]) >= 0.0001;
    if (!differs) return false;
    for (int k = 0; k < 3; ++k) colour_[k] = rgb[k];
    BuildFace();
    return true;
}
