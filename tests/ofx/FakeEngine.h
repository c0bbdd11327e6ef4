#pragma once
// What a stand-in engine library records of the plug-in's calls, and the answers it gives. Reached
// through the library's own FakeEngine export, so a test sees the copy the plug-in loaded.
#include <vector>

#include "core/imaging/BufferDesc.h"

struct FakeEngineState {
    int initResult = 0;
    int initCalls = 0, exitCalls = 0, renderCalls = 0, modalCalls = 0, modal2Calls = 0;
    int lastInitFlags = -1;
    // RenderFrame
    BufferDesc source, destination;
    std::vector<unsigned char> session;
    int flags = -1, frame = -1;
    int renderResult = 0;
    // DoModalUI / DoModalUI2
    int modalResult = 0, modalFlags = -1;
    BufferDesc modalFrame;
    std::vector<unsigned char> modalFramePixels;  // copied during the call: the plug-in frees them after
    std::vector<unsigned char> modalSession;
    // GetSessionDataSize / GetSessionData
    std::vector<unsigned char> editedLook;
    int sizeAnswer = -1;  // -1: the size of editedLook
    int dataAnswer = 1;
};

using FakeEngineFn = FakeEngineState* (*)();
