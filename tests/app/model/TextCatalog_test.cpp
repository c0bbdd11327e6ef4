/*
 * Checks the lookup table of interface texts: the shared default catalogue, catalogues built from
 * a language code, and a key list that must resolve in both English and German. Lookup returns a
 * pointer into the table for a known key and the caller's own fallback pointer otherwise, so the
 * tests compare pointers as well as text. The German cases pin UTF-8 encoding, and the last test
 * compares the printf placeholders of each English text with its German one.
 */
#include "app/model/TextCatalog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TextCatalog, KnownKeysGiveTheTablesTextOthersTheCallersPointer) {
    const TextCatalog& catalog = TextCatalog::Instance();
    EXPECT_EQ(&catalog, &TextCatalog::Instance());
    const char* fallback = "fallback";
    // Keys match exactly: a change of case, a trailing space or an empty key all miss. The key
    // seconds, which the German table has, is absent from the default one.
    for (const char* key : {"img.flt", "BTN.OK", "btn.ok ", "", "seconds"}) EXPECT_EQ(catalog.Lookup(key, fallback), fallback) << key;
    EXPECT_EQ(catalog.Lookup(nullptr, fallback), fallback);

    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"btn.ok", "OK"},
        {"pref.title.holdtime", "Look Theatre Hold Time: "},
        {"dovuz.theater", "Dovuz Theater:"},
        {"err.generic", "Sorry, an error occurred (%ld).\r\r%s"},
        {"err.img.frameload", "An error occurred while attempting to load the frame"},
        {"err.img.glframeload", "An OpenGL error occurred while attempting to load the frame "},
        {"err.img.fatso", "The image can't be opened because it is too large (image is %d x %d pixels, max is %d x %d)."},
        {"flt.sessionAll", "Session Files (*.gxs)|*.gxs|All Files (*.*)|*.*||"},
        {"inf.about", "About RozuvodoreZU..."},
    };
    for (const auto& c : cases) {
        // The fallback differs by one letter from a table text, so a pass proves the table
        // answered.
        const char* text = catalog.Lookup(c.key, "Look Theater Hold Time: ");
        EXPECT_STREQ(text, c.text) << c.key;
        // A null fallback still gets the table's text, at the same address as before.
        EXPECT_EQ(catalog.Lookup(c.key, nullptr), text) << "the same text every time";
    }
}

TEST(TextCatalog, GermanTextsAreUtf8) {
    const TextCatalog german("de");
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"seconds", "Sekunden"},
        {"btn.cancel", "Abbrechen"},
        {"pref.title.transitiontime", "\xC3\x9C" "berblenddauer: "},  // Ü
        {"err.cobjs", "Kontrollobjekte k\xC3\xB6nnen nicht erstellt werden."},  // ö
        {"err.img.fatso",
         "Das Bild kann wegen seiner Gr\xC3\xB6\xC3\x9F" "e nicht ge\xC3\xB6" "ffnet werden, (Bildgr\xC3\xB6\xC3\x9F"
         "e: %d x %d Bildpunkte, maximal zul\xC3\xA4ssige Breite und H\xC3\xB6he: %d x %d)."},  // ö ß ä
        {"err.generic", "Ein Fehler ist aufgetreten (%ld).\r\r%s"},
        {"err.img.loading", "Fehler beim  Lesen der Bilddatei."},
        {"scrub.strength", "Starke"},
    };
    // Non-ASCII letters are compared as their UTF-8 byte sequences, so a table in another encoding
    // would fail here.
    for (const auto& c : cases) EXPECT_STREQ(german.Lookup(c.key, "x"), c.text) << c.key;
    // Only a part of this long text is searched for, including its UTF-8 letters.
    const std::string card = german.Lookup("err.card", "");
    EXPECT_NE(card.find("ausgef\xC3\xBChrt werden.Bitte \xC3\xBC" "berpr\xC3\xBC" "fen"), std::string::npos);  // ü

    // A code with no table yields a catalogue where every lookup gives back the fallback.
    const TextCatalog none("fr");
    const char* fallback = "Cancel";
    EXPECT_EQ(none.Lookup("btn.cancel", fallback), fallback) << "a language without a table gives the default";
}

// Every English key has a German text, and the placeholders agree, so a translated message is
// formatted with the same arguments.
TEST(TextCatalog, EveryEnglishKeyHasAGermanTextWithTheSamePlaceholders) {
    const TextCatalog english("en"), german("de");
    const char* keys[] = {"btn.cancel", "btn.help", "btn.ok", "err.card", "err.cobjs", "err.docptr", "err.failedinit",
                          "err.generic", "err.img.fatso", "err.img.format", "err.img.frameload", "err.img.glframeload",
                          "err.img.gltex", "err.img.loading", "err.img.open", "err.img.pixels", "err.img.type", "err.img.writing",
                          "err.mainwin", "err.readtype", "inf.about", "inf.img.load", "inf.img.loading",
                          "inf.img.save", "inf.img.writing", "dovuz.all", "dovuz.theater", "pref.title.holdtime",
                          "pref.title.render", "pref.title.sample", "pref.title.transitiontime", "pref.val.frame",
                          "pref.val.image", "scrub.strength", "scrub.zoom", "view", "flt.img", "flt.look",
                          "flt.dovuz", "flt.session", "flt.sessionAll"};
    // Pins the list at 41 keys, so adding or dropping one is a deliberate change here.
    static_assert(std::size(keys) == 41);
    auto placeholders = [](const char* text) {
        std::string out;
        // Collects the character after each percent sign: for the English generic error text, with
        // %ld and then %s, this gives ls.
        for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p + 1, '%')) out += p[1];
        return out;
    };
    for (const char* key : keys) {
        const char* en = english.Lookup(key, nullptr);
        const char* de = german.Lookup(key, nullptr);
        // ASSERT stops the test before a null text reaches the placeholder scan.
        ASSERT_NE(en, nullptr) << key;
        ASSERT_NE(de, nullptr) << key;
        EXPECT_EQ(placeholders(en), placeholders(de)) << key;
    }
}

}  // namespace
