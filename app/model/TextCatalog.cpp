/*
 * Keeps the editor's texts as one static table of rows and turns it into one std::map per language
 * when a catalogue is built. Each row holds a key with its English and German text, so a
 * translation sits beside the text it replaces. Instance makes a single English catalogue on first
 * use. Lookup picks the table of the catalogue's language and falls back to the caller's own text
 * whenever that table or the key is missing.
 */
#include "app/model/TextCatalog.h"

namespace {

// One key with its text in each language. A null text leaves the key out of that language's table,
// so a lookup there falls back to the text the caller passed.
struct Row {
    const char* key;
    const char* english;  // null: the English table lacks the key
    const char* german;
};

// Trailing blanks belong to the texts; German is stored as UTF-8.
const Row kRows[] = {
    {"btn.cancel", "Cancel",
     "Abbrechen"},
    {"btn.help", "Help",
     "Hilfe"},
    {"btn.ok", "OK",
     "OK"},
    {"err.card", "An error has occurred trying to run Ziduvori Vodiru using your graphics card. Please be sure that your graphics card supports the minimum requirements for Ziduvori Vodiru, and the latest graphics drivers are installed.",
     "Ziduvori Vodiru konnte in Kombination mit Ihrer Grafikkarte nicht ausgeführt werden.Bitte überprüfen Sie, ob Ihre Grafikarte die für die Ausführung von Ziduvori Vodiru erforderlichen Minimalvoraussetzungen erfüllt und ob die neuesten Grafiktreiber installiert sind."},
    {"err.cobjs", "Can't create control objects.",
     "Kontrollobjekte können nicht erstellt werden."},
    {"err.docptr", "Can't get document pointer.",
     "Kein Zugriff auf Document Pointer."},
    {"err.failedinit", "Application initialization failed.",
     "Anwendungsinitialisierung fehlgeschlagen."},
    {"err.generic", "Sorry, an error occurred (%ld).\r\r%s",
     "Ein Fehler ist aufgetreten (%ld).\r\r%s"},
    {"err.img.fatso", "The image can't be opened because it is too large (image is %d x %d pixels, max is %d x %d).",
     "Das Bild kann wegen seiner Größe nicht geöffnet werden, (Bildgröße: %d x %d Bildpunkte, maximal zulässige Breite und Höhe: %d x %d)."},
    {"err.img.format", "Sorry, the file could not be saved in the requested format.",
     "Die Datei konnte nicht im geforderten Bildformat gespeichert werden."},
    {"err.img.frameload", "An error occurred while attempting to load the frame",
     "Fehler beim Laden des Frames"},
    {"err.img.glframeload", "An OpenGL error occurred while attempting to load the frame ",
     "OpenGL-Fehler beim Laden des Frames "},
    {"err.img.gltex", "The image can't be opened because it exceeds the maximum GL texture size on this system (image is %d x %d pixels, max is %d x %d).",
     "Das Bild kann nicht geöffnet werden, da es die für dieses System zulässige maximale GL-Texturgröße überschreitet (Bildgröße: %d x %d Bildpunkte, maximal zulässige Breite und Höhe %d x %d)."},
    {"err.img.loading", "Sorry, an error occurred while attempting to read the image file.",
     "Fehler beim  Lesen der Bilddatei."},
    {"err.img.pixels", "The image can't be opened because it is too large (image is %d x %d pixels, %lld in all; at most %lld pixels can be opened).",
     "Das Bild kann wegen seiner Größe nicht geöffnet werden (Bildgröße: %d x %d Bildpunkte, zusammen %lld; höchstens %lld Bildpunkte können geöffnet werden)."},
    {"err.img.open", "Sorry, unable to open the image file.",
     "Die Bilddatei kann nicht geöffnet werden."},
    {"err.img.type", "The file could not be opened because it is not one of the supported types (JPEG or TIFF).",
     "Die Datei konnte nicht geöffnet werden, da diese nicht dem unterstützen Bildformat (JPEG bzw. TIFF) entspricht."},
    {"err.img.writing", "Sorry, an error occurred while attempting to write the image file.",
     "Fehler beim Schreiben der Bilddatei."},
    {"err.img.default", "The picture the editor starts with (default.jpg) is missing or cannot be read. Open a picture of your own with Open Image.",
     "Das Startbild (default.jpg) fehlt oder kann nicht gelesen werden. Öffnen Sie ein eigenes Bild mit „Bild öffnen“."},
    {"err.why.missing", "The file does not exist.",
     "Die Datei existiert nicht."},
    {"err.why.notafile", "The name does not belong to an ordinary file.",
     "Der Name gehört zu keiner gewöhnlichen Datei."},
    {"err.why.noaccess", "You are not allowed to open this file.",
     "Sie dürfen diese Datei nicht öffnen."},
    {"err.why.damaged", "The file is damaged, incomplete, or of a kind that cannot be read.",
     "Die Datei ist beschädigt, unvollständig oder von einer Art, die nicht gelesen werden kann."},
    {"err.why.readonly", "The file or its folder is read-only.",
     "Die Datei oder ihr Ordner ist schreibgeschützt."},
    {"err.why.diskfull", "There is no room left on the disk.",
     "Auf dem Datenträger ist kein Platz mehr frei."},
    {"err.why.write", "The file could not be written completely.",
     "Die Datei konnte nicht vollständig geschrieben werden."},
    {"err.why.busy", "The image before it is still being taken in.",
     "Das vorige Bild wird noch übernommen."},
    {"err.mainwin", "Can't open main window.",
     "Hauptfenster kann nicht geöffnet werden."},
    {"err.readtype", "Sorry, unable to read this file type.",
     "Dateityp kann nicht gelesen werden."},
    {"inf.about", "About RozuvodoreZU...",
     "Info RozuvodoreZU..."},
    {"inf.img.load", "Load Image",
     "Bild laden"},
    {"inf.img.loading", "Loading image data...",
     "Lade Bilddatei..."},
    {"inf.img.save", "Save Image",
     "Bild speichern"},
    {"inf.img.writing", "Writing image file...",
     "Schreibe Bilddatei..."},
    {"dovuz.all", "All Dovuz",
     "Alle Dovuz"},
    {"dovuz.theater", "Dovuz Theater:",
     "Dovuz-Suche:"},
    {"pref.title.holdtime", "Look Theatre Hold Time: ",
     "Autoshow Haltezeit: "},
    {"pref.title.render", "Rendering Method: ",
     "Erweiterte Input-/Output-Verarbeitung: "},
    {"pref.title.sample", "Sample View Uses: ",
     "Beispiel-Look verwendet: "},
    {"pref.title.transitiontime", "Transition Time: ",
     "Überblenddauer: "},
    {"pref.val.frame", "Current Frame",
     "Frame"},
    {"pref.val.image", "Sample Image",
     "Bilddatei"},
    {"scrub.strength", "Strength:",
     "Starke"},
    {"scrub.zoom", "Zoom:",
     "Zoomen:"},
    {"seconds", nullptr,
     "Sekunden"},
    {"view", "View",
     "Ansehen"},
    {"flt.img", "Image Files (*.jpg,*.tif)|*.jpg;*.tif||",
     "Bilddateien (*.jpg,*.tif)|*.jpg;*.tif||"},
    {"flt.look", "Look Files (*.vu5)|*.vu5||",
     "Look-Dateien (*.vu5)|*.vu5||"},
    {"flt.dovuz", "Look Files (*.vu5)|*.vu5|All Files (*.*)|*.*||",
     "Look-Dateien (*.vu5)|*.vu5|Alle Dateien (*.*)|*.*||"},
    {"flt.session", "Session Files (*.vu5)|*.vu5||",
     "Session-Dateien (*.vu5)|*.vu5||"},
    {"flt.sessionAll", "Session Files (*.gxs)|*.gxs|All Files (*.*)|*.*||",
     "Session-Dateien (*.gxs)|*.gxs|Alle Dateien (*.*)|*.*||"},
};

}  // namespace

// A function-local static is built on the first call, and C++11 makes that construction
// thread-safe. Every later call returns the same object. The language is fixed to "en", so the
// German table is filled but never consulted through this catalogue.
TextCatalog& TextCatalog::Instance() {
    static TextCatalog catalog("en");
    return catalog;
}

// The language is not checked against the tables. A catalogue made for, say, "fr" has no table of
// that name, so each of its lookups returns the caller's default. FillTable runs in the body,
// after every member has been constructed.
TextCatalog::TextCatalog(const std::string& language) : currentLanguage(language) { FillTable(); }

// Both tables are created by operator[] even if no row fills them. emplace never overwrites, so
// when a key appears twice each table keeps the text from the first row that has one.
void TextCatalog::FillTable() {
    auto& german = languageTables["de"];
    auto& english = languageTables["en"];
    // Row by row, a null side is skipped. For example, the "seconds" row has no English, so only
    // the German table gets "Sekunden", and an English lookup of "seconds" returns the caller's
    // text.
    for (const Row& row : kRows) {
        if (row.english) english.emplace(row.key, row.english);
        if (row.german) german.emplace(row.key, row.german);
    }
}

// The outer find runs first, but a null key is answered before the inner lookup. That matters
// because building the std::string key from a null pointer is undefined behaviour.
const char* TextCatalog::Lookup(const char* key, const char* defaultText) const {
    const auto table = languageTables.find(currentLanguage);
    if (!key || table == languageTables.end()) return defaultText;
    // Without a transparent comparator, std::map converts the key into a temporary std::string for
    // each lookup.
    const auto text = table->second.find(key);
    // The returned pointer is the c_str of a string stored in the map. It stays valid as long as
    // the catalogue lives and its tables are unchanged; for Instance that is until the program
    // exits. On a miss, the caller's own pointer comes back, so its lifetime stays the caller's
    // concern.
    return text == table->second.end() ? defaultText : text->second.c_str();
}
