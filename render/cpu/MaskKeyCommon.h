#pragma once
// What the mask and key renders share.
#include "core/tools/GenericWorld.h"
#include "core/tools/PipelineScope.h"

namespace MaskKey {

// The picture an image choice names: 1 and 2 the extra buffers 0 and 1, when an earlier tool of this
// frame stored into them; otherwise null, which the operations read as the frame's base image. An
// extra buffer nobody stored into holds another frame's pixels, or none at all.
FloatBufferRGBA* ChosenImage(CpuContext& context, int choice);

}  // namespace MaskKey
