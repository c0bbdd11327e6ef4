#pragma once
// The opening the blur-and-combine tools share on the card.
#include "core/pipeline/Pipeline.h"

namespace BlurCombine {

// Draws everything before the tool, keeps that image on texture unit 1 and blurs it by `radius` (a
// fraction of the image width); the program left open holds the blur in t0.
inline void KeepAndBlur(Pipeline& p, double radius) {
    p.DrawPass(0, 0, 0, 0, 0, 0, nullptr, true);
    p.SnapshotToTexture(1);
    p.GpuBlur(radius, false, false);
}

}  // namespace BlurCombine
