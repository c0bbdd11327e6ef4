/*
 * Holds each front end's engine object and the locking around it: Init and Exit take
 * Engine().frontEnds exclusively, while export calls hold it shared through HoldEngines, so an
 * engine is deleted only after the calls in flight on it return. The class Init returns 0 for an
 * existing engine and deletes a new one whose Init fails or throws; the plain Init runs Init again
 * on an existing object and keeps it whatever Init returns.
 */
#include "engine/exports/FrontEnds.h"

#include "core/pipeline/Pipeline.h"
#include "engine/EngineState.h"
#include "engine/RenderEngine.h"

namespace {
constinit RenderEngine* classEngine = nullptr;
constinit RenderEngine* plainEngine = nullptr;
}  // namespace

RenderEngine*& ClassEngine() { return classEngine; }
RenderEngine*& PlainEngine() { return plainEngine; }

std::shared_lock<std::shared_mutex> HoldEngines() { return std::shared_lock(Engine().frontEnds); }

int InitClassEngine(int flags) {
    const std::unique_lock hold(Engine().frontEnds);
    if (classEngine) return 0;
    try {
        classEngine = new RenderEngine();
    } catch (...) {
        // -4 when the engine object cannot be allocated; the plain front end reports the same case
        // as -1.
        return -4;
    }
    int result = -1;
    try {
        // The class front end always maps the link's control block.
        result = classEngine->Init(flags | RenderEngine::kMapControlBlock);
    } catch (...) {
    }
    if (result != 0) {
        delete classEngine;
        classEngine = nullptr;
    }
    return result;
}

int InitPlainEngine(int flags) {
    const std::unique_lock hold(Engine().frontEnds);
    if (!plainEngine) {
        try {
            plainEngine = new RenderEngine();
        } catch (...) {
            return -1;
        }
    }
    try {
        return plainEngine->Init(flags);
    } catch (...) {
        return -1;
    }
}

void ExitEngine(RenderEngine*& engine) {
    // Waits for the calls other threads are making on an engine object before deleting it.
    const std::unique_lock hold(Engine().frontEnds);
    if (!engine) return;
    try {
        engine->Exit(true);
    } catch (...) {
    }
    delete engine;
    engine = nullptr;
}

bool EngineReady(const RenderEngine* engine) { return engine && Pipeline::Exists(); }
