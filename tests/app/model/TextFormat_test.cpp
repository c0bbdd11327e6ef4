#include "app/model/TextFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormat, FillsTheCheckedPlaceholdersLikePrintf) {
    EXPECT_EQ(FormatTranslated("Sorry, an error occurred (%ld).\r\r%s", nullptr, {14, "No file."}),
              "Sorry, an error occurred (14).\r\rNo file.");
    EXPECT_EQ(FormatTranslated("%d x %d pixels, %lld in all, 100%%", nullptr, {4097, 4096, 4097LL * 4096}),
              "4097 x 4096 pixels, 16781312 in all, 100%");
    EXPECT_EQ(FormatTranslated("[%-5s|%05.1f|%x]", nullptr, {"ab", 2.25, 255}), "[ab   |002.2|ff]");
}

// A translation whose placeholders do not fit the values falls back to the English text: none of
// these may read a value that is not there, print one as another kind or write through %n.
TEST(TextFormat, ABrokenTranslationFallsBackToTheEnglishText) {
    const char* english = "Sorry, an error occurred (%ld).\r\r%s";
    const char* broken[] = {
        "Fehler (%s).\r\r%ld",       // kinds swapped
        "Fehler (%ld).",             // a value left out
        "Fehler (%ld) %s %s %d",     // more placeholders than values
        "Fehler %n (%ld) %s",        // a write
        "Fehler (%*ld) %s",          // a width taken from the values
        "Fehler (%p) %s",            // another sort
        "Fehler (%99999ld) %s",      // a width beyond reason
        "Fehler (%ld) %s 100%",      // a percent sign at the end
    };
    for (const char* translated : broken) {
        SCOPED_TRACE(translated);
        EXPECT_EQ(FormatTranslated(translated, english, {14, "No file."}), "Sorry, an error occurred (14).\r\rNo file.");
    }
    // When the English text does not fit either, it is shown as it stands.
    EXPECT_EQ(FormatTranslated("%d", "(%d)", {"x"}), "(%d)");
}

TEST(TextFormat, CatalogueTextsInBothLanguages) {
    const TextCatalog german("de");
    EXPECT_EQ(FormatText(german, "err.generic", "Sorry, an error occurred (%ld).\r\r%s", {14, "Kaputt."}),
              "Ein Fehler ist aufgetreten (14).\r\rKaputt.");
    EXPECT_EQ(FormatText(TextCatalog("en"), "no.such.key", "%s of %d", {"one", 3}), "one of 3");
}

}  // namespace
