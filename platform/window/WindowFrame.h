#pragma once
#include <cstdint>
#include <vector>

namespace Platform {

// The window's pixels as both backends keep them: 0xFFRRGGBB rows of the client size.
class WindowFrame {
public:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    // A new size; what was shown stays at the top-left, the rest is black.
    void Resize(int width, int height);
    // Copies rows of pixels to (destX, destY), cut to the frame; returns the part written (width 0: none).
    Area Blit(const uint32_t* pixels, int rowBytes, int width, int height, int destX, int destY);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace Platform
