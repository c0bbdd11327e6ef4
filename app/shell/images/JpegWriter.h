#pragma once
#include "app/shell/images/JpegFile.h"
#include "core/tools/GenericWorld.h"

// The JpegFile whose rows come from a float RGBA image (the display image); not owned.
class JpegWriter : public JpegFile {
public:
    explicit JpegWriter(const FloatBufferRGBA& source) : source_(source) {}

protected:
    const float* RowAddress(int y) const override;

private:
    const FloatBufferRGBA& source_;
};
