// Comparing two programming files in the installation's terms: which elements were added,
// removed, moved, retyped, renamed or readdressed on which line and in which group, and
// what changed in the groups, control links, outputs, controls and alarm devices, manual
// alarms, info texts, time programme, start values and summer-time table. Bytes that no
// table reads are listed too, so "no changes" always means the files are the same.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/Installation.h"

namespace merlux::compare {

// Sections of the comparison, in the order the reports show them.
enum class Section {
    File,   // file version, panel type, project name
    Lines,  // module types of the places, line kinds
    Elements,
    Groups,
    Links,
    Outputs,
    Controls,
    Alarms,
    ManualAlarms,
    InfoTexts,
    TimeProgram,
    StartValues,
    SummerTime,
    Bytes,  // panel build-up bytes and bytes no table reads
};
inline constexpr int kSectionCount = static_cast<int>(Section::Bytes) + 1;

enum class ChangeKind {
    Added,
    Removed,
    Changed,
    Moved,        // an element on another line, or out of order on its line
    Retyped,      // an element's type
    Renamed,      // a text
    Readdressed,  // an element's group or element number
};

struct Change {
    Section section = Section::File;
    ChangeKind kind = ChangeKind::Changed;
    // What changed, as the technician names it: "001/005" for an element, the group
    // number "005", the link or output record number, the control number, the entry.
    std::string item;
    // The field's caption (a numbered text where the program has one); empty when the
    // whole item was added or removed.
    std::string field;
    std::string before, after;  // as shown; a whole item is summarised
    // Elements: line (1 to 48) and position in file A and in file B (0 where absent).
    int lineBefore = 0, posBefore = 0, lineAfter = 0, posAfter = 0;
    // Bytes: the first file offset of the range.
    long offset = -1;

    // Where the change lies for sorting and grouping: line and position in B, or in A
    // for a removed element.
    int Line() const { return lineAfter ? lineAfter : lineBefore; }
    int Pos() const { return lineAfter ? posAfter : posBefore; }
};

struct Comparison {
    std::vector<Change> changes;  // section order; elements by line and position
    bool Equal() const { return changes.empty(); }
};

// Compares two loaded installations (each with its image).
Comparison CompareInstallations(const Installation& a, const Installation& b);

// Words of the reports.
std::string SectionTitle(Section s);
std::string_view SectionKey(Section s);  // "elements", ... for JSON
std::string KindText(ChangeKind k);
std::string_view KindKey(ChangeKind k);  // "added", ...
// "Linie 5 (Platz 2, AS 1)" for the group headings of the element changes.
std::string LineHeading(int line);
// "Platz 2 AS 1 Pos. 3"
std::string ElementPlace(int line, int pos);

}  // namespace merlux::compare
