#pragma once

namespace Platform {

// One GL context on the surfaceless display, the stand-in for a window's device context and GL
// context: rendering never needs a window (targets are frame-buffer objects).
struct GlContextHandle {
    void* display = nullptr;
    void* drawSurface = nullptr;
    void* readSurface = nullptr;
    void* context = nullptr;
    unsigned api = 0;  // the client API bound on the thread when the handle was taken (0: ours)

    explicit operator bool() const { return context != nullptr; }
};

// Opens (once per process) the surfaceless display; false when the machine has none.
bool OpenGlDisplay();

// True when every graphics device the drivers list is a software rasterizer: no card to probe. Told
// from the devices' own strings, without opening the display (which loads the rasterizer's compiler).
bool OnlySoftwareRasterizers();

// A compatibility-profile context (ARB programs need one), current without a surface. Empty on
// failure. `share` names a context whose objects the new one shares, or none.
GlContextHandle CreateGlContext(const GlContextHandle& share = {});
void DestroyGlContext(GlContextHandle& handle);

// Makes the context current on the calling thread; an empty handle makes none current. A handle
// from CurrentGlContext also gives the thread back the client API it had bound.
bool MakeGlContextCurrent(const GlContextHandle& handle);
GlContextHandle CurrentGlContext();

void* GetGlProcAddress(const char* name);

// What the display offers that the device probe asks about.
bool GlDisplayHasConfigs();
bool GlDisplayHasPbufferConfig();

}  // namespace Platform
