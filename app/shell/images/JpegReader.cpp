#include "app/shell/images/JpegReader.h"

#include "platform/fs/FileIO.h"
#include "ui/toolkit/ImageBuffer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

// libjpeg reports a fatal error by calling the error exit, which must not return. The library is C
// and has no unwind tables, so the exit jumps back to the decode with longjmp instead of throwing.
struct JpegReader::Codec {
    jpeg_decompress_struct decompress{};
    jpeg_error_mgr errors{};
    std::jmp_buf failure{};
    char message[JMSG_LENGTH_MAX]{};
    // A file is read in pieces as the library asks, never beyond byteLimit.
    jpeg_source_mgr source{};
    jpeg_source_mgr* memorySource = nullptr;  // the library's, kept for the next memory read
    FileIO::Handle file = FileIO::kNoHandle;
    uint64_t bytesRead = 0, byteLimit = 0;
    JOCTET buffer[65536];
};

namespace {

JpegReader::Codec& CodecOf(j_common_ptr info) { return *reinterpret_cast<JpegReader::Codec*>(info->client_data); }

void JpegErrorExit(j_common_ptr info) {
    JpegReader::Codec& codec = CodecOf(info);
    (*info->err->format_message)(info, codec.message);
    std::longjmp(codec.failure, 1);
}

void JpegFailWith(j_common_ptr info, const char* reason) {
    JpegReader::Codec& codec = CodecOf(info);
    std::snprintf(codec.message, sizeof codec.message, "%s", reason);
    std::longjmp(codec.failure, 1);
}

// A warning means the data is damaged or cut short: the library would fill the rest with grey (or
// with what zeros decode to) and call it a success. Only the two about unknown version and colour
// transform codes leave the picture whole.
void JpegEmitMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    info->err->num_warnings++;
    if (info->err->msg_code != JWRN_JFIF_MAJOR && info->err->msg_code != JWRN_ADOBE_XFORM) JpegErrorExit(info);
}

// Before the header the file may hold this much in markers (metadata, tables, thumbnails).
constexpr uint64_t kMaxMarkerBytes = uint64_t{16} << 20;

// The most the scans of a valid file of that size can take: no 8 x 8 block of one component needs
// more than 1 KB, whatever its coding (a Huffman block takes at most 432 bytes with byte stuffing;
// progressive and arithmetic scans stay under twice that).
uint64_t MaxScanBytes(const jpeg_decompress_struct& d) {
    const uint64_t blocks = (uint64_t{d.image_width} + 7) / 8 * ((uint64_t{d.image_height} + 7) / 8);
    return blocks * static_cast<uint64_t>(std::max(d.num_components, 1)) * 1024u + kMaxMarkerBytes;
}

void JpegStartSource(j_decompress_ptr) {}

boolean JpegFillSource(j_decompress_ptr info) {
    JpegReader::Codec& codec = CodecOf(reinterpret_cast<j_common_ptr>(info));
    if (codec.bytesRead >= codec.byteLimit)
        JpegFailWith(reinterpret_cast<j_common_ptr>(info), "the file is larger than its picture can be");
    const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof codec.buffer, codec.byteLimit - codec.bytesRead));
    size_t got = 0;
    if (FileIO::Read(codec.file, codec.buffer, want, got) != 0)
        JpegFailWith(reinterpret_cast<j_common_ptr>(info), "the file cannot be read");
    codec.bytesRead += got;
    if (got == 0) {
        // As the library's own sources do: a warning (a failure here), then an end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        codec.buffer[0] = 0xFF;
        codec.buffer[1] = JPEG_EOI;
        got = 2;
    }
    codec.source.next_input_byte = codec.buffer;
    codec.source.bytes_in_buffer = got;
    return TRUE;
}

void JpegSkipSource(j_decompress_ptr info, long count) {
    jpeg_source_mgr& source = *info->src;
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        JpegFillSource(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void JpegTermSource(j_decompress_ptr) {}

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
    target_ = &target;
    table_ = nullptr;
    lastError_.clear();
    refusedForSize_ = false;
    openError_ = FileIO::OpenForReading(path.c_str(), codec_->file);
    if (openError_ != 0)
        return Fail(openError_ == FileIO::kNotAFile ? "the name is not that of a regular file" : "the file cannot be opened");
    int64_t size = 0;
    bool read = false;
    if (FileIO::SizeOf(codec_->file, size) == 0 && size == 0) {
        Fail("the file is empty");
    } else {
        codec_->bytesRead = 0;
        codec_->byteLimit = kMaxMarkerBytes;
        jpeg_source_mgr& source = codec_->source;
        source.init_source = JpegStartSource;
        source.fill_input_buffer = JpegFillSource;
        source.skip_input_data = JpegSkipSource;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = JpegTermSource;
        source.next_input_byte = nullptr;
        source.bytes_in_buffer = 0;
        try {
            read = Decode(nullptr, 0, target.Width(), target.Height(), 0, 0);
        } catch (...) {
            jpeg_abort_decompress(&codec_->decompress);
            read = Fail("there is not enough memory for the picture");
        }
    }
    (void)FileIO::Close(codec_->file);
    codec_->file = FileIO::kNoHandle;
    return read;
}

bool JpegReader::ReadMemory(const uint8_t* bytes, size_t count, ImageBuffer& target, int x, int y,
                            const uint8_t* table) {
    target_ = &target;
    table_ = table;
    lastError_.clear();
    refusedForSize_ = false;
    openError_ = 0;
    if (count == 0) return Fail("the file is empty");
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
    if (bytes) {
        // The library reuses only a memory source it made itself.
        d.src = codec_->memorySource;
        jpeg_mem_src(&d, bytes, static_cast<unsigned long>(count));
        codec_->memorySource = d.src;
    } else {
        d.src = &codec_->source;
    }
    jpeg_read_header(&d, TRUE);
    headerWidth_ = d.image_width;
    headerHeight_ = d.image_height;
    if (!bytes) codec_->byteLimit = codec_->bytesRead - d.src->bytes_in_buffer + MaxScanBytes(d);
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
    // A progressive file has read all its scans by now. One that ends (with its end marker) before
    // every coefficient of every component arrived to its last bit decodes without a warning, as a
    // blurred picture.
    if (d.progressive_mode && d.coef_bits)
        for (int c = 0; c < d.num_components; ++c)
            for (int k = 0; k < DCTSIZE2; ++k)
                if (d.coef_bits[c][k] != 0) {
                    jpeg_abort_decompress(&d);
                    return Fail("the picture's data ends before its last scans");
                }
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
    // Row groups are decoded one at a time, or one ahead for smooth upsampling: the marker that
    // ends the scan may be read ahead only while the last two are.
    const JDIMENSION lastGroups = static_cast<JDIMENSION>(2 * d.max_v_samp_factor * DCTSIZE);
    while (d.output_scanline < d.output_height) {
        const int64_t line = static_cast<int64_t>(d.output_scanline) + y;
        jpeg_read_scanlines(&d, row, 1);
        // An arithmetic scan that meets a marker early is decoded on as if zeros followed, without
        // a warning: a marker other than a restart this far above the bottom means the data ends.
        const bool restart = d.unread_marker >= JPEG_RST0 && d.unread_marker <= JPEG_RST0 + 7;
        if (d.unread_marker != 0 && !restart && d.output_height - d.output_scanline > lastGroups) {
            jpeg_abort_decompress(&d);
            return Fail("the picture's data ends before its last rows");
        }
        if (line < 0 || line >= height || x >= width || right <= 0) continue;
        if (inks) CmykToRgb(row[0], rgb[0], outWidth, d.saw_Adobe_marker);
        PutRgbRow(rgb[0] + static_cast<size_t>(skip) * 3, first, end, static_cast<int>(line));
    }
    return jpeg_finish_decompress(&d) == TRUE;
}
