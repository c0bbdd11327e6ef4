// Folding of gains and colour matrices into the pending linear operation, and its emission.
#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

void Pipeline::AddGain(double gain) {
    PendingLinearOp& p = pendingLinear;
    switch (p.mode) {
    case PendingLinearOp::kGain: p.gain *= gain; break;
    case PendingLinearOp::kRGBGain:
        p.red *= gain;
        p.green *= gain;
        p.blue *= gain;
        break;
    case PendingLinearOp::kMatrix: p.matrix.ScaleRGB(gain, gain, gain); break;
    default:
        p.mode = PendingLinearOp::kGain;
        p.gain = gain;
        break;
    }
}

void Pipeline::AddRGBGain(double r, double g, double b) {
    PendingLinearOp& p = pendingLinear;
    switch (p.mode) {
    case PendingLinearOp::kGain:
        p.mode = PendingLinearOp::kRGBGain;
        p.red = r * p.gain;
        p.green = g * p.gain;
        p.blue = b * p.gain;
        break;
    case PendingLinearOp::kRGBGain:
        p.red *= r;
        p.green *= g;
        p.blue *= b;
        break;
    case PendingLinearOp::kMatrix: p.matrix.ScaleRGB(r, g, b); break;
    default:
        p.mode = PendingLinearOp::kRGBGain;
        p.red = r;
        p.green = g;
        p.blue = b;
        break;
    }
}

void Pipeline::AddMatrix(const ColorMatrix4& m) {
    PendingLinearOp& p = pendingLinear;
    switch (p.mode) {
    case PendingLinearOp::kGain:
        p.matrix.SetScale(p.gain, p.gain, p.gain);
        p.matrix.Multiply(m);
        break;
    case PendingLinearOp::kRGBGain:
        p.matrix.SetScale(p.red, p.green, p.blue);
        p.matrix.Multiply(m);
        break;
    case PendingLinearOp::kMatrix: p.matrix.Multiply(m); break;
    default: p.matrix = m; break;
    }
    p.mode = PendingLinearOp::kMatrix;
}

void Pipeline::FlushLinearOp() {
    PendingLinearOp& p = pendingLinear;
    LowLevelShader& shader = *shader_;
    switch (p.mode) {
    case PendingLinearOp::kGain:
        // A NaN gain compares unequal and is emitted: the builder prints it as a number.
        if (p.gain != 1.0) shader.EmitMulScalar(0, 0, p.gain);
        break;
    case PendingLinearOp::kRGBGain: shader.EmitMulVec(0, 0, p.red, p.green, p.blue, 1.0); break;
    case PendingLinearOp::kMatrix:
        // The matrix writes only red, green and blue of its scratch before the scratch replaces t0:
        // the scratch starts as a copy of t0 so the colour keeps its own alpha.
        shader.EmitMov(1, 0);
        shader.EmitMatrix(0, 0, 1, p.matrix.Values());
        break;
    default: break;
    }
    p.mode = PendingLinearOp::kNone;
}
