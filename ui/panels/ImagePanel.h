#pragma once
#include "core/tools/GenericWorld.h"
#include "ui/toolkit/ControlPane.h"

class ImageBuffer;

// The graded picture in the look pane's image area: the Pipeline's display image at the main
// panel's zoom, stretched by the pixel aspect, inside a thin black frame 16 pixels from the sides and
// 10 from the top and bottom. Shift-click zooms, a drag pans the image area, the pointer's image
// position goes to the pixel read-out, and the right margin carries the slice graph's row marker.
class ImagePanel : public ControlPane {
public:
    static constexpr int kMarginX = 16, kMarginY = 10;

    ImagePanel(ControlPane* parent, const Rect& rect);

    void SizeToImage();
    // (0, 0, W, H): the display size with the width stretched by the pixel aspect, unzoomed.
    void ImageRect(Rect& rect) const;
    void SetAnchor(double x, double y);
    void SetAnchorToCentre(int width, int height);
    void AnchorCentre(int& x, int& y) const;
    void TrackPoint(int x, int y);
    void SliceMarkerRect(Rect& rect) const;

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void EndPress() override;
    bool CoversRect(const Rect& rect) const override;

    bool showSliceMarker = false;
    bool DraggingSliceMarker() const { return draggingMarker_; }
    double AnchorX() const { return anchorX_; }
    double AnchorY() const { return anchorY_; }
    Point TrackedPoint() const { return tracked_; }

private:
    double Zoom() const;
    // The image area (bounds less the margins) cut to what is visible.
    Rect VisibleImageArea() const;
    void DragMarker(int y);
    void RepaintMarkerStrip();

    double anchorX_, anchorY_;
    int anchorOffsetX_ = 0, anchorOffsetY_ = 0;
    Point panPoint_;
    Point tracked_{-1, -1};
    bool draggingMarker_ = false;
};

// Lies over the image viewport for the on-image handles of the selected tool; the handles come with
// the spot and line tools' panels.
class ImageOverlay : public ControlPane {
public:
    using ControlPane::ControlPane;
    void Reset() {
        SetOpacity(1.0);
        Layout();
        SetNeedsUpdate(true);
    }
    void WakeUp() {
        if (Opacity() < 1 && AnimationTargetOpacity() != 1) AnimateOpacityTo(1.0, 0.07);
    }
};

// The info panel: the linear red, green and blue of the pixel under the pointer, "R:", "G:", "B:".
class InfoPanel : public ControlPane {
public:
    InfoPanel(ControlPane* parent, const Rect& rect) : ControlPane(parent, rect) {}

    void SetValues(double red, double green, double blue);
    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    const HelpEntry* HelpEntryAt(Point windowPoint) const override;

    double red = 0, green = 0, blue = 0;
};

// Float RGBA pixels of sourceRect into destRect of an 8-bit buffer, clipped: single samples when
// enlarging, 2 x 2 averages when shrinking. The look library's sample loader shares it.
void ScaleImageRect(const FloatBufferRGBA& source, const Rect& sourceRect, ImageBuffer& destination, const Rect& destRect,
                    const Rect& clip);
