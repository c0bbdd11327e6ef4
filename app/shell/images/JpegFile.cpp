/*
 * Encodes float pixel rows as a JPEG file through libjpeg and writes the bytes into a
 * ReplacementFile, which is committed only after encoding finishes. Write checks the size, creates
 * the file, calls Encode and then commits. Encode sets the jump target that the error exit returns
 * to, and EncodeRows drives the compressor row by row. The destination callbacks collect up to
 * 65536 bytes in the Codec's buffer and flush them to the file. A failed write is stored as an
 * errno in ioError and sent through the same error exit, so Write can report it as lastErrorCode_.
 */
#include "app/shell/images/JpegFile.h"

#include "app/shell/images/JpegWriter.h"
#include "app/shell/images/ReplacementFile.h"
#include "platform/imaging/RowOps.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

// The destination writes through a replacement file; the error exit jumps back to Encode, because
// no C++ exception may cross the library's C frames.
struct JpegFile::Codec {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    jpeg_destination_mgr destination{};
    ReplacementFile* file = nullptr;
    // Nonzero only after a file write failed; message then already holds that error's text.
    int ioError = 0;
    std::jmp_buf failure{};
    char message[JMSG_LENGTH_MAX]{};
    // Compressed bytes collect here until the buffer is full or compression ends.
    JOCTET buffer[65536];
};

namespace {

JpegFile::Codec& CodecOf(j_compress_ptr info) { return *static_cast<JpegFile::Codec*>(info->client_data); }

// The library's message is formatted only when no I/O error wrote message first; the jump then
// returns to the setjmp in Encode.
void JpegErrorExit(j_common_ptr info) {
    auto& codec = *static_cast<JpegFile::Codec*>(info->client_data);
    if (codec.ioError == 0) (*info->err->format_message)(info, codec.message);
    std::longjmp(codec.failure, 1);
}

// Library warnings are dropped rather than printed.
void JpegSilent(j_common_ptr) {}

void JpegStartDestination(j_compress_ptr info) {
    JpegFile::Codec& codec = CodecOf(info);
    codec.destination.next_output_byte = codec.buffer;
    codec.destination.free_in_buffer = sizeof codec.buffer;
}

// The termination callback can pass 0 when nothing is pending, and that writes nothing.
void JpegFlush(j_compress_ptr info, size_t count) {
    JpegFile::Codec& codec = CodecOf(info);
    if (count == 0) return;
    codec.ioError = codec.file->Write(codec.buffer, count);
    if (codec.ioError != 0) {
        std::snprintf(codec.message, sizeof codec.message, "%s", std::strerror(codec.ioError));
        JpegErrorExit(reinterpret_cast<j_common_ptr>(info));
    }
}

// When the buffer is full, all of it is written and it is reset; returning TRUE tells libjpeg that
// space is free again.
boolean JpegEmptyBuffer(j_compress_ptr info) {
    JpegFlush(info, sizeof CodecOf(info).buffer);
    JpegStartDestination(info);
    return TRUE;
}

void JpegTermDestination(j_compress_ptr info) {
    JpegFile::Codec& codec = CodecOf(info);
    // Only the used part is written: with 1000 bytes still free, 64536 bytes go to the file.
    JpegFlush(info, sizeof codec.buffer - codec.destination.free_in_buffer);
}

// Rounded as the engine's integer writes round, so an unchanged picture saves its own codes.
JSAMPLE ToByte(float v) { return Imaging::RoundToCode<JSAMPLE>(v * 255.0f, 255.0f); }

}  // namespace

JpegFile::JpegFile() : codec_(std::make_unique<Codec>()) {
    // The error manager is installed before jpeg_create_compress, as libjpeg requires, so that
    // even a failure during creation goes through JpegErrorExit.
    codec_->compress.err = jpeg_std_error(&codec_->errors);
    codec_->errors.error_exit = JpegErrorExit;
    codec_->errors.output_message = JpegSilent;
    // Every callback finds the Codec through this pointer; the Codec is on the heap, so its
    // address stays fixed.
    codec_->compress.client_data = codec_.get();
    jpeg_create_compress(&codec_->compress);
    codec_->destination.init_destination = JpegStartDestination;
    codec_->destination.empty_output_buffer = JpegEmptyBuffer;
    codec_->destination.term_destination = JpegTermDestination;
}

JpegFile::~JpegFile() { jpeg_destroy_compress(&codec_->compress); }

bool JpegFile::Write(const std::string& path, int quality, int width, int height) {
    lastError_.clear();
    lastErrorCode_ = 0;
    // The size is checked before the file is created, so a picture that is too large leaves no
    // file behind.
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) {
        lastError_ = "a JPEG file cannot hold a picture of that size";
        return false;
    }
    ReplacementFile file;
    if (const int error = file.Create(path); error != 0) {
        lastError_ = std::strerror(error);
        lastErrorCode_ = error;
        return false;
    }
    if (!Encode(file, quality, width, height)) return false;  // the replacement file goes with `file`
    if (const int error = file.Commit(); error != 0) {
        lastError_ = std::strerror(error);
        lastErrorCode_ = error;
        return false;
    }
    return true;
}

bool JpegFile::Encode(ReplacementFile& file, int quality, int width, int height) {
    // ioError is reset at every call, so an earlier write failure does not stop this call's
    // library message from being formatted.
    codec_->file = &file;
    codec_->ioError = 0;
    // Nothing of this frame changes after the jump is set; the work runs in a frame of its own.
    if (setjmp(codec_->failure)) {
        // Aborting puts the compressor back into a state where it can be used again, so the same
        // JpegFile can write another file after a failure.
        jpeg_abort_compress(&codec_->compress);
        lastError_ = codec_->message;
        lastErrorCode_ = codec_->ioError;
        return false;
    }
    return EncodeRows(quality, width, height);
}

// No object with a destructor may live here: the error exit leaves this frame by longjmp.
bool JpegFile::EncodeRows(int quality, int width, int height) {
    jpeg_compress_struct& c = codec_->compress;
    c.dest = &codec_->destination;
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    // The one-row buffer comes from the image pool, which the library frees at finish or abort, so
    // nothing here needs a destructor.
    JSAMPARRAY row = (*c.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&c), JPOOL_IMAGE,
                                             static_cast<JDIMENSION>(width) * 3, 1);
    while (c.next_scanline < c.image_height) {
        const float* pixel = RowAddress(static_cast<int>(c.next_scanline));
        JSAMPLE* out = row[0];
        // The source has four floats per pixel and the output has three bytes; the fourth float is
        // skipped.
        for (int x = 0; x < width; ++x, pixel += 4, out += 3) {
            out[0] = ToByte(pixel[0]);
            out[1] = ToByte(pixel[1]);
            out[2] = ToByte(pixel[2]);
        }
        jpeg_write_scanlines(&c, row, 1);
    }
    jpeg_finish_compress(&c);
    return true;
}

// Hands EncodeRows the first float of row y of source_, starting at the r of its first pixel.
const float* JpegWriter::RowAddress(int y) const { return &source_.Row(y)->r; }
