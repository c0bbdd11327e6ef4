#pragma once
#include <shared_mutex>

#include "engine/RenderEngine.h"

class RenderEngine;

// The engine object of each export front end; null without one.
RenderEngine*& ClassEngine();
RenderEngine*& PlainEngine();

// The Init and Exit of a front end, which own their engine object.
int InitClassEngine(int flags);
int InitPlainEngine(int flags);
void ExitEngine(RenderEngine*& engine);

// True when the engine exists and so does the shared Pipeline it works on.
bool EngineReady(const RenderEngine* engine);

// Runs an operation of a front end's engine: the fallback without an engine or shared Pipeline, and
// also when the operation throws, since no exception may leave an export.
// The lock that keeps a front end's engine object alive for a call (Exit waits for it).
std::shared_lock<std::shared_mutex> HoldEngines();

template <class Result, class Operation>
Result WithEngine(RenderEngine*& engine, Result fallback, Operation&& operation) {
    const auto hold = HoldEngines();
    if (!EngineReady(engine)) return fallback;
    try {
        return operation(*engine);
    } catch (...) {
        return fallback;
    }
}

template <class Operation>
void WithEngine(RenderEngine*& engine, Operation&& operation) {
    const auto hold = HoldEngines();
    if (!EngineReady(engine)) return;
    try {
        operation(*engine);
    } catch (...) {
    }
}
