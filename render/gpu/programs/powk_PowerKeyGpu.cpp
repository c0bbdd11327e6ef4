// 'powk' PowerKey: graphics-card program.
#include "core/tools/powk_PowerKey.h"

#include "core/pipeline/Pipeline.h"
#include "core/tools/keyr_Keyer.h"
#include "core/tools/msk2_Mask2.h"
#include "render/cpu/ToolValues.h"
#include "render/gpu/GLExtensions.h"
#include "render/gpu/LowLevelShader.h"
#include "render/gpu/OGLContext.h"

namespace Algorithm {

namespace {

constexpr int kMasksOnly = 2;
constexpr int kKeyerFirst = 2, kMaskFirst = 28, kSecondMaskFirst = 42;
// The outside picture: an image stored by the intermediate tool.
constexpr int kFirstStoreSlot = 9, kSecondStoreSlot = 7;
constexpr int kOutsideUnit = 1;

// A tool of the borrowed class with its values copied from the power key's run of values; it lives
// for this call only and is never part of the chain.
template <class Tool>
void CopyValues(const PipelineScope::ToolBase& from, int first, Tool& to) {
    for (int k = 0; k < Tool::kValueCount; ++k) to.values[static_cast<size_t>(k)] = from.Value(first + k);
}

}  // namespace

// The keyer's key (t5) and one or two second-mask weights (t1 and t4) combined by the key and mask
// modes; the graded picture where the result is 1, the stored picture where it is 0.
void PowerKey::BuildGpuProgram(Pipeline& p) {
    using ToolValues::Rounded;
    const int keyMode = ToolValues::Truncated(Value(0) + 0.5);
    const int slot = Rounded(Value(1)) == 2 ? kSecondStoreSlot : kFirstStoreSlot;
    const int maskMode = Rounded(Value(41));

    Keyer keyer;
    CopyValues(*this, kKeyerFirst, keyer);
    Mask2 mask;
    CopyValues(*this, kMaskFirst, mask);
    Mask2 second;
    CopyValues(*this, kSecondMaskFirst, second);

    LowLevelShader& s = *p.ProgramBuilder();
    if (keyMode == kMasksOnly) {
        p.FlushPass(true);
        while (s.TempsDeclared() < 6) s.NewTemp();
        s.Append("MOV t5, 1.0;\n", 2);
    } else {
        keyer.Keyer::BuildGpuProgram(p);
    }
    if (maskMode == 0) {
        mask.Mask2::BuildGpuProgram(p);
        s.Append("MOV t4, 1.0;\n", 2);
    } else {
        second.Mask2::BuildGpuProgram(p);
        s.EmitMov(4, 1);
        mask.Mask2::BuildGpuProgram(p);
    }
    p.GraphicsContext()->BindTexture(kOutsideUnit, slot, GL_TEXTURE_RECTANGLE_ARB);
    s.EmitKeyCombine(keyMode, maskMode, kOutsideUnit);
    p.FlushPass(true);
}

}  // namespace Algorithm
