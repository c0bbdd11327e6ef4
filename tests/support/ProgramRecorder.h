#pragma once
// Every fragment program handed to the driver while a recorder lives, in order: the entry point
// the device loads programs through is wrapped for the recorder's lifetime. One recorder at a time,
// on the thread whose context is current.
#include <GL/gl.h>
#include <GL/glext.h>

#include <set>
#include <string>
#include <vector>

#include "render/gpu/GLExtensions.h"

namespace GpuHarness {

class ProgramRecorder {
public:
    ProgramRecorder() {
        // The device reads the entry points through a const view of the loader's own (mutable) table.
        GLEntryPoints& entry = const_cast<GLEntryPoints&>(GLEntry());
        original_ = entry.ProgramStringARB;
        if (!original_) return;
        active_ = this;
        entry.ProgramStringARB = &Record;
    }
    ~ProgramRecorder() {
        if (!original_) return;
        const_cast<GLEntryPoints&>(GLEntry()).ProgramStringARB = original_;
        active_ = nullptr;
    }
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

    bool Recording() const { return original_ != nullptr; }
    std::vector<std::string> programs;

private:
    static void GLAPIENTRY Record(GLenum target, GLenum format, GLsizei length, const void* text) {
        if (target == GL_FRAGMENT_PROGRAM_ARB && text && length > 0)
            active_->programs.emplace_back(static_cast<const char*>(text), static_cast<size_t>(length));
        active_->original_(target, format, length, text);
    }

    PFNGLPROGRAMSTRINGARBPROC original_ = nullptr;
    static inline ProgramRecorder* active_ = nullptr;
};

// The temporaries a program declares more than once ("TEMP a, b;" lines), each named once.
inline std::set<std::string> RepeatedTemporaries(const std::string& program) {
    std::set<std::string> declared, repeated;
    for (size_t at = program.find("TEMP "); at != std::string::npos; at = program.find("TEMP ", at + 1)) {
        if (at > 0 && program[at - 1] != '\n') continue;
        const size_t end = program.find(';', at);
        std::string name;
        for (size_t i = at + 5; i <= end && i < program.size(); ++i) {
            const char c = program[i];
            if (c == ',' || c == ';') {
                if (!name.empty() && !declared.insert(name).second) repeated.insert(name);
                name.clear();
            } else if (c != ' ' && c != '\n') {
                name += c;
            }
        }
    }
    return repeated;
}

}  // namespace GpuHarness
