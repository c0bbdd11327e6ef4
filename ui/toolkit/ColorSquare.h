#pragma once
#include "ui/toolkit/ControlPane.h"
#include "ui/toolkit/ImageBuffer.h"

// A pad over two DoubleParameters (bound x, then y), each -2..2, y growing upward: the warm/cool
// tool's control. Its face runs to blue on the right, to green upward and to red down and left.
class ColorSquare : public ControlPane {
public:
    static constexpr int kCrosshairCursor = 1003;
    static constexpr int kInset = 5;

    ColorSquare(ControlPane* parent, const Rect& rect);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    int MouseHover(WindowContext* context, int x, int y, const ModifierKeys& keys) override;
    bool SyncFromParameters() override;

    double X() const { return x_; }
    double Y() const { return y_; }
    double DragStep() const { return dragStep_; }
    Point MarkerPoint() const;
    // The values a local point stands for, each clamped to -2..2.
    void ValuesAt(int a, int b, double& x, double& y) const;
    const ImageBuffer& Face() const { return face_; }

private:
    Rect Inner() const;
    void Apply(double x, double y);

    double x_ = 0, y_ = 0;
    ImageBuffer face_;
    Point grab_;
    double dragStep_;
};
