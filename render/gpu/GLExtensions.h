#pragma once
#include <GL/gl.h>
#include <GL/glext.h>

// The extension loader. True when every name of the blank-separated list is supported by the GL
// context current on the calling thread; the entry points of every supported name are loaded.
// GL_VERSION_1_2 to GL_VERSION_1_5 are answered from the version string; the WGL names the probe
// asks for, from what the display offers (pixel format: configs exist; pbuffer: a pbuffer config;
// render texture: frame-buffer objects). The joined extension text is built on the first call and kept until
// ReleaseGLExtensionList.
bool InitGLExtensions(const char* names);
void ReleaseGLExtensionList();

// Entry points above OpenGL 1.1, null until an extension that provides them has been found.
struct GLEntryPoints {
    PFNGLPROGRAMSTRINGARBPROC ProgramStringARB = nullptr;
    PFNGLBINDPROGRAMARBPROC BindProgramARB = nullptr;
    PFNGLDELETEPROGRAMSARBPROC DeleteProgramsARB = nullptr;
    PFNGLGENPROGRAMSARBPROC GenProgramsARB = nullptr;
    PFNGLGETPROGRAMIVARBPROC GetProgramivARB = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC ProgramLocalParameter4fARB = nullptr;
    PFNGLPROGRAMENVPARAMETER4FARBPROC ProgramEnvParameter4fARB = nullptr;
    PFNGLACTIVETEXTUREARBPROC ActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTextureARB = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC MultiTexCoord2fARB = nullptr;
    PFNGLMULTITEXCOORD4IARBPROC MultiTexCoord4iARB = nullptr;
    PFNGLMULTITEXCOORD4FARBPROC MultiTexCoord4fARB = nullptr;
    PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffersEXT = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC DeleteFramebuffersEXT = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC BindFramebufferEXT = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC FramebufferTexture2DEXT = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC CheckFramebufferStatusEXT = nullptr;
    PFNGLGENBUFFERSARBPROC GenBuffersARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC DeleteBuffersARB = nullptr;
    PFNGLBINDBUFFERARBPROC BindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC BufferDataARB = nullptr;
    PFNGLMAPBUFFERARBPROC MapBufferARB = nullptr;
    PFNGLUNMAPBUFFERARBPROC UnmapBufferARB = nullptr;
};

const GLEntryPoints& GLEntry();

// Looks an entry point up by name, whatever the extensions say.
void* GLProcAddress(const char* name);
