#pragma once
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace TestSupport {

// Makes the process locale one that writes a decimal comma for the scope, and restores the old one.
// Uses an installed German or French locale, else compiles one from the system's locale sources
// into a temporary folder (localedef, Debian package "locales"). Active() tells whether it worked.
class ScopedCommaLocale {
public:
    ScopedCommaLocale() {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) old_ = current;
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name) && WritesComma()) return;
        if (dir_.Path().empty()) return;
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        locPath_.emplace("LOCPATH", dir_.Path());
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8") || !WritesComma()) std::setlocale(LC_ALL, old_.c_str());
    }
    ~ScopedCommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    static bool WritesComma() {
        char text[16];
        std::snprintf(text, sizeof text, "%1.1f", 0.5);
        return std::string(text) == "0,5";
    }

private:
    std::string old_ = "C";
    TempDir dir_;
    std::optional<ScopedEnv> locPath_;
};

}  // namespace TestSupport
