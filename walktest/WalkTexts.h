// The numbers of the walk test's texts in the language table, with the German wording a
// table without them shows.
#pragma once

#include <string>

#include "base/LangText.h"

namespace merlux::walktest {

// Pairs a text's number in the language table with the German wording to use when the table lacks
// that number.
struct WalkText {
    // The entries below run 1500 to 1539 without gaps. Two entries with the same number would look
    // up the same table text.
    int number;
    // Every entry points at a string literal, so the pointer stays valid for the whole program and
    // no entry owns or frees it.
    const char* german;
};

// Declared inline constexpr, so every file that includes this header shares one definition and can
// use it at compile time.
inline constexpr WalkText kTextWalkTest{1500, "Begehung"};
inline constexpr WalkText kTextReportTitle{1501, "Begehungsbericht"};
inline constexpr WalkText kTextInstallation{1502, "Anlage:"};
inline constexpr WalkText kTextYear{1503, "Jahr:"};
inline constexpr WalkText kTextVisit{1504, "Besuch:"};
inline constexpr WalkText kTextTechnician{1505, "Techniker"};
inline constexpr WalkText kTextCoverage{1506, "Abdeckung:"};
inline constexpr WalkText kTextGroup{1507, "Meldergruppe"};
inline constexpr WalkText kTextAddress{1508, "Adresse"};
inline constexpr WalkText kTextType{1509, "Typ"};
inline constexpr WalkText kTextText{1510, "Text"};
inline constexpr WalkText kTextStatus{1511, "Status"};
// The phrases from here to kTextNever are the detector status texts the report shows.
inline constexpr WalkText kTextTestedAt{1512, "Geprüft am"};
inline constexpr WalkText kTextThisVisit{1513, "bei diesem Besuch geprüft"};
inline constexpr WalkText kTextThisYear{1514, "früher in diesem Jahr geprüft"};
inline constexpr WalkText kTextDue{1515, "in diesem Jahr noch offen"};
inline constexpr WalkText kTextOverdue{1516, "seit über einem Jahr nicht geprüft"};
inline constexpr WalkText kTextNever{1517, "nie geprüft"};
// Heading for detectors that the walk test knows but the programming file no longer lists;
// kTextUnknown is the reverse case.
inline constexpr WalkText kTextVanished{1518, "Nicht mehr in der Programmierdatei"};
inline constexpr WalkText kTextUnknown{1519, "Der Programmierdatei unbekannte Elemente"};
inline constexpr WalkText kTextDueNext{1520, "Als Nächstes fällig"};
inline constexpr WalkText kTextAutomatic{1521, "Automatische Melder"};
inline constexpr WalkText kTextManual{1522, "Handmelder"};
inline constexpr WalkText kTextPage{1523, "Seite"};
inline constexpr WalkText kTextVisits{1524, "Besuche"};
// This message and the others ending in a colon are followed by a detail, such as the minutes in
// kTextClock.
inline constexpr WalkText kTextForeign{1525,
                                       "Die Begehungsdatei gehört zu einer anderen Anlage und "
                                       "wird nicht verändert:"};
inline constexpr WalkText kTextInMemory{1526,
                                        "Die Begehungsdatei kann nicht benutzt werden; die "
                                        "Begehung wird nur im Speicher geführt:"};
inline constexpr WalkText kTextClock{
    1527, "Die Uhr der Zentrale weicht von der Uhr des PCs ab (Minuten):"};
inline constexpr WalkText kTextFireNoTest{1528, "Feuer, nicht als Prüfung gezählt:"};
inline constexpr WalkText kTextSavePdf{1529, "Bericht als PDF..."};
inline constexpr WalkText kTextSaveXlsx{1530, "Bericht als Tabelle..."};
inline constexpr WalkText kTextFilter{1531, "Filter:"};
inline constexpr WalkText kTextOpenOnly{1532, "nur offene"};
inline constexpr WalkText kTextClose{1533, "Schließen"};
inline constexpr WalkText kTextDetectors{1534, "Melder"};
inline constexpr WalkText kTextTested{1535, "geprüft"};
inline constexpr WalkText kTextNotSaved{1536,
                                        "Die Begehungsdatei konnte nicht geschrieben werden; "
                                        "die Prüfungen bleiben im Speicher:"};
inline constexpr WalkText kTextRemainingVisits{1537, "verbleibende Besuche im Jahr:"};
inline constexpr WalkText kTextNoVisit{1538, "noch kein Besuch"};
inline constexpr WalkText kTextUnknownElement{1539, "unbekanntes Element"};

// Builds a new string on each call through LangTextOr; for example, Text(kTextPage) looks up
// number 1523 with "Seite" as the fallback.
inline std::string Text(const WalkText& t) { return LangTextOr(t.number, t.german); }

}  // namespace merlux::walktest
