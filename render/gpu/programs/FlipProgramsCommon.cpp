// Programs that re-read the pass input at other texels than the fragment's own.
#include "render/gpu/LowLevelShader.h"

void LowLevelShader::EmitFlip(double width, double height) {
    // Texel centre i + 0.5 maps to width - 0.9 - i, inside texel width - 1 - i and off its borders.
    Line("SUB t1, { %1.1f, %1.1f, 0., 0. }, tc;\n", width - 0.4, height - 0.4);
    Line("TEX t0, t1, texture[%d], RECT;\n", static_cast<int>(inputUnit_));
}

void LowLevelShader::EmitNeighbourMin(int32_t radius) {
    for (int32_t dy = -radius; dy <= radius; ++dy)
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            if (dx == 0 && dy == 0) continue;
            Line("ADD t1, tc, { %1.1f, %1.1f, 0, 0 };\n", static_cast<double>(dx), static_cast<double>(dy));
            Line("TEX t1, t1, texture[%d], RECT;\n", static_cast<int>(inputUnit_));
            Line("MIN t0, t1, t0;\n");
        }
}
