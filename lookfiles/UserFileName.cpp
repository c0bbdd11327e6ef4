/*
 * Checks a typed name before it becomes a file name and reports only the first problem it finds,
 * in a fixed order: empty, then each byte for control characters and separators, then dots, then
 * length. Each problem maps to a catalogue key and an English message, and a separate test filters
 * single characters for tool name fields.
 */
#include "lookfiles/UserFileName.h"

#include <cctype>

namespace {

constexpr size_t kLongestFileName = 255;  // bytes of one name on the Linux file systems

}  // namespace

UserNameProblem CheckUserFileName(const std::string& name, size_t extensionLength) {
    if (name.empty()) return UserNameProblem::kEmpty;
    // Each byte is tested in turn, so the earliest bad byte decides: "a/\x01" gives kSeparator,
    // and "../x" gives kSeparator rather than kDots because the dot test runs only after this
    // loop.
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return UserNameProblem::kControl;
        if (c == '/' || c == '\\') return UserNameProblem::kSeparator;
    }
    if (name[0] == '.' || name.find("..") != std::string::npos) return UserNameProblem::kDots;
    // The length is counted in bytes, so each byte of a multi-byte character counts. Worked
    // example: a 252-byte name plus ".vu5" (4) is 256, which is over 255 and gives kTooLong; 251
    // bytes passes.
    if (name.size() + extensionLength > kLongestFileName) return UserNameProblem::kTooLong;
    return UserNameProblem::kNone;
}

const char* UserNameProblemKey(UserNameProblem problem) {
    switch (problem) {
    case UserNameProblem::kNone: return "";
    case UserNameProblem::kEmpty: return "name.empty";
    case UserNameProblem::kSeparator: return "name.separator";
    case UserNameProblem::kDots: return "name.dots";
    case UserNameProblem::kControl: return "name.control";
    case UserNameProblem::kTooLong: return "name.long";
    }
    // Reached only by a value outside the enum, which gets the same empty key as kNone.
    return "";
}

const char* UserNameProblemText(UserNameProblem problem) {
    switch (problem) {
    case UserNameProblem::kNone: return "";
    case UserNameProblem::kEmpty: return "Please type a name.";
    case UserNameProblem::kSeparator: return "A name cannot contain \"/\" or \"\\\".";
    case UserNameProblem::kDots: return "A name cannot begin with a dot or contain \"..\".";
    case UserNameProblem::kControl: return "A name cannot contain control characters.";
    case UserNameProblem::kTooLong: return "This name is too long for a file name.";
    }
    return "";
}

bool AcceptsToolNameChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte of 128 or more is refused here, including each byte of a multi-byte character, so
    // only ASCII letters, digits, space, '.' and '_' pass.
    if (byte >= 128) return false;
    return std::isalnum(byte) != 0 || c == ' ' || c == '.' || c == '_';
}
