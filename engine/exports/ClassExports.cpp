// The class front end. Operations whose machinery is not in this build answer as the engine does
// when that operation fails.
#include "engine/exports/FrontEnds.h"
#include "engine/exports/RadivaroRenderer.h"

int QVN_API::InitRenderer(int flags) { return InitClassEngine(flags); }

void QVN_API::ExitRenderer() { ExitEngine(ClassEngine()); }

int QVN_API::IsRendererInitialized() { return ClassEngine() ? 1 : 0; }

int QVN_API::RenderFrame(const BufferDesc*, const BufferDesc*, const void*, int, int, int) { return -1; }

int QVN_API::DoModalUI(const BufferDesc*, const void*, int, int) { return EngineReady(ClassEngine()) ? 10 : -1; }

int QVN_API::QueryRenderer(int, int, const void*, int) { return 0; }

int QVN_API::TiledRenderProcess(void*, int) { return 0; }

int QVN_API::LoadSessionFile(const char*, int) { return 0; }

int QVN_API::GetSessionDataSize() { return 0; }

void QVN_API::GetSessionData(void*, int) {}

int QVN_API::GetSessionIcon(const void*, int, BufferDesc*) { return 0; }

void QVN_API::InterpolateSessionData(const void*, int, const void*, int, double, void*) {}

void QVN_API::BeginToolChain() {}

void QVN_API::AddToolToChain(int) {}

void QVN_API::SetToolParameterValue(int, int, double) {}

void QVN_API::SetTopLevelMaskParameterValue(int, double) {}

void QVN_API::EnableFeature(int, int) {}

QVN_API& QVN_API::operator=(const QVN_API&) { return *this; }
