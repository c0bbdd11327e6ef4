// A stand-in for the engine library with the engine's plain exports; variants leave one out.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FakeEngine.h"

// Exported with C linkage and default visibility, so each function can be found by its plain name
// with dlsym.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The one record for this loaded copy of the library; every export below writes its calls and
// arguments here.
FakeEngineState g_state;
}

// Hands out the record's address, so a test that opens the same library reads what the plug-in's
// calls left and sets the answers they get.
FAKE_EXPORT FakeEngineState* FakeEngine() { return &g_state; }

FAKE_EXPORT int InitRenderer(int flags) {
    ++g_state.initCalls;
    g_state.lastInitFlags = flags;
    // Whatever a test put in initResult is returned as is; a nonzero value stands for a failed
    // start.
    return g_state.initResult;
}
// With FAKE_ENGINE_EXIT_LOG set, every exit is also written there: a test can see the exits that
// happen while the process ends.
FAKE_EXPORT void ExitRenderer() {
    ++g_state.exitCalls;
    if (const char* log = std::getenv("FAKE_ENGINE_EXIT_LOG"))
        if (FILE* f = std::fopen(log, "a")) {
            std::fputs("exit\n", f);
            std::fclose(f);
        }
}

FAKE_EXPORT int RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session, int size,
                            int flags, int frame) {
    ++g_state.renderCalls;
    // The descriptors and session bytes are copied, so a test can check them after the plug-in's
    // own buffers are gone; a size of zero or less records an empty session.
    g_state.source = *source;
    g_state.destination = *destination;
    const auto* bytes = static_cast<const unsigned char*>(session);
    g_state.session.assign(bytes, bytes + (size > 0 ? size : 0));
    g_state.flags = flags;
    g_state.frame = frame;
    return g_state.renderResult;
}

namespace {
int Modal(const BufferDesc* frame, const void* session, int size) {
    g_state.modalFrame = *frame;
    // The row stride counts pixels: format 11 takes 16 bytes a pixel, 5 takes 8 and any other 4,
    // so a 6-wide, 4-high frame of format 1 copies 6 * 4 * 4 = 96 bytes.
    const size_t bytes = static_cast<size_t>(frame->stride) * static_cast<size_t>(frame->height) *
                         (frame->format == 11 ? 16u : frame->format == 5 ? 8u : 4u);
    const auto* p = static_cast<const unsigned char*>(frame->pixels);
    g_state.modalFramePixels.assign(p, p + bytes);
    const auto* s = static_cast<const unsigned char*>(session);
    // A null session or a size of zero or less records no bytes.
    g_state.modalSession.assign(s, s + (s && size > 0 ? size : 0));
    return g_state.modalResult;
}
}  // namespace

FAKE_EXPORT int DoModalUI(const BufferDesc* frame, const void* session, int size) {
    ++g_state.modalCalls;
    // -1 marks a call to the first entry point, since DoModalUI2 records the caller's own flags in
    // the same field.
    g_state.modalFlags = -1;
    return Modal(frame, session, size);
}

#ifndef FAKE_NO_MODAL2
// A variant built with FAKE_NO_MODAL2 lacks this export, so the plug-in sees an engine with only
// DoModalUI.
FAKE_EXPORT int DoModalUI2(const BufferDesc* frame, const void* session, int size, int flags) {
    ++g_state.modal2Calls;
    g_state.modalFlags = flags;
    return Modal(frame, session, size);
}
#endif

// These exports only answer fixed values and record nothing.
FAKE_EXPORT int LoadSessionFile(const char*, int) { return 0; }
FAKE_EXPORT int GetSessionIcon(const void*, int, BufferDesc*) { return 0; }
FAKE_EXPORT int GetSessionDataSize() {
    // A sizeAnswer of zero or more overrides the size; the default -1 reports the size of
    // editedLook.
    return g_state.sizeAnswer >= 0 ? g_state.sizeAnswer : static_cast<int>(g_state.editedLook.size());
}
FAKE_EXPORT int GetSessionData(void* out, int size) {
    // Fails with 0 unless dataAnswer is 1 and the caller asks for exactly editedLook's size; this
    // lets a test report a count whose bytes never come.
    if (g_state.dataAnswer != 1 || size != static_cast<int>(g_state.editedLook.size())) return 0;
    std::memcpy(out, g_state.editedLook.data(), g_state.editedLook.size());
    return 1;
}
FAKE_EXPORT void InterpolateSessionData(const void*, int, const void*, int, double, void*) {}
FAKE_EXPORT void BeginToolChain() {}
FAKE_EXPORT int AddToolToChain(int) { return -1; }
FAKE_EXPORT void SetToolParameterValue(int, int, double) {}
FAKE_EXPORT void EnableFeature(int, int) {}
#ifndef FAKE_NO_MASK
// A variant built with FAKE_NO_MASK lacks this export.
FAKE_EXPORT void SetTopLevelMaskParameterValue(int, double) {}
#endif
