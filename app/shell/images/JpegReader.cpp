#include "app/shell/images/JpegReader.h"

#include <algorithm>
#include "ui/toolkit/ImageBuffer.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// libjpeg reports a fatal error by calling the error exit, which must not return. The library is C
// and has no unwind tables, so the exit jumps back to the decode with longjmp instead of throwing.
struct JpegReader::Codec {
    jpeg_decompress_struct decompress{};
    jpeg_error_mgr errors{};
    std::jmp_buf failure{};
};

namespace {

void JpegErrorExit(j_common_ptr info) {
    auto* codec = reinterpret_cast<JpegReader::Codec*>(info->client_data);
    std::longjmp(codec->failure, 1);
}

void JpegSilent(j_common_ptr) {}

}  // namespace

JpegReader::JpegReader() : codec_(std::make_unique<Codec>()) {
    codec_->decompress.err = jpeg_std_error(&codec_->errors);
    codec_->errors.error_exit = JpegErrorExit;
    codec_->errors.output_message = JpegSilent;
    codec_->decompress.client_data = codec_.get();
    jpeg_create_decompress(&codec_->decompress);
}

JpegReader::~JpegReader() { jpeg_destroy_decompress(&codec_->decompress); }

bool JpegReader::ReadFile(const std::string& path, ImageBuffer& target) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError || bytes.empty()) return false;
    return ReadMemory(bytes.data(), bytes.size(), target, 0, 0);
}

bool JpegReader::ReadMemory(const uint8_t* bytes, size_t count, ImageBuffer& target, int x, int y) {
    target_ = &target;
    try {
        return Decode(bytes, count, target.Width(), target.Height(), x, y);
    } catch (...) {
        jpeg_abort_decompress(&codec_->decompress);
        return false;  // the target could not be sized
    }
}

void JpegReader::SetSize(int width, int height) { target_->Allocate(width, height, false); }

void JpegReader::PutRgbRow(const uint8_t* row, int components, int first, int end, int y) {
    uint32_t* out = target_->Row(y);
    for (int x = first; x < end; ++x, row += components) {
        const uint32_t r = row[0], g = components >= 3 ? row[1] : row[0], b = components >= 3 ? row[2] : row[0];
        out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
}

bool JpegReader::Decode(const uint8_t* bytes, size_t count, int width, int height, int x, int y) {
    // Nothing of this frame changes after the jump is set; the work runs in a frame of its own.
    if (setjmp(codec_->failure)) {
        jpeg_abort_decompress(&codec_->decompress);
        return false;
    }
    return DecodeRows(bytes, count, width, height, x, y);
}

bool JpegReader::DecodeRows(const uint8_t* bytes, size_t count, int width, int height, int x, int y) {
    jpeg_decompress_struct& d = codec_->decompress;
    jpeg_mem_src(&d, bytes, static_cast<unsigned long>(count));
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const int components = d.output_components;
    if (components != 1 && components != 3) {
        jpeg_abort_decompress(&d);
        return false;
    }
    if (width == 0 || height == 0) {
        width = static_cast<int>(d.output_width);
        height = static_cast<int>(d.output_height);
        SetSize(width, height);
    }
    JSAMPARRAY row = (*d.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d), JPOOL_IMAGE,
                                             d.output_width * static_cast<JDIMENSION>(components), 1);
    // Rows and columns outside the target are decoded and dropped.
    const int end = std::min<int>(static_cast<int>(d.output_width), width - x);
    while (d.output_scanline < d.output_height) {
        const int line = static_cast<int>(d.output_scanline);
        jpeg_read_scanlines(&d, row, 1);
        if (line + y >= 0 && line + y < height && x >= 0 && end > 0) PutRgbRow(row[0], components, x, x + end, line + y);
    }
    return jpeg_finish_decompress(&d) == TRUE;
}
