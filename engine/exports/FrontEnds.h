#pragma once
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
