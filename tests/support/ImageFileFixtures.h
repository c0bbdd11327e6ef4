/*
 * Builds small image files for the file-reading tests from a PixelFn, which is called once for
 * each pixel and gives (r, g, b, a), with Quadrants as a ready-made picture. MakeJpeg encodes in
 * memory with libjpeg, with settings chosen by a JpegLayout. MakeTiff writes a file to disk with
 * libtiff, with settings from a TiffLayout. Helpers read a file's bytes, write all of them or only
 * the first count, and find where a JPEG's first scan data begins, so tests can cut a file short.
 * The rest run external command-line tools through the shell and capture their output.
 */
#pragma once
// Small JPEG and TIFF files made with libjpeg and libtiff for the image-file tests, and helpers to
// run the libraries' own command-line tools where they are installed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace TestSupport {

struct Rgba {
    uint8_t r, g, b, a;
};
// A picture as a function of (x, y).
using PixelFn = std::function<Rgba(int x, int y)>;

// Four flat quadrants, large enough for JPEG's chroma subsampling to leave their middles exact.
inline Rgba Quadrants(int x, int y, int width, int height) {
    static const Rgba colours[4] = {{200, 40, 30, 255}, {30, 180, 60, 255}, {40, 60, 210, 255}, {230, 220, 40, 255}};
    // The right half adds 1 and the bottom half adds 2, so in a 16 x 16 picture (8, 3) is colour
    // 1, (2, 9) is colour 2 and (12, 12) is colour 3; with an odd width of 15 the split falls at x
    // = 7.
    return colours[(x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0)];
}

enum class JpegLayout { kBaseline, kProgressive, kRestarts, kGrey, kCmyk, kYcck, kArithmetic, kArithmeticProgressive };

// For the ink layouts the file stores Adobe's inverted CMYK: (R, G, B, 255) is the colour itself.
inline std::vector<uint8_t> MakeJpeg(int width, int height, JpegLayout layout, const PixelFn& pixel, int quality = 100) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // With libjpeg's standard error manager, a fatal error ends the process through its default
    // exit handler rather than returning here.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the out buffer and grows it as data is written, and sets size at finish;
    // the bytes are copied out before the buffer is freed.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    // Grey writes one component taken from r, the two ink layouts write four components from r, g,
    // b and a, and every other layout writes three.
    const bool grey = layout == JpegLayout::kGrey, inks = layout == JpegLayout::kCmyk || layout == JpegLayout::kYcck;
    c.input_components = grey ? 1 : inks ? 4 : 3;
    c.in_color_space = grey ? JCS_GRAYSCALE : inks ? JCS_CMYK : JCS_RGB;
    // The defaults go first because they reset the colour space, quality and coding options; the
    // overrides below must follow them.
    jpeg_set_defaults(&c);
    if (layout == JpegLayout::kYcck) jpeg_set_colorspace(&c, JCS_YCCK);
    jpeg_set_quality(&c, quality, TRUE);
    if (layout == JpegLayout::kProgressive) jpeg_simple_progression(&c);
    // A restart interval of 1 puts a restart marker after every MCU.
    if (layout == JpegLayout::kRestarts) c.restart_interval = 1;
    if (layout == JpegLayout::kArithmetic || layout == JpegLayout::kArithmeticProgressive) c.arith_code = TRUE;
    if (layout == JpegLayout::kArithmeticProgressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * c.input_components);
    // jpeg_write_scanlines advances next_scanline by one row per call, which ends the loop.
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            uint8_t* o = &row[static_cast<size_t>(x) * c.input_components];
            if (grey) o[0] = p.r;
            else {
                o[0] = p.r, o[1] = p.g, o[2] = p.b;
                if (inks) o[3] = p.a;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return bytes;
}

// Defaults give uncompressed 8-bit RGB in strips, top row first and with no alpha.
struct TiffLayout {
    uint16_t compression = COMPRESSION_NONE;
    uint16_t bits = 8;
    uint16_t photometric = PHOTOMETRIC_RGB;  // RGB, MINISBLACK (grey from r) or PALETTE (index r)
    bool alpha = false;                      // an associated alpha sample from a
    bool tiled = false;
    bool bottomFirst = false;                // Orientation 4: the file keeps the bottom row first
};

// The palette of PALETTE files: index i is (i, 255 - i, i / 2).
inline Rgba PaletteColour(int i) { return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 255}; }

inline bool MakeTiff(const std::string& path, int width, int height, const TiffLayout& layout, const PixelFn& pixel) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    const bool grey = layout.photometric == PHOTOMETRIC_MINISBLACK, palette = layout.photometric == PHOTOMETRIC_PALETTE;
    const int colours = grey || palette ? 1 : 3;
    const int samples = colours + (layout.alpha ? 1 : 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    // Palette files always get 8 bits and one sample, whatever bits says.
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, palette ? 8 : layout.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, layout.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, layout.bottomFirst ? ORIENTATION_BOTLEFT : ORIENTATION_TOPLEFT);
    if (layout.alpha) {
        const uint16_t extra[1] = {EXTRASAMPLE_ASSOCALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (palette) {
        std::vector<uint16_t> r(256), g(256), b(256);
        for (int i = 0; i < 256; ++i) {
            const Rgba c = PaletteColour(i);
            // Multiplying by 257 maps 0..255 onto 0..65535 exactly, for example 255 * 257 = 65535.
            r[i] = static_cast<uint16_t>(c.r * 257), g[i] = static_cast<uint16_t>(c.g * 257), b[i] = static_cast<uint16_t>(c.b * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    const int bytesPerSample = palette ? 1 : layout.bits / 8;
    auto fill = [&](uint8_t* out, int x, int y) {
        // With bottomFirst, file row y holds picture row height - 1 - y; for a height of 10, file
        // row 0 holds picture row 9.
        const Rgba p = pixel(x, layout.bottomFirst ? height - 1 - y : y);
        const uint8_t values[4] = {p.r, p.g, p.b, p.a};
        for (int s = 0; s < samples; ++s) {
            // Samples past the colour ones take alpha; grey and palette files use r as their
            // single value.
            const uint8_t v = s < colours ? values[s] : p.a;
            // Two-byte samples widen in the same way, so 200 becomes 51400.
            if (bytesPerSample == 2) reinterpret_cast<uint16_t*>(out)[s] = static_cast<uint16_t>(v * 257);
            else out[s] = v;
        }
    };
    const size_t pixelBytes = static_cast<size_t>(samples) * bytesPerSample;
    bool ok = true;
    if (layout.tiled) {
        const int tile = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
        std::vector<uint8_t> buffer(tile * tile * pixelBytes);
        for (int ty = 0; ty < height; ty += tile)
            for (int tx = 0; tx < width; tx += tile) {
                // Zeroing each time keeps pixels from the last tile out of the padding of a
                // partial edge tile.
                std::fill(buffer.begin(), buffer.end(), 0);
                for (int y = 0; y < tile && ty + y < height; ++y)
                    for (int x = 0; x < tile && tx + x < width; ++x) fill(&buffer[(y * tile + x) * pixelBytes], tx + x, ty + y);
                // Once a write fails, the && skips every later write.
                ok = ok && TIFFWriteTile(tif, buffer.data(), tx, ty, 0, 0) >= 0;
            }
    } else {
        // With 5 rows a strip, a 12-row picture gets strips of 5, 5 and 2 rows.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 5);
        std::vector<uint8_t> row(width * pixelBytes);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) fill(&row[x * pixelBytes], x, y);
            ok = ok && TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
        }
    }
    TIFFClose(tif);
    return ok;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The offset of the first scan's data (after its SOS segment), or 0.
inline size_t FirstScanData(const std::vector<uint8_t>& bytes) {
    // The search starts at 2, past the start-of-image marker; the big-endian segment length counts
    // its own two bytes, so an SOS at 600 with length 12 gives 614. A result of 0 therefore always
    // means no SOS was found.
    for (size_t i = 2; i + 3 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) return i + 2 + (size_t{bytes[i + 2]} << 8 | bytes[i + 3]);
    return 0;
}

// The default count writes the whole vector; a smaller count truncates the file.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, size_t count = SIZE_MAX) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(std::min(count, bytes.size())));
}

// The tool's standard output, or nothing when it is not installed; status receives its exit status.
inline bool ToolInstalled(const std::string& tool) {
    // command -v exits with status 0 only when the shell finds the tool; its output is discarded.
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string RunTool(const std::string& command, int& status) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
        // status is pclose's wait status; -1 means the pipe never opened.
        status = pclose(pipe);
    } else {
        status = -1;
    }
    return output;
}

}  // namespace TestSupport
