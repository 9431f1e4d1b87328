/*
 * Turns the assignment list into an import file for the successor tool and a notes file.
 * ExportProject first checks the assignments, then calls BuildSuccessorExport, which walks each
 * assigned line's elements in order. For each element it derives card, loop letter, shifted group,
 * translated type and text, and collects notes as it goes. Both texts are built as UTF-8 and
 * converted to Windows-1252 only when committed. The small helpers ExportableLines and
 * AvailableLoopLetters serve the assignment list and share the loop letters A to H with the
 * checks.
 */
#include "export/SuccessorExport.h"

#include <map>
#include <set>

#include "base/CodePage.h"
#include "base/Text.h"
#include "export/ByteSink.h"

namespace merlux {

namespace {

// Longest element text in code points; the standard texts in the table stay within it.
constexpr size_t kTextLimit = 19;
// Also fixes the order in which AvailableLoopLetters offers the free letters.
constexpr const char* kLoopLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H"};

// One translation entry: the Volmar designation, then the successor device type, base type,
// standard text and parameter fields, which are copied unchanged to the end of each ELEMENT
// record.
struct TypeRow {
    const char* name;
    const char* device;
    const char* base;
    const char* text;
    const char* fields;
};
// "" stands for "none" in the translation table.
constexpr TypeRow kTranslation[] = {
    {"W3S1", "detQorW3S1", "baseQorMS3S1", "Wärmesensor", ",,0,19,0,19,0,"},
    {"OR3S1", "detQorOR3S1", "baseQorMS3S1", "Optischer Rauchsens", ",,0,17,2,17,2,"},
    {"IR2S1", "detQorIR3S1", "baseQorMS3S1", "Ionisationsrauchsen", ",,0,17,2,17,2,"},
    {"MS3S1", "detQorMultiOW3S1", "baseQorMS3S1", "Multisensor", ",,0,17,2,17,2,"},
    {"HM3S1", "CPQorHM3S1", "", "Springknopfmelder", ",,,,,,,"},
    {"HM3D1", "", "", "", ",,,,,,,"},
    {"HLA", "indQorHLA", "", "", ",,,,,,,"},
    {"ADK/UAK", "zonMonQorADK", "", "Konventionelle Meld", ",,,0,1,0,1,"},
    {"EANÜ", "ioQorUnmonitEANU", "", "Nicht überwachtes E", ",,,,,,,"},
    {"EAÜ/ÜE", "ioQorMonitEAUE", "", "Überwachtes Ein-/Au", ",,,,,,,"},
    {"EAÜ/ÜA", "ioQorMonitEAUE", "", "Überwachtes Ein-/Au", ",,,,,,,"},
    {"ALANZ", "indQorALANZ", "", "Element für 16 Alar", ",,,,0,,,"},
    {"LAV 1", "extQorLAV(1)", "", "VdS-Löschsteuerelem", ",,,,,,,"},
    {"LAV 2", "extQorLAV(2)", "", "VdS-Löschsteuerelem", ",,,,,,,"},
};

// Strips trailing blanks and NUL characters only; leading blanks and inner padding stay.
std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// A text field: always enclosed in double quotes, a quote inside doubled, line breaks
// (which a record cannot hold) as blanks.
std::string Quoted(const std::string& text) {
    // Example: He said "hi" becomes "He said ""hi""", so a semicolon or quote inside a text cannot
    // split the record.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\"\"";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out + "\"";
}

// Accepts one to three decimal digits only, so signs, blanks and "1000" fail; "007" gives 7, which
// means "01" and "1" compare equal in the duplicate checks below.
std::optional<int> Number(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

// Returns the first problem found, in list order, or "" when all rows are valid; an empty list
// passes here and ExportProject rejects it separately.
std::string CheckAssignments(const std::vector<ExportAssignment>& assignments) {
    std::set<std::pair<int, std::string>> loops;
    std::set<int> lines;
    for (const auto& a : assignments) {
        // Panel, loop and line are each checked before either duplicate check, so a row's own
        // format error is reported before any duplicate.
        const auto panel = Number(a.panel, 1, 99);
        const auto line = Number(a.line, 1, 48);
        const bool letter = a.loop.size() == 1 && a.loop[0] >= 'A' && a.loop[0] <= 'H';
        if (!panel) return "panel \"" + a.panel + "\" is not a number from 1 to 99";
        if (!letter) return "loop \"" + a.loop + "\" is not a letter from A to H";
        if (!line) return "line \"" + a.line + "\" is not a number from 1 to 48";
        // A panel and loop pair may appear only once, keyed by the parsed panel number: panel "01"
        // loop "A" clashes with panel "1" loop "A".
        if (!loops.insert({*panel, a.loop}).second) {
            return "panel " + a.panel + " loop " + a.loop + " is assigned twice";
        }
        // Each source line may be exported once across all panels and loops.
        if (!lines.insert(*line).second) return "line " + a.line + " is assigned twice";
    }
    return {};
}

}  // namespace

// Unknown codes, including 21, give "", which BuildSuccessorExport reports as "Typcode N".
std::string ElementTypeDeviceName(int typeCode) {
    static const std::map<int, const char*> kNames = {
        {1, "W3S1"},     {2, "OR3S1"},     {3, "IR2S1"},   {4, "HM3S1"},   {5, "HLA"},
        {6, "ADK/UAK"},  {7, "ADS"},       {8, "EANÜ"},    {9, "EAÜ/ÜA"},  {10, "EAÜ/ÜE"},
        {11, "LAV 1"},   {12, "LAV 2"},    {13, "ALANZ"},  {14, "E o. K"}, {15, "ADS-E."},
        {16, "HM ZL"},   {17, "AM ZL"},    {18, "HLA ZL"}, {19, "ADK ZL"}, {20, "E ü. ZL"},
        {22, "A ü. ZL"}, {23, "A nü. ZL"}, {24, "MS3S1"}};
    const auto it = kNames.find(typeCode);
    return it == kNames.end() ? std::string() : it->second;
}

// Exact, case-sensitive match on the designation; a name found with an empty device type still
// yields base type and fields, and the caller reports it as untranslated.
std::optional<SuccessorType> TranslateElementType(const std::string& deviceName) {
    for (const auto& row : kTranslation) {
        if (deviceName == row.name)
            return SuccessorType{row.device, row.base, row.text, row.fields};
    }
    return std::nullopt;
}

std::string LineCardNumber(int line) {
    if (line < 9 || line > 48) return {};
    return std::to_string((line - 1) / 8 + 1);
}

std::string LineLoopLetter(int line) {
    if (line < 1 || line > 48) return {};
    static const char* const kCycle[] = {"", "", "D", "D", "E", "E", "F", "F", "G", "G", "H", "H"};
    return kCycle[(line - 1) % 12];
}

std::vector<ExportableLine> ExportableLines(const std::array<int, 48>& lineCount,
                                            const std::array<int, 48>& lineKind,
                                            const std::vector<std::string>& designations) {
    std::vector<ExportableLine> out;
    for (int l = 1; l <= 48; ++l) {
        const int count = lineCount[static_cast<size_t>(l - 1)];
        const int kind = lineKind[static_cast<size_t>(l - 1)];
        // Lines without elements and lines of any kind other than 0 or 1 are skipped and get no
        // running number.
        if (count <= 0 || (kind != 0 && kind != 1)) continue;
        const std::string designation = static_cast<size_t>(l - 1) < designations.size()
                                            ? designations[static_cast<size_t>(l - 1)]
                                            : "";
        out.push_back({designation + " " + std::to_string(out.size() + 1), "X" + std::to_string(l),
                       l, count});
    }
    return out;
}

std::vector<std::string> AvailableLoopLetters(const std::vector<ExportAssignment>& assignments,
                                              const std::string& panel) {
    std::vector<std::string> out;
    for (const char* letter : kLoopLetters) {
        bool taken = false;
        // Panels are matched by exact text, so the letters taken for panel "1" are not taken for
        // panel "01".
        for (const auto& a : assignments) taken = taken || (a.panel == panel && a.loop == letter);
        if (!taken) out.emplace_back(letter);
    }
    return out;
}

SuccessorExport BuildSuccessorExport(const std::vector<ExportAssignment>& assignments,
                                     const SuccessorOptions& options,
                                     const std::vector<std::vector<SuccessorElement>>& lines,
                                     long groupBase) {
    SuccessorExport out;
    std::set<std::string> untranslated;
    for (const auto& a : assignments) {
        // Rows whose line does not parse export nothing; ExportProject has already rejected them,
        // so this only matters for direct callers.
        const int line = Number(a.line, 1, 48).value_or(0);
        if (line == 0) continue;
        // A line beyond the given vector counts as having no elements.
        const auto& elements = static_cast<size_t>(line - 1) < lines.size()
                                   ? lines[static_cast<size_t>(line - 1)]
                                   : std::vector<SuccessorElement>{};
        const std::string card = LineCardNumber(line), lineLoop = LineLoopLetter(line);
        for (size_t k = 0; k < elements.size(); ++k) {
            const auto& e = elements[k];
            SuccessorRecord r;
            r.panel = a.panel;
            r.loop = a.loop;
            r.card = card;
            r.lineLoop = lineLoop;
            r.line = line;
            // Position is 1-based within the line, in the order the line's vector holds the
            // elements.
            r.position = static_cast<int>(k) + 1;
            // The stored group index is 1-based from groupBase: with groupBase 100 and groupRaw 3
            // the shown group is 102; groupRaw 0 stays 0, meaning no group.
            const long shown = e.groupRaw == 0 ? 0 : groupBase + e.groupRaw - 1;
            r.address = AddressText(shown, e.number);
            r.element = e.number;
            const std::string where = "Linie " + std::to_string(line) + ", Element " +
                                      std::to_string(r.position) + " (" + r.address + ")";
            if (shown != 0) {
                // The offset maps group groupOffset to group 1: shown 102 with offset 100 gives 3;
                // shown 5 with offset 10 gives -4, which is noted and exported as 0.
                r.group = shown - options.groupOffset + 1;
                if (r.group < 1) {
                    out.notes.push_back(where + ": Meldergruppe " + std::to_string(shown) +
                                        " liegt unter dem Offset " +
                                        std::to_string(options.groupOffset) +
                                        ", ohne Meldergruppe exportiert.");
                    r.group = 0;
                }
            }
            r.volmarType = ElementTypeDeviceName(e.typeCode);
            const auto type = TranslateElementType(r.volmarType);
            if (type) {
                r.deviceType = type->deviceType;
                r.baseType = type->baseType;
                r.parameterFields = type->parameterFields;
            }
            // Missing types and types with an empty device type are both reported, but only once
            // per name thanks to the set, however many elements share it.
            if (!type || type->deviceType.empty()) {
                const std::string name =
                    r.volmarType.empty() ? "Typcode " + std::to_string(e.typeCode) : r.volmarType;
                if (untranslated.insert(name).second) {
                    out.notes.push_back("Elementtyp " + name +
                                        " hat keine Entsprechung; diese Elemente werden ohne "
                                        "Gerätetyp exportiert.");
                }
            }
            if (options.standardTexts) {
                // With standard texts an untranslated element gets an empty text.
                r.text = type ? type->standardText : "";
            } else {
                // Length is counted in code points, so an umlaut counts once; trailing blanks are
                // dropped before measuring and again after cutting, so a cut ending in a blank
                // does not keep it.
                const std::u32string full = DecodeUtf8(TrimRight(e.text));
                if (full.size() > kTextLimit) {
                    r.text = TrimRight(EncodeUtf8(full.substr(0, kTextLimit)));
                    out.notes.push_back(where + ": Text \"" + EncodeUtf8(full) +
                                        "\" gekürzt auf \"" + r.text + "\".");
                } else {
                    r.text = EncodeUtf8(full);
                }
            }
            out.records.push_back(std::move(r));
        }
    }
    // Inserted at the front after all elements are done, so the offset note comes first in both
    // the comment lines and the notes file.
    if (options.groupOffset != 1) {
        out.notes.insert(out.notes.begin(),
                         "Meldergruppen um den Offset " + std::to_string(options.groupOffset) +
                             " verschoben: Gruppe " + std::to_string(options.groupOffset) +
                             " wird Gruppe 1.");
    }

    std::string& t = out.importText;
    // Records end in CR LF; only the project texts, the Volmar type and the element text are
    // quoted, the other fields go out as they are.
    t = "#MERLUX-SUCCESSOR-IMPORT;1\r\n";
    t += "PROJECT;" + Quoted(options.projectName) + ";" + Quoted(options.description) + ";" +
         Quoted(options.author) + ";" + std::to_string(options.groupOffset) + ";" +
         (options.standardTexts ? "STANDARDTEXT" : "ELEMENTTEXT") + "\r\n";
    // Each note becomes a comment line, prefixed with "# ", between the PROJECT line and the first
    // ELEMENT line.
    if (options.notesInFile) {
        for (const auto& n : out.notes) t += "# " + n + "\r\n";
    }
    for (const auto& r : out.records) {
        t += "ELEMENT;" + r.panel + ";" + r.loop + ";" + r.card + ";" + r.lineLoop + ";" +
             std::to_string(r.line) + ";" + std::to_string(r.position) + ";" + r.address + ";" +
             std::to_string(r.group) + ";" + std::to_string(r.element) + ";" +
             Quoted(r.volmarType) + ";" + r.deviceType + ";" + r.baseType + ";" + Quoted(r.text) +
             ";" + r.parameterFields + "\r\n";
    }
    out.notesText = "Konvertierungshinweise zum Export \"" + options.projectName + "\"\r\n";
    // The notes file always has its heading line, plus this line when there is nothing to report.
    if (out.notes.empty()) out.notesText += "Keine Änderungen.\r\n";
    for (const auto& n : out.notes) out.notesText += n + "\r\n";
    return out;
}

std::filesystem::path SuccessorNotesPath(const std::filesystem::path& target) {
    std::filesystem::path p = target;
    // Same directory and stem: "D:/Export/Anlage.csv" gives "D:/Export/Anlage_Hinweise.txt".
    p.replace_filename(target.stem().string() + "_Hinweise.txt");
    return p;
}

SuccessorResult ExportProject(const std::vector<ExportAssignment>& assignments,
                              const SuccessorOptions& options,
                              const std::vector<std::vector<SuccessorElement>>& lines,
                              long groupBase, const std::filesystem::path& target) {
    SuccessorResult result;
    result.error = CheckAssignments(assignments);
    if (!result.error.empty()) return result;
    // CheckAssignments accepts an empty list, so this case needs its own error.
    if (assignments.empty()) {
        result.error = "no line is assigned";
        return result;
    }
    const auto built = BuildSuccessorExport(assignments, options, lines, groupBase);
    result.notes = built.notes;
    result.notesPath = SuccessorNotesPath(target);
    // Refuses to go on when both names coincide, since the second write would replace the import
    // file.
    if (result.notesPath == target) {
        result.error = "the import file and its notes would share one name";
        return result;
    }
    // The import file is written first; the notes file is written only if that succeeded, and its
    // error, if any, becomes the result.
    result.error = CommitFile(target, Utf8ToCp1252(built.importText));
    if (!result.error.empty()) return result;
    result.error = CommitFile(result.notesPath, Utf8ToCp1252(built.notesText));
    return result;
}

}  // namespace merlux
