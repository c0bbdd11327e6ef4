/*
 * Finds which GL extensions the current context offers and loads their entry points into one table
 * shared by the whole process. On its first call InitGLExtensions builds a blank-padded text from
 * the GL extension string plus extra names taken from the display. Each requested name is then
 * matched as a whole word, or checked against GL_VERSION, and the pointer group for every
 * supported name is loaded. The loader's mutex guards the text and the loading.
 * ReleaseGLExtensionList frees the text so the next call rebuilds it, but the loaded table stays.
 */
#include "render/gpu/GLExtensions.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/gl/GlContext.h"

namespace {

// The extension text and the entry points are one per process, like the driver they describe.
struct LoaderState {
    std::mutex lock;
    // True only once a context has returned extension text, so a call made without one is retried
    // on the next call.
    bool built = false;
    std::string joined;  // " " + GL extensions + " " + display names + " "
    GLEntryPoints entry;
};

// Never destroyed: a host's exit handler may shut the engine down after this library's statics
// were torn down.
LoaderState& Loader() {
    static LoaderState* state = new LoaderState;
    return *state;
}

template <class Fn>
void Load(Fn& slot, const char* name) {
    // Leaves the slot null when the platform cannot resolve the name; a later supported name
    // overwrites the slot again.
    slot = reinterpret_cast<Fn>(Platform::GetGlProcAddress(name));
}

// Supported names with no group here, such as WGL_ARB_pbuffer or GL_VERSION_1_2, load nothing but
// still count as supported.
void LoadEntryPoints(const std::string& ext, GLEntryPoints& e) {
    if (ext == "GL_ARB_fragment_program" || ext == "GL_ARB_vertex_program") {
        Load(e.ProgramStringARB, "glProgramStringARB");
        Load(e.BindProgramARB, "glBindProgramARB");
        Load(e.DeleteProgramsARB, "glDeleteProgramsARB");
        Load(e.GenProgramsARB, "glGenProgramsARB");
        Load(e.GetProgramivARB, "glGetProgramivARB");
        Load(e.ProgramLocalParameter4fARB, "glProgramLocalParameter4fARB");
        Load(e.ProgramEnvParameter4fARB, "glProgramEnvParameter4fARB");
    } else if (ext == "GL_ARB_multitexture") {
        Load(e.ActiveTextureARB, "glActiveTextureARB");
        Load(e.ClientActiveTextureARB, "glClientActiveTextureARB");
        Load(e.MultiTexCoord2fARB, "glMultiTexCoord2fARB");
        Load(e.MultiTexCoord4iARB, "glMultiTexCoord4iARB");
        Load(e.MultiTexCoord4fARB, "glMultiTexCoord4fARB");
    } else if (ext == "GL_EXT_framebuffer_object" || ext == "WGL_ARB_render_texture") {
        Load(e.GenFramebuffersEXT, "glGenFramebuffersEXT");
        Load(e.DeleteFramebuffersEXT, "glDeleteFramebuffersEXT");
        Load(e.BindFramebufferEXT, "glBindFramebufferEXT");
        Load(e.FramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
        Load(e.CheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
    } else if (ext == "GL_ARB_pixel_buffer_object" || ext == "GL_VERSION_1_5") {
        Load(e.GenBuffersARB, "glGenBuffersARB");
        Load(e.DeleteBuffersARB, "glDeleteBuffersARB");
        Load(e.BindBufferARB, "glBindBufferARB");
        Load(e.BufferDataARB, "glBufferDataARB");
        Load(e.MapBufferARB, "glMapBufferARB");
        Load(e.UnmapBufferARB, "glUnmapBufferARB");
    }
}

void BuildJoined(LoaderState& s) {
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    std::string text = " ";
    if (gl) text += gl;
    text += " ";
    // The display's capabilities are appended as names that the GL string itself never lists.
    if (Platform::GlDisplayHasConfigs()) text += "WGL_ARB_pixel_format ";
    if (Platform::GlDisplayHasPbufferConfig()) text += "WGL_ARB_pbuffer ";
    if (text.find(" GL_EXT_framebuffer_object ") != std::string::npos) text += "WGL_ARB_render_texture ";
    s.joined = std::move(text);
    // Stays false when glGetString returns null, so the text is rebuilt on the next call instead
    // of keeping only the display names.
    s.built = gl != nullptr;
}

bool VersionSupported(const std::string& name) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    // Reads the final digit: "GL_VERSION_1_4" gives 4.
    const int wanted = name.back() - '0';  // GL_VERSION_1_<wanted>
    // Rejects any version string that begins "1.0" up to "1.(wanted-1)". For wanted 4, "1.3.0"
    // fails while "1.4" and "2.1" pass.
    for (int minor = 0; minor < wanted; ++minor) {
        const std::string lower = "1." + std::to_string(minor);
        if (std::strncmp(version, lower.c_str(), lower.size()) == 0) return false;
    }
    return true;
}

bool IsVersionName(const std::string& name) {
    // Only GL_VERSION_1_2 to GL_VERSION_1_5 take the version check; any other name is looked up in
    // the joined text.
    return name.size() == 14 && name.compare(0, 13, "GL_VERSION_1_") == 0 && name[13] >= '2' && name[13] <= '5';
}

}  // namespace

bool InitGLExtensions(const char* names) {
    if (!names) return false;
    LoaderState& s = Loader();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.built) BuildJoined(s);

    bool all = true;
    const char* p = names;
    for (;;) {
        // Skips blanks between names; an empty or all-blank list returns true.
        p += std::strspn(p, " \t\r\n");
        if (!*p) break;
        const size_t len = std::strcspn(p, " \t\r\n");
        const std::string name(p, len);
        p += len;
        // Whole names only, so one name never matches inside a longer one.
        const bool supported =
            IsVersionName(name) ? VersionSupported(name) : s.joined.find(" " + name + " ") != std::string::npos;
        // Supported names are loaded even when another name in the same list has failed.
        if (supported) LoadEntryPoints(name, s.entry);
        else all = false;
    }
    return all;
}

void ReleaseGLExtensionList() {
    LoaderState& s = Loader();
    std::lock_guard<std::mutex> guard(s.lock);
    // Only the text is released; the entry table keeps every pointer loaded so far.
    s.joined.clear();
    s.joined.shrink_to_fit();
    s.built = false;
}

// Takes no lock and returns the shared table as it was last loaded.
const GLEntryPoints& GLEntry() { return Loader().entry; }

void* GLProcAddress(const char* name) { return Platform::GetGlProcAddress(name); }
