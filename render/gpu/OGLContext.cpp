/*
 * Probes the current GL context for its limits, vendor, strings and extensions, and picks texture
 * and target internal formats from what the probe found. ContextFormat reads vendor_ (set by
 * QueryCapabilities) and floatTextures_ and nvFloatBuffer_ (set by CheckFloatSupport), so it gives
 * 8-bit formats until both probes have run. Messages pushed by PushError reach callers only
 * through the single reader in NextErrorMessage. ReleaseResources deletes targets and cached
 * programs so the device can build them again.
 */
#include "render/gpu/OGLContext.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "render/gpu/FboBuffer.h"
#include "render/gpu/GLExtensions.h"

namespace {

// Stops at the first name InitGLExtensions accepts, so later names in the list are never
// initialised once an earlier one succeeds.
bool AnyOf(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (InitGLExtensions(n)) return true;
    return false;
}

}  // namespace

OGLContext::OGLContext() {
    errors_.SetCapacity(kErrorCount);
    errorReader_ = MessageQueue<ErrorMessage>::Reader(&errors_);
}

OGLContext::~OGLContext() = default;

void OGLContext::PushError(const char* format, ...) {
    ErrorMessage message{};
    va_list args;
    va_start(args, format);
    std::vsnprintf(message.text, kErrorBytes, format, args);
    va_end(args);
    errors_.Push(message);
}

// The popped message is a local, so its text is copied into message_; the returned pointer stays
// valid until the next call overwrites it.
const char* OGLContext::NextErrorMessage() {
    ErrorMessage message;
    if (!errorReader_.Pop(message)) return nullptr;
    std::memcpy(message_, message.text, kErrorBytes);
    return message_;
}

// `forced` is compared without regard to case, but the vendor search is case-sensitive. For
// example, forced "NV" with vendor "ATI Technologies" gives kVendorNVIDIA, while "NVIDIA
// Corporation" with no forced value gives kVendorNVIDIA through "NV".
int32_t OGLContext::ClassifyVendor(const char* vendor, const char* forced) {
    if (forced && strcasecmp(forced, "ati") == 0) return kVendorATI;
    if (forced && strcasecmp(forced, "nv") == 0) return kVendorNVIDIA;
    // A vendor string holding both names counts as ATI.
    return std::strstr(vendor, "ATI") ? kVendorATI : std::strstr(vendor, "NV") ? kVendorNVIDIA : kVendorOther;
}

// The empty vendor string matches neither name, so only the environment value can produce a known
// kind; an unset or unrecognised value gives false.
bool OGLContext::VendorOverridden() { return ClassifyVendor("", std::getenv("RADIVARO_GL_VENDOR")) != kVendorOther; }

int OGLContext::MakeCurrent() {
    if (!window_) return 0;
    return Platform::MakeGlContextCurrent(window_) ? 1 : 0;
}

bool OGLContext::QueryCapabilities() {
    GLint value = 0;
    // Drains pending errors so each glGetError check below reflects only its own query; a failed
    // query keeps the defaults of 2048 and 4.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE_ARB, &value);
    if (glGetError() == GL_NO_ERROR) maxRectangleSize_ = value;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &value);
    if (glGetError() == GL_NO_ERROR) textureUnits_ = value;

    // The one override of the vendor rule: RADIVARO_GL_VENDOR=ati or nv makes the probe treat the
    // driver as that vendor, so the graphics-card path can run on any driver (Mesa).
    if (const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR)))
        vendor_ = ClassifyVendor(vendor, std::getenv("RADIVARO_GL_VENDOR"));

    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!renderer || !version) return false;
    renderer_ = renderer;
    version_ = version;

    // Cards of other vendors never count as capable.
    if (vendor_ != kVendorNVIDIA && vendor_ != kVendorATI) return false;
    const bool result = InitGLExtensions(
        "GL_VERSION_1_5 GL_EXT_bgra GL_ARB_vertex_program GL_ARB_fragment_program GL_ARB_multitexture "
        "WGL_ARB_pixel_format WGL_ARB_pbuffer WGL_ARB_render_texture");
    // The limits are read only when the extensions loaded and the entry exists; otherwise they
    // stay 0, meaning not known.
    if (result && GLEntry().GetProgramivARB) {
        GLint alu = 0;
        GLEntry().GetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB, &alu);
        nativeAluInstructions_ = alu;
        NativeLimits& l = nativeLimits_;
        l.alu = alu;
        const auto get = GLEntry().GetProgramivARB;
        get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB, &l.instructions);
        get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB, &l.textureReads);
        get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_TEMPORARIES_ARB, &l.temporaries);
        get(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_PARAMETERS_ARB, &l.constants);
    }
    return result;
}

bool OGLContext::CheckRectangleSupport() {
    const bool result = AnyOf({"GL_NV_texture_rectangle", "GL_EXT_texture_rectangle", "GL_ARB_texture_rectangle"});
    // These four flags are recorded whether or not any rectangle extension was found.
    nvRenderTextureRectangle_ = InitGLExtensions("WGL_NV_render_texture_rectangle");
    atiRenderTextureRectangle_ = InitGLExtensions("WGL_ATI_render_texture_rectangle");
    framebufferObjects_ = InitGLExtensions("GL_EXT_framebuffer_object");
    pixelBufferObjects_ = InitGLExtensions("GL_ARB_pixel_buffer_object");
    return result;
}

bool OGLContext::CheckFloatSupport() {
    floatPixelFormats_ = AnyOf({"WGL_ATI_pixel_format_float", "WGL_ARB_pixel_format_float", "GL_ARB_color_buffer_float"});
    floatTextures_ = AnyOf({"GL_ATI_texture_float", "GL_ARB_texture_float"});
    nvFloatBuffer_ = AnyOf({"GL_NV_float_buffer", "WGL_NV_float_buffer"});
    clampColor_ = GLProcAddress("glClampColorARB");
    halfFloatPixels_ = InitGLExtensions("GL_ARB_half_float_pixel");
    // Float textures alone do not count here, although the ATI formats need nothing more.
    return floatPixelFormats_ || nvFloatBuffer_;
}

// For example, ATI with float textures, float32_ off and opaque_ on gives 0x881B. NVIDIA without
// the NV float buffer, or any other vendor, falls through to the 8-bit formats.
uint32_t OGLContext::ContextFormat() const {
    if (vendor_ == kVendorATI && floatTextures_) {
        if (float32_) return opaque_ ? 0x8815 : 0x8814;  // GL_RGB(A)_FLOAT32_ATI
        return opaque_ ? 0x881B : 0x881A;                 // GL_RGB(A)_FLOAT16_ATI
    }
    if (vendor_ == kVendorNVIDIA && nvFloatBuffer_) {
        if (float32_) return opaque_ ? 0x8889 : 0x888B;  // GL_FLOAT_RGB(A)32_NV
        return opaque_ ? 0x8888 : 0x888A;                 // GL_FLOAT_RGB(A)16_NV
    }
    return opaque_ ? 0x8051 : 0x8058;  // GL_RGB8, GL_RGBA8
}

// The context is made current first because the deletions need it; the result of MakeCurrent is
// not checked. programs_ is cleared even without DeleteProgramsARB, so the cache never hands out
// names of deleted objects.
void OGLContext::ReleaseResources() {
    drawIndex_ = 0;
    MakeCurrent();
    ReleaseTargets();
    if (GLEntry().DeleteProgramsARB)
        for (const CachedProgram& program : programs_) GLEntry().DeleteProgramsARB(1, &program.object);
    programs_.clear();
}
