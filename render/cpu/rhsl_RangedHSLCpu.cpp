// 'rhsl' RangedHSL: processor render.
#include "core/tools/rhsl_RangedHSL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "CpuRender/CpuKeys.h"
#include "CpuRender/HslRangeTable.h"
#include "render/cpu/CpuContext.h"
#include "render/cpu/PointToolCommon.h"

namespace Algorithm {

// Per band (red, orange, yellow, green, cyan, blue, purple, magenta) a hue shift (values 3..10), a
// saturation (11..18) and a lightness change (19..26), in percent, spread over the hue circle by the
// process-wide table; value 0 turns every hue. Master Sat and Master Lum (1, 2) are not rendered.
void RangedHSL::RenderCpu(Pipeline&, CpuContext& context) {
    double hue[8], saturation[8], lightness[8];
    for (int band = 0; band < 8; ++band) {
        hue[band] = HslRangeTable::HueShift(band, Value(3 + band) * 0.01);
        saturation[band] = Value(11 + band) * 0.01;
        lightness[band] = Value(19 + band) * 0.01;
    }
    // Spread again only when the bands changed: a frame's bands call this once each.
    std::array<double, 24> from;
    std::copy(hue, hue + 8, from.begin());
    std::copy(saturation, saturation + 8, from.begin() + 8);
    std::copy(lightness, lightness + 8, from.begin() + 16);
    if (spread_.empty() || std::memcmp(from.data(), spreadFrom_.data(), sizeof(from)) != 0) {
        spread_.resize(3 * HslRangeTable::kSteps);
        if (!HslRangeTable::Spread(hue, saturation, lightness, spread_.data())) spread_.clear();
        spreadFrom_ = from;
    }
    // Whole turns change nothing, and the kernel wraps its hue one turn at a time: an offset of many
    // turns (or an infinite one) would never come back into the circle.
    const double hueOffset = std::fmod(Value(0) * 0.01, 1.0);
    KernelRegion region;
    if (!PointTool::OpenStep(context, region)) return;
    CpuRender::RangedHSL(region, static_cast<float>(hueOffset), hue, saturation, lightness,
                         spread_.empty() ? nullptr : spread_.data(), 2.2f);
}

}  // namespace Algorithm
