#include "app/model/TextCatalog.h"

namespace {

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
    {"err.img.open", "Sorry, unable to open the image file.",
     "Die Bilddatei kann nicht geöffnet werden."},
    {"err.img.type", "The file could not be opened because it is not one of the supported types (JPEG or TIFF).",
     "Die Datei konnte nicht geöffnet werden, da diese nicht dem unterstützen Bildformat (JPEG bzw. TIFF) entspricht."},
    {"err.img.writing", "Sorry, an error occurred while attempting to write the image file.",
     "Fehler beim Schreiben der Bilddatei."},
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
     "Session-Dateien (*.gxs)|*.gxs|Alle Dateien (*.*)|*.*||"},    // The panels' help: the English titles and bodies are the callers' own texts.
    {"help.zoom", nullptr, "Zoom"},
    {"help.zoom.body", nullptr, "Ziehen Sie am Prozentwert, um das Bild zu zoomen, oder geben Sie einen Wert ein. Die Tasten , und . und das Mausrad über dem Bild zoomen in 10-%-Schritten. Ein Doppelklick auf das Wort Zoom passt das Bild in den Bildschirm ein."},
    {"help.chain", nullptr, "Werkzeugkette"},
    {"help.chain.body", nullptr, "Die Werkzeugkette ist das Herz von Tintara. Sie ist wie eine Kamera aufgebaut, vom Motiv bis zur Nachbearbeitung, mit einem Abschnitt je Stufe. Werkzeuge kommen aus der Schublade am rechten Rand, Dovuz-Vorgaben ebenso. Die Werkzeuge wirken von links nach rechts."},
    {"help.toolswitch", nullptr, "Werkzeug-Ein/Aus-Schalter"},
    {"help.toolswitch.body", nullptr, "Jedes Werkzeug der Kette hat einen Ein/Aus-Schalter, mit dem Sie seine Wirkung ein- und ausschalten. Ein ausgeschaltetes Werkzeug lässt das Bild unverändert; sein Zustand wird mit dem Look oder der Sitzung gespeichert."},
    {"help.bypass", nullptr, "Look/Original ansehen"},
    {"help.bypass.body", nullptr, "Ein Klick auf die Schaltfläche zeigt in der Vorschau das Originalbild. Schalten Sie sie wieder ein, um den fertigen Look zu sehen."},
    {"help.reset", nullptr, "Zurücksetzen"},
    {"help.reset.body", nullptr, "Setzt alle Parameter dieser Gruppe auf ihre Standardwerte zurück."},
    {"help.picker", nullptr, "Farbwähler"},
    {"help.picker.body", nullptr, "Mit dem Farbwähler wählen Sie eine Farbe über die Regler R, G und B oder über das Farbton/Sättigungs-Rad zusammen mit dem Helligkeitsregler. Das Farbfeld zeigt das Ergebnis."},
    {"help.pickerhdr", nullptr, "Farbwähler (HDR)"},
    {"help.pickerhdr.body", nullptr, "Mit dem Farbwähler wählen Sie eine Farbe über die Regler R, G und B oder über das Farbton/Sättigungs-Rad zusammen mit dem Helligkeitsregler. Das Farbfeld zeigt das Ergebnis, Werte über 1,0 sind erlaubt. Die Vignette um das Farbfeld zeigt Farben, die der Bildschirm nicht darstellen kann."},
    {"help.graphs", nullptr, "Diagramme"},
    {"help.graphs.body", nullptr, "Klicken Sie auf Ein oder Aus, um die RGB-Parade und das Zeilendiagramm ein- oder auszublenden."},
    {"help.help", nullptr, "Hilfe"},
    {"help.help.body", nullptr, "Klicken Sie auf Ein oder Aus, um die Hilfe ein- oder auszublenden. Solange sie eingeblendet ist, zeigt sie links unten die Hilfe zu dem Element unter dem Mauszeiger."},
    {"help.red", nullptr, "Rot"},
    {"help.red.body", nullptr, "Zeigt den Rotanteil an der aktuellen Position des Mauszeigers als Gleitkommawert von 0,000 bis 100,000. Werte über 1,000 sind überhell und werden bei der Ausgabe begrenzt."},
    {"help.green", nullptr, "Grün"},
    {"help.green.body", nullptr, "Zeigt den Grünanteil an der aktuellen Position des Mauszeigers als Gleitkommawert von 0,000 bis 100,000. Werte über 1,000 sind überhell und werden bei der Ausgabe begrenzt."},
    {"help.blue", nullptr, "Blau"},
    {"help.blue.body", nullptr, "Zeigt den Blauanteil an der aktuellen Position des Mauszeigers als Gleitkommawert von 0,000 bis 100,000. Werte über 1,000 sind überhell und werden bei der Ausgabe begrenzt."},
    {"help.parade", nullptr, "RGB-Parade"},
    {"help.parade.body", nullptr, "Zeigt die Anteile von Rot, Grün und Blau im Bild: die Helligkeit eines Mittels mehrerer Spalten erscheint als Werte von unten nach oben im Diagramm. Ziehen Sie das gelbe Dreieck, um die senkrechte Skala zu ändern und überhelle Werte zu sehen."},
    {"help.slice", nullptr, "Zeilendiagramm"},
    {"help.slice.body", nullptr, "Zeigt die Rot-, Grün- und Blauwerte einer einzelnen Bildzeile, die der gelbe Pfeil in der Vorschau bestimmt. Ziehen Sie das Dreieck neben der Vorschau, um die Zeile zu wählen; das Dreieck im Diagramm setzt die senkrechte Skala."},
    {"help.trash", nullptr, "Werkzeug entfernen"},
    {"help.trash.body", nullptr, "Ziehen Sie ein Werkzeug aus einem Abschnitt der Werkzeugkette auf den Bereich über dem Papierkorb und lassen Sie es los, um seine Wirkung aus dem Look zu entfernen. Entf oder die Rücktaste entfernen das gewählte Werkzeug ebenfalls."},
    {"help.preview", nullptr, "Vorschau"},
    {"help.preview.body", nullptr, "Die Vorschau zeigt das geladene Bild oder das vom Host übergebene Einzelbild mit quadratischen Bildpunkten. Das Mausrad zoomt hinaus und hinein. Es wird nur ein Einzelbild gezeigt."},
    {"help.strength", nullptr, "Stärke"},
    {"help.strength.body", nullptr, "Steuert die Dichte des angewandten Looks. Bei 100 %, dem Standard, wirkt er voll; kleinere Werte mischen das unbearbeitete Bild hinzu, 0 % zeigt das Original."},
    {"help.dovuz", nullptr, "Dovuz"},
    {"help.dovuz.body", nullptr, "Fahren Sie mit der Maus über den senkrechten Dovuz-Reiter, um die Dovuz-Schublade zu öffnen, in der Sie eine neue Look-Vorgabe wählen. Ein Klick auf eine Vorgabe ersetzt die Werkzeuge der Kette."},
    {"help.sampleview", nullptr, "Beispielansicht"},
    {"help.sampleview.body", nullptr, "Zeigt die verfügbaren Dovuz auf ein Beispielbild angewandt, mit einer Beschriftung unter jedem. Klicken Sie auf einen Look, um ihn auf Ihr Bild anzuwenden."},
    {"help.chainview", nullptr, "Kettenansicht"},
    {"help.chainview.body", nullptr, "Zeigt jeden verfügbaren Look als Kette seiner einzelnen Werkzeuge. Klicken Sie auf einen Look, um ihn auf Ihr Bild anzuwenden."},
    {"help.lookname", nullptr, "Aktuelle Look-Vorgabe"},
    {"help.lookname.body", nullptr, "Hier steht der Name der aktuellen Look-Vorgabe."},
    {"help.tool", nullptr, "Werkzeug"},
    {"help.tool.body", nullptr, "TBD"},
    {"help.tools", nullptr, "Werkzeuge"},
    {"help.tools.body", nullptr, "Fahren Sie mit der Maus über den senkrechten Werkzeug-Reiter, um die einzelnen Werkzeuge zu sehen, und verlassen Sie die Schublade wieder, um sie zu schließen. Ruht der Zeiger auf einem Werkzeug, wird es beschrieben. Die Werkzeuge sind in die fünf Kameraabschnitte Motiv, Matte, Objektiv, Kamera und Nachbearbeitung sortiert."},
    {"help.subject", nullptr, "Motiv"},
    {"help.subject.body", nullptr, "Die Werkzeuge des Motivbereichs verändern das Bild, bevor es die virtuelle Kamera durchläuft: Lichtwerkzeuge wie Belichtung, Aufhellung und Kontrast, Kurven und die Dreiwege-Farbkorrektur."},
    {"help.matte", nullptr, "Matte"},
    {"help.matte.body", nullptr, "Der Matte-Bereich bietet Werkzeuge, die Filter einer echten Kompendiumbox nachbilden, darunter Diffusions-, Farb- und Sternfilter."},
    {"help.lens", nullptr, "Objektiv"},
    {"help.lens.body", nullptr, "Der Objektivbereich bietet Werkzeuge, die das virtuelle Objektiv der Kamera verändern, darunter Vignetten, anamorphotische Reflexe und Randunschärfe."},
    {"help.camera", nullptr, "Kamera"},
    {"help.camera.body", nullptr, "Der Kamerabereich bietet Werkzeuge für die virtuelle Aufnahme des Bildes und Werkzeuge, die Filmmaterial, Verschluss und Filmprozesse nachbilden, darunter 2-Strip, 3-Strip, Umkehrfilm, Filmkorn und mehr."},
    {"help.post", nullptr, "Nachbearbeitung"},
    {"help.post.body", nullptr, "Die Nachbearbeitung ist die letzte Entwicklungsstufe Ihres Looks. Sie enthält die üblichen Korrekturwerkzeuge: Belichtung, Kontrast, Sättigung, Kurven und Farbbalance."},
    {"help.expcomp", nullptr, "Belichtungsausgleich"},
    {"help.expcomp.body", nullptr, "Der Belichtungsausgleich, ein Parameter vieler Werkzeuge, fügt nach der Wirkung des Werkzeugs Licht hinzu oder nimmt es weg. Der Wert ist in Blenden angegeben: 1,0 verdoppelt das Licht. Ein späteres Werkzeug kann ihn ausgleichen."},
    {"help.contrast", nullptr, "Kontrast"},
    {"help.contrast.body", nullptr, "Ändert den Kontrast des Bildes so, dass helle Werte heller werden, Schwarz aber nie zuläuft. Größere Werte geben mehr Kontrast; -1,0 kehrt +1,0 um."},
    {"help.pivot", nullptr, "Drehpunkt"},
    {"help.pivot.body", nullptr, "Bestimmt den Wert im Bild, der unverändert bleibt. Bei mehr Kontrast werden Werte unter dem Drehpunkt dunkler und darüber heller; der Standard 0,18 ist Mittelgrau."},
    {"help.gamma", nullptr, "Gamma"},
    {"help.gamma.body", nullptr, "Steuert den Gamma-Raum der Stauchung. Bei 1,0 wirkt sie hart, darüber allmählicher."},
    {"help.theater", nullptr, "Look-Theater"},
    {"help.theater.body", nullptr, "Im Dovuz-Theater sehen Sie verschiedene Dovuz als Diaschau auf Ihrem eigenen Bild. Es spielt alle Dovuz oder eine Kategorie. Die Leertaste hält an und setzt fort, die Eingabetaste wendet den gezeigten Look an; die Zeiten stellen Sie in den Einstellungen ein."},
    {"help.theatermenu", nullptr, "Look-Theater-Kategorie"},
    {"help.theatermenu.body", nullptr, "Klicken Sie, um zwischen Alle Dovuz, Basis-Dovuz, Eigene Dovuz und den anderen Kategorien der Dovuz-Bibliothek zu wechseln."},
    {"help.theaterview", nullptr, "Look-Theater ansehen"},
    {"help.theaterview.body", nullptr, "Klicken Sie, um jeden verfügbaren Look für einige Sekunden als Diaschau zu sehen. Anzeige- und Überblendzeit stellen Sie in den Einstellungen ein."},
    {"help.default", nullptr, "Hilfe"},
    {"help.default.body", nullptr, "Bewegen Sie den Mauszeiger über ein Element, um Informationen dazu zu sehen."},
};

}  // namespace

TextCatalog& TextCatalog::Instance() {
    static TextCatalog catalog("en");
    return catalog;
}

TextCatalog::TextCatalog(const std::string& language) : currentLanguage(language) { FillTable(); }

void TextCatalog::FillTable() {
    auto& german = languageTables["de"];
    auto& english = languageTables["en"];
    for (const Row& row : kRows) {
        if (row.english) english.emplace(row.key, row.english);
        if (row.german) german.emplace(row.key, row.german);
    }
}

const char* TextCatalog::Lookup(const char* key, const char* defaultText) const {
    const auto table = languageTables.find(currentLanguage);
    if (!key || table == languageTables.end()) return defaultText;
    const auto text = table->second.find(key);
    return text == table->second.end() ? defaultText : text->second.c_str();
}
