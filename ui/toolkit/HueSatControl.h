#pragma once
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/ImageBuffer.h"

class ColorPicker;

// The picker's hue and saturation wheel: hue round the disc (red at 120 degrees, counter-clockwise),
// saturation outward. A press points the marker; dragging moves it relatively with the pointer
// hidden, or absolutely with Ctrl held. Works only as a child of a ColorPicker.
class HueSatControl : public ControlPane {
public:
    static constexpr int kCrosshairCursor = 1003;

    HueSatControl(ControlPane* parent, const Rect& rect, bool useHsi);

    // Hue in turns from the angle of (x, y) (y upward) and the distance from the origin.
    static void PolarFromXY(double x, double y, double& hue, double& radius);
    static void XYFromPolar(double hue, double radius, double& x, double& y);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    bool SyncFromParameters() override;

    double Hue() const { return hue_; }
    // The drawn radius: the saturation to the power 1/2.7.
    double Radius() const { return radius_; }
    double DragStep() const { return dragStep_; }
    // The marker's centre in local coordinates.
    Point MarkerPoint() const;
    const ImageBuffer& Face() const { return face_; }

private:
    ColorPicker* Picker() const;
    double Reach() const;
    void ApplyPoint(double u, double v);
    void ApplyPointer(int x, int y);

    double hue_ = 0;
    double radius_ = 0;
    ImageBuffer face_;
    double dragStep_;
    Point grab_;
};
