// 'chab' ChromaticAberration: model.
#include "core/tools/chab_ChromaticAberration.h"

#include <algorithm>
#include <cmath>

namespace Algorithm {

ChromaticAberration::ChromaticAberration() : ToolBase(kId, kValueCount, 0) {}

PipelineScope::ToolBase* ChromaticAberration::Clone() const { return CloneByConstruction(*this); }

ChromaticAberration::ChannelScales ChromaticAberration::Scales() const {
    const double exaggerate = (thumbnailFlags & 1) ? 5.0 : 1.0;
    double s[3] = {Value(0) * exaggerate, Value(1) * exaggerate, Value(2) * exaggerate};
    for (double& v : s) v = std::max(0.001, 1.0 - 0.003 * v);
    ChannelScales out{{s[0] / (s[1] * s[2]), s[1] / (s[0] * s[2]), s[2] / (s[0] * s[1])}};
    const double m = std::min({out.k[0], out.k[1], out.k[2]});
    if (m != 0.0)
        for (double& k : out.k) k /= m;
    // Amounts far beyond any panel's range can underflow a factor to 0; no factor may shrink a
    // channel (the whole-image kernel floors it at 1 too), and band rectangles divide by it.
    // Infinite amounts give inf / inf: no factor at all.
    for (double& k : out.k) k = std::isfinite(k) ? std::max(k, 1.0) : 1.0;
    return out;
}

}  // namespace Algorithm
