/*
 * Checks that folding gains, per-channel gains and 4×4 colour matrices into the pipeline's pending
 * linear operation produces the expected program text and matrix entries, and that ColorMatrix4
 * acts on row vectors. Emitted isolates each case. It clears the builder and the pending mode,
 * opens a program without a fetch, runs the folds, flushes, and returns only the text added after
 * the prologue. One Pipeline can therefore serve every case in a test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/pipeline/ColorMatrix4.h"
#include "core/pipeline/Pipeline.h"
#include "render/gpu/LowLevelShader.h"

namespace {

// Row 3 holds non-zero offsets and every row differs, so a misplaced row or column scale changes
// the result.
ColorMatrix4 Sample() {
    ColorMatrix4 m;
    m.SetRow(0, 0.5, 0.1, 0.2, 0.0);
    m.SetRow(1, 0.3, 0.6, 0.1, 0.0);
    m.SetRow(2, 0.2, 0.3, 0.7, 0.0);
    m.SetRow(3, 0.01, 0.02, 0.03, 1.0);
    return m;
}

ColorMatrix4 Identity() {
    ColorMatrix4 m;
    m.SetIdentity();
    return m;
}

// What FlushLinearOp writes after the folds: the program text after the prologue of a program
// opened without a fetch.
std::string Emitted(Pipeline& p, const std::function<void(Pipeline&)>& folds) {
    LowLevelShader& shader = *p.ProgramBuilder();
    shader.Clear();
    // Drops any operation left by an earlier case, because callers reuse one Pipeline.
    p.pendingLinear.mode = PendingLinearOp::kNone;
    p.BeginProgram(false);
    // Recording the prologue's length lets the comparison cover only what the folds and the flush
    // add.
    const size_t prologue = shader.Text().size();
    folds(p);
    p.FlushLinearOp();
    EXPECT_EQ(p.pendingLinear.mode, PendingLinearOp::kNone) << "emission empties the operation";
    std::string text = shader.Text().substr(prologue);
    shader.Clear();
    return text;
}

}  // namespace

TEST(PipelineLinearOp, FoldsEmitTheMergeTablesText) {
    Pipeline p;
    const std::string identityMatrix =
        "MOV t1, t0;\n"
        "DPH t1.x, t0, { 1.00000, 0.00000, 0.00000, 0.00000 };\n"
        "DPH t1.y, t0, { 0.00000, 1.00000, 0.00000, 0.00000 };\n"
        "DPH t1.z, t0, { 0.00000, 0.00000, 1.00000, 0.00000 };\n"
        "MOV t0, t1;\n";
    struct Case {
        const char* name;
        std::function<void(Pipeline&)> folds;
        std::string text;
    };
    // A product of plain gains equal to 1 emits nothing, but channel gains always emit. Example:
    // gains {2,3,4}, then 0.5, gives {1, 1.5, 2} with alpha kept at 1.
    const Case cases[] = {
        {"nothing", [](Pipeline&) {}, ""},
        {"gain 1", [](Pipeline& q) { q.AddGain(1.0); }, ""},
        {"gains whose product is 1", [](Pipeline& q) { q.AddGain(2.0); q.AddGain(0.5); }, ""},
        {"one gain scales alpha too", [](Pipeline& q) { q.AddGain(2.0); }, "MUL t0, t0, 2.00000;\n"},
        {"gain then channel gains", [](Pipeline& q) { q.AddGain(2.0); q.AddRGBGain(1, 1, 1); },
         "MUL t0, t0, { 2.00000, 2.00000, 2.00000, 1.00000 };\n"},
        {"unit channel gains still emit", [](Pipeline& q) { q.AddRGBGain(1, 1, 1); },
         "MUL t0, t0, { 1.00000, 1.00000, 1.00000, 1.00000 };\n"},
        {"channel gains then a gain", [](Pipeline& q) { q.AddRGBGain(2, 3, 4); q.AddGain(0.5); },
         "MUL t0, t0, { 1.00000, 1.50000, 2.00000, 1.00000 };\n"},
        {"channel gains fold", [](Pipeline& q) { q.AddRGBGain(2, 3, 4); q.AddRGBGain(0.5, 2, 0.25); },
         "MUL t0, t0, { 1.00000, 6.00000, 1.00000, 1.00000 };\n"},
        {"the identity matrix still emits", [](Pipeline& q) { q.AddMatrix(Identity()); }, identityMatrix},
        {"gain then matrix", [](Pipeline& q) { q.AddGain(2.0); q.AddMatrix(Identity()); },
         "MOV t1, t0;\n"
         "DPH t1.x, t0, { 2.00000, 0.00000, 0.00000, 0.00000 };\n"
         "DPH t1.y, t0, { 0.00000, 2.00000, 0.00000, 0.00000 };\n"
         "DPH t1.z, t0, { 0.00000, 0.00000, 2.00000, 0.00000 };\n"
         "MOV t0, t1;\n"},
        {"matrix then channel gains scale its columns", [](Pipeline& q) {
             // Each DPH line is one output column, with the offset as its fourth entry. The gains
             // {2,3,4} scale both the diagonal and the offsets 0.1, 0.2, 0.3. That gives 0.2, 0.6
             // and 1.2.
             ColorMatrix4 offset;
             offset.SetOffset(0.1, 0.2, 0.3);
             q.AddMatrix(offset);
             q.AddRGBGain(2, 3, 4);
         },
         "MOV t1, t0;\n"
         "DPH t1.x, t0, { 2.00000, 0.00000, 0.00000, 0.20000 };\n"
         "DPH t1.y, t0, { 0.00000, 3.00000, 0.00000, 0.60000 };\n"
         "DPH t1.z, t0, { 0.00000, 0.00000, 4.00000, 1.20000 };\n"
         "MOV t0, t1;\n"},
    };
    // Case names appear on failure because every case shares p.
    for (const Case& c : cases) EXPECT_EQ(Emitted(p, c.folds), c.text) << c.name;

    // A NaN gain is written, never skipped (the builder prints no "nan").
    const std::string nan = Emitted(p, [](Pipeline& q) { q.AddGain(std::numeric_limits<double>::quiet_NaN()); });
    // rfind with position 0 tests a prefix: the text must begin with the MUL instruction.
    EXPECT_EQ(nan.rfind("MUL t0, t0, ", 0), 0u) << nan;
    EXPECT_EQ(nan.find("nan"), std::string::npos) << nan;
}

TEST(PipelineLinearOp, MatricesFoldByTheirProducts) {
    Pipeline p;
    const ColorMatrix4 m = Sample();

    p.pendingLinear.mode = PendingLinearOp::kNone;
    // Channel gains before a matrix scale its input, so row i is multiplied by scale[i]. Example:
    // m[0][0] = 0.5 becomes 1.0. The offset row 3 keeps a scale of 1.
    p.AddRGBGain(2, 3, 4);
    p.AddMatrix(m);
    ASSERT_EQ(p.pendingLinear.mode, PendingLinearOp::kMatrix);
    const double scale[4] = {2, 3, 4, 1};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(p.pendingLinear.matrix.m[i][j], scale[i] * m.m[i][j]) << i << j;

    p.pendingLinear.mode = PendingLinearOp::kNone;
    p.AddMatrix(m);
    // A gain after a matrix scales its output columns 0 to 2 by 2. Column 3 is left as it was.
    p.AddGain(2.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_DOUBLE_EQ(p.pendingLinear.matrix.m[i][j], (j < 3 ? 2.0 : 1.0) * m.m[i][j]) << i << j;

    p.pendingLinear.mode = 7;  // out of range counts as none
    p.AddGain(3.0);
    // After the out-of-range mode, the gain starts a fresh operation instead of folding into stale
    // state.
    EXPECT_EQ(p.pendingLinear.mode, PendingLinearOp::kGain);
    EXPECT_EQ(p.pendingLinear.gain, 3.0);
}

TEST(PipelineLinearOp, AChainOfFoldableStepsIsOneOperation) {
    Pipeline p;
    // Exposure, filter, saturation matrix, trailing gain, another matrix: one matrix group.
    const std::string text = Emitted(p, [](Pipeline& q) {
        q.AddGain(1.5);
        q.AddRGBGain(1.1, 1.0, 0.9);
        q.AddMatrix(Sample());
        q.AddGain(0.8);
        ColorMatrix4 rotate;
        rotate.SetIdentity();
        rotate.Rotate(0.3);
        q.AddMatrix(rotate);
    });
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // Five lines are one MOV, three DPH and a closing MOV. The whole chain must therefore fold
    // into a single matrix, with no separate MUL.
    EXPECT_EQ(lines, 5u) << text;
    EXPECT_EQ(text.find("MUL"), std::string::npos) << text;
}

TEST(ColorMatrix4, OperationsActOnRowVectors) {
    // Treats the colour as a row vector times the matrix, with row 3 added as a translation.
    auto apply = [](const ColorMatrix4& m, double r, double g, double b, double out[3]) {
        for (int j = 0; j < 3; ++j) out[j] = r * m.m[0][j] + g * m.m[1][j] + b * m.m[2][j] + m.m[3][j];
    };
    double out[3];
    ColorMatrix4 offset;
    offset.SetOffset(0.1, 0.2, 0.3);
    apply(offset, 1.0, 2.0, 3.0, out);
    EXPECT_DOUBLE_EQ(out[0], 1.1);
    EXPECT_DOUBLE_EQ(out[1], 2.2);
    EXPECT_DOUBLE_EQ(out[2], 3.3);

    ColorMatrix4 rotate;
    rotate.SetIdentity();
    // A quarter turn maps (1, 0, 0.7) to (0, 1, 0.7). The rotation mixes red and green only and
    // leaves blue alone.
    rotate.Rotate(3.14159265358979 / 2);
    apply(rotate, 1.0, 0.0, 0.7, out);
    EXPECT_NEAR(out[0], 0.0, 1e-12);
    EXPECT_NEAR(out[1], 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(out[2], 0.7);

    // Multiply applies the argument second; with itself it squares.
    ColorMatrix4 m = Sample(), square = Sample();
    // The expected sum computes m·m entry by entry, so squaring in place must not read entries it
    // has already overwritten.
    square.Multiply(square);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m.m[i][k] * m.m[k][j];
            EXPECT_DOUBLE_EQ(square.m[i][j], sum);
        }
    ColorMatrix4 thenOffset = Sample();
    // Offset applied after Sample shifts each output channel by 0.5 and leaves the matrix part
    // unchanged, as the comparison with plain shows.
    thenOffset.Offset(0.5, 0.5, 0.5);
    apply(thenOffset, 0.2, 0.4, 0.6, out);
    double plain[3];
    apply(m, 0.2, 0.4, 0.6, plain);
    for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(out[j], plain[j] + 0.5);
}
