/*
 * Builds and composes 4 × 4 colour matrices. The Set methods overwrite the whole matrix. Rotate,
 * ScaleRGB and Offset build a helper matrix and post-multiply by it, so each new step acts on the
 * output of what is already there.
 */
#include "core/pipeline/ColorMatrix4.h"

#include <cmath>

void ColorMatrix4::SetScale(double r, double g, double b) {
    for (auto& row : m)
        for (double& v : row) v = 0.0;
    m[0][0] = r;
    m[1][1] = g;
    m[2][2] = b;
    m[3][3] = 1.0;
}

void ColorMatrix4::SetOffset(double r, double g, double b) {
    SetIdentity();
    SetRow(3, r, g, b, 1.0);
}

void ColorMatrix4::SetRow(int i, double a, double b, double c, double d) {
    m[i][0] = a;
    m[i][1] = b;
    m[i][2] = c;
    m[i][3] = d;
}

// On a row vector this gives out r = r cos − g sin and out g = r sin + g cos, leaving blue and
// alpha unchanged.
void ColorMatrix4::Rotate(double angle) {
    ColorMatrix4 r;
    r.SetIdentity();
    r.m[0][0] = std::cos(angle);
    r.m[0][1] = std::sin(angle);
    r.m[1][0] = -std::sin(angle);
    r.m[1][1] = std::cos(angle);
    Multiply(r);
}

void ColorMatrix4::ScaleRGB(double r, double g, double b) {
    ColorMatrix4 s;
    s.SetScale(r, g, b);
    Multiply(s);
}

void ColorMatrix4::Offset(double r, double g, double b) {
    ColorMatrix4 t;
    t.SetOffset(r, g, b);
    Multiply(t);
}

void ColorMatrix4::Multiply(const ColorMatrix4& other) {
    ColorMatrix4 product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * other.m[k][j];
            product.m[i][j] = sum;
        }
    *this = product;
}
