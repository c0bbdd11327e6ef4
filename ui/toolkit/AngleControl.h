#pragma once
#include "ui/toolkit/ControlPane.h"

// A dial that edits one angle parameter (a DoubleParameter in degrees, bound first) by pointing at it,
// or by relative dragging with the pointer hidden. The needle's turn is a fraction of a full turn,
// counter-clockwise from three o'clock; the value written back lies in (-180, 180].
class AngleControl : public ControlPane {
public:
    AngleControl(ControlPane* parent, const Rect& rect);

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    bool SyncFromParameters() override;

    double Turn() const { return turn_; }
    double DragStep() const { return dragStep_; }
    // The dial's centre and the radius the needle and the pointer mapping use, in local coordinates.
    double CentreX() const;
    double CentreY() const;
    double Radius() const;
    // The turn a point in local coordinates points at.
    double TurnAt(double x, double y) const;

private:
    void ApplyTurn(double t);

    double turn_ = 0;
    double dragStep_;
    Point grab_;
};
