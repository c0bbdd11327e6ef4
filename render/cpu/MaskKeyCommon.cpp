/*
 * Maps an image choice to the context's extra buffer, null for any other choice or an unstored
 * buffer.
 */
#include "render/cpu/MaskKeyCommon.h"

#include "render/cpu/CpuContext.h"

namespace MaskKey {

FloatBufferRGBA* ChosenImage(CpuContext& context, int choice) {
    if (choice != 1 && choice != 2) return nullptr;
    if (!context.HasExtraBuffer(choice - 1)) return nullptr;
    return context.ExtraBuffer(choice - 1);
}

}  // namespace MaskKey
