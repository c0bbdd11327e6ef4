#pragma once
#include <string>

namespace App {

// The error record thrown by value through the core, the renderers and the editor, caught where a
// failure ends (a command, the render thread's loop, an exported function).
struct ExceptionInfo {
    // Nearly every failure (allocation, resource, device, window, event, thread).
    static constexpr int kResource = 14;
    // An exception of any other type caught at start-up.
    static constexpr int kUnknown = -1;

    int code = kResource;
    std::string message;

    ExceptionInfo() = default;
    ExceptionInfo(int c, std::string text = {}) : code(c), message(std::move(text)) {}
};

}  // namespace App
