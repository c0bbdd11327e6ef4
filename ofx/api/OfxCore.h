/*
 * The binary's two exports list OfxPlugin records; the host gives each record its OfxHost through
 * setHost and then drives the plug-in by calling mainEntry with an action string, a handle and
 * property sets for arguments and results. Tables of host functions, the suites, are fetched by
 * name and version through fetchSuite, and properties are named by the string constants below.
 */
#pragma once
/* The core of the OpenFX C interface: handles, the host and plug-in records, status codes, the
   generic actions and properties. Declared from the published standard's layouts so that any host
   built against it can load us; every member keeps its type and order. */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A pointer to an incomplete struct: the host owns what it points to, and the plug-in only passes
   it back. */
typedef struct OfxPropertySetStruct* OfxPropertySetHandle;
/* Every action and suite call answers one of the status codes below; 0 is success. */
typedef int OfxStatus;
/* A double, so a time may fall between whole frames; RenderWithEngine clamps and truncates it
   before handing the engine an int frame. */
typedef double OfxTime;

typedef struct OfxHost {
    OfxPropertySetHandle host;
    /* The answer is a table of function pointers, cast to the struct of the suite named, such as
       OfxImageEffectSuiteV1 for kOfxImageEffectSuite at version 1. */
    const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

/* The handle is untyped here; for an image effect it is an OfxImageEffectHandle. */
typedef OfxStatus(OfxPluginEntryPoint)(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                                       OfxPropertySetHandle outArgs);

/* pluginApi and apiVersion name the API that mainEntry speaks, kOfxImageEffectPluginApi at version
   1 for an image effect; the identifier and the two version numbers are those passed to the
   factory, 1 and 4 here. */
typedef struct OfxPlugin {
    const char* pluginApi;
    int apiVersion;
    const char* pluginIdentifier;
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    void (*setHost)(OfxHost* host);
    OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

typedef struct OfxRectD { double x1, y1, x2, y2; } OfxRectD;
typedef struct OfxRectI { int x1, y1, x2, y2; } OfxRectI;
typedef struct OfxPointD { double x, y; } OfxPointD;
typedef struct OfxPointI { int x, y; } OfxPointI;
typedef struct OfxRangeD { double min, max; } OfxRangeD;
typedef struct OfxRangeI { int min, max; } OfxRangeI;

/* Status codes. */
#define kOfxStatOK 0
/* Fail throws this code after showing its message. */
#define kOfxStatFailed 1
#define kOfxStatErrFatal 2
#define kOfxStatErrUnknown 3
#define kOfxStatErrMissingHostFeature 4
#define kOfxStatErrUnsupported 5
#define kOfxStatErrExists 6
#define kOfxStatErrFormat 7
#define kOfxStatErrMemory 8
#define kOfxStatErrBadHandle 9
#define kOfxStatErrBadIndex 10
#define kOfxStatErrValue 11
#define kOfxStatReplyYes 12
#define kOfxStatReplyNo 13
#define kOfxStatReplyDefault 14
/* Set apart from the run of generic codes; RefuseUndescribable throws it for an image whose pixels
   cannot be addressed by their size. */
#define kOfxStatErrImageFormat 1000

/* Generic actions. */
#define kOfxActionLoad "OfxActionLoad"
#define kOfxActionUnload "OfxActionUnload"
#define kOfxActionDescribe "OfxActionDescribe"
#define kOfxActionCreateInstance "OfxActionCreateInstance"
#define kOfxActionDestroyInstance "OfxActionDestroyInstance"
#define kOfxActionInstanceChanged "OfxActionInstanceChanged"
#define kOfxActionBeginInstanceChanged "OfxActionBeginInstanceChanged"
#define kOfxActionEndInstanceChanged "OfxActionEndInstanceChanged"
#define kOfxActionPurgeCaches "OfxActionPurgeCaches"
#define kOfxActionSyncPrivateData "OfxActionSyncPrivateData"

/* Generic properties. */
#define kOfxPropType "OfxPropType"
#define kOfxPropName "OfxPropName"
#define kOfxPropLabel "OfxPropLabel"
#define kOfxPropShortLabel "OfxPropShortLabel"
#define kOfxPropLongLabel "OfxPropLongLabel"
#define kOfxPropPluginDescription "OfxPropPluginDescription"
#define kOfxPropVersion "OfxPropVersion"
#define kOfxPropVersionLabel "OfxPropVersionLabel"
#define kOfxPropAPIVersion "OfxPropAPIVersion"
#define kOfxPropTime "OfxPropTime"
#define kOfxPropIsInteractive "OfxPropIsInteractive"
#define kOfxPropInstanceData "OfxPropInstanceData"
#define kOfxPropChangeReason "OfxPropChangeReason"
#define kOfxPluginPropFilePath "OfxPluginPropFilePath"
#define kOfxPropHostOSHandle "OfxPropHostOSHandle"
#define kOfxPropIcon "OfxPropIcon"

/* Object types. */
#define kOfxTypeImageEffectHost "OfxTypeImageEffectHost"
#define kOfxTypeImageEffect "OfxTypeImageEffect"
#define kOfxTypeImageEffectInstance "OfxTypeImageEffectInstance"
#define kOfxTypeParameter "OfxTypeParameter"
#define kOfxTypeParameterInstance "OfxTypeParameterInstance"
#define kOfxTypeClip "OfxTypeClip"
#define kOfxTypeImage "OfxTypeImage"

/* Change reasons. */
#define kOfxChangeUserEdited "OfxChangeUserEdited"
#define kOfxChangePluginEdited "OfxChangePluginEdited"
#define kOfxChangeTime "OfxChangeTime"

/* The two functions every plug-in binary exports. */
int OfxGetNumberOfPlugins(void);
/* nth counts from 0 to one less than OfxGetNumberOfPlugins(). */
OfxPlugin* OfxGetPlugin(int nth);

#ifdef __cplusplus
}
#endif
