/*
 * Holds two fixed reference tables and turns each into GridData for its window. The identifier
 * table is a function-local static list; IdentifierGrid copies each row into four cells and looks
 * up the meaning through LangText at build time. The error-code catalogue starts as a constexpr
 * array of Entry records in which a null code marks a heading. ErrorCodeCatalogue converts that
 * array once into CatalogueCode rows, counting headings on the way so HeightOf can pick each row's
 * height. FindCatalogueCode and ErrorCodeGrid both read that cached vector, so the conversion runs
 * at most once however often the window opens.
 */
#include "shell/ReferenceTables.h"

#include <set>

#include "base/LangText.h"

namespace merlux::shell {

// The vector is built on the first call and lives until the program ends, so the returned
// reference and anything pointing into it stay valid for every later caller.
const std::vector<IdentifierRow>& IdentifierTable() {
    // Rows are kept in the window's order, not sorted by identifier. Symbols may repeat: "00H" and
    // "11H" both use picture 7, and "82H" to "87H" all use picture 15. The meaning text numbers
    // run 949 to 970, one per row.
    static const std::vector<IdentifierRow> kRows = {
        {"00H", 7, 949},  {"01H", 24, 950}, {"02H", 1, 951},  {"04H", 2, 952},  {"08H", 3, 953},
        {"0Ch", 4, 954},  {"0Fh", 5, 955},  {"10H", 6, 956},  {"11H", 7, 957},  {"14H", 8, 958},
        {"15H", 9, 959},  {"17H", 10, 960}, {"19H", 11, 961}, {"1Ah", 12, 962}, {"1Ch", 13, 963},
        {"81H", 14, 964}, {"82H", 15, 965}, {"83H", 15, 966}, {"84H", 15, 967}, {"85H", 15, 968},
        {"86H", 15, 969}, {"87H", 15, 970}};
    return kRows;
}

GridData IdentifierGrid() {
    GridData g;
    // Column 0 is a 10-twip column that is always empty. The three visible headers come from
    // language texts 945 to 947, and their widths add up to 8740 twips.
    g.columns = {{"", 10, Align::Left},
                 {LangText(945), 500, Align::Center},
                 {LangText(946), 1300, Align::Center},
                 {LangText(947), 6940, Align::Center}};
    // A single height applies to every row because IdentifierGrid never sets a per-row height.
    g.rowHeightTwips = 500;
    for (const auto& r : IdentifierTable()) {
        // The cells follow the column order. The first cell is empty to fill the narrow column,
        // and the symbol becomes its decimal text, so symbol 24 shows as "24".
        g.rows.push_back({{"", std::to_string(r.symbol), r.identifier, LangText(r.meaningText)}});
    }
    return g;
}

namespace {

// The texts as the panel's documentation words them, misspellings included: technicians
// compare them with the paper list.
struct Entry {
    // A null code is how ErrorCodeCatalogue tells a heading from a code row; spec1 and spec2 of
    // heading entries are never copied.
    const char* code;  // nullptr: a heading row, its text in `description`
    const char* spec1;
    const char* spec2;
    const char* description;
};

// The shared texts below are reused by several entries, so those cells read the same word for
// word.
constexpr const char* kLineNumber =
    "Liniennummer\n 01h-04h für Stichleitungen\n81h oder 83h für Ringleitungen";
constexpr const char* kCountMiddle =
    "Anzahl Mitte\nLinie von normaler Abfragerichtung\ngemessen,aber falls nicht alle\n"
    "Elemente gefunden wurden,\n+UM an zweiten Anschluß angelegt";
constexpr const char* kCountRear =
    "Anzahl hinten\nFalls mit Anzahl vorn und Mitte\nnicht alle Elemente gefunden wurden,\n"
    "Messung der restlichen Elemente vom zweiten Anschluß aus.";
constexpr const char* kConfirmed =
    "Diese Fehlermeldungen werden nur ausgegeben, falls obige Anzahlen mindestens zweimal "
    "hintereinander mit gleichen Werten eingelesen wurden, um eine Verifizierung des "
    "Ergebnisses zu erreichen.";
constexpr const char* kLc = "Linienrechnernr. 0-11";
constexpr const char* kAsked = "Abgefragter Typ\nZulässig sind Werte von 1 bis 3";

// Order matters twice over. The grid shows rows in this order, which is not sorted by code (00212
// follows 00221, and 03001 comes before 01011). ErrorCodeCatalogue also counts the nullptr
// headings as it walks, and the seventh heading's group is the one whose rows from 09620 on get
// the short heights. Adding or moving a heading above that group changes which rows are shortened.
constexpr Entry kEntries[] = {
    {nullptr, "", "", "Kennungsstörungen von Elementen"},
    {"00201", "Kennung", "0", "Unbekannte Kennung"},
    {"00202", "Elementplatz", "Maximaler Elementplatz",
     "Elementplatz größer als der maximale Elementplatz. Wird zusammen mit 00201 ausgegeben."},
    {"00203", "Elementplatz", "Maximaler Elementplatz",
     "Kennungsstörung aufgrund eines internen Zeigerproblems."},

    {nullptr, "", "", "Aufspüren von kurzzeitigen Linienstörungen"},
    {"00209", "Zähler", kLineNumber,
     "Zähler der bei jeder kurzen Störung auf der Linie um 1 erhöht wird.Zähler wird alle 10 "
     "min. um 1 erniedrigt."},
    {"00210", "Störungsverzögerungszeit", kLineNumber,
     "Fehlermeldung wird ausgegeben, wenn Zählerstand (siehe 00209) gleich 21 erreicht wurde. "
     "Wenn Störungsverzögerungszeit =89 sec. programmiert wurde, wird keine Linienstörung "
     "erzeugt(um die Erzeugung von Linienstörungen zu unterdrücken"},
    {"00211", "0", "0",
     "Diese Fehlermeldung  zeigt an, daß eine Linienstörung aufgrund von mehrerer(21) "
     "kurzzeitigen Störungen ausgegeben wird (siehe auch 00209 und 00210)"},

    {nullptr, "", "", "Undefinierte Ringleitungs- und Linienstörungen"},
    {"00219", "Linienanschluß\n01h-04h für Stichleitung",
     "Anzahl\nLinie von normaler\nAbfragerichtung gemessen",
     "Eine vorher gültige Elementanzahl und die aktuelle gemessene Anzahl stimmt nicht "
     "überein. Diese Meldung wird bei Stichleitungen ausgegeben."},
    {"00220", "Linienanschluß\n81h-84h für Ringleitung",
     "Anzahl vorn\nLinie von normaler\nAbfragerichtung gemessen",
     "Eine vorher gültige Elementanzahl und die aktuelle gemessene Anzahl stimmt nicht "
     "überein. Diese Meldung wird bei Ringleitungen ausgegeben (Anzahl vorn, siehe auch "
     "00221)."},
    {"00221", kCountMiddle, kCountRear,
     "Eine vorher gültige Elementanzahl und die aktuelle gemessene Anzahl stimmt nicht "
     "überein. Diese Meldung wird bei Ringleitungen ausgegeben.Falls nur Ringleitungsstörung "
     "vorliegt, muß die Summe aus 'Anazahl vorn' + 'Anzahl Mitte'+'Anzahl hinten' die "
     "Gesamtelementanzahl auf der Linie ergeben."},

    {nullptr, "", "",
     "Undefinierte Ringleitungs- und Linienstörungen (Störung erstes bis letztes Element)"},
    {"00212", "0", "0", "Ablaufmeldung, die einer Fehlermeldung 00222 vorausgehen kann."},
    {"00222", "Erster Linienanschluß\n01h,03h für Stichleitung\n81h,83h für Ringleitung",
     "Anzahl vorn\nLinie von normaler\nAbfragerichtung gemessen", kConfirmed},
    {"00223", kCountMiddle, kCountRear,
     "Bestätigte Abweichung der Elementanzahl vom ersten Linienanschluß aus (Anzahl Mitte und "
     "Anzahl hinten, siehe auch 00222)."},
    {"00224", "Zweiter Linienanschluß\n02h,04h für Stichleitung\n82h,84h für Ringleitung",
     "Anzahl vorn\nLinie vom zweiten\nAnschluß aus gemessen",
     "Bestätigte Abweichung der Elementanzahl vom zweiten Linienanschluß aus (Anzahl vorn). "
     "Die Meldung wird nur ausgegeben, falls die Anzahlen mindestens zweimal hintereinander "
     "mit gleichen Werten eingelesen wurden."},
    {"00225", kCountMiddle, kCountRear,
     "Bestätigte Abweichung der Elementanzahl vom zweiten Linienanschluß aus (Anzahl Mitte und "
     "Anzahl hinten, siehe auch 00224)."},

    {nullptr, "", "", "Unzulässige Fragen"},
    {"00501", "0", "0", "Unbekannte Anfrage an den Linienrechner."},
    {"00502", "0", "0", "Anfrage abgewiesen, da die Initialisierung noch läuft."},
    {"00503", kAsked, "0", "Abfrage des Ereigniszustands abgewiesen."},
    {"00504", kAsked, "0", "Abfrage des Schaltzustands abgewiesen."},
    {"00505", "Liniennummer\nZulässig sind Werte von 0 bis 3", "0",
     "Abfrage der Elementanzahl abgewiesen."},
    {"00506", "Falscher Parameter", "0", "Abfrage des Ruhewerts abgewiesen."},

    {nullptr, "", "", "Sonstiges"},
    {"00510",
     "Ablaufvariable\n0-Reset wird ausgeführt\n2-Programmiermodus\nunterbrochen\n3-Warten auf "
     "ein Telegramm",
     "Version",
     "Versionsabfrage wird nicht beantwortet, um eine Baugruppenstörung im Zentralrechner zu "
     "erzwingen(nach 5 Minuten), da der Linienrechner nicht im Normalbetrieb läuft."},
    {"01003", "Test-Bank\nZulässige Werte 0 bis 3",
     "Teststatus\n0-Test nicht korrekt\n1-Testanfang\n2-Testfortsetzung\n3-Test korrekt und "
     "Testende",
     "Ungültige Test-Bank.Erlaubt sind Werte von 0 bis 3.EPROM Test abbrechen."},
    {"01101", "Elementplatz", "Liniennummer", "Wärmeteil eines Multisensors ist unplausibel."},
    {"01102", "Elementplatz", "Liniennummer", "Streulichtteil eines Multisensors ist unplausibel."},
    {"03001", "Kennzeichen für Timer 2\nbei der Linienmessung",
     "Überwachungszähler\nist eine Konstante und muß\nden Wert 3 haben",
     "Linienanstoss ausgeblieben"},

    {nullptr, "", "", "Zentralrechner (50h)"},
    {"01011", "Kennung der ser.\nSchnittstelle", "0",
     "Serielle Komponente hat auf drei Versionsabfragen nicht geantwortet.Kaltstart der "
     "seriellen Schnittstelle."},
    {"01012", kLc, "0", "Linienstörung ohne Fehlerort.Baugruppenstörung des Linienrechners."},
    {"09020", "Telegrammcode", "0",
     "Programmiertelegramm von einem Linienrechner empfangen, obwohl kein Programmier-PC "
     "angeschlossen ist."},
    {"09620", "Meldergruppe", "Element", "Inspektion kann nicht gestartet werden."},
    {"09799", "Telegrammcode", "0", "Ungültiges Telegramm."},
    {"10001", "Tag", "0", "Ungültiger Tag beim Stellen des Datums."},
    {"10002", "Monat", "0", "Ungültiger Monat beim Stellen des Datums."},
    {"10003", "Jahr", "0", "Ungültiges Jahr beim Stellen des Datums."},
    {"10004", "Stunde", "0", "Ungültige Stunde beim Stellen der Uhrzeit."},
    {"10005", "Minute", "0", "Ungültige Minute beim Stellen der Uhrzeit."},
    {"10006", "Sekunde", "0", "Ungültige Sekunde beim Stellen der Uhrzeit."},
    {"10499", "Telegrammcode", "0", "Ungültiges Telegramm des Zentralentyps."},
    {"10600", "0", "0", "Fremdsystemnummer wurde bei der Initialisierung nicht angefordert."},
    {"10601", "0", "0", "Falsches Initialisierungstelegramm oder falscher Zeitpunkt."},
    {"10602", "0", "0", "'DIP Schalter Anfang' zum falschen Zeitpunkt."},
    {"10603", "0", "0", "'DIP Schalter Information' wurde nicht gesendet."},
    {"10604", "0", "0", "'DIP Schalter Ende' zum falschen Zeitpunkt."},
    {"10605", "0", "0", "'DIP Schalter Information' wurde mehrfach gesendet."},
    {"10606", "Schnittstellenrechner-\nKennung", "DIP-Schalter 1 Sollzustand",
     "DIP-Schalter 1 auf dem Schnittstellenrechner stimmt nicht mit der Porgrammierung "
     "überein."},
    {"10607", "Schnittstellenrechner-\nKennung", "DIP-Schalter 2 Sollzustand",
     "DIP-Schalter 2 auf dem Schnittstellenrechner stimmt nicht mit der Programmierung "
     "überein."},
    {"10608", "Schnittstellenrechner-\nKennung", "DIP-Schalter 3 Sollzustand",
     "DIP-Schalter 3 auf dem Schnittstellenrechner stimmt nicht mit der Programmierung "
     "überein."},
    {"10609", "0", "0", "'DIP Schalter Information' zum falschen Zeitpunkt."},
    {"10610", "0", "0", "'Baumstruktur Anfang' zum falschen Zeitpunkt."},
    {"10611", "Kennung der seriellen Komponente", "0",
     "'Baumstruktur Information' fehlt für eine serielle Komponente."},
    {"10613", "0", "0", "'Baumstruktur Ende' zum falschen Zeitpunkt."},
    {"10614", "Kennung der seriellen Komponente", "0",
     "'Baumstruktur Information' wiederholt oder mit ungültiger Kennung."},
    {"10615", "Kennung der seriellen Komponente (Ist)", "Kennung der seriellen Komponente (Soll)",
     "'Baumstruktur Information' stimmt nicht mit der Programmierung überein."},
    {"10616", "0", "0", "'Baumstruktur Information' zum falschen Zeitpunkt."},
    {"10617", "0", "0",
     "Fremdrechnernummer angefordert, obwohl kein Fremdrechner programmiert ist."},
    {"10618", "0", "0", "'Fremdrechnernummer' zum falschen Zeitpunkt."},
    {"10619", "0", "0",
     "Schnittstellenrechner hat 'Störung der Initialisierung' gemeldet.Initialisierung wird "
     "abgebrochen und nach 10 Sek. wieder neu versucht."},
    {"10620", "0", "0", "'Senden des Abbilds' zum falschen Zeitpunkt."},
    {"10621", "0", "0", "Verbindungsstörung einer Komponente mit Kennung 0."},
    {"10622", "Telegrammcode", "0", "Ungültiges Telegramm des Schnittstellenrechners."},
    {"10623", "Telegrammart", "0", "Telegramm unbekannter Art."},
    {"12099", "Wert (Ist)", "Wert (Soll)", "Byte wurde nicht in das EEPROM geschrieben."},
    {"12350", "Meldergruppe (phys.)", "Elementnummer",
     "Umsetzung der physikalischen in die logische Adresse fehlgeschlagen."},
    {"12351", "Meldergruppe (phys.)", "Elementnummer",
     "Umsetzung der physikalischen in die logische Adresse fehlgeschlagen."},
    {"15200", kLc, "0", "Telegramm entfernt."},
    {"15201", kLc, "0", "'SC_ANMELD' wurde vom Linienrechner nicht abgeholt."},
    {"15202", kLc, "0", "Keine Antwort auf 'SC_ANMELD'."},
    {"15203", kLc, "0", "Telegramm wurde nicht abgeholt."},
    {"15204", kLc, "0", "'SC_ABB_MEM' wurde nicht abgeholt."},
    {"15205", kLc, "0", "'SC_TELESEND' wurde nicht abgeholt."},
    {"15206", kLc, "0", "Keine Antwort auf 'SC_TELESEND'."},
    {"15207", kLc, "0", "Telegrammbyte wurde vom Linienrechner nicht gesendet."},
    {"15208", kLc, "0", "Quersumme wurde vom Linienrechner nicht gesendet."},
    {"15209", kLc, "0", "'SC_QUIRI' wurde nicht abgeholt."},
    {"15210", kLc, "0", "'SC_QUIFA' wurde nicht abgeholt."},
    {"15211", kLc, "Quersumme", "Telegramm nicht korrekt(Quersumme falsch)."},
    {"15212", kLc, "0", "'SC_TELEVOR' wurde nicht abgeholt."},
    {"15213", kLc, "0", "Keine Antwort auf 'SC_TELEVOR'."},
    {"15214", kLc, "0", "Telegrammbyte wurde nicht abgeholt."},
    {"15215", kLc, "0", "Quersumme wurde nicht abgeholt."},
    {"15216", kLc, "0", "Keine Antwort nach der Quersumme."},
    {"15217", kLc, "0", "Telegramm mit falscher Quersumme gesendet."},
    {"15218", kLc, "Quittungscode", "Ungültige Quttierung vom Linienrechner."},
    {"15219", kLc, "0", "Telegramm abgewiesen, Speicher voll."},
    {"15220", kLc, "Antwortcode", "Ungültige Antwort auf die Sendeanforderung."},
    {"15221", kLc, "Steuercode", "Unbekannter Steuercode vom Linienrechner."},
    {"15222", kLc, "Steuercode", "Unbekannter Steuercode vom Linienrechner."},
    {"15223", kLc, "0", "Kein Steuercode ermpfangen."},
    {"16000", "0", "0", "Überlauf des Druckerpuffers."},
    {"17050", "0", "0", "Quttung ohne zugehöriges Telegramm."},
    {"17051", "Empfänger", "Telegrammcode", "15-Byte Telegramm wird zum zweiten Mal gesendet."},
    {"17052", "0", "0", "Sendespeicher für 15-Byte Telegramme voll."},
    {"17053", "Empfänger", "Telegrammcode",
     "15-Byte Telegramm entfernt, da auch nach zweimaligem senden keine Quittung kam."},
    {"17054", "Empfänger", "Telegrammcode", "35-Byte Telegramm wird zum zweiten Mal gesendet."},
    {"17055", "0", "0", "Sendespeicher für 35-Byte Telegramme voll."},
    {"17056", "Empfänger", "Telegrammcode",
     "35-Byte Telegramm entfernt, da auch nach zweimaligem senden keine Quittung kam."},
    {"17100", "0", "0", "Sendespeicher für Quittungen voll."},
    {"17200", "Telegrammlänge", "Speichergröße", "Globaler Speicher für 15-Byte Telegramme voll."},
    {"17201", "Telegrammlänge", "Speichergröße", "Globaler Speicher für 35-Byte Telegramme voll."},
    {"17202", "Telegrammlänge", "0", "Telegramm unbekannter Länge."},
    {"17300", "0", "0", "15-Byte Sendespeicher voll."},
    {"17350", "0", "0", "35-Byte Sendespeicher voll."},
    {"18000", "Anzahl gesplitteter Mgr.", "0",
     "Zu viele gesplittete Meldergruppen.Die Zentrale geht in Systemstörung Nr.9"},
    {"18001", "Anzahl gesplitteter Mgr.", "0",
     "Zu viele gesplittete Meldergruppen.Die Zentrale geht in Systemstörung Nr.8"},
    {"19275", "0", "0", "Verschachtelungstiefe der Steuerverknüpfungen (Anfang) größer als 8."},
    {"19300", "0", "0", "Verschachtelungstiefe der Steuerverknüpfungen (Ende) größer als 8."},
    {"21400", "0", "0", "Meldungstabelle voll (max. 1200 Einträge)"},
    {"22000", "0", "0", "RAM-Fehler.Die Zentrale geht in Systemstörung Nr.1"},
    {"22001", "Checksumme (High)", "Checksumme (Low)",
     "Fehlerhafte Checksumme in EPROM IC 14 (ZR3).Nach dem dritten Mal geht die Zentrale in "
     "Systemstörung Nr.2"},
    {"22002", "Checksumme (High)", "Checksumme (Low)",
     "Fehlerhafte Checksumme in EPROM IC 15 (ZR3).Nach dem dritten Mal geht die Zentrale in "
     "Systemstörung Nr.3"},
    {"22003", "Checksumme (High)", "Checksumme (Low)",
     "Fehlerhafte Checksumme im Boot-EPROM.Nach dem dritten Mal geht die Zentrale in "
     "Systemstörung Nr.4"},
    {"22004", "Checksumme (Ist)", "Checksumme (Soll)",
     "Fehlerhafte Checksumme in EEPROM.Nach dem dritten Mal geht die Zentrale in Systemstörung "
     "Nr.5"},
};

// Row heights: rows with multi-line "Spezifizierung" cells are taller; the last group's rows from
// 09620 on are 400 twips, the few with two-line cells 500.
int HeightOf(const std::string& code, bool lastGroupFrom09620) {
    // The sets are checked top to bottom and the first hit wins. A code in one of the first four
    // sets keeps that height in any group: 01011 and 01012 sit in the seventh group yet always get
    // 800.
    static const std::set<std::string> k700 = {"00209", "00210", "00219",
                                               "00220", "00222", "00224"};
    static const std::set<std::string> k1300 = {"00221", "00223", "00225"};
    static const std::set<std::string> k1100 = {"00510", "01003"};
    static const std::set<std::string> k800 = {"03001", "01011", "01012", "09020"};
    static const std::set<std::string> kTall = {"10606", "10607", "10608", "10611", "10614",
                                                "10615", "22001", "22002", "22003", "22004"};
    // These codes have three-line "Spezifizierung" cells and get 700 twips; the codes with the
    // longest cells, such as the kCountMiddle and kCountRear texts, get 1300.
    if (k700.contains(code)) return 700;
    if (k1300.contains(code)) return 1300;
    if (k1100.contains(code)) return 1100;
    if (k800.contains(code)) return 800;
    // Only rows from 09620 on in the last group reach this point with the flag set. There, 10606
    // gets 500 because it is in kTall, while 10601 gets 400.
    if (lastGroupFrom09620) return kTall.contains(code) ? 500 : 400;
    // Every other code row falls back to 500, the same as the grid's default row height; 00201 and
    // 01101 end here, for example.
    return 500;
}

}  // namespace

// Returns the converted catalogue, heading rows included, as one static vector in the window's
// order.
const std::vector<CatalogueCode>& ErrorCodeCatalogue() {
    // The immediately invoked lambda runs once, on the first call, and its result initialises the
    // static; later calls return the same vector.
    static const std::vector<CatalogueCode> kRows = [] {
        std::vector<CatalogueCode> rows;
        // headings counts the heading entries seen so far, so during the walk it equals the number
        // of the group the current code belongs to.
        int headings = 0;
        // Once set, from09620 stays true for every later row. Because the seventh group is the
        // last, it covers exactly 09620 and the codes after it.
        bool from09620 = false;
        for (const Entry& e : kEntries) {
            CatalogueCode r;
            // Heading rows keep an empty code and empty specs and the default 500-twip height from
            // CatalogueCode; only the description carries their text.
            if (!e.code) {
                ++headings;
                r.heading = true;
                r.description = e.description;
                rows.push_back(std::move(r));
                continue;
            }
            r.code = e.code;
            // Both conditions are needed. The code alone would also match if 09620 appeared in an
            // earlier group, and the count alone would shorten the whole last group, including
            // 01011 and 09020, which come before 09620.
            if (headings == 7 && r.code == "09620") from09620 = true;
            r.spec1 = e.spec1;
            r.spec2 = e.spec2;
            r.description = e.description;
            // The height is fixed here, once, so ErrorCodeGrid and any other reader of the
            // catalogue see the same value.
            r.heightTwips = HeightOf(r.code, from09620);
            rows.push_back(std::move(r));
        }
        return rows;
    }();
    return kRows;
}

// A linear scan over about 120 rows. Heading rows are skipped, so an empty code never matches a
// heading's empty code and returns nullptr. If a code appeared twice, the first row would be
// returned.
const CatalogueCode* FindCatalogueCode(const std::string& code) {
    for (const auto& r : ErrorCodeCatalogue()) {
        // The pointer points into the static catalogue and stays valid after the call returns.
        if (!r.heading && r.code == code) return &r;
    }
    return nullptr;
}

// Builds the error-code window's grid from the catalogue, one GridRow per catalogue row, headings
// included.
GridData ErrorCodeGrid() {
    GridData g;
    // Column 0 is only 2 twips wide and always empty; the code, spec and description columns
    // follow with their fixed German captions.
    g.columns = {{"", 2, Align::Left},
                 {"Code", 700, Align::Left},
                 {"Spezifizierung 1", 2800, Align::Left},
                 {"Spezifizierung 2", 2800, Align::Left},
                 {"Beschreibung", 7000, Align::Left}};
    // This default is overridden on every row below, because each row copies its own heightTwips
    // from the catalogue.
    g.rowHeightTwips = 500;
    for (const auto& r : ErrorCodeCatalogue()) {
        GridRow row;
        row.heightTwips = r.heightTwips;
        if (r.heading) {
            // A heading fills all four visible cells with its description, so the band row carries
            // the same text in whichever cells the grid draws it over.
            row.cells = {"", r.description, r.description, r.description, r.description};
            row.band = true;
            // kErrorHeadingYellow is the same colour value as kNodeYellow, so heading bands match
            // yellow tree nodes.
            row.background = kErrorHeadingYellow;
        } else {
            row.cells = {"", r.code, r.spec1, r.spec2, r.description};
        }
        g.rows.push_back(std::move(row));
    }
    return g;
}

}  // namespace merlux::shell
