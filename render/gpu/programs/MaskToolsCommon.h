#pragma once
// The shape weight the mask tools write into t1, shared by 'mask' and 'msk2'.

class Pipeline;

namespace MaskTool {

// A shape in pass pixels. The half sizes are the processor's: across the axis in square-pixel units
// (the radius times the pixel aspect), along it in rows; the frame turns by `angle` radians.
struct Shape {
    bool ellipse = false;
    bool invert = false;
    double centreX = 0.0, centreY = 0.0;
    double halfAcross = 0.0, halfAlong = 0.0;
    double angle = 0.0;
    double featherSize = 0.0;       // percent of the smaller half size
    double featherDirection = 0.0;  // -100 band inside the outline .. 100 outside
};

// The weight (1 inside, falling off through the feather band) into every component of t1 of the
// open program; t0 is left alone, t2 and t3 are scratch.
void WriteWeight(Pipeline& pipeline, const Shape& shape);

// The pass width and height the mask tools place their positions in.
void PassSize(Pipeline& pipeline, double& width, double& height);

}  // namespace MaskTool
