#pragma once
#include <span>

// A 4 x 4 colour matrix applied to row vectors (r, g, b, 1): output channel j is
// r m[0][j] + g m[1][j] + b m[2][j] + m[3][j]. Row 3 holds the offsets; a product A x B applies A
// first. Every user sets it (SetIdentity, SetScale, SetOffset or a copy) before reading it.
struct ColorMatrix4 {
    double m[4][4];

    void SetIdentity() { SetScale(1.0, 1.0, 1.0); }
    // diag(r, g, b, 1).
    void SetScale(double r, double g, double b);
    // The identity with row 3 = (r, g, b, 1).
    void SetOffset(double r, double g, double b);
    // Row i (0..3) becomes (a, b, c, d).
    void SetRow(int i, double a, double b, double c, double d);
    // M x R: a rotation of the first two components by `angle` radians.
    void Rotate(double angle);
    // M x diag(r, g, b, 1): output channels scaled after M, offsets included.
    void ScaleRGB(double r, double g, double b);
    // M x T with T the offset matrix: offsets added after M.
    void Offset(double r, double g, double b);
    // M x other; other may be this matrix.
    void Multiply(const ColorMatrix4& other);

    // The sixteen values row by row, as the program emitter takes them.
    std::span<const double, 16> Values() const { return std::span<const double, 16>(&m[0][0], 16); }
};

// The Pipeline's pending linear colour operation, into which consecutive gains and matrices of the
// graphics-card programs fold until something reads the colour.
struct PendingLinearOp {
    enum Mode : int { kNone = 0, kGain = 1, kRGBGain = 2, kMatrix = 3 };
    int mode = kNone;
    double gain = 1.0;
    double red = 0.0, green = 0.0, blue = 0.0;
    ColorMatrix4 matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};
