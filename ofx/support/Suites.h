#pragma once
// The host's suites as fetched at load, and the error that carries a status back to the host.
#include <string>

#include "ofx/api/OfxImageEffect.h"
#include "ofx/api/OfxMemory.h"
#include "ofx/api/OfxMessage.h"
#include "ofx/api/OfxMultiThread.h"
#include "ofx/api/OfxParam.h"
#include "ofx/api/OfxProperty.h"
#include "ofx/api/OfxTimeLine.h"

namespace OFX {

// One set per loaded binary: the standard hands a binary exactly one host.
struct HostSuites {
    OfxHost* host = nullptr;
    const OfxPropertySuiteV1* property = nullptr;
    const OfxImageEffectSuiteV1* effect = nullptr;
    const OfxParameterSuiteV1* param = nullptr;
    const OfxMemorySuiteV1* memory = nullptr;
    const OfxMultiThreadSuiteV1* thread = nullptr;
    const OfxMessageSuiteV1* message = nullptr;
    const OfxTimeLineSuiteV1* timeLine = nullptr;  // optional
};
HostSuites& Suites();

// Fetches every suite the library needs; false when the host lacks a mandatory one.
bool FetchSuites();

// A failed suite call or a refused request, answered to the host with its status.
struct SuiteError {
    OfxStatus status = kOfxStatFailed;
    std::string what;
};

// Throws SuiteError unless the status is kOfxStatOK.
void Check(OfxStatus status, const char* what);

}  // namespace OFX

namespace OFX {
// Shows a text through the host's message suite; handle null when no effect is at hand (load).
bool SendHostMessage(void* handle, const char* type, const char* id, const std::string& text);
}  // namespace OFX
