// Look-ups over the installation model: elements by line and by address, and the small
// texts of its tables.
#include "model/Installation.h"

#include <algorithm>

#include "base/Text.h"
#include "model/Decoders.h"

namespace merlux {

// Both fields are padded through Pad2 and joined with a colon.
std::string TimeEntry::TimeText() const { return Pad2(hour) + ":" + Pad2(minute); }

// Day codes outside WeekdayText's table give "".
std::string TimeEntry::DayText() const { return WeekdayText(day); }

std::span<const Element> Installation::ElementsOfLine(int line) const {
    if (line < 1 || line > kLineCount || elements.empty()) return {};
    const int from = lineStart[line - 1], to = lineStart[line];
    if (from < 0 || to > static_cast<int>(elements.size()) || from >= to) return {};
    return std::span<const Element>(elements).subspan(static_cast<size_t>(from),
                                                      static_cast<size_t>(to - from));
}

// pos is 1-based within the line, so pos 1 is els[0]. Any position past the line's count gives
// nullptr.
const Element* Installation::ElementAt(int line, int pos) const {
    auto els = ElementsOfLine(line);
    if (pos < 1 || pos > static_cast<int>(els.size())) return nullptr;
    return &els[static_cast<size_t>(pos - 1)];
}

Installation Installation::Empty() {
    Installation m;
    for (int i = 0; i < kLineCount; ++i) {
        m.lines[i].line = i + 1;
        m.lines[i].place = i / kLinesPerPlace + 1;
        m.lines[i].lineInPlace = i % kLinesPerPlace + 1;
        m.lines[i].kindName.clear();
    }
    for (int g = 1; g <= kGroupCount; ++g) {
        m.groups[g - 1].index = g;
        m.groups[g - 1].columns[0] = m.groups[g - 1].columns[1] = m.groups[g - 1].columns[5] = "0";
    }
    for (int c = 1; c <= kControlCount; ++c) m.controls[c - 1].index = c;
    for (int a = 1; a <= kAlarmCount; ++a) m.alarms[a - 1].index = a;
    for (int i = 1; i <= kManualAlarmCount; ++i) m.manualAlarms[i - 1].index = i;
    return m;
}

namespace {

// Without pad the text passes through unchanged, so it must already have the stored form to match.
std::string PadText(std::string_view t, bool pad) { return pad ? Pad3Text(t) : std::string(t); }

}  // namespace

// The address is built once and compared as a whole string against every element in vector order;
// the first hit wins.
const Element* FindElementByAddress(const Installation& m, std::string_view group,
                                    std::string_view element, bool pad) {
    const std::string addr = PadText(group, pad) + "/" + PadText(element, pad);
    for (const Element& e : m.elements) {
        if (e.addr == addr) return &e;
    }
    return nullptr;
}

std::string ShortTypeByAddress(const Installation& m, std::string_view group,
                               std::string_view element, bool pad) {
    const Element* e = FindElementByAddress(m, group, element, pad);
    return e ? ShortTypeName(e->type) : std::string();
}

// Gives "" both when no element has the address and when its type code has no row.
std::string XmlCodeByAddress(const Installation& m, std::string_view group,
                             std::string_view element, bool pad) {
    const Element* e = FindElementByAddress(m, group, element, pad);
    if (!e) return {};
    const ElementTypeInfo* t = FindElementType(e->type);
    return t ? std::string(t->code2) : std::string();
}

// Always pads, so callers may pass unpadded numbers.
bool IsMultisensor(const Installation& m, std::string_view group, std::string_view element) {
    const Element* e = FindElementByAddress(m, group, element, true);
    return e && IsMultisensorType(e->type);
}

// Counts only the exact text "000/000"; each bool match adds 1.
int CountUngrouped(const Installation& m) {
    int n = 0;
    for (const Element& e : m.elements) n += e.addr == "000/000";
    return n;
}

// Reverses HeaderValues::GroupNumber. With groupBase 100, number 100 gives groups[0], 354 gives
// groups[254], and 355 gives nullptr.
const GroupRow* GroupByNumber(const Installation& m, long groupNumber) {
    const long index = groupNumber - m.header.groupBase + 1;
    if (index < 1 || index > kGroupCount) return nullptr;
    return &m.groups[static_cast<size_t>(index - 1)];
}

// Fields are compared as decimal text made by std::to_string, so a stored "05" would not match
// place 5. Only the first 300 entries are scanned. The returned pointers point into
// m.elementOutputs.
std::vector<const ElementOutput*> ElementOutputsOf(const Installation& m, int place,
                                                   int lineInPlace, int pos) {
    std::vector<const ElementOutput*> found;
    const std::string p = std::to_string(place), j = std::to_string(lineInPlace),
                      k = std::to_string(pos);
    const size_t n = std::min<size_t>(m.elementOutputs.size(), 300);
    for (size_t i = 0; i < n; ++i) {
        const ElementOutput& o = m.elementOutputs[i];
        if (o[4] == p && o[5] == j && o[3] == k) found.push_back(&o);
    }
    return found;
}

// k runs from 1 to 8; any other value gives an empty view. The views refer to static literals.
std::string_view InfoTextCaption(int k) {
    static constexpr std::string_view kCaptions[] = {
        "Feuer",   "Feuer im Tagbetrieb", "Voralarm",   "Auslösung",
        "Störung", "Abschaltung",         "Inspektion", "Meldung"};
    return k >= 1 && k <= kInfoTextCount ? kCaptions[k - 1] : std::string_view();
}

}  // namespace merlux
