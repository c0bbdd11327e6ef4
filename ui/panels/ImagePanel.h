#pragma once
#include "core/tools/GenericWorld.h"
#include "ui/toolkit/ControlPane.h"

class ImageBuffer;
class LookPane;
class EditorServices;

// The graded picture in the look pane's image area: the Pipeline's display image at the main
// panel's zoom, stretched by the pixel aspect, inside a thin black frame 16 pixels from the sides and
// 10 from the top and bottom. Shift-click zooms, a drag pans the image area, the pointer's image
// position goes to the pixel read-out, and the right margin carries the slice graph's row marker.
class ImagePanel : public ControlPane {
public:
    static constexpr int kMarginX = 16, kMarginY = 10;

    // host: the editor whose zoom and read-out the picture follows.
    ImagePanel(ControlPane* parent, const Rect& rect, EditorServices* host);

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
    // The editor and its look pane while the picture is in its tree.
    EditorServices* Host() const;
    LookPane* Look() const;
    double Zoom() const;
    // The image area (bounds less the margins) cut to what is visible.
    Rect VisibleImageArea() const;
    void DragMarker(int y);
    void RepaintMarkerStrip();

    EditorServices* const host_;
    double anchorX_, anchorY_;
    int anchorOffsetX_ = 0, anchorOffsetY_ = 0;
    Point panPoint_;
    Point tracked_{-1, -1};
    bool draggingMarker_ = false;
};

class ImagePanel;
class ToolPane;

// Lies over the image viewport and draws the selected tool's on-image handles: a spot (centre, inner
// and outer ring) or a line (two end points, an optional split). Drags edit the tool's parameters
// through its parameter owner; the handles fade after 3 idle seconds and come back on a hover hit.
class ImageOverlay : public ControlPane {
public:
    // Centre and radii in overlay pixels; W, H and the diagonal D in unzoomed image pixels.
    struct Spot {
        double w = 0, h = 0, d = 0, cx = 0, cy = 0, handle = 8, inner = 0, outer = 0;
    };
    // Parts: 0 start, 1 end, 2 split line, 4 whole line, 5 elsewhere. Points in overlay pixels.
    struct Line {
        double w = 0, h = 0, ax = 0, ay = 0, bx = 0, by = 0, mx = 0, my = 0;
        int part = 5;
        double grabX = 0, grabY = 0, pressAx = 0, pressAy = 0, pressBx = 0, pressBy = 0;
        bool hasSplit = false;
    };
    static constexpr double kIdleSeconds = 3.0, kFadeOutSeconds = 0.5, kFadeInSeconds = 0.07;

    ImageOverlay(ControlPane* parent, const Rect& rect, EditorServices* host) : ControlPane(parent, rect), host_(host) {}

    void Reset();
    void WakeUp();
    bool SpotGeometry(Spot& spot) const;
    bool LineGeometry(Line& line) const;
    bool HitTestLine(double x, double y, Line& line) const;
    void OverlayToImage(double& x, double& y) const;
    int DragKind() const { return dragKind_; }
    bool Idle() const { return idle_; }

    void DrawOverlay(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    void EndPress() override { SetDragMode(kNoDrag); }
    void Tick(WindowContext* context) override;
    // Shown handles fade after a while without a move.
    bool WantsTicks() const override { return ControlPane::WantsTicks() || (IsVisible() && IsEnabled() && Opacity() != 0); }

private:
    EditorServices* Host() const;
    ToolPane* Tool() const;
    ImagePanel* Panel() const;
    double Zoom() const;
    // Where the image's top-left corner lies in overlay coordinates.
    void ImageOrigin(double& x, double& y) const;
    // Spot hit: 0 centre, 1 inner ring, 2 outer ring, or -1.
    int HitTestSpot(double x, double y, const Spot& spot, double& ringGrab) const;
    // The hover cursor of a point (0 when nothing is under it).
    int HitCursor(double x, double y);
    void DragSpot(double x, double y);
    void DragLine(double x, double y);
    // Sets the positions of the points' components from overlay points, silently, and reports them.
    void SetPoints(int firstComponent, const double* xy, int points);

    EditorServices* const host_;
    int dragKind_ = 0;
    Spot spot_;
    int spotPart_ = 0;
    double spotGrabX_ = 0, spotGrabY_ = 0, ringGrab_ = 0;
    Line line_;
    double fadeDeadline_ = 0;
    bool fadeArmed_ = false;
    bool idle_ = false;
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
