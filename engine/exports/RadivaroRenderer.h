/*
 * Declares the render engine's two exported interfaces, implemented by the plain and class front
 * ends over the same RenderEngine calls: unmangled C functions a host looks up by name, and a
 * class whose static members carry C++ mangled names. Each front end keeps its own engine object,
 * so a host using both gets two engines working on the one shared Pipeline. The sets differ: only
 * the C functions have LoadCurrentSession and DoModalUI2, only the class has
 * IsRendererInitialized.
 */
#pragma once
// The render engine's interface for host programs: plain functions, looked up by name, and the
// static members of QVN_API.
#include "core/imaging/BufferDesc.h"

// Default visibility exports each symbol so marked even from a library built with hidden
// visibility by default.
#define RADIVARO_EXPORT __attribute__((visibility("default")))

extern "C" {
RADIVARO_EXPORT int InitRenderer(int flags);
RADIVARO_EXPORT void ExitRenderer();
RADIVARO_EXPORT int RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session,
                                int sessionSize, int flags, int frameNumber);
RADIVARO_EXPORT int DoModalUI(const BufferDesc* frame, const void* session, int sessionSize);
RADIVARO_EXPORT int DoModalUI2(const BufferDesc* frame, const void* session, int sessionSize, int flags);
RADIVARO_EXPORT int QueryRenderFrame(int width, int height, const void* session, int sessionSize);
// The definitions pass this argument on as the phases of RenderEngine::TiledRenderProcess.
RADIVARO_EXPORT int TiledRenderProcess(void* hostContext, int flags);
RADIVARO_EXPORT int LoadSessionFile(const char* path, int flag);
RADIVARO_EXPORT int LoadCurrentSession(int flag);
RADIVARO_EXPORT int GetSessionDataSize();
RADIVARO_EXPORT int GetSessionData(void* out, int size);
RADIVARO_EXPORT int GetSessionIcon(const void* session, int sessionSize, BufferDesc* icon);
RADIVARO_EXPORT void InterpolateSessionData(const void* sessionA, int sizeA, const void* sessionB, int sizeB, double t,
                                            void* out);
RADIVARO_EXPORT void BeginToolChain();
RADIVARO_EXPORT int AddToolToChain(int toolId);
RADIVARO_EXPORT void SetToolParameterValue(int toolIndex, int parameterIndex, double value);
RADIVARO_EXPORT void SetTopLevelMaskParameterValue(int parameterIndex, double value);
RADIVARO_EXPORT void EnableFeature(int feature, int on);
}

// Marking the class exports all its members together.
class RADIVARO_EXPORT QVN_API {
public:
    static int InitRenderer(int flags);
    static void ExitRenderer();
    static int IsRendererInitialized();
    static int RenderFrame(const BufferDesc* source, const BufferDesc* destination, const void* session,
                           int sessionSize, int flags, int frameNumber);
    static int DoModalUI(const BufferDesc* frame, const void* session, int sessionSize, int flags);
    // Named QueryRenderer here; it forwards to the same RenderEngine::QueryRenderFrame as the C
    // function.
    static int QueryRenderer(int width, int height, const void* session, int sessionSize);
    static int TiledRenderProcess(void* hostContext, int flags);
    static int LoadSessionFile(const char* path, int flag);
    static int GetSessionDataSize();
    // GetSessionData and AddToolToChain return nothing here, where their C counterparts return the
    // engine's int.
    static void GetSessionData(void* out, int size);
    static int GetSessionIcon(const void* session, int sessionSize, BufferDesc* icon);
    static void InterpolateSessionData(const void* sessionA, int sizeA, const void* sessionB, int sizeB, double t,
                                       void* out);
    static void BeginToolChain();
    static void AddToolToChain(int toolId);
    static void SetToolParameterValue(int toolIndex, int parameterIndex, double value);
    static void SetTopLevelMaskParameterValue(int parameterIndex, double value);
    static void EnableFeature(int feature, int on);

    QVN_API& operator=(const QVN_API&);
};
