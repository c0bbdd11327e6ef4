// Where the shape tools' positions land in the pass on the card.
#include "render/gpu/programs/ShapeToolsCommon.h"

#include <cmath>

#include "core/pipeline/Pipeline.h"

namespace ShapeTool {

double PassGeometry::Radius(double fraction) const {
    const double wide = width * aspect;
    return fraction * 0.5 * std::sqrt(wide * wide + height * height);
}

PassGeometry Geometry(Pipeline& pipeline) {
    int32_t w = 0, h = 0;
    pipeline.GetImageSize(&w, &h);
    PassGeometry g;
    g.width = w;
    g.height = h;
    const double scale = pipeline.previewScale;
    if (scale != 1.0 && scale != 0.0) {
        g.width /= scale;
        g.height /= scale;
    }
    g.aspect = pipeline.PixelAspect();
    g.flipped = pipeline.rowsAscending == 1;
    return g;
}

}  // namespace ShapeTool
