/*
 * Draws the pipeline's float display image into the window's 8-bit buffer, handles the pointer
 * over that picture, and draws the pixel read-out. ScaleImageRect converts and resamples the
 * pixels; ImagePanel::Draw calls it under the pipeline's display lock, inside a black frame set in
 * by the margins. The anchor fields hold an image point in unzoomed image pixels plus a pointer
 * offset; TrackPoint and SetAnchor write them and AnchorCentre turns them back into a panel point,
 * which LookPane::ApplyZoom centres the scroll area on. Hover sends the pointer's relative
 * position to the host's read-out. A press in the right margin drags the slice marker, a
 * shift-press zooms, and any other drag pans the look pane's image area.
 */
#include "ui/panels/ImagePanel.h"

#include "core/pipeline/Pipeline.h"
#include "ui/panels/EditorServices.h"
#include "ui/panels/LookPane.h"
#include "ui/panels/ToolViews.h"
#include "ui/panels/PanelHelp.h"
#include "ui/toolkit/Fonts.h"
#include "ui/toolkit/Graphs.h"
#include "ui/toolkit/ImageBuffer.h"
#include "ui/toolkit/Labeler.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/PolygonFiller.h"
#include "ui/toolkit/ScrollPane.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The display image's full size, read under its lock (the render thread resizes it).
void DisplaySize(Pipeline& pipeline, int& width, int& height, double& scale) {
    // Width, height and scale are read under one hold, so the three always belong to the same
    // state of the display image.
    CriticalSectionLock hold(pipeline.displayLock);
    width = pipeline.displayImage.width;
    height = pipeline.displayImage.height;
    scale = pipeline.resultScale;
}

// Scaled red, green, blue (and alpha) to the buffer's word: each clamped to 0 .. 255 (NaN to 0) and
// rounded to the nearest, ties to even, as std::rint does, four channels at once.
uint32_t PackPixel(__m128 rgba) {
    // With the zero as its second operand, _mm_max_ps returns zero for a NaN lane, so the max must
    // come before the min.
    const __m128 level = _mm_min_ps(_mm_max_ps(rgba, _mm_setzero_ps()), _mm_set1_ps(255.0f));
    // Blue, green, red, alpha: the word's bytes from low to high.
    const __m128i bgra = _mm_cvtps_epi32(_mm_shuffle_ps(level, level, _MM_SHUFFLE(3, 0, 1, 2)));
    // Every lane is already within 0 .. 255, so neither saturating pack changes a value; the low
    // 32 bits end up holding blue, green, red and alpha as bytes.
    const __m128i words = _mm_packs_epi32(bgra, bgra);
    // The OR sets the top byte to 0xFF, so the packed alpha never shows: every output pixel is
    // opaque.
    return 0xFF000000u | static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// Reads four floats starting at r, so r, g, b and a must lie next to each other in that order.
__m128 LoadPixel(const FloatPixelRGBA& p) { return _mm_loadu_ps(&p.r); }

}  // namespace

// ---- ScaleImageRect

void ScaleImageRect(const FloatBufferRGBA& source, const Rect& sourceRect, ImageBuffer& destination, const Rect& destRect,
                    const Rect& clip) {
    if (!source.pixels || source.width <= 0 || source.height <= 0) return;
    // An empty clip means the whole destination buffer.
    Rect c = clip.IsEmpty() ? destination.Bounds() : Intersect(clip, destination.Bounds());
    Rect d = destRect;
    // d is cut to c, and a true result from that call ends the draw. An empty destRect also
    // returns here, before it could divide sx or sy by zero.
    if (ImageBuffer::ClipRect(d, c) || destRect.Width() <= 0 || destRect.Height() <= 0) return;
    const double sx = static_cast<double>(sourceRect.Width()) / destRect.Width();
    const double sy = static_cast<double>(sourceRect.Height()) / destRect.Height();
    // Averaging is chosen when either axis shrinks. A 1440 x 960 source into 720 x 480 gives sx =
    // sy = 2, so each output pixel sums a 2 x 2 block.
    const bool average = sx > 1 || sy > 1;
    const int lastColumn = source.width - 1, lastRow = source.height - 1;
    // Every row samples the same columns (-1: outside the source).
    std::vector<int> columns(static_cast<size_t>(d.Width()));
    // The first source column belongs to the clipped left edge, so clipping does not shift the
    // mapping. With destRect.left 16, d.left 100 and sx 2, it starts at sourceRect.left + 168.
    double column = sourceRect.left + (d.left - destRect.left) * sx;
    for (int& sc : columns) {
        // The cast truncates toward zero, so a start slightly below zero maps to column 0 rather
        // than -1.
        sc = static_cast<int>(column);
        if (sc < 0 || sc > lastColumn) sc = -1;
        column += sx;
    }
    // 63.75 is 255 / 4, so the sum of four samples in 0 .. 1 is turned into 0 .. 255 in one
    // multiply.
    const __m128 byteScale = _mm_set1_ps(255.0f), averageScale = _mm_set1_ps(63.75f);
    for (int y = d.top; y < d.bottom; ++y) {
        // Rows use the same truncated mapping as columns. Rows outside the source are left as
        // drawn before.
        const int sourceRow = static_cast<int>(sourceRect.top + (y - destRect.top) * sy);
        if (sourceRow < 0 || sourceRow > lastRow) continue;
        const FloatPixelRGBA* row = source.Row(sourceRow);
        // On the last row there is no row below; the average then sums only the current row.
        const FloatPixelRGBA* below = sourceRow < lastRow ? source.Row(sourceRow + 1) : nullptr;
        // out is offset to d.left, so out[i] pairs with columns[i].
        uint32_t* out = destination.Row(y) + d.left;
        if (!average) {
            for (size_t i = 0; i < columns.size(); ++i)
                if (const int sc = columns[i]; sc >= 0) out[i] = PackPixel(_mm_mul_ps(LoadPixel(row[sc]), byteScale));
            continue;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            const int sc = columns[i];
            if (sc < 0) continue;
            // Neighbours past the last column or row count as black; the sum keeps this order.
            __m128 sum = LoadPixel(row[sc]);
            if (sc < lastColumn) sum = _mm_add_ps(sum, LoadPixel(row[sc + 1]));
            if (below) {
                sum = _mm_add_ps(sum, LoadPixel(below[sc]));
                if (sc < lastColumn) sum = _mm_add_ps(sum, LoadPixel(below[sc + 1]));
            }
            out[i] = PackPixel(_mm_mul_ps(sum, averageScale));
        }
    }
}

// ---- ImagePanel

ImagePanel::ImagePanel(ControlPane* parent, const Rect& rect, EditorServices* host)
    : ControlPane(parent, rect), host_(host), anchorX_(rect.Width() / 2.0), anchorY_(rect.Height() / 2.0) {
    // NotifyValueChanged reports this id to the parent. LookPane answers 'imgp' by gathering its
    // slice graph again.
    SetId('imgp');
    SetHelpEntry(PanelHelp(PanelHelpTopic::Preview));
}

EditorServices* ImagePanel::Host() const { return HostWhileInTree(*this, host_); }

LookPane* ImagePanel::Look() const {
    EditorServices* panel = Host();
    return panel ? panel->GetLookPane() : nullptr;
}

// Without a host the picture is drawn at zoom 1.
double ImagePanel::Zoom() const {
    const EditorServices* panel = Host();
    return panel ? panel->ZoomFactor() : 1.0;
}

void ImagePanel::ImageRect(Rect& rect) const {
    rect = {};
    Pipeline* pipeline = host_ ? host_->GetPipeline() : nullptr;
    if (!pipeline) return;
    int w = 0, h = 0;
    double scale = 1;
    DisplaySize(*pipeline, w, h, scale);
    // The stored aspect, not the thumbnail pass's 1.0.
    const double aspect = pipeline->StoredPixelAspect();
    // Only the width is stretched, truncated. A 720 x 480 display with aspect 1.5 gives (0, 0,
    // 1080, 480).
    rect = {0, 0, static_cast<int>(w * aspect), h};
}

void ImagePanel::SizeToImage() {
    Rect image;
    ImageRect(image);
    int w = image.Width(), h = image.Height();
    const double z = Zoom();
    // Rounds to the nearest pixel. 1080 at zoom 0.5 gives 540, and the panel becomes 572 x 260
    // with the margins.
    if (z != 1) {
        w = static_cast<int>(w * z + 0.5);
        h = static_cast<int>(h * z + 0.5);
    }
    SetRect({0, 0, w + 2 * kMarginX, h + 2 * kMarginY});
}

void ImagePanel::SetAnchor(double x, double y) {
    const double z = Zoom();
    if (z != 0) {
        // Turns a panel point into unzoomed image pixels. x = 216 at zoom 2 gives (216 - 16) / 2 =
        // 100. A zero zoom leaves the anchor as it was.
        anchorX_ = (x - kMarginX) / z;
        anchorY_ = (y - kMarginY) / z;
    }
    // With no offset, AnchorCentre returns the anchor itself, so the view centres on it.
    anchorOffsetX_ = anchorOffsetY_ = 0;
}

void ImagePanel::SetAnchorToCentre(int width, int height) {
    anchorX_ = width / 2.0;
    anchorY_ = height / 2.0;
}

void ImagePanel::AnchorCentre(int& x, int& y) const {
    const double z = Zoom();
    // The inverse of SetAnchor, less the offset TrackPoint stored. Anchor 100 at zoom 2 with no
    // offset gives 16 + 200 = 216. Negative results clamp to 0.
    x = std::max(0, static_cast<int>(kMarginX - anchorOffsetX_ + anchorX_ * z));
    y = std::max(0, static_cast<int>(kMarginY - anchorOffsetY_ + anchorY_ * z));
}

Rect ImagePanel::VisibleImageArea() const {
    Rect area;
    GetBounds(area);
    area = {area.left + kMarginX, area.top + kMarginY, area.right - kMarginX, area.bottom - kMarginY};
    ClipToVisible(area);
    return area;
}

void ImagePanel::TrackPoint(int x, int y) {
    // tracked_ moves only inside the visible image area. The anchor below moves whenever the point
    // lies within the parent's bounds.
    if (VisibleImageArea().Contains({x, y})) tracked_ = {x, y};
    ControlPane* parent = Parent();
    if (!parent) return;
    Point p{x, y};
    LocalToParent(p);
    Rect pb;
    parent->GetBounds(pb);
    if (!pb.Contains(p)) return;
    const double z = Zoom();
    if (z != 0) {
        anchorX_ = (x - kMarginX) / z;
        anchorY_ = (y - kMarginY) / z;
    }
    // The pointer's distance from the parent's centre. A parent 800 wide with p.x = 600 gives 200;
    // AnchorCentre subtracts it, so after a zoom the tracked image point stays under the pointer
    // instead of jumping to the centre.
    anchorOffsetX_ = p.x - pb.Width() / 2;
    anchorOffsetY_ = p.y - pb.Height() / 2;
}

void ImagePanel::SliceMarkerRect(Rect& rect) const {
    Rect b;
    GetBounds(b);
    // Matches the triangle Draw paints. Draw's tip y is b.top + 10 + (H - 21) * position, and the
    // triangle reaches 6 above it, giving this top; the rect is the triangle's 12-pixel height.
    const int top = b.top + 4 + static_cast<int>((b.Height() - 21) * SliceGraph::Position() + 0.5);
    rect = {b.right - 16, top, b.right, top + 12};
}

bool ImagePanel::CoversRect(const Rect& rect) const {
    Rect b;
    GetBounds(b);
    // True only when rect lies wholly inside the bounds; an empty rect never counts. Draw fills
    // every pixel of its area, which is what makes this hold.
    return !rect.IsEmpty() && Intersect(rect, b) == rect;
}

void ImagePanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    // dx and dy move panel-local coordinates into the buffer, where the clip's top-left corner
    // lands at offset.
    const int dx = offset.x - clip.left, dy = offset.y - clip.top;
    // Every fill, frame and copy below is limited to this part of the buffer.
    const Rect area = Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
    Rect b;
    GetBounds(b);
    const Rect image{b.left + kMarginX + dx, b.top + kMarginY + dy, b.right - kMarginX + dx, b.bottom - kMarginY + dy};
    // The panel covers its whole rectangle, so the margins get the pane's grey; without it they would
    // show whatever the back buffer held before.
    buffer.FillRect(area.left, area.top, area.right, area.bottom, 0xFF2E2E2E, 256, nullptr);
    // The frame lies one pixel outside the image on each side, inside the margins.
    buffer.FrameRect({image.left - 1, image.top - 1, image.right + 1, image.bottom + 1}, ColorBlack, 1, 256, &area);
    if (Pipeline* pipeline = host_ ? host_->GetPipeline() : nullptr) {
        // The hold lasts through the whole copy, so the display image keeps its size and pixels
        // while ScaleImageRect reads them.
        CriticalSectionLock hold(pipeline->displayLock);
        const FloatBufferRGBA& display = pipeline->displayImage;
        int w = display.width, h = display.height;
        const double s = pipeline->resultScale;
        // The source rect is the display size divided by the result scale. A 1440-wide display at
        // scale 2 gives a 720-wide source rect. Source columns or rows past the buffer are left
        // undrawn by ScaleImageRect.
        if (s != 1.0 && s > 0.0) {
            w = static_cast<int>(w / s);
            h = static_cast<int>(h / s);
        }
        if (w > 0 && h > 0) ScaleImageRect(display, {0, 0, w, h}, buffer, image, area);
    }
    if (showSliceMarker) {
        const int y = image.top + static_cast<int>((image.Height() - 1) * SliceGraph::Position() + 0.5);
        const double r = image.right;
        // The triangle points left: its tip sits 3 pixels right of the image and its base 12
        // pixels right, inside the 16-pixel right margin.
        const PathPoint triangle[3] = {{r + 12, y - 6.0}, {r + 12, y + 6.0}, {r + 3, double(y)}};
        PolygonFiller::Shared().FillTriangle(triangle, DragMode() == kPressDrag ? ColorWhite : ColorGold, buffer, 256, false, &area);
    }
}

int ImagePanel::MouseHover(WindowContext*, int x, int y, const ModifierKeys& keys) {
    const Rect area = VisibleImageArea();
    // Returning 0 leaves the cursor alone, both outside the picture and while the marker is
    // dragged.
    if (!area.Contains({x, y}) || draggingMarker_) return 0;
    int cursor = 1004;
    // Shift without space picks one of two other cursors, chosen by control.
    if (!keys.space && keys.shift) cursor = keys.control ? 3001 : 3000;
    // The read-out and the anchor change only when the pointer reaches a new point.
    if (Point{x, y} != tracked_) {
        TrackPoint(x, y);
        const Rect r = GetRect();
        // The position is relative to the image area, 0 .. 1. With a panel 752 wide, x = 392 gives
        // 376 / 720, about 0.522. The size check keeps the divisor positive.
        if (r.Width() > 2 * kMarginX && r.Height() > 2 * kMarginY)
            if (EditorServices* panel = Host())
                panel->ShowPixelInfo(static_cast<double>(x - kMarginX) / (r.Width() - 2 * kMarginX),
                                     static_cast<double>(y - kMarginY) / (r.Height() - 2 * kMarginY));
    }
    return cursor;
}

void ImagePanel::MouseDown(WindowContext* context, int x, int y) {
    Point p{x, y};
    // panPoint_ is in window coordinates. MouseDrag compares it with the context's cursor
    // position.
    LocalToWindow(p);
    panPoint_ = p;
    Rect b;
    GetBounds(b);
    // While the marker is shown, a press anywhere in the right margin starts a marker drag at
    // once.
    if (showSliceMarker && x >= b.right - kMarginX) {
        draggingMarker_ = true;
        DragMarker(y);
        return;
    }
    TrackPoint(x, y);
    ModifierKeys keys;
    if (context) context->ReadModifierKeys(keys);
    // Without shift the press only tracks, and the drag that follows pans.
    if (!keys.shift) return;
    if (LookPane* look = Look()) {
        if (PressControl()) look->ZoomOut();
        else look->ZoomIn();
    }
}

void ImagePanel::DragMarker(int y) {
    Rect b;
    GetBounds(b);
    const int top = b.top + kMarginY, bottom = b.bottom - kMarginY;
    if (bottom - top <= 1) return;
    // Image top maps to 0 and the last image row to 1. With top 10 and bottom 490, y = 250 gives
    // 240 / 479; points outside clamp.
    const double position = std::clamp(static_cast<double>(y - top) / (bottom - top - 1), 0.0, 1.0);
    // An unchanged position causes no repaint and no notification.
    if (position == SliceGraph::Position()) return;
    SliceGraph::SetPosition(position);
    RepaintMarkerStrip();
    // The parent gathers the slice graph for the new row; see LookPane's 'imgp' case.
    NotifyValueChanged(this, 0);
}

void ImagePanel::RepaintMarkerStrip() {
    Rect b;
    GetBounds(b);
    // The strip spans the triangle's columns, b.right - 13 to b.right - 4, for the full height, so
    // old and new marker positions both repaint.
    RepaintRect({b.right - 15, b.top, b.right, b.bottom});
}

void ImagePanel::MouseDrag(WindowContext* context, int x, int y) {
    if (draggingMarker_) {
        DragMarker(y);
        return;
    }
    TrackPoint(x, y);
    ModifierKeys keys;
    if (context) context->ReadModifierKeys(keys);
    // Shift without space is the zoom gesture, so the pointer does not pan.
    if (keys.shift && !keys.space) return;
    if (!context) return;
    Point cursor;
    context->CursorPosition(cursor);
    if (cursor == panPoint_) return;
    if (LookPane* look = Look())
        if (ScrollPane* area = look->ImageArea()) area->ScrollBy(panPoint_.x - cursor.x, panPoint_.y - cursor.y);
    // The next drag step measures from here.
    panPoint_ = cursor;
}

void ImagePanel::EndPress() {
    SetDragMode(kNoDrag);
    if (draggingMarker_) {
        draggingMarker_ = false;
        RepaintMarkerStrip();
    }
}

// ---- InfoPanel

void InfoPanel::SetValues(double r, double g, double b) {
    red = r;
    green = g;
    blue = b;
    SetNeedsUpdate(true);
}

void InfoPanel::Draw(const Rect& clip, ImageBuffer& buffer, Point offset) {
    const int dx = offset.x - clip.left, dy = offset.y - clip.top;
    const Rect area = Intersect({offset.x, offset.y, offset.x + clip.Width(), offset.y + clip.Height()}, buffer.Bounds());
    // Three equal columns. A remainder of the width beyond 3 * w is left blank.
    const int w = GetRect().Width() / 3, h = GetRect().Height();
    static const char* const kLabels[3] = {"R:", "G:", "B:"};
    const double values[3] = {red, green, blue};
    Labeler& labeler = Labeler::Shared();
    for (int i = 0; i < 3; ++i) {
        const Rect column{dx + i * w, dy, dx + (i + 1) * w, dy + h};
        labeler.SetFont(GetFont10_13());
        labeler.DrawText(buffer, kLabels[i], column, Labeler::kLeft, ColorGray204, 0, true, &area, 256);
        const int labelWidth = labeler.TextWidth(kLabels[i]);
        char text[32];
        // Negative values and NaN show as 0, since the comparison fails for NaN; values are capped
        // at 999.999 to keep the text short.
        std::snprintf(text, sizeof text, "%1.3f", values[i] > 0 ? std::min(values[i], 999.999) : 0.0);
        labeler.SetFont(GetFont9_11());
        // The value starts 2 pixels after the label and sits 2 pixels lower.
        labeler.DrawText(buffer, text, {column.left + labelWidth + 2, column.top + 2, column.right, column.bottom + 2}, Labeler::kLeft,
                         ColorGray204, 0, true, &area, 256);
    }
}

const HelpEntry* InfoPanel::HelpEntryAt(Point windowPoint) const {
    Point p = windowPoint;
    WindowToLocal(p);
    const int w = GetRect().Width() / 3;
    if (w <= 0 || p.x < 0 || p.y < 0 || p.y >= GetRect().Height()) return nullptr;
    static constexpr PanelHelpTopic kTopics[3] = {PanelHelpTopic::Red, PanelHelpTopic::Green, PanelHelpTopic::Blue};
    // With a panel 157 wide, w is 52, and p.x = 156 gives column 3, which has no topic and yields
    // null.
    const int column = p.x / w;
    return column < 3 ? PanelHelp(kTopics[column]) : nullptr;
}
