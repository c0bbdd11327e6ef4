#pragma once
#include <cstdint>

// The numbers of a render request (Pipeline::RequestRender): what the editor's render thread is asked
// for, and how. The engine's hook renders on any of them.
namespace RenderRequest {

// Kinds.
inline constexpr uint32_t kChain = 0;         // the picture through the look's chain
inline constexpr uint32_t kChainRebuild = 1;  // installs what was handed over, then renders
inline constexpr uint32_t kInputView = 3;     // the Input tab's picture
inline constexpr uint32_t kOutputView = 4;    // the Output tab's picture
inline constexpr uint32_t kThumbnails = 6;    // the thumbnail pass: tool faces' previews, the library's thumbnails

// Flags. Bit 0 asks for an interactive render, reduced while the left button is down; the render
// thread reads no other bit, so a full render is one that is not interactive.
inline constexpr int32_t kFinal = 0;
inline constexpr int32_t kInteractive = 1;
inline constexpr int32_t kFull = 2;

}  // namespace RenderRequest
