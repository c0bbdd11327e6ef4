#pragma once
#include <cstdint>

// Conversions between RGB, HSV and HSI on doubles in 0..1. Hue is a fraction of a turn: in HSV
// 0 red, 1/6 yellow, 1/3 green, 1/2 cyan, 2/3 blue, 5/6 magenta; in HSI 0 red, 1/3 green, 2/3 blue.
// Inputs are clamped to 0..1 (HsvToRgb only limits s and v from above).
void RgbToHsv(double r, double g, double b, double* h, double* s, double* v);
void HsvToRgb(double h, double s, double v, double* r, double* g, double* b);
void RgbToHsi(double r, double g, double b, double* h, double* s, double* i);
void HsiToRgb(double h, double s, double i, double* r, double* g, double* b);

// Three doubles holding a colour as RGB, HSV or HSI. RGB comes in two scales: the unit scale and the
// colour controls' scale, where 999.9 is full intensity; the Set/Get forms convert between the
// controls' RGB and unit HSV or HSI.
struct ColorTriple {
    static constexpr double kControlScale = 999.9;

    double v[3] = {0.0, 0.0, 0.0};

    double& operator[](int i) { return v[i]; }
    double operator[](int i) const { return v[i]; }

    // Each value to the power 1/2.2, unclamped.
    void ToDisplayGamma(ColorTriple& out) const;
    void SetFromHSV(const ColorTriple& hsv);
    void GetHSV(ColorTriple& out) const;
    void SetFromHSI(const ColorTriple& hsi);
    void GetHSI(ColorTriple& out) const;
    void Clamp();
    void HsvToRgbUnit(const ColorTriple& hsv);
    void RgbToHsvUnit(const ColorTriple& rgb);
    // Clamps this triple first, then value x 255 + 0.5 truncated.
    void ToBytes(uint8_t* r, uint8_t* g, uint8_t* b);
};
