// 'lgg2' LGG2: processor render.
#include "core/tools/lgg2_LGG2.h"

#include "render/cpu/ColorCorrectorCommon.h"

namespace Algorithm {

void LGG2::RenderCpu(Pipeline&, CpuContext& context) {
    ColorCorrector::Correct(context, ColorCorrector::ValueTerms(*this), ColorCorrector::Form::kSoftGamma, Value(2));
}

}  // namespace Algorithm
