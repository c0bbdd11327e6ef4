// The shape weights of the mask tools and of the temporary masks other tools build.
#include <algorithm>
#include <string>

#include "render/gpu/LowLevelShader.h"

namespace {

double InnerFraction(double v) { return std::clamp(v, 0.001, 0.999); }

// |(u, v)| in the mask frame into t1 (3 lines).
void MaskFrame(LowLevelShader& s, const double* m) {
    std::string text;
    ProgramText::Append(text, "DPH t1.x, tc, { %1.6f, %1.6f, %1.6f, %1.6f };\n", m[0], m[4], m[8], m[12]);
    ProgramText::Append(text, "DPH t1.y, tc, { %1.6f, %1.6f, %1.6f, %1.6f };\n", m[1], m[5], m[9], m[13]);
    text += "ABS t1, t1;\n";
    s.Append(text, 6);
}

// The cosine and power curves of the band coordinate d in t1, already clamped to 0..1.
void BandCurve(LowLevelShader& s, int32_t falloff) {
    if (falloff == 2 || falloff == 3) {
        s.Append("MUL t1, t1, 1.5708;\nCOS t1, t1.x;\n", 4);
        if (falloff == 2) s.Append("MUL t1, t1, t1;\n", 2);
        else s.Append("MUL t2, t1, t1;\nMUL t1, t2, t1;\n", 4);
    } else if (falloff == 4) {
        s.Append("ADD t2, t1, t1;\nSUB t1, 1.0, t1;\nPOW t1, t1.x, t2.x;\n", 6);
    }
}

}  // namespace

void LowLevelShader::EmitMaskRectangle(const double* matrix, double innerX, double innerY, bool invert,
                                       int32_t falloff) {
    const double a = InnerFraction(innerX), b = InnerFraction(innerY);
    MaskFrame(*this, matrix);
    // Squared overshoot past the inner rectangle in band units: the corners come out rounded.
    Line("SUB t1, t1, { %1.6f, %1.6f, 0., 0. };\n", a, b);
    Line("MAX t1, t1, 0.0;\n");
    Line("MUL t1, t1, { %1.6f, %1.6f, 1., 1. };\n", 1.0 / (1.0 - a), 1.0 / (1.0 - b));
    Line("MUL t1, t1, t1;\n");
    Line("ADD t1, t1.xxxx, t1.yyyy;\n");
    switch (falloff) {
        case 0:
        case 1:
            if (invert) {
                Line("MOV t2, 0.5;\n");
                Line("POW t1, t1.x, t2.x;\n");
                Line("SUB_SAT t1, 1.0, t1;\n");
                Line("MUL t1, t1, t1;\n");
            }
            Line(falloff == 0 ? "MUL t1, t1, -8.0;\n" : "MUL t1, t1, -4.0;\n");
            Line("EX2 t1, t1.x;\n");
            break;
        case 2:
        case 3:
        case 4:
            Line("MOV t2, 0.5;\n");
            Line("POW_SAT t1, t1.x, t2.x;\n");
            if (invert) Line("SUB_SAT t1, 1.0, t1;\n");
            BandCurve(*this, falloff);
            break;
        default: break;
    }
}

void LowLevelShader::EmitMaskEllipse(const double* matrix, double innerX, double innerY, bool invert,
                                     int32_t falloff) {
    const double a = InnerFraction(innerX), b = InnerFraction(innerY);
    MaskFrame(*this, matrix);
    Line("MUL t2, t1, t1;\n");
    Line("ADD t2, t2.xxxx, t2.yyyy;\n");
    Line("MOV t3, 0.5;\n");
    Line("POW t2, t2.x, t3.x;\n");
    Line("MUL_SAT t1, t1, t1;\n");
    // The inner radius runs from A along u to B along v.
    if (a >= b) Line("LRP t1, t1.xxxx, %1.6f, %1.6f;\n", a, b);
    else Line("LRP t1, t1.yyyy, %1.6f, %1.6f;\n", b, a);
    Line("SUB t2, t2, t1;\n");
    Line("MAX t2, t2, 0.0;\n");
    Line("SUB t1, 1.0, t1;\n");
    Line("RCP t1, t1.x;\n");
    if (falloff < 2) {
        Line("MUL t1, t2, t1;\n");
        if (invert) Line("SUB_SAT t1, 1.0, t1;\n");
        Line("MUL t1, t1, t1;\n");
        Line(falloff == 0 ? "MUL t1, t1, -8.0;\n" : "MUL t1, t1, -4.0;\n");
        Line("EX2 t1, t1.x;\n");
        return;
    }
    Line("MUL_SAT t1, t2, t1;\n");
    if (invert) Line("SUB_SAT t1, 1.0, t1;\n");
    BandCurve(*this, falloff);
}
