// The successor-tool export: lines of the programming file assigned to panels and loops
// of the successor system, element types translated into its device types, and an import
// file with one record per element plus a text file of conversion notes beside it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace merlux {

// Device designation of a Volmar element type code ("W3S1", ...; "" for unknown codes).
std::string ElementTypeDeviceName(int typeCode);

struct SuccessorType {
    std::string deviceType;  // "" when the successor has none
    std::string baseType;
    std::string standardText;     // at most 19 characters, without the enclosing quotes
    std::string parameterFields;  // ",,0,19,0,19,0," and the like
};
// Translation of a designation; names not in the table give nothing.
std::optional<SuccessorType> TranslateElementType(const std::string& deviceName);

// Line 1 to 48 -> loop-card number ("" for lines 1 to 8, "2" for 9 to 16, ...) and loop
// letter (pairs of lines in cycles of 12: none, none, D, D, E, E, F, F, G, G, H, H).
std::string LineCardNumber(int line);
std::string LineLoopLetter(int line);

// One row of the assignment list.
struct ExportAssignment {
    std::string sourceText;  // the exportable line's list text
    std::string panel;       // "1" to "99"
    std::string loop;        // "A" to "H"
    std::string line;        // "1" to "48"
    std::string count;       // element count
};

struct ExportableLine {
    std::string text;  // designation + " " + running number
    std::string key;   // "X" + line number
    int line = 0;
    int count = 0;
};
// Lines with elements whose kind is 0 or 1 (kind 2, the second half of a two-connection
// line, is left out), in line order. `designations[L - 1]` names line L.
std::vector<ExportableLine> ExportableLines(const std::array<int, 48>& lineCount,
                                            const std::array<int, 48>& lineKind,
                                            const std::vector<std::string>& designations);
// Loop letters "A" to "H" not yet assigned for `panel`.
std::vector<std::string> AvailableLoopLetters(const std::vector<ExportAssignment>& assignments,
                                              const std::string& panel);

struct SuccessorOptions {
    std::string projectName;  // initially the installation name
    std::string description;
    std::string author;
    long groupOffset = 1;        // initially the first detector-group number
    bool standardTexts = false;  // false: element texts cut to 19 characters
    bool notesInFile = true;     // the conversion notes also as comment lines
};

struct SuccessorElement {
    int typeCode = 0;
    std::string text;   // customer text (UTF-8)
    long groupRaw = 0;  // stored group index, 0 = no group
    long number = 0;    // element number within the group
};

struct SuccessorRecord {
    std::string panel, loop, card, lineLoop;
    int line = 0, position = 0;
    std::string address;  // GGG/EEE as the installation shows it
    long group = 0;       // shifted by the offset; 0 = no group
    long element = 0;
    std::string volmarType, deviceType, baseType, text, parameterFields;
};

struct SuccessorExport {
    std::vector<SuccessorRecord> records;
    std::vector<std::string> notes;
    std::string importText;  // the import file (UTF-8; written as Windows-1252)
    std::string notesText;
};

// Builds the records and notes. `lines[L - 1]` holds the elements of line L in line order.
SuccessorExport BuildSuccessorExport(const std::vector<ExportAssignment>& assignments,
                                     const SuccessorOptions& options,
                                     const std::vector<std::vector<SuccessorElement>>& lines,
                                     long groupBase);

// The notes file beside the import file: "<name>_Hinweise.txt".
std::filesystem::path SuccessorNotesPath(const std::filesystem::path& target);

struct SuccessorResult {
    std::string error;  // empty on success
    std::filesystem::path notesPath;
    std::vector<std::string> notes;
    bool Ok() const { return error.empty(); }
};

// ExportProject: writes the import file and the notes file, each in one go.
SuccessorResult ExportProject(const std::vector<ExportAssignment>& assignments,
                              const SuccessorOptions& options,
                              const std::vector<std::vector<SuccessorElement>>& lines,
                              long groupBase, const std::filesystem::path& target);

}  // namespace merlux
