// The plain front end. Operations whose machinery is not in this build answer as the engine does
// when that operation fails.
#include "engine/exports/FrontEnds.h"
#include "engine/exports/RadivaroRenderer.h"

extern "C" {

int InitRenderer(int flags) { return InitPlainEngine(flags); }

void ExitRenderer() { ExitEngine(PlainEngine()); }

int RenderFrame(const BufferDesc*, const BufferDesc*, const void*, int, int, int) { return -1; }

int DoModalUI(const BufferDesc*, const void*, int) { return EngineReady(PlainEngine()) ? 10 : 0; }

int DoModalUI2(const BufferDesc*, const void*, int, int) { return EngineReady(PlainEngine()) ? 10 : 0; }

int QueryRenderFrame(int, int, const void*, int) { return 0; }

int TiledRenderProcess(void*, int) { return 0; }

int LoadSessionFile(const char*, int) { return 0; }

int LoadCurrentSession(int) { return 0; }

int GetSessionDataSize() { return 0; }

int GetSessionData(void*, int) { return 0; }

int GetSessionIcon(const void*, int, BufferDesc*) { return 0; }

void InterpolateSessionData(const void*, int, const void*, int, double, void*) {}

void BeginToolChain() {}

int AddToolToChain(int) { return -1; }

void SetToolParameterValue(int, int, double) {}

void SetTopLevelMaskParameterValue(int, double) {}

void EnableFeature(int, int) {}

}  // extern "C"
