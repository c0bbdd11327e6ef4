#pragma once
#include <cstddef>
#include <string>

// Names a user types (look names, custom tool names) become file names in a library folder. A name
// that could leave that folder, hide the file from the listing, or that the file system refuses is
// turned down before any file is touched.
enum class UserNameProblem {
    kNone,
    kEmpty,
    kSeparator,   // '/' or '\'
    kDots,        // "..", or a first '.' (a hidden file the library never lists)
    kControl,     // a byte below 32 or 127
    kTooLong,     // longer than the file system takes, with the extension
};

// extensionLength: the bytes the saver appends (".vu5" is 4).
UserNameProblem CheckUserFileName(const std::string& name, size_t extensionLength);

// The text catalogue key and the English text that tell the user why the name was refused.
const char* UserNameProblemKey(UserNameProblem problem);
const char* UserNameProblemText(UserNameProblem problem);

// The characters a user tool's name field takes: letters and digits of the C locale, the space, '.'
// and '_'. The byte is tested as unsigned: a text byte above 127 is never handed to the C library's
// class tests as a negative number.
bool AcceptsToolNameChar(char c);
