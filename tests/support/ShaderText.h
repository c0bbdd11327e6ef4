#pragma once
// What one emitter call appends to an open program: its text, the units it adds, the temporaries
// declared afterwards and the room it reserved. The program is opened as a tool's pass opens it
// (source fetch, four temporaries by default); the emitters write the same lines either way.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/gpu/LowLevelShader.h"

namespace ShaderText {

struct Appended {
    std::string text;
    int32_t units = 0;
    int32_t temps = 0;
    std::vector<int32_t> reserved;
};

inline Appended Emit(const std::function<void(LowLevelShader&)>& call, int32_t temps = 4) {
    LowLevelShader shader;
    Appended a;
    shader.SetRoomReserver([&a](int32_t n) { a.reserved.push_back(n); });
    shader.BeginProgram(0, temps, true, false, 1.0);
    const size_t before = shader.TextLength();
    const int32_t count = shader.InstructionCount();
    call(shader);
    a.text = shader.Text().substr(before);
    a.units = shader.InstructionCount() - count;
    a.temps = shader.TempsDeclared();
    return a;
}

inline int Lines(const std::string& text) {
    int n = 0;
    for (const char c : text) n += c == '\n';
    return n;
}

inline bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace ShaderText
