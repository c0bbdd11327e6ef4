#pragma once

// The key codes the widget tree receives for the keys that are not characters (the window layer's
// own codes are turned into these as they arrive); letters, digits and punctuation come as their
// characters.
namespace Key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kLeft = 28;
inline constexpr int kRight = 29;
inline constexpr int kUp = 30;
inline constexpr int kDown = 31;
inline constexpr int kDelete = 127;
}  // namespace Key
