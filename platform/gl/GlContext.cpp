/*
 * Opens one surfaceless EGL display per process on first use and creates, destroys, switches and
 * captures OpenGL contexts on it with no window surface. Every function that needs the display
 * goes through Display(), so whichever call comes first initializes it and all later calls share
 * that handle. A handle carries the display, surfaces, context and client API: CurrentGlContext
 * takes a snapshot of the thread's state and MakeGlContextCurrent restores it, API binding
 * included. The device probe asks the driver's device strings without opening the display.
 */
#include "platform/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace Platform {
namespace {

// The display is one per process by its nature; it is opened once and never terminated, because
// terminating it would pull the contexts of every other user in the process.
struct DisplayState {
    // A failed first attempt still uses up the flag, so the display stays EGL_NO_DISPLAY and later
    // calls do not retry.
    std::once_flag once;
    EGLDisplay display = EGL_NO_DISPLAY;
};

// A function-local static is built on first use and thread-safely, whatever order the statics of
// other files start in.
DisplayState& State() {
    static DisplayState state;
    return state;
}

EGLDisplay Display() {
    DisplayState& s = State();
    std::call_once(s.once, [&s] {
        // An extension entry point fetched by name; null when the EGL library lacks it, which
        // leaves no display.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) return;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        // Only a display that initialized is stored; the version numbers are not used.
        if (d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor)) s.display = d;
    });
    return s.display;
}

// Asks for one config with 8-bit RGBA that OpenGL can render and that supports the given surface
// type; true only when one matches.
bool ChooseConfig(EGLDisplay d, EGLint surfaceBits, EGLConfig& config) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceBits, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,     8,           EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,           EGL_ALPHA_SIZE,      8,
                                 EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(d, attributes, &config, 1, &count) && count > 0;
}

// A whole word of a space-separated list.
bool HasWord(const char* list, const char* word) {
    const size_t length = std::strlen(word);
    // strstr also finds substrings, so a hit counts only between a start or space and a space or
    // end: in "EGL_foo_x EGL_foo", "EGL_foo" at 0 is rejected (followed by '_') and accepted at
    // 10.
    for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word))
        if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

}  // namespace

bool OpenGlDisplay() { return Display() != EGL_NO_DISPLAY; }

bool OnlySoftwareRasterizers() {
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    auto queryString = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (!queryDevices || !queryString) return false;
    EGLint count = 0;
    // The first call, with no array, only counts; the second fills the array and may lower count.
    if (!queryDevices(0, nullptr, &count) || count <= 0) return false;
    std::vector<EGLDeviceEXT> devices(static_cast<size_t>(count));
    if (!queryDevices(count, devices.data(), &count)) return false;
    for (EGLint i = 0; i < count; ++i) {
        const char* extensions = queryString(devices[static_cast<size_t>(i)], EGL_EXTENSIONS);
        // Any device with no extension string, or without the software one, makes the answer
        // false.
        if (!extensions || !HasWord(extensions, "EGL_MESA_device_software")) return false;
    }
    return count > 0;
}

GlContextHandle CreateGlContext(const GlContextHandle& share) {
    GlContextHandle h;
    EGLDisplay d = Display();
    EGLConfig config{};
    // eglCreateContext makes a context of the thread's bound API, so OpenGL is bound first.
    if (d == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API) || !ChooseConfig(d, EGL_PBUFFER_BIT, config)) return h;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext c = eglCreateContext(d, config, share.context ? static_cast<EGLContext>(share.context) : EGL_NO_CONTEXT,
                                    attributes);
    // On failure h stays all null, so it tests false.
    if (c == EGL_NO_CONTEXT) return h;
    h.display = d;
    h.context = c;
    return h;
}

void DestroyGlContext(GlContextHandle& handle) {
    if (handle.context) {
        // The context is released from this thread first, so the thread is not left holding a
        // destroyed context.
        if (eglGetCurrentContext() == static_cast<EGLContext>(handle.context))
            eglMakeCurrent(static_cast<EGLDisplay>(handle.display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(static_cast<EGLDisplay>(handle.display), static_cast<EGLContext>(handle.context));
    }
    // Reset to empty, so destroying the same handle again does nothing.
    handle = {};
}

bool MakeGlContextCurrent(const GlContextHandle& handle) {
    bool ok = true;
    // eglMakeCurrent acts on the thread's bound API; the handle's own API is bound again
    // afterwards.
    eglBindAPI(EGL_OPENGL_API);
    if (!handle.context) {
        // With no current display there is nothing to release and ok stays true.
        if (EGLDisplay current = eglGetCurrentDisplay(); current != EGL_NO_DISPLAY)
            ok = eglMakeCurrent(current, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    } else {
        ok = eglMakeCurrent(static_cast<EGLDisplay>(handle.display), static_cast<EGLSurface>(handle.drawSurface),
                            static_cast<EGLSurface>(handle.readSurface), static_cast<EGLContext>(handle.context));
    }
    // An api of 0, as in handles from CreateGlContext, leaves OpenGL bound.
    if (handle.api) eglBindAPI(handle.api);
    return ok;
}

GlContextHandle CurrentGlContext() {
    GlContextHandle h;
    // A host may work in another client API; the engine's contexts are OpenGL ones.
    h.api = eglQueryAPI();
    eglBindAPI(EGL_OPENGL_API);
    if (EGLContext c = eglGetCurrentContext(); c != EGL_NO_CONTEXT) {
        h.display = eglGetCurrentDisplay();
        h.drawSurface = eglGetCurrentSurface(EGL_DRAW);
        h.readSurface = eglGetCurrentSurface(EGL_READ);
        h.context = c;
    }
    // The host's API is bound again even when no context was current.
    eglBindAPI(h.api);
    return h;
}

void* GetGlProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

bool GlDisplayHasConfigs() {
    EGLDisplay d = Display();
    EGLint count = 0;
    // A null array only counts; any config at all is enough.
    return d != EGL_NO_DISPLAY && eglGetConfigs(d, nullptr, 0, &count) && count > 0;
}

bool GlDisplayHasPbufferConfig() {
    EGLDisplay d = Display();
    EGLConfig config{};
    // The same check CreateGlContext makes, without creating a context.
    return d != EGL_NO_DISPLAY && eglBindAPI(EGL_OPENGL_API) && ChooseConfig(d, EGL_PBUFFER_BIT, config);
}

}  // namespace Platform
