#pragma once
#include <string>

// Cuts a short extension off the last component of a path: the first '.' found scanning from the
// second-to-last character back over at most 7 characters, never the component's first character
// and never across a folder separator (so a dotted folder name is left alone).
void CutShortExtension(std::string& path);

// The last component of a path; both '/' and '\' separate folders.
std::string LastPathComponent(const std::string& path);
