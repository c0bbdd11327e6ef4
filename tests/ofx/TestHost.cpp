/*
 * Implements a minimal OpenFX host for tests. The C suites a plug-in fetches are free functions
 * over the host's own PropSet, Effect, Clip and Param objects, and the addresses of those objects
 * serve directly as the opaque handles. Host::Load maps the binary with dlopen, checks plug-in 0
 * and hands it the OfxHost, whose fetchSuite returns the suite tables below. The Host methods then
 * drive the actions in order: load, describe, describe in context, create instance, then render,
 * identity and change notices. Callbacks reach the host through one global pointer that each Host
 * constructor sets and its destructor clears if it still points there. Parameter edits the plug-in
 * makes during a change notice are found by comparing snapshots and sent back as plug-in edits.
 */
#include "TestHost.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "ofx/api/OfxMemory.h"
#include "ofx/api/OfxMessage.h"
#include "ofx/api/OfxMultiThread.h"
#include "ofx/api/OfxProperty.h"
#include "ofx/api/OfxTimeLine.h"

namespace TestOfx {

namespace {

// The host every callback talks to. Image open and release, messages, the time line and fetching
// the time-line suite all dereference it, so they need a live Host.
Host* g_current = nullptr;

// A property-set handle is just the address of a PropSet, and this cast recovers it, so only
// handles made by PropSet::Handle are meaningful here.
PropSet* P(OfxPropertySetHandle h) { return reinterpret_cast<PropSet*>(h); }

// Counts the values in the vector that matches the type tag; any tag other than 'i', 'd' or 's'
// counts pointers.
int Property_Dimension(const Property& p) {
    switch (p.type) {
    case 'i': return static_cast<int>(p.ints.size());
    case 'd': return static_cast<int>(p.doubles.size());
    case 's': return static_cast<int>(p.strings.size());
    default: return static_cast<int>(p.pointers.size());
    }
}

// Setting creates the property (this host is lenient about what a plug-in may add) but never
// changes its type.
template <class T>
OfxStatus SetValue(OfxPropertySetHandle h, const char* name, int index, char type, std::vector<T> Property::*field,
                   T value) {
    // Writing past the end grows the vector and fills the gap with default values. Setting index 2
    // of a new int property gives {0, 0, value} and a dimension of 3.
    if (!h || !name) return kOfxStatErrBadHandle;
    if (index < 0) return kOfxStatErrBadIndex;
    auto [it, created] = P(h)->props.try_emplace(name);
    Property& p = it->second;
    // A new entry takes the caller's type. An existing entry of another type is refused with
    // kOfxStatErrValue and keeps its values.
    if (created) p.type = type;
    if (p.type != type) return kOfxStatErrValue;
    auto& values = p.*field;
    if (static_cast<size_t>(index) >= values.size()) values.resize(static_cast<size_t>(index) + 1);
    values[static_cast<size_t>(index)] = value;
    return kOfxStatOK;
}

// Reads one value. A missing name gives kOfxStatErrUnknown, a different type gives
// kOfxStatErrValue and an index outside the stored values gives kOfxStatErrBadIndex; in each of
// these cases *value is left untouched.
template <class T>
OfxStatus GetValue(OfxPropertySetHandle h, const char* name, int index, char type, std::vector<T> Property::*field,
                   T* value) {
    if (!h || !name || !value) return kOfxStatErrBadHandle;
    auto it = P(h)->props.find(name);
    if (it == P(h)->props.end()) return kOfxStatErrUnknown;
    if (it->second.type != type) return kOfxStatErrValue;
    const auto& values = it->second.*field;
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return kOfxStatErrBadIndex;
    *value = values[static_cast<size_t>(index)];
    return kOfxStatOK;
}

OfxStatus propSetPointer(OfxPropertySetHandle h, const char* n, int i, void* v) {
    return SetValue<void*>(h, n, i, 'p', &Property::pointers, v);
}
// A null string is refused because there is nothing to store.
OfxStatus propSetString(OfxPropertySetHandle h, const char* n, int i, const char* v) {
    return v ? SetValue<std::string>(h, n, i, 's', &Property::strings, v) : kOfxStatErrValue;
}
OfxStatus propSetDouble(OfxPropertySetHandle h, const char* n, int i, double v) {
    return SetValue<double>(h, n, i, 'd', &Property::doubles, v);
}
OfxStatus propSetInt(OfxPropertySetHandle h, const char* n, int i, int v) {
    return SetValue<int>(h, n, i, 'i', &Property::ints, v);
}
// The N forms repeat the single call for indices 0 to c-1 and stop at the first failure. Values
// before the failing index are already written, or read. A c of zero or less does nothing and
// succeeds.
OfxStatus propSetPointerN(OfxPropertySetHandle h, const char* n, int c, void* const* v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propSetPointer(h, n, i, v[i])) return s;
    return kOfxStatOK;
}
OfxStatus propSetStringN(OfxPropertySetHandle h, const char* n, int c, const char* const* v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propSetString(h, n, i, v[i])) return s;
    return kOfxStatOK;
}
OfxStatus propSetDoubleN(OfxPropertySetHandle h, const char* n, int c, const double* v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propSetDouble(h, n, i, v[i])) return s;
    return kOfxStatOK;
}
OfxStatus propSetIntN(OfxPropertySetHandle h, const char* n, int c, const int* v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propSetInt(h, n, i, v[i])) return s;
    return kOfxStatOK;
}
OfxStatus propGetPointer(OfxPropertySetHandle h, const char* n, int i, void** v) {
    return GetValue<void*>(h, n, i, 'p', &Property::pointers, v);
}
// Strings get their own code because the plug-in receives a pointer into the stored std::string,
// not a copy. Setting or resetting that property may move or free the characters it points to.
OfxStatus propGetString(OfxPropertySetHandle h, const char* n, int i, char** v) {
    if (!h || !n || !v) return kOfxStatErrBadHandle;
    auto it = P(h)->props.find(n);
    if (it == P(h)->props.end()) return kOfxStatErrUnknown;
    if (it->second.type != 's') return kOfxStatErrValue;
    if (i < 0 || static_cast<size_t>(i) >= it->second.strings.size()) return kOfxStatErrBadIndex;
    *v = it->second.strings[static_cast<size_t>(i)].data();  // host-owned
    return kOfxStatOK;
}
OfxStatus propGetDouble(OfxPropertySetHandle h, const char* n, int i, double* v) {
    return GetValue<double>(h, n, i, 'd', &Property::doubles, v);
}
OfxStatus propGetInt(OfxPropertySetHandle h, const char* n, int i, int* v) {
    return GetValue<int>(h, n, i, 'i', &Property::ints, v);
}
OfxStatus propGetPointerN(OfxPropertySetHandle h, const char* n, int c, void** v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propGetPointer(h, n, i, v + i)) return s;
    return kOfxStatOK;
}
OfxStatus propGetStringN(OfxPropertySetHandle h, const char* n, int c, char** v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propGetString(h, n, i, v + i)) return s;
    return kOfxStatOK;
}
OfxStatus propGetDoubleN(OfxPropertySetHandle h, const char* n, int c, double* v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propGetDouble(h, n, i, v + i)) return s;
    return kOfxStatOK;
}
OfxStatus propGetIntN(OfxPropertySetHandle h, const char* n, int c, int* v) {
    for (int i = 0; i < c; ++i)
        if (OfxStatus s = propGetInt(h, n, i, v + i)) return s;
    return kOfxStatOK;
}
// Reset removes the property entirely rather than restoring a default. Later gets and dimension
// queries on it report kOfxStatErrUnknown until it is set again.
OfxStatus propReset(OfxPropertySetHandle h, const char* n) {
    if (!h || !n) return kOfxStatErrBadHandle;
    return P(h)->props.erase(n) ? kOfxStatOK : kOfxStatErrUnknown;
}
OfxStatus propGetDimension(OfxPropertySetHandle h, const char* n, int* count) {
    if (!h || !n || !count) return kOfxStatErrBadHandle;
    auto it = P(h)->props.find(n);
    if (it == P(h)->props.end()) return kOfxStatErrUnknown;
    *count = Property_Dimension(it->second);
    return kOfxStatOK;
}

// Aggregate initialization is positional, so these functions must stay in the order of the
// OfxPropertySuiteV1 members.
const OfxPropertySuiteV1 kPropertySuite = {
    propSetPointer, propSetString,  propSetDouble,  propSetInt,      propSetPointerN, propSetStringN,
    propSetDoubleN, propSetIntN,    propGetPointer, propGetString,   propGetDouble,   propGetInt,
    propGetPointerN, propGetStringN, propGetDoubleN, propGetIntN,    propReset,       propGetDimension};

// Effect, clip, param-set and param handles are, like property sets, the addresses of the host
// objects and are cast straight back.
Effect* E(OfxImageEffectHandle h) { return reinterpret_cast<Effect*>(h); }
Clip* C(OfxImageClipHandle h) { return reinterpret_cast<Clip*>(h); }
ParamSet* PS(OfxParamSetHandle h) { return reinterpret_cast<ParamSet*>(h); }
Param* PA(OfxParamHandle h) { return reinterpret_cast<Param*>(h); }

OfxStatus getPropertySet(OfxImageEffectHandle h, OfxPropertySetHandle* props) {
    if (!h || !props) return kOfxStatErrBadHandle;
    *props = E(h)->props.Handle();
    return kOfxStatOK;
}
// The param set lives inside the Effect, so its handle stays valid as long as the effect does.
OfxStatus getParamSet(OfxImageEffectHandle h, OfxParamSetHandle* params) {
    if (!h || !params) return kOfxStatErrBadHandle;
    *params = reinterpret_cast<OfxParamSetHandle>(&E(h)->params);
    return kOfxStatOK;
}
// Clips are heap-allocated and owned by the effect's list, so the property handle returned here
// stays valid after push_back moves the unique_ptr. A second clip with the same name gets
// kOfxStatErrExists.
OfxStatus clipDefine(OfxImageEffectHandle h, const char* name, OfxPropertySetHandle* props) {
    if (!h || !name || !props) return kOfxStatErrBadHandle;
    if (E(h)->FindClip(name)) return kOfxStatErrExists;
    auto clip = std::make_unique<Clip>();
    clip->name = name;
    clip->props.SetString(kOfxPropType, {kOfxTypeClip});
    clip->props.SetString(kOfxPropName, {name});
    *props = clip->props.Handle();
    E(h)->clips.push_back(std::move(clip));
    return kOfxStatOK;
}
OfxStatus clipGetHandle(OfxImageEffectHandle h, const char* name, OfxImageClipHandle* clip,
                        OfxPropertySetHandle* props) {
    if (!h || !name || !clip) return kOfxStatErrBadHandle;
    Clip* c = E(h)->FindClip(name);
    if (!c) return kOfxStatErrUnknown;
    *clip = reinterpret_cast<OfxImageClipHandle>(c);
    if (props) *props = c->props.Handle();
    return kOfxStatOK;
}
OfxStatus clipGetPropertySet(OfxImageClipHandle clip, OfxPropertySetHandle* props) {
    if (!clip || !props) return kOfxStatErrBadHandle;
    *props = C(clip)->props.Handle();
    return kOfxStatOK;
}
// Hands out the clip's one frame whatever time or region is asked for; the time is only recorded
// through ImageOpened. Each call allocates a new PropSet that clipReleaseImage deletes, and it
// raises the open-image count by one, so a test can check that every image fetched was released.
OfxStatus clipGetImage(OfxImageClipHandle clip, OfxTime time, const OfxRectD*, OfxPropertySetHandle* image) {
    if (!clip || !image) return kOfxStatErrBadHandle;
    Clip* c = C(clip);
    // A clip marked without an image, or whose frame has no memory, fails instead of giving an
    // image.
    if (!c->hasImage || c->frame.memory.empty()) return kOfxStatFailed;
    auto* props = new PropSet;
    Frame& f = c->frame;
    props->SetString(kOfxPropType, {kOfxTypeImage});
    // Pixel(0, 0) is the first pixel of the bottom row. In a top-down frame that row is last in
    // memory and RowBytes is negative, so stepping by it walks back through memory to the rows
    // above. A noPixels frame hands out a null data pointer.
    props->SetPointer(kOfxImagePropData, f.noPixels ? nullptr : f.Pixel(0, 0));
    props->SetInt(kOfxImagePropBounds, {0, 0, f.width, f.height});
    props->SetInt(kOfxImagePropRegionOfDefinition, {0, 0, f.width, f.height});
    props->SetInt(kOfxImagePropRowBytes, {f.RowBytes()});
    props->SetString(kOfxImageEffectPropPixelDepth, {f.depth});
    props->SetString(kOfxImageEffectPropComponents, {f.components});
    props->SetString(kOfxImageEffectPropPreMultiplication, {kOfxImagePreMultiplied});
    props->SetString(kOfxImagePropField, {kOfxImageFieldNone});
    props->SetString(kOfxImagePropUniqueIdentifier, {c->name});
    props->SetDouble(kOfxImagePropPixelAspectRatio, {1.0});
    props->SetDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    *image = props->Handle();
    g_current->ImageOpened(time);
    return kOfxStatOK;
}
// Only images from clipGetImage belong here, because the handle is deleted as a PropSet and the
// open count drops by one.
OfxStatus clipReleaseImage(OfxPropertySetHandle image) {
    if (!image) return kOfxStatErrBadHandle;
    delete P(image);
    g_current->ImageReleased();
    return kOfxStatOK;
}
// The region is always the whole frame, starting at the origin, at any time.
OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle clip, OfxTime, OfxRectD* bounds) {
    if (!clip || !bounds) return kOfxStatErrBadHandle;
    *bounds = {0, 0, static_cast<double>(C(clip)->frame.width), static_cast<double>(C(clip)->frame.height)};
    return kOfxStatOK;
}
// Never asks the plug-in to stop rendering.
int abortEffect(OfxImageEffectHandle) { return 0; }
// Image memory is not offered. Allocation always fails, and the other calls reject every handle
// because none can exist.
OfxStatus imageMemoryAlloc(OfxImageEffectHandle, size_t, OfxImageMemoryHandle*) { return kOfxStatErrMemory; }
OfxStatus imageMemoryHandleOnly(OfxImageMemoryHandle) { return kOfxStatErrBadHandle; }
OfxStatus imageMemoryLock(OfxImageMemoryHandle, void**) { return kOfxStatErrBadHandle; }

// Positional like the property suite; imageMemoryHandleOnly fills both slots that take only a
// memory handle.
const OfxImageEffectSuiteV1 kEffectSuite = {
    getPropertySet, getParamSet,       clipDefine,       clipGetHandle,          clipGetPropertySet,
    clipGetImage,   clipReleaseImage,  clipGetRegionOfDefinition, abortEffect,   imageMemoryAlloc,
    imageMemoryHandleOnly, imageMemoryLock, imageMemoryHandleOnly};

// The property-set out pointer is optional. Names must be unique within the set, and a repeat
// gives kOfxStatErrExists. The type string is stored as given and decides what paramGetValue and
// paramSetValue accept.
OfxStatus paramDefine(OfxParamSetHandle set, const char* type, const char* name, OfxPropertySetHandle* props) {
    if (!set || !type || !name) return kOfxStatErrBadHandle;
    if (PS(set)->Find(name)) return kOfxStatErrExists;
    auto p = std::make_unique<Param>();
    p->name = name;
    p->type = type;
    p->props.SetString(kOfxPropType, {kOfxTypeParameter});
    p->props.SetString(kOfxPropName, {name});
    p->props.SetString(kOfxParamPropType, {type});
    if (props) *props = p->props.Handle();
    PS(set)->params.push_back(std::move(p));
    return kOfxStatOK;
}
OfxStatus paramGetHandle(OfxParamSetHandle set, const char* name, OfxParamHandle* param,
                         OfxPropertySetHandle* props) {
    if (!set || !name || !param) return kOfxStatErrBadHandle;
    Param* p = PS(set)->Find(name);
    if (!p) return kOfxStatErrUnknown;
    *param = reinterpret_cast<OfxParamHandle>(p);
    if (props) *props = p->props.Handle();
    return kOfxStatOK;
}
OfxStatus paramSetGetPropertySet(OfxParamSetHandle set, OfxPropertySetHandle* props) {
    if (!set || !props) return kOfxStatErrBadHandle;
    *props = PS(set)->props.Handle();
    return kOfxStatOK;
}
OfxStatus paramGetPropertySet(OfxParamHandle param, OfxPropertySetHandle* props) {
    if (!param || !props) return kOfxStatErrBadHandle;
    *props = PA(param)->props.Handle();
    return kOfxStatOK;
}
// Only string, custom and boolean parameters hold values here. The first two hand out a pointer
// into stringValue, and the boolean hands out its intValue. The va_arg type must match the pointer
// the plug-in passed.
OfxStatus GetValueList(Param* p, va_list ap) {
    if (p->type == kOfxParamTypeCustom || p->type == kOfxParamTypeString) {
        *va_arg(ap, char**) = p->stringValue.data();
        return kOfxStatOK;
    }
    if (p->type == kOfxParamTypeBoolean) {
        *va_arg(ap, int*) = p->intValue;
        return kOfxStatOK;
    }
    return kOfxStatErrUnsupported;
}
OfxStatus paramGetValue(OfxParamHandle param, ...) {
    if (!param) return kOfxStatErrBadHandle;
    va_list ap;
    va_start(ap, param);
    const OfxStatus s = GetValueList(PA(param), ap);
    va_end(ap);
    return s;
}
// No animation is kept, so the value at any time is the current value.
OfxStatus paramGetValueAtTime(OfxParamHandle param, OfxTime time, ...) {
    if (!param) return kOfxStatErrBadHandle;
    va_list ap;
    va_start(ap, time);
    const OfxStatus s = GetValueList(PA(param), ap);
    va_end(ap);
    return s;
}
// Fills two positions in the suite, and both report kOfxStatErrUnsupported.
OfxStatus paramUnsupportedAt(OfxParamHandle, OfxTime, ...) { return kOfxStatErrUnsupported; }
OfxStatus paramGetIntegral(OfxParamHandle, OfxTime, OfxTime, ...) { return kOfxStatErrUnsupported; }
// Writes the value directly and sends no change notice of its own; UserChangesParam finds such
// writes by comparing snapshots. A null string is refused and the old value stays in place.
OfxStatus paramSetValue(OfxParamHandle param, ...) {
    if (!param) return kOfxStatErrBadHandle;
    Param* p = PA(param);
    va_list ap;
    va_start(ap, param);
    OfxStatus s = kOfxStatOK;
    if (p->type == kOfxParamTypeCustom || p->type == kOfxParamTypeString) {
        const char* text = va_arg(ap, const char*);
        if (text) p->stringValue = text;
        else s = kOfxStatErrValue;
    } else if (p->type == kOfxParamTypeBoolean) {
        p->intValue = va_arg(ap, int);
    } else {
        s = kOfxStatErrUnsupported;
    }
    va_end(ap);
    return s;
}
// Parameters never have keys. The count is zero, key lookups fail, and deleting all keys has
// nothing to do.
OfxStatus paramGetNumKeys(OfxParamHandle, unsigned int* n) {
    if (n) *n = 0;
    return kOfxStatOK;
}
OfxStatus paramGetKeyTime(OfxParamHandle, unsigned int, OfxTime*) { return kOfxStatErrBadIndex; }
OfxStatus paramGetKeyIndex(OfxParamHandle, OfxTime, int, int*) { return kOfxStatFailed; }
OfxStatus paramDeleteKey(OfxParamHandle, OfxTime) { return kOfxStatErrBadIndex; }
OfxStatus paramDeleteAllKeys(OfxParamHandle) { return kOfxStatOK; }
OfxStatus paramCopy(OfxParamHandle, OfxParamHandle, OfxTime, const OfxRangeD*) { return kOfxStatErrUnsupported; }
// Edit brackets are accepted and ignored; nothing is grouped or deferred.
OfxStatus paramEditBegin(OfxParamSetHandle, const char*) { return kOfxStatOK; }
OfxStatus paramEditEnd(OfxParamSetHandle) { return kOfxStatOK; }

const OfxParameterSuiteV1 kParamSuite = {
    paramDefine,   paramGetHandle,     paramSetGetPropertySet, paramGetPropertySet, paramGetValue,
    paramGetValueAtTime, paramUnsupportedAt, paramGetIntegral, paramSetValue,       paramUnsupportedAt,
    paramGetNumKeys, paramGetKeyTime, paramGetKeyIndex, paramDeleteKey, paramDeleteAllKeys, paramCopy,
    paramEditBegin, paramEditEnd};

// The instance handle is ignored. A zero-byte request may get null from malloc, which is then
// reported as kOfxStatErrMemory.
OfxStatus memoryAlloc(void*, size_t n, void** data) {
    if (!data) return kOfxStatErrBadHandle;
    *data = std::malloc(n);
    return *data ? kOfxStatOK : kOfxStatErrMemory;
}
OfxStatus memoryFree(void* data) {
    std::free(data);
    return kOfxStatOK;
}
const OfxMemorySuiteV1 kMemorySuite = {memoryAlloc, memoryFree};

// Runs the n pieces one after another on the calling thread, with indices 0 to n-1, and returns
// only when all are done. NumCPUs, Index and IsSpawnedThread answer to match that single thread.
OfxStatus multiThread(OfxThreadFunctionV1 func, unsigned int n, void* arg) {
    for (unsigned int i = 0; i < n; ++i) func(i, n, arg);
    return kOfxStatOK;
}
OfxStatus multiThreadNumCPUs(unsigned int* n) {
    *n = 1;
    return kOfxStatOK;
}
OfxStatus multiThreadIndex(unsigned int* i) {
    *i = 0;
    return kOfxStatOK;
}
int multiThreadIsSpawnedThread() { return 0; }
// Each mutex is a heap std::recursive_mutex, so the same thread may lock it again, and the
// lock-count argument is ignored. mutexDestroy must get a handle from mutexCreate.
OfxStatus mutexCreate(OfxMutexHandle* m, int) {
    *m = reinterpret_cast<OfxMutexHandle>(new std::recursive_mutex);
    return kOfxStatOK;
}
OfxStatus mutexDestroy(const OfxMutexHandle m) {
    delete reinterpret_cast<std::recursive_mutex*>(m);
    return kOfxStatOK;
}
OfxStatus mutexLock(const OfxMutexHandle m) {
    reinterpret_cast<std::recursive_mutex*>(m)->lock();
    return kOfxStatOK;
}
OfxStatus mutexUnLock(const OfxMutexHandle m) {
    reinterpret_cast<std::recursive_mutex*>(m)->unlock();
    return kOfxStatOK;
}
// try_lock returns at once and gives kOfxStatFailed when another thread holds the lock.
OfxStatus mutexTryLock(const OfxMutexHandle m) {
    return reinterpret_cast<std::recursive_mutex*>(m)->try_lock() ? kOfxStatOK : kOfxStatFailed;
}
const OfxMultiThreadSuiteV1 kThreadSuite = {multiThread, multiThreadNumCPUs, multiThreadIndex,
                                            multiThreadIsSpawnedThread, mutexCreate, mutexDestroy,
                                            mutexLock, mutexUnLock, mutexTryLock};

// Formats into a 1024-byte buffer, so longer text is cut to 1023 characters. The message id is
// dropped and a null type is stored as empty. Messages are only recorded, never shown, and the
// call always reports kOfxStatOK.
OfxStatus message(void* handle, const char* type, const char*, const char* format, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    g_current->Post(type ? type : "", text, handle);
    return kOfxStatOK;
}
const OfxMessageSuiteV1 kMessageSuite = {message};

// Reports whatever time the test put in timeLineTime. gotoTime does not move it, and the bounds
// are fixed at 0 to 100.
OfxStatus getTime(void*, double* time) {
    *time = g_current->timeLineTime;
    return kOfxStatOK;
}
OfxStatus gotoTime(void*, double) { return kOfxStatOK; }
OfxStatus getTimeBounds(void*, double* first, double* last) {
    *first = 0;
    *last = 100;
    return kOfxStatOK;
}
const OfxTimeLineSuiteV1 kTimeLineSuite = {getTime, gotoTime, getTimeBounds};

// Serves only version 1 of each suite, and a null name is compared as an empty string. Clearing
// offerTimeLine withholds the time-line suite, so a test can run a plug-in without it.
const void* fetchSuite(OfxPropertySetHandle, const char* name, int version) {
    const std::string n = name ? name : "";
    if (version != 1) return nullptr;
    if (n == kOfxPropertySuite) return &kPropertySuite;
    if (n == kOfxImageEffectSuite) return &kEffectSuite;
    if (n == kOfxParameterSuite) return &kParamSuite;
    if (n == kOfxMemorySuite) return &kMemorySuite;
    if (n == kOfxMultiThreadSuite) return &kThreadSuite;
    if (n == kOfxMessageSuite) return &kMessageSuite;
    if (n == kOfxTimeLineSuite && g_current->offerTimeLine) return &kTimeLineSuite;
    return nullptr;
}

}  // namespace

// Uses the same counting rule as the suite's dimension query.
int Property::Dimension() const { return Property_Dimension(*this); }

// Unlike the suite's setters, these replace the whole property, type included. The entry is reset
// to an empty Property first so that vectors of the old type do not linger.
void PropSet::SetInt(const std::string& name, std::vector<int> v) {
    Property& p = props[name];
    p = Property{};
    p.type = 'i';
    p.ints = std::move(v);
}
void PropSet::SetDouble(const std::string& name, std::vector<double> v) {
    Property& p = props[name];
    p = Property{};
    p.type = 'd';
    p.doubles = std::move(v);
}
void PropSet::SetString(const std::string& name, std::vector<std::string> v) {
    Property& p = props[name];
    p = Property{};
    p.type = 's';
    p.strings = std::move(v);
}
// Stores exactly one pointer, which gives a dimension of one.
void PropSet::SetPointer(const std::string& name, void* ptr) {
    Property& p = props[name];
    p = Property{};
    p.type = 'p';
    p.pointers = {ptr};
}

// A linear search that returns the first match; paramDefine keeps names unique.
Param* ParamSet::Find(const std::string& name) {
    for (auto& p : params)
        if (p->name == name) return p.get();
    return nullptr;
}

// y counts from the bottom, so a top-down frame stores it at row height-1-y. For example, width 4,
// 4 bytes per pixel and rowPadding 2 give a RowStep of 18. With height 3 and topDown, pixel (1, 0)
// lies in row 2 at offset 2*18 + 1*4 = 40. No bounds are checked.
unsigned char* Frame::Pixel(int x, int y) {
    const int row = topDown ? height - 1 - y : y;
    return memory.data() + static_cast<size_t>(row) * RowStep() + static_cast<size_t>(x) * bytesPerPixel;
}

// A linear search over the clips in definition order; clipDefine keeps names unique within one
// effect.
Clip* Effect::FindClip(const std::string& name) {
    for (auto& c : clips)
        if (c->name == name) return c.get();
    return nullptr;
}

Host* Host::Current() { return g_current; }

// Becomes the host the callbacks use, replacing any earlier one. The host property set and
// fetchSuite are gathered in host_, which Load hands to the plug-in.
Host::Host() {
    g_current = this;
    hostProps_.SetString(kOfxPropType, {kOfxTypeImageEffectHost});
    hostProps_.SetString(kOfxPropName, {"org.test.ofxhost"});
    hostProps_.SetString(kOfxPropLabel, {"Test host"});
    hostProps_.SetInt(kOfxPropAPIVersion, {1, 4});
    hostProps_.SetInt(kOfxPropVersion, {1, 0, 0});
    hostProps_.SetString(kOfxPropVersionLabel, {"1.0"});
    hostProps_.SetInt(kOfxImageEffectHostPropIsBackground, {0});
    hostProps_.SetInt(kOfxImageEffectPropSupportsOverlays, {0});
    hostProps_.SetInt(kOfxImageEffectPropSupportsMultiResolution, {0});
    hostProps_.SetInt(kOfxImageEffectPropSupportsTiles, {0});
    hostProps_.SetInt(kOfxImageEffectPropTemporalClipAccess, {1});
    hostProps_.SetInt(kOfxImageEffectPropSupportsMultipleClipDepths, {0});
    hostProps_.SetInt(kOfxImageEffectPropSupportsMultipleClipPARs, {0});
    hostProps_.SetString(kOfxImageEffectPropSupportedComponents, {kOfxImageComponentRGBA});
    hostProps_.SetString(kOfxImageEffectPropSupportedContexts, {kOfxImageEffectContextFilter});
    hostProps_.SetString(kOfxImageEffectPropSupportedPixelDepths,
                         {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthFloat});
    hostProps_.SetInt(kOfxParamHostPropMaxParameters, {-1});
    hostProps_.SetInt(kOfxParamHostPropMaxPages, {1});
    hostProps_.SetInt(kOfxParamHostPropSupportsCustomAnimation, {0});
    hostProps_.SetInt(kOfxParamHostPropSupportsBooleanAnimation, {0});
    host_.host = hostProps_.Handle();
    host_.fetchSuite = fetchSuite;
}

// Clears the global only when it still points here, so destroying an older host leaves a newer one
// in place.
Host::~Host() {
    if (g_current == this) g_current = nullptr;
    // The binary stays mapped: a plug-in may register clean-up that runs at process exit.
}

// RTLD_NOW resolves every symbol at once, so a missing symbol fails here rather than during an
// action. RTLD_LOCAL keeps the plug-in's symbols out of later global lookups. Only plug-in 0 is
// used, and setHost must run before any action.
bool Host::Load(const std::string& binaryPath, std::string& why) {
    library_ = dlopen(binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        why = dlerror();
        return false;
    }
    auto count = reinterpret_cast<int (*)()>(dlsym(library_, "OfxGetNumberOfPlugins"));
    auto get = reinterpret_cast<OfxPlugin* (*)(int)>(dlsym(library_, "OfxGetPlugin"));
    if (!count || !get) {
        why = "entry points missing";
        return false;
    }
    // A count below one and a null plug-in pointer both fail with the same reason.
    if (count() < 1 || !(plugin_ = get(0))) {
        why = "no plug-in";
        return false;
    }
    if (std::strcmp(plugin_->pluginApi, kOfxImageEffectPluginApi) != 0 || plugin_->apiVersion != 1) {
        why = "unsupported API";
        return false;
    }
    plugin_->setHost(&host_);
    return true;
}

// Requires a successful Load, because plugin_ is used unchecked. A null in or out PropSet is
// passed as a null handle.
OfxStatus Host::Action(const char* action, const void* handle, PropSet* in, PropSet* out) {
    return plugin_->mainEntry(action, handle, in ? in->Handle() : nullptr, out ? out->Handle() : nullptr);
}

// The descriptor gets its type before the plug-in sees it. The clips and params the plug-in
// defines land in descriptor_.
OfxStatus Host::Describe() {
    descriptor_.props.SetString(kOfxPropType, {kOfxTypeImageEffect});
    return Action(kOfxActionDescribe, descriptor_.Handle(), nullptr, nullptr);
}

// Copies only the properties. Clips and parameters the plug-in defines here go into
// contextDescriptor_, which CreateInstance later copies from. The context arrives in a temporary
// property set that lives only for this call.
OfxStatus Host::DescribeInContext(const char* context) {
    contextDescriptor_.props = descriptor_.props;  // a fresh descriptor holding what Describe set
    PropSet in;
    in.SetString(kOfxImageEffectPropContext, {context});
    return Action(kOfxImageEffectActionDescribeInContext, contextDescriptor_.Handle(), &in, nullptr);
}

// Builds the instance from contextDescriptor_, so DescribeInContext must run first or the instance
// has no clips or parameters. The instance is owned by instances_ before the create action runs,
// so the returned pointer stays valid even when that action fails, which status reports.
Effect* Host::CreateInstance(const std::string& storedLook, OfxStatus& status) {
    auto instance = std::make_unique<Effect>();
    Effect* e = instance.get();
    e->props.SetString(kOfxPropType, {kOfxTypeImageEffectInstance});
    e->props.SetString(kOfxImageEffectPropContext, {kOfxImageEffectContextFilter});
    e->props.SetPointer(kOfxPropInstanceData, nullptr);
    e->props.SetInt(kOfxPropIsInteractive, {1});
    e->props.SetDouble(kOfxImageEffectPropProjectSize, {64, 48});
    e->props.SetDouble(kOfxImageEffectPropProjectPixelAspectRatio, {1.0});
    for (auto& dc : contextDescriptor_.clips) {
        auto clip = std::make_unique<Clip>();
        clip->name = dc->name;
        clip->props = dc->props;
        // Every copied clip is reported as connected.
        clip->props.SetInt(kOfxImageClipPropConnected, {1});
        e->clips.push_back(std::move(clip));
    }
    for (auto& dp : contextDescriptor_.params.params) {
        auto param = std::make_unique<Param>();
        param->name = dp->name;
        param->type = dp->type;
        param->props = dp->props;
        param->props.SetString(kOfxPropType, {kOfxTypeParameterInstance});
        // Only the first value of an int or string default is taken; defaults of other types leave
        // the instance at 0 and empty.
        if (dp->props.Has(kOfxParamPropDefault)) {
            const Property& d = dp->props.At(kOfxParamPropDefault);
            if (d.type == 'i' && !d.ints.empty()) param->intValue = d.ints[0];
            if (d.type == 's' && !d.strings.empty()) param->stringValue = d.strings[0];
        }
        // A parameter with this name takes the stored look, which overrides any default read
        // above.
        if (param->name == "customLookData") param->stringValue = storedLook;
        e->params.params.push_back(std::move(param));
    }
    instances_.push_back(std::move(instance));
    status = Action(kOfxActionCreateInstance, e->Handle(), nullptr, nullptr);
    return e;
}

OfxStatus Host::DestroyInstance(Effect* instance) {
    return Action(kOfxActionDestroyInstance, instance->Handle(), nullptr, nullptr);
}

// The render window covers the whole output frame, or is empty when the effect has no output clip.
// Every render is at full scale and marked interactive.
OfxStatus Host::Render(Effect* instance, double time) {
    Clip* output = instance->FindClip(kOfxImageEffectOutputClipName);
    PropSet in;
    in.SetDouble(kOfxPropTime, {time});
    in.SetString(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone});
    in.SetInt(kOfxImageEffectPropRenderWindow, {0, 0, output ? output->frame.width : 0, output ? output->frame.height : 0});
    in.SetDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    in.SetInt(kOfxImageEffectPropSequentialRenderStatus, {0});
    in.SetInt(kOfxImageEffectPropInteractiveRenderStatus, {1});
    in.SetInt(kOfxImageEffectPropRenderQualityDraft, {0});
    return Action(kOfxImageEffectActionRender, instance->Handle(), &in, nullptr);
}

// out is primed with an empty clip name and the requested time, so a plug-in that leaves them
// alone reads back an empty name. The name is returned in clip whatever the status.
OfxStatus Host::IsIdentity(Effect* instance, double time, std::string& clip) {
    PropSet in, out;
    in.SetDouble(kOfxPropTime, {time});
    in.SetString(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone});
    in.SetInt(kOfxImageEffectPropRenderWindow, {0, 0, 8, 6});
    in.SetDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    out.SetString(kOfxPropName, {""});
    out.SetDouble(kOfxPropTime, {time});
    const OfxStatus s = Action(kOfxImageEffectActionIsIdentity, instance->Handle(), &in, &out);
    clip = out.At(kOfxPropName).strings.at(0);
    return s;
}

OfxStatus Host::UserChangesParam(Effect* instance, const std::string& name, const std::string& reason, double time) {
    PropSet in;
    in.SetString(kOfxPropType, {kOfxTypeParameter});
    in.SetString(kOfxPropName, {name});
    in.SetString(kOfxPropChangeReason, {reason});
    in.SetDouble(kOfxPropTime, {time});
    in.SetDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    // Snapshot values before the action so the plug-in's own edits can be told apart.
    std::vector<std::pair<std::string, std::string>> before;
    for (auto& p : instance->params.params)
        before.push_back({p->name, p->stringValue + "|" + std::to_string(p->intValue)});
    OfxStatus s = Action(kOfxActionInstanceChanged, instance->Handle(), &in, nullptr);
    // Each parameter is compared by position with its snapshot, and any whose string or int
    // changed is queued. For example, the user edits a and the plug-in sets b in response; b's
    // snapshot differs, so b is queued and, once this action succeeds, sent back as a plug-in
    // edit.
    for (size_t i = 0; i < before.size(); ++i) {
        Param& p = *instance->params.params[i];
        if (before[i].second != p.stringValue + "|" + std::to_string(p.intValue)) QueueChange(instance, p.name);
    }
    // Follow-up notices go out only when the plug-in accepted this one, and a failing follow-up
    // replaces the status. After a failed action the queued entries stay for a later delivery.
    if (s == kOfxStatOK || s == kOfxStatReplyDefault) {
        const OfxStatus follow = DeliverPendingChanges(time);
        if (follow != kOfxStatOK && follow != kOfxStatReplyDefault) s = follow;
    }
    return s;
}

// Moving the queue out first lets each nested UserChangesParam queue and deliver its own
// follow-ups without touching this list. clear puts the moved-from vector in a known empty state.
// The result is the last failing status, or kOfxStatOK.
OfxStatus Host::DeliverPendingChanges(double time) {
    OfxStatus result = kOfxStatOK;
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [instance, name] : pending) {
        const OfxStatus s = UserChangesParam(instance, name, kOfxChangePluginEdited, time);
        if (s != kOfxStatOK && s != kOfxStatReplyDefault) result = s;
    }
    return result;
}

// Sets only stringValue, so it suits string and custom parameters. An unknown name returns
// kOfxStatErrUnknown and sends no notice to the plug-in.
OfxStatus Host::SetCustomValue(Effect* instance, const std::string& name, const std::string& text, double time) {
    Param* p = instance->params.Find(name);
    if (!p) return kOfxStatErrUnknown;
    p->stringValue = text;
    return UserChangesParam(instance, name, kOfxChangeUserEdited, time);
}

}  // namespace TestOfx
