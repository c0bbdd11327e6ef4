#pragma once
#include <map>
#include <string>

// The editor's user-visible texts by key, in an English and a German table. Every caller passes its
// own English text, which comes back when the current language lacks the key. Texts are UTF-8 and
// carry printf-style placeholders, filled only through the checked formatter (TextFormat.h).
class TextCatalog {
public:
    // The catalogue of the process; English, made on first use and never changed afterwards.
    static TextCatalog& Instance();

    // A catalogue that looks texts up in the given language's table ("en" or "de").
    explicit TextCatalog(const std::string& language);

    // The table's text for the key, valid for the catalogue's life, or defaultText itself (the same
    // pointer) when the language or the key is absent. Keys are exact and case-sensitive.
    const char* Lookup(const char* key, const char* defaultText) const;

private:
    void FillTable();

    std::map<std::string, std::map<std::string, std::string>> languageTables;
    std::string currentLanguage;
};

// The process catalogue's text for the key, or the English given when the catalogue lacks it.
inline const char* CatalogText(const char* key, const char* english) { return TextCatalog::Instance().Lookup(key, english); }

// A failure as the user reads it: a fixed message, then a short reason in our words when there is one.
inline std::string WithReason(const char* text, const char* reason) {
    return reason ? std::string(text) + "\r\r" + reason : std::string(text);
}

// The reason of a failure for want of memory.
inline const char* OutOfMemoryReason() { return CatalogText("err.why.memory", "There is not enough memory for it."); }
