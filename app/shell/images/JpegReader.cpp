#include "app/shell/images/JpegReader.h"

#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports a fatal error by calling the error exit, which must not return. The library is C
// and has no unwind tables, so the exit jumps back to the decode with longjmp instead of throwing.
struct JpegReader::Codec {
    jpeg_decompress_struct decompress{};
    jpeg_error_mgr errors{};
    std::jmp_buf failure{};
    char message[JMSG_LENGTH_MAX]{};
};

namespace {

JpegReader::Codec& CodecOf(j_common_ptr info) { return *reinterpret_cast<JpegReader::Codec*>(info->client_data); }

void JpegErrorExit(j_common_ptr info) {
    JpegReader::Codec& codec = CodecOf(info);
    (*info->err->format_message)(info, codec.message);
    std::longjmp(codec.failure, 1);
}

// Warnings stay silent, except the two that mean the data ended or broke off inside the picture:
// the library would fill the rest with grey and call it a success.
void JpegEmitMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    info->err->num_warnings++;
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER) JpegErrorExit(info);
}

void JpegSilent(j_common_ptr) {}

// Every pixel must fit the 32-bit byte count of an ImageBuffer, whatever the caller's own limit.
bool FitsImageBuffer(uint32_t width, uint32_t height) {
    return static_cast<uint64_t>(width) * height * 4u <= 0x7FFFFFFFu;
}

// CMYK rows to RGB in place order (3 bytes out per 4 in). Adobe's files store the inks inverted.
void CmykToRgb(const uint8_t* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION i = 0; i < width; ++i, cmyk += 4, rgb += 3) {
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0], m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2], k = inverted ? cmyk[3] : 255u - cmyk[3];
        rgb[0] = static_cast<uint8_t>((c * k + 127) / 255);
        rgb[1] = static_cast<uint8_t>((m * k + 127) / 255);
        rgb[2] = static_cast<uint8_t>((y * k + 127) / 255);
    }
}

}  // namespace

JpegReader::JpegReader() : codec_(std::make_unique<Codec>()) {
    codec_->decompress.err = jpeg_std_error(&codec_->errors);
    codec_->errors.error_exit = JpegErrorExit;
    codec_->errors.emit_message = JpegEmitMessage;
    codec_->errors.output_message = JpegSilent;
    codec_->decompress.client_data = codec_.get();
    jpeg_create_decompress(&codec_->decompress);
}

JpegReader::~JpegReader() { jpeg_destroy_decompress(&codec_->decompress); }

bool JpegReader::ReadFile(const std::string& path, ImageBuffer& target) {
    lastError_.clear();
    refusedForSize_ = false;
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Fail("the file cannot be opened");
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return Fail("the file cannot be read");
    if (bytes.empty()) return Fail("the file is empty");
    return ReadMemory(bytes.data(), bytes.size(), target, 0, 0);
}

bool JpegReader::ReadMemory(const uint8_t* bytes, size_t count, ImageBuffer& target, int x, int y,
                            const uint8_t* table) {
    target_ = &target;
    table_ = table;
    lastError_.clear();
    refusedForSize_ = false;
    try {
        return Decode(bytes, count, target.Width(), target.Height(), x, y);
    } catch (...) {
        jpeg_abort_decompress(&codec_->decompress);
        return Fail("there is not enough memory for the picture");
    }
}

void JpegReader::SetSize(int width, int height) { target_->Allocate(width, height, false); }

void JpegReader::PutRgbRow(const uint8_t* row, int first, int end, int y) {
    uint32_t* out = target_->Row(y);
    for (int x = first; x < end; ++x, row += 3) {
        uint32_t r = row[0], g = row[1], b = row[2];
        if (table_) r = table_[r], g = table_[g], b = table_[b];
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

bool JpegReader::Fail(const char* reason) {
    lastError_ = reason;
    return false;
}

bool JpegReader::Decode(const uint8_t* bytes, size_t count, int width, int height, int x, int y) {
    // Nothing of this frame changes after the jump is set; the work runs in a frame of its own.
    if (setjmp(codec_->failure)) {
        jpeg_abort_decompress(&codec_->decompress);
        return Fail(codec_->message);
    }
    return DecodeRows(bytes, count, width, height, x, y);
}

// No object with a destructor may live here: the error exit leaves this frame by longjmp.
bool JpegReader::DecodeRows(const uint8_t* bytes, size_t count, int width, int height, int x, int y) {
    jpeg_decompress_struct& d = codec_->decompress;
    jpeg_mem_src(&d, bytes, static_cast<unsigned long>(count));
    jpeg_read_header(&d, TRUE);
    headerWidth_ = d.image_width;
    headerHeight_ = d.image_height;
    // Before the library or the target takes any memory for the pixels: a progressive file keeps
    // all its coefficients, so a forged header of 65500 x 65500 would ask for many gigabytes.
    const bool sized = width == 0 || height == 0;
    if (!FitsImageBuffer(d.image_width, d.image_height) || (sized && sizeCheck_ && !sizeCheck_(d.image_width, d.image_height))) {
        jpeg_abort_decompress(&d);
        refusedForSize_ = true;
        return Fail("the picture is too large");
    }
    // Greyscale comes out as RGB from the library; CMYK and YCCK as CMYK, turned to RGB here.
    const bool inks = d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK;
    d.out_color_space = inks ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d);
    if (d.output_components != (inks ? 4 : 3)) {
        jpeg_abort_decompress(&d);
        return Fail("the picture's colour layout is not supported");
    }
    if (sized) {
        width = static_cast<int>(d.output_width);
        height = static_cast<int>(d.output_height);
        SetSize(width, height);
    }
    const JDIMENSION outWidth = d.output_width;
    JSAMPARRAY row = (*d.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d), JPOOL_IMAGE,
                                             outWidth * static_cast<JDIMENSION>(d.output_components), 1);
    JSAMPARRAY rgb = inks ? (*d.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d), JPOOL_IMAGE, outWidth * 3, 1) : row;
    // Rows and columns outside the target are decoded and dropped.
    const int64_t right = static_cast<int64_t>(x) + outWidth;
    const int end = static_cast<int>(std::min<int64_t>(width, right));
    const int first = std::max(x, 0);
    const int skip = x < 0 ? -x : 0;
    while (d.output_scanline < d.output_height) {
        const int64_t line = static_cast<int64_t>(d.output_scanline) + y;
        jpeg_read_scanlines(&d, row, 1);
        if (line < 0 || line >= height || x >= width || right <= 0) continue;
        if (inks) CmykToRgb(row[0], rgb[0], outWidth, d.saw_Adobe_marker);
        PutRgbRow(rgb[0] + static_cast<size_t>(skip) * 3, first, end, static_cast<int>(line));
    }
    return jpeg_finish_decompress(&d) == TRUE;
}
