// The class front end.
#include "engine/exports/FrontEnds.h"
#include "engine/exports/RadivaroRenderer.h"

namespace {
// The class front end renders with the final output, the chain cleared and the video tools reset.
constexpr int kClassRenderFlags = 0x31;
}  // namespace

// Returns 0 at once when the class engine already exists; otherwise InitClassEngine adds
// kMapControlBlock to the host's flags.
int QVN_API::InitRenderer(int flags) { return InitClassEngine(flags); }

void QVN_API::ExitRenderer() { ExitEngine(ClassEngine()); }

int QVN_API::IsRendererInitialized() {
    // The shared hold keeps a concurrent Init or Exit from changing the pointer while it is read;
    // unlike the other calls this does not ask for the shared Pipeline, so it can report 1 where
    // those calls would fall back.
    const auto hold = HoldEngines();
    return ClassEngine() ? 1 : 0;
}

int QVN_API::RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session,
                         int sessionSize, int flags, int frameNumber) {
    // The host cannot clear the bits of kClassRenderFlags: flags 0x2 reach the engine as 0x33.
    // Without an engine or shared Pipeline the result is -1.
    return WithEngine(ClassEngine(), -1, [&](RenderEngine& e) {
        return e.RenderFrame(source, destination, session, sessionSize, flags | kClassRenderFlags, frameNumber);
    });
}

int QVN_API::DoModalUI(const BufferDesc* frame, const void* session, int sessionSize, int flags) {
    // Falls back to -1 here, where the plain DoModalUI returns 0.
    return WithEngine(ClassEngine(), -1, [&](RenderEngine& e) { return e.DoModalUI(frame, session, sessionSize, flags); });
}

int QVN_API::QueryRenderer(int width, int height, const void* session, int sessionSize) {
    // 0 without an engine or shared Pipeline, and also when the engine's call throws.
    return WithEngine(ClassEngine(), 0, [&](RenderEngine& e) { return e.QueryRenderFrame(width, height, session, sessionSize); });
}

int QVN_API::TiledRenderProcess(void* hostContext, int phases) {
    return WithEngine(ClassEngine(), 0, [&](RenderEngine& e) { return e.TiledRenderProcess(hostContext, phases); });
}

int QVN_API::LoadSessionFile(const char* path, int flag) {
    return WithEngine(ClassEngine(), 0, [&](RenderEngine& e) { return e.LoadSessionFile(path, flag); });
}

int QVN_API::GetSessionDataSize() {
    return WithEngine(ClassEngine(), 0, [](RenderEngine& e) { return e.GetSessionDataSize(); });
}

// Whatever the engine's GetSessionData returns is dropped, as this member returns nothing.
void QVN_API::GetSessionData(void* out, int size) {
    WithEngine(ClassEngine(), [&](RenderEngine& e) { e.GetSessionData(out, size); });
}

int QVN_API::GetSessionIcon(const void* session, int sessionSize, BufferDesc* icon) {
    return WithEngine(ClassEngine(), 0, [&](RenderEngine& e) { return e.GetSessionIcon(session, sessionSize, icon); });
}

void QVN_API::InterpolateSessionData(const void* sessionA, int sizeA, const void* sessionB, int sizeB, double t,
                                     void* out) {
    WithEngine(ClassEngine(), [&](RenderEngine& e) { e.InterpolateSessionData(sessionA, sizeA, sessionB, sizeB, t, out); });
}

void QVN_API::BeginToolChain() {
    WithEngine(ClassEngine(), [](RenderEngine& e) { e.BeginToolChain(); });
}

void QVN_API::AddToolToChain(int toolId) {
    // The 0 or -1 from RenderEngine::AddToolToChain is discarded, so a host of this front end
    // cannot tell whether the tool joined the chain.
    WithEngine(ClassEngine(), [&](RenderEngine& e) { e.AddToolToChain(toolId); });
}

void QVN_API::SetToolParameterValue(int toolIndex, int parameterIndex, double value) {
    WithEngine(ClassEngine(), [&](RenderEngine& e) { e.SetToolParameterValue(toolIndex, parameterIndex, value); });
}

void QVN_API::SetTopLevelMaskParameterValue(int parameterIndex, double value) {
    WithEngine(ClassEngine(), [&](RenderEngine& e) { e.SetTopLevelMaskParameterValue(parameterIndex, value); });
}

void QVN_API::EnableFeature(int feature, int on) {
    WithEngine(ClassEngine(), [&](RenderEngine& e) { e.EnableFeature(feature, on); });
}

// QVN_API has only static members, so assignment has nothing to copy.
QVN_API& QVN_API::operator=(const QVN_API&) { return *this; }
