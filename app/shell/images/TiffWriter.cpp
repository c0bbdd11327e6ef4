/*
 * Writes a float RGBA image as an uncompressed RGB TIFF, stored top row first, with 8-bit, 16-bit
 * or 32-bit float samples; alpha is dropped. WriteTiffImage checks the source and creates a
 * ReplacementFile, so the target changes only when every step succeeds. It then hands the file's
 * handle to libtiff and has WriteRows set the tags and write each converted row. Messages from
 * libtiff and from each step are gathered in TiffMessages and returned as one text, along with the
 * last system error code.
 */
#include "app/shell/images/TiffWriter.h"

#include "app/shell/images/ReplacementFile.h"
#include "app/shell/images/TiffMessages.h"
#include "platform/imaging/RowOps.h"

#include <cstring>
#include <vector>

#include <tiffio.h>

namespace {

// Rounded as the engine's integer writes round, so an unchanged picture saves its own codes.
template <class Sample>
Sample ToInteger(float v, float scale) { return Imaging::RoundToCode<Sample>(v * scale, scale); }

// Float samples are clamped to 0..1: 1.5 gives 1, -0.2 gives 0, and NaN fails v > 0 and gives 0.
float ToUnit(float v) { return !(v > 0.0f) ? 0.0f : v > 1.0f ? 1.0f : v; }

template <class Sample, class Convert>
void ConvertRow(const FloatPixelRGBA* pixel, int width, Sample* out, Convert convert) {
    for (int x = 0; x < width; ++x, ++pixel, out += 3) {
        out[0] = convert(pixel->r);
        out[1] = convert(pixel->g);
        out[2] = convert(pixel->b);
    }
}

bool WriteRows(TIFF* tif, const FloatBufferRGBA& source, int kind, TiffMessages& messages) {
    const int bits = kind == kTiff16Bit ? 16 : kind == kTiffFloat ? 32 : 8;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(source.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(source.height));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, kind == kTiffFloat ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    // Three samples per pixel at bits/8 bytes each, so a 100-pixel row at 16 bits takes 600 bytes.
    std::vector<uint8_t> row(static_cast<size_t>(source.width) * 3 * (bits / 8));
    // TIFFDefaultStripSize works from the scanline size, so it is asked only after the width,
    // sample count and bit depth are set.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    for (int y = 0; y < source.height; ++y) {
        const FloatPixelRGBA* pixels = source.Row(y);
        if (kind == kTiff16Bit)
            ConvertRow(pixels, source.width, reinterpret_cast<uint16_t*>(row.data()), [](float v) { return ToInteger<uint16_t>(v, 65535.0f); });
        else if (kind == kTiffFloat)
            ConvertRow(pixels, source.width, reinterpret_cast<float*>(row.data()), ToUnit);
        else
            ConvertRow(pixels, source.width, row.data(), [](float v) { return ToInteger<uint8_t>(v, 255.0f); });
        // Rows go in order from 0, and the first row that fails stops the write.
        if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) != 1) {
            messages.Add("row " + std::to_string(y) + " could not be written");
            return false;
        }
    }
    return TIFFFlush(tif) == 1;
}

}  // namespace

bool WriteTiffImage(const std::string& path, const FloatBufferRGBA& source, int kind, std::string* errors,
                    int* systemError) {
    TiffMessages messages;
    bool result = false;
    int error = 0;
    [&] {
        if (source.width <= 0 || source.height <= 0 || !source.pixels) {
            messages.Add("there is no picture to write");
            return;
        }
        ReplacementFile file;
        if ((error = file.Create(path)) != 0) {
            messages.Add(std::strerror(error));
            return;
        }
        TIFF* tif = messages.OpenHandle(file.Handle(), path, "w");
        // A failed open leaves the handle with the ReplacementFile, whose destructor closes it and
        // removes the new file.
        if (!tif) return;
        bool written = false;
        try {
            written = WriteRows(tif, source, kind, messages);
        } catch (const std::bad_alloc&) {
            messages.Add("there is not enough memory for a row");
        }
        // Sync runs while libtiff still holds the handle, because TIFFClose closes it;
        // HandleClosed then keeps ReplacementFile from closing it a second time.
        if (written && (error = file.Sync()) != 0) {
            messages.Add("the file could not be flushed to the disk");
            written = false;
        }
        TIFFClose(tif);
        file.HandleClosed();
        // On failure the replacement is left to its destructor, which removes it, so the target
        // stays as it was.
        if (!written) return;
        if ((error = file.Commit()) != 0) {
            messages.Add(std::strerror(error));
            return;
        }
        result = true;
    }();
    if (errors) *errors = messages.Text();
    if (systemError) *systemError = error;
    return result;
}
