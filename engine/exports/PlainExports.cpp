// The plain front end.
#include "engine/exports/FrontEnds.h"
#include "engine/exports/RadivaroRenderer.h"

extern "C" {

// Unlike the class front end this neither adds kMapControlBlock nor returns early: a second call
// runs Init again on the same engine object.
int InitRenderer(int flags) { return InitPlainEngine(flags); }

void ExitRenderer() { ExitEngine(PlainEngine()); }

int RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session, int sessionSize,
                int flags, int frameNumber) {
    // The host's flags reach the engine unchanged; -1 without an engine or shared Pipeline.
    return WithEngine(PlainEngine(), -1, [&](RenderEngine& e) {
        return e.RenderFrame(source, destination, session, sessionSize, flags, frameNumber);
    });
}

int DoModalUI(const BufferDesc* frame, const void* session, int sessionSize) {
    // This entry point passes flags 0; DoModalUI2 lets the host choose them. Both return 0 without
    // an engine.
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.DoModalUI(frame, session, sessionSize, 0); });
}

int DoModalUI2(const BufferDesc* frame, const void* session, int sessionSize, int flags) {
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.DoModalUI(frame, session, sessionSize, flags); });
}

int QueryRenderFrame(int width, int height, const void* session, int sessionSize) {
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.QueryRenderFrame(width, height, session, sessionSize); });
}

int TiledRenderProcess(void* hostContext, int phases) {
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.TiledRenderProcess(hostContext, phases); });
}

int LoadSessionFile(const char* path, int flag) {
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.LoadSessionFile(path, flag); });
}

// Only the plain front end exports LoadCurrentSession.
int LoadCurrentSession(int flag) {
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.LoadCurrentSession(flag); });
}

int GetSessionDataSize() {
    return WithEngine(PlainEngine(), 0, [](RenderEngine& e) { return e.GetSessionDataSize(); });
}

int GetSessionData(void* out, int size) {
    // Unlike the class front end, the engine's result reaches the host, 0 when there is no engine.
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.GetSessionData(out, size); });
}

int GetSessionIcon(const void* session, int sessionSize, BufferDesc* icon) {
    return WithEngine(PlainEngine(), 0, [&](RenderEngine& e) { return e.GetSessionIcon(session, sessionSize, icon); });
}

void InterpolateSessionData(const void* sessionA, int sizeA, const void* sessionB, int sizeB, double t, void* out) {
    // Without an engine or shared Pipeline, out is not written by this call.
    WithEngine(PlainEngine(), [&](RenderEngine& e) { e.InterpolateSessionData(sessionA, sizeA, sessionB, sizeB, t, out); });
}

void BeginToolChain() {
    WithEngine(PlainEngine(), [](RenderEngine& e) { e.BeginToolChain(); });
}

int AddToolToChain(int toolId) {
    // 0 when the tool joined the chain, -1 when the id was refused or there is no engine, so the
    // two cases look alike to the host.
    return WithEngine(PlainEngine(), -1, [&](RenderEngine& e) { return e.AddToolToChain(toolId); });
}

void SetToolParameterValue(int toolIndex, int parameterIndex, double value) {
    WithEngine(PlainEngine(), [&](RenderEngine& e) { e.SetToolParameterValue(toolIndex, parameterIndex, value); });
}

void SetTopLevelMaskParameterValue(int parameterIndex, double value) {
    WithEngine(PlainEngine(), [&](RenderEngine& e) { e.SetTopLevelMaskParameterValue(parameterIndex, value); });
}

void EnableFeature(int feature, int on) {
    // Nothing is returned, whether or not the feature number was known or the control block could
    // be mapped.
    WithEngine(PlainEngine(), [&](RenderEngine& e) { e.EnableFeature(feature, on); });
}

}  // extern "C"
