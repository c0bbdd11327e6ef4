#pragma once
#include "ui/toolkit/ControlPane.h"

// Edits the position (0 at the track start, 1 at its end) of its first bound parameter by dragging
// a thumb along a straight track; horizontal when wider than high. Ctrl held while dragging maps the
// pointer absolutely, otherwise the hidden pointer's motion moves the thumb (twice as far with Shift).
class Slider : public ControlPane {
public:
    Slider(ControlPane* parent, const Rect& rect);

    virtual void SetPosition(double t);
    virtual void ResetToDefault();

    void Draw(const Rect& clip, ImageBuffer& buffer, Point offset) override;
    void EndPress() override;
    void MouseDown(WindowContext* context, int x, int y) override;
    void MouseDrag(WindowContext* context, int x, int y) override;
    void MouseUp(WindowContext* context, int x, int y) override;
    bool SyncFromParameters() override;

    void ThumbPoint(double t, Point& point) const;
    void ThumbRect(Point point, Rect& rect) const;

    bool IsHorizontal() const { return horizontal_; }
    double Position() const { return position_; }
    Point TrackStart() const { return trackStart_; }
    Point TrackEnd() const { return trackEnd_; }
    int ThumbSize() const { return thumbSize_; }
    double FineStep() const { return fineStep_; }

protected:
    double PositionOfPoint(Point p) const;
    // Writes t to the parameter and takes the parameter's position back as the cached one.
    virtual void ApplyPosition(double t);

    double position_ = 0.0;
    Point trackStart_, trackEnd_;
    int thumbSize_ = 10;
    double fineStep_ = 0.0;
    Point grabOffset_;
    bool horizontal_;
};
