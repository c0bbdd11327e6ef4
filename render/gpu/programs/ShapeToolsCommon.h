#pragma once
// Where the shape tools' positions land in the pass on the card.

class Pipeline;

namespace ShapeTool {

// Positions are percent of the image from its centre, radii fractions of half its diagonal (widths
// taken with the pixel aspect). Texel (i, j) is centred at (i + 0.5, j + 0.5) while the processor
// weighs pixel (i, j) at (i, j): positions move by half a texel so both weigh the same pixels.
struct PassGeometry {
    double width = 0.0, height = 0.0, aspect = 1.0;
    bool flipped = false;

    double X(double percent) const { return (percent / 100.0 + 0.5) * width + 0.5; }
    double Y(double percent) const { return ((flipped ? -percent : percent) / 100.0 + 0.5) * height + 0.5; }
    // The texel row mirrored instead of the position when flipped, for the renders whose processor
    // face mirrors rows (row y onto row height - 1 - y).
    double RowY(double percent) const {
        const double top = (percent / 100.0 + 0.5) * height + 0.5;
        return flipped ? height - top : top;
    }
    double Radius(double fraction) const;
};

// The image size divided by the preview scale (unless that is 0 or 1), the pixel aspect and the
// vertical flip of the pipeline.
PassGeometry Geometry(Pipeline& pipeline);

}  // namespace ShapeTool
