// The region decoders: header, places and lines, elements, groups, control links, outputs,
// control and alarm device texts, manual alarms, info texts, time programme and the
// detector list. Every read goes through ProgImage, which never reads outside the image.
#include "model/Decoders.h"

#include <algorithm>
#include <array>

#include "base/LangText.h"
#include "base/Text.h"

namespace merlux {

namespace {

std::string Num(long v) { return std::to_string(v); }

// Text base + value when value lies in 0..last, "" otherwise.
std::string TableText(int base, int value, int last) {
    // Example: TableText(439, 3, 30) gives LangText(442); a value of 31 or -1 gives "".
    return value >= 0 && value <= last ? LangText(base + value) : std::string();
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr clamps, so a string shorter than the prefix just compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

HeaderValues DecodeHeader(const ProgImage& image, const std::string& previousPanelType) {
    HeaderValues h;
    h.fileVersion = image.Byte(offsets::kFileVersion);
    // Stored one below the word, so base plus a 1-based index gives the number. A word of 101
    // makes index 5 number 105.
    h.controlBase = image.Word(offsets::kControlBase) - 1L;
    h.alarmBase = image.Word(offsets::kAlarmBase) - 1L;
    h.groupBase = image.Word(offsets::kGroupBase);
    h.panelTypeByte = image.Byte(offsets::kPanelType);
    if (h.panelTypeByte == 1) {
        h.panelType = kVolmar3000;
    } else if (h.panelTypeByte == 0) {
        h.panelType = kVolmar1000;
    } else {
        // An unknown type byte keeps the type already shown.
        h.panelType = previousPanelType;
    }
    h.installationName =
        image.OemTextToZero(offsets::kInstallationName, offsets::kInstallationNameMax);
    h.xmlLanguageIndex = image.Byte(offsets::kXmlLanguageIndex);
    return h;
}

void DecodePlacesAndLines(const ProgImage& image, Installation& m) {
    m.places.clear();
    for (int i = 0; i < kLineCount; ++i) {
        Line& line = m.lines[i];
        // Every line is reset and numbered first, so lines of places beyond PlacesRead keep a
        // count of 0.
        line = Line{};
        line.line = i + 1;
        line.place = i / kLinesPerPlace + 1;
        line.lineInPlace = i % kLinesPerPlace + 1;
    }
    const int placesRead = m.header.PlacesRead();
    for (int p = 1; p <= placesRead; ++p) {
        const size_t rec = offsets::kPlaces + offsets::kPlaceRecordSize * (p - 1);
        Place place;
        place.place = p;
        place.type = image.Byte(rec);
        place.moduleName = ModuleName(place.type);
        for (int j = 1; j <= kLinesPerPlace; ++j) {
            Line& line = m.lines[kLinesPerPlace * (p - 1) + j - 1];
            line.count = image.Byte(rec + 2 * j - 1);
            // Place type 2 forces kind 4 on all its lines, whatever the record says.
            line.kind = place.type == 2 ? 4 : image.Byte(rec + 2 * j);
        }
        m.places.push_back(std::move(place));
    }
    for (Line& line : m.lines) line.kindName = LineKindListName(line.kind);
}

int RequestedElements(const Installation& m) {
    int total = 0;
    for (const Line& line : m.lines) total += line.count;
    return total;
}

// Elements are numbered consecutively across all lines in line order. Element e's type, text and
// address records lie at stride e in their regions.
void DecodeElements(const ProgImage& image, Installation& m) {
    m.elements.clear();
    m.elements.reserve(static_cast<size_t>(RequestedElements(m)));
    m.typeCounts.fill(0);
    int e = 0;
    for (int l = 1; l <= kLineCount; ++l) {
        const Line& line = m.lines[l - 1];
        // lineStart holds the index of each line's first element, with the total at the end.
        // Counts 3, 0, 2 give 0, 3, 3, 5, so line l's elements are lineStart[l-1] up to
        // lineStart[l].
        m.lineStart[l - 1] = e;
        for (int k = 1; k <= line.count; ++k, ++e) {
            Element el;
            el.line = l;
            el.pos = k;
            el.place = line.place;
            el.lineInPlace = line.lineInPlace;
            el.sequence = e;
            el.type = image.Byte(offsets::kElementTypes + offsets::kElementTypeSize * e);
            el.text = image.OemText(offsets::kElementTexts + offsets::kTextRecordSize * e,
                                    offsets::kTextSize);
            const size_t addr = offsets::kElementAddresses + offsets::kElementAddressSize * e;
            el.groupRaw = image.Byte(addr);
            el.number = image.Byte(addr + 1);
            el.paramA = image.Byte(addr + 4);
            el.paramB = image.Byte(addr + 5);
            // A group byte of 0 means no group and keeps number 0.
            el.groupNumber = el.groupRaw == 0 ? 0 : m.header.GroupNumber(el.groupRaw);
            el.addr = AddressText(el.groupNumber, el.number);
            // Only types with a statClass above 0 are counted, so elementTotal can be less than
            // elements.size().
            if (const auto* t = FindElementType(el.type); t && t->statClass > 0) {
                ++m.typeCounts[t->statClass - 1];
            }
            m.elements.push_back(std::move(el));
        }
    }
    m.lineStart[kLineCount] = e;
    m.elementTotal = 0;
    for (int c : m.typeCounts) m.elementTotal += c;
    m.ungrouped = CountUngrouped(m);
}

std::string GroupFlagText(int value) {
    if (value == 0) return "-";
    if (value == 1) return "+";
    // A flag byte: its eight bits, most significant first.
    std::string bits;
    // Example: 5 gives "00000101".
    for (int b = 7; b >= 0; --b) bits += (value >> b & 1) ? '1' : '0';
    return bits;
}

namespace {

// 0 to 2 come from the text table, larger values as plain numbers.
std::string GroupKindText(int v) { return v <= 2 ? LangText(324 + v) : Num(v); }

std::string DashOrNumber(int v) { return v == 0 ? "-" : Num(v); }

std::string GroupOptionText(int v) {
    if (v == 0) return "-";
    if (v == 1) return LangText(327);
    if (v == 2) return LangText(328);
    return Num(v);
}

}  // namespace

void DecodeGroups(const ProgImage& image, Installation& m) {
    for (int g = 1; g <= kGroupCount; ++g) {
        GroupRow& row = m.groups[g - 1];
        row = GroupRow{};
        row.index = g;
        const size_t rec = offsets::kGroupRecords + offsets::kGroupRecordSize * (g - 1);
        // Pass 1: each record's nine raw bytes and text; columns 0, 1 and 5 default to "0".
        for (int c = 0; c < 9; ++c) row.raw[c] = image.Byte(rec + c);
        row.rawText = image.OemText(offsets::kGroupTexts + offsets::kTextRecordSize * (g - 1),
                                    offsets::kTextSize);
        row.columns[0] = "0";
        row.columns[1] = "0";
        row.columns[5] = "0";
    }
    for (int t = 1; t <= kGroupCount; ++t) {
        const auto& raw = m.groups[t - 1].raw;
        const int v = raw[0];
        if (v == 0) continue;
        // Pass 2: record t's byte 0 names the row that gets these columns. Records naming 0 fill
        // nothing, and when several name one row the last one wins.
        auto& cols = m.groups[v - 1].columns;
        cols[0] = Pad3(m.header.GroupNumber(v));
        cols[1] = Num(raw[1]);
        cols[2] = GroupFlagText(raw[2]);
        cols[3] = GroupKindText(raw[3]);
        cols[4] = DashOrNumber(raw[4]);
        cols[5] = Num(raw[5]);
        cols[6] = GroupFlagText(raw[6]);
        cols[7] = GroupOptionText(raw[7]);
        cols[8] = DashOrNumber(raw[8]);
    }
    m.freeGroups.clear();
    m.usedGroups = 0;
    for (GroupRow& row : m.groups) {
        if (row.Used()) {
            ++m.usedGroups;
        } else {
            m.freeGroups.push_back(m.header.GroupNumber(row.index));
        }
        // Column 9 is always the row's own text, whichever record filled the other columns.
        row.columns[9] = row.rawText;
    }
}

std::string DelayText(int index) {
    // Built once: every control link asks for two.
    static const std::array<std::string, 58> kTexts = [] {
        std::array<std::string, 58> t;
        for (int i = 0; i < 58; ++i) {
            // Indices 0 to 36 give 0 to 180 sec. in steps of 5. Indices 37 to 48 give 4 to 15 min.
            // Indices 49 to 57 give 20 to 60 min in steps of 5. Other indices give "".
            if (i <= 36) {
                t[i] = Num(i * 5) + " sec.";
            } else if (i <= 48) {
                t[i] = Num(i - 33) + " min.";
            } else {
                t[i] = Num(20 + 5 * (i - 49)) + " min.";
            }
        }
        return t;
    }();
    if (index < 0 || index > 57) return {};
    return kTexts[static_cast<size_t>(index)];
}

void ReadControlLinks(const ProgImage& image, Installation& m) {
    const HeaderValues& h = m.header;
    m.links.assign(kLinkCount, ControlLink{});
    m.linkCount = 0;
    const std::string& kindZeroText = LangText(439);
    for (int i = 1; i <= kLinkCount; ++i) {
        ControlLink& link = m.links[i - 1];
        link.number = i;
        const size_t rec = offsets::kControlLinks + offsets::kControlLinkSize * (i - 1);
        for (int b = 0; b < 10; ++b) {
            link.bytes[b] = image.Byte(rec + b);
            link.raw[b] = link.bytes[b];
        }
        const auto& by = link.bytes;
        // The kind in byte 0 picks what byte 4 becomes: control number for 13, group number for 9
        // to 11, alarm number for 14. Other kinds keep the byte.
        switch (by[0]) {
            case 13:
                link.raw[4] = h.controlBase + by[4];
                break;
            case 9:
            case 10:
            case 11:
                link.raw[4] = h.GroupNumber(by[4]);
                break;
            case 14:
                link.raw[4] = h.alarmBase + by[4];
                break;
            default:
                break;
        }
        // Byte 6 picks the base for byte 7: 0 control, 1 alarm. Other values keep the byte.
        if (by[6] == 0) {
            link.raw[7] = h.controlBase + by[7];
        } else if (by[6] == 1) {
            link.raw[7] = h.alarmBase + by[7];
        }
        if (link.InUse()) ++m.linkCount;

        auto& col = link.columns;
        // The last link never shows byte 9.
        col[0] = (by[9] == 0 || i == kLinkCount) ? std::string() : Num(by[9]);
        col[1] = by[0] == 0 ? std::string("0") : TableText(439, by[0], 30);
        const bool kindZero = col[1] == kindZeroText;
        col[2] = kindZero ? std::string() : TableText(470, by[1], 99);
        col[3] = DelayText(by[2]);
        // 255 has its own text instead of a delay.
        col[4] = by[3] == 255 ? LangText(581) : DelayText(by[3]);
        col[5] = by[4] == 0 ? std::string() : Num(link.raw[4]);
        col[6] = by[5] == 0 ? std::string() : Num(by[5]);
        col[7] = kindZero ? std::string() : TableText(571, by[6], 9);
        col[8] = by[7] == 0 ? std::string() : Num(link.raw[7]);
        col[9] = TableText(582, by[8], 2);
    }
}

std::string PulsePatternText(int value) {
    static constexpr const char* kPatterns[] = {"0,5/0,5", "1,0/1,0", "0,5/1,0", "1,0/0,5"};
    return value >= 0 && value <= 3 ? kPatterns[value] : std::string();
}

std::string OutputName(int r1, int r2) {
    switch (r1) {
        case 0:
            if (r2 >= 1 && r2 <= 3) return LangText(883);
            // Values 4 to 16 each have a text. Values 17 to 128 share one text per 16: 17 to 32
            // give 884, 113 to 128 give 890.
            if (r2 >= 4 && r2 <= 16) return LangText(863 + r2);
            if (r2 >= 17 && r2 <= 128) return LangText(884 + (r2 - 17) / 16);
            return {};
        case 1:
            return LangText(880);
        case 2:
            return LangText(882) + " " + Num(r2);
        case 3:
            return LangText(891);
        case 4:
            // One text per 20 relay values: 1 to 20 give 892, 221 to 240 give 903.
            if (r2 >= 1 && r2 <= 240) return LangText(892 + (r2 - 1) / 20);
            return {};
        case 5:
            return LangText(904);
        default:
            return {};
    }
}

namespace {

// Line kind of line-in-place `lineInPlace` of place p; 0 for a place outside 1 to 12.
int KindOf(const Installation& m, int place, int lineInPlace) {
    if (place < 1 || place > kPlaceCount) return 0;
    return m.lines[kLinesPerPlace * (place - 1) + lineInPlace - 1].kind;
}

int ConnectionLine(int r3) {
    if (r3 <= 63) return 1;
    if (r3 <= 127) return 2;
    if (r3 <= 190) return 3;
    return 4;
}

ElementOutput MakeElementOutput(const Installation& m, const OutputRecord& o) {
    const int r3 = o.R(3), r4 = o.R(4), r5 = o.R(5), p = o.R(2);
    // Kind 0 of the band's line counts as a stub, 1 or 2 as a ring.
    const int kind = KindOf(m, p, ConnectionLine(r3));
    const bool stub = kind == 0;
    const bool ring = kind == 1 || kind == 2;
    ElementOutput e;
    e[0] = LangText(881);
    e[1] = TableText(847, r4, 10);
    long number = r5;
    if (r4 == 1) number = m.header.alarmBase + r5;
    if (r4 == 2) number = m.header.controlBase + r5;
    e[2] = Num(number);
    std::string pos;
    int lineInPlace = 1;
    if (r3 <= 63) {
        pos = Num(r3);
    } else if (r3 <= 127) {
        pos = Num(stub ? r3 - 63 : r3);
        if (stub) lineInPlace = 2;
    } else if (r3 <= 190) {
        if (stub || ring) {
            pos = Num(r3 - 127);
            lineInPlace = 3;
        }
    } else {
        if (stub) {
            pos = Num(r3 - 190);
            lineInPlace = 4;
        } else if (ring) {
            pos = Num(r3 - 127);
            lineInPlace = 3;
        }
    }
    e[3] = pos;
    e[4] = Num(p);
    e[5] = Num(lineInPlace);
    return e;
}

}  // namespace

OutputConnection ElementOutputConnection(const Installation& m, int place, int r3) {
    // Here any kind other than 0 counts as paired. Example: r3 = 200 gives "AS 3-4", 73 when
    // paired and "AS 4", 10 otherwise.
    const bool ring = KindOf(m, place, ConnectionLine(r3)) != 0;
    OutputConnection c;
    if (r3 <= 63) {
        c = {ring ? "AS 1-2" : "AS 1", Num(r3)};
    } else if (r3 <= 127) {
        c = {ring ? "AS 1-2" : "AS 2", Num(ring ? r3 : r3 - 63)};
    } else if (r3 <= 190) {
        c = {ring ? "AS 3-4" : "AS 3", Num(r3 - 127)};
    } else {
        c = {ring ? "AS 3-4" : "AS 4", Num(ring ? r3 - 127 : r3 - 190)};
    }
    // r3 = 0 has no position.
    if (r3 == 0) c.position.clear();
    return c;
}

void ReadOutputs(const ProgImage& image, Installation& m) {
    const HeaderValues& h = m.header;
    m.outputs.clear();
    m.outputs.reserve(kMaxOutputs);
    m.elementOutputs.clear();
    for (int i = 1; i <= kMaxOutputs; ++i) {
        const size_t rec = offsets::kOutputs + offsets::kOutputSize * (i - 1);
        // The first record whose byte 1 is 0 ends the list; records after it are not read.
        if (image.Byte(rec + 1) == 0) break;
        OutputRecord o;
        o.number = i;
        for (int f = 0; f < 32; ++f) o.r[f] = image.Byte(rec + f);
        const int r1 = o.R(1), r2 = o.R(2), r4 = o.R(4), r5 = o.R(5);
        auto& v = o.view;
        v[0] = TableText(841, r1, 5);
        if (r1 == 2) {
            OutputConnection c = ElementOutputConnection(m, r2, o.R(3));
            v[1] = c.name;
            v[2] = c.position;
        } else {
            v[1] = Num(r2);
        }
        v[3] = TableText(847, r4, 10);
        if (r5 != 0) {
            long n = r5;
            if (r4 == 1) n = h.alarmBase + r5;
            // Number columns use the alarm base for r4 = 1 and the control base for 2 or 9. Other
            // values show r5 as it is.
            if (r4 == 2 || r4 == 9) n = h.controlBase + r5;
            v[4] = Num(n);
        }
        // Columns 5 to 12 stay empty for r4 = 0.
        if (r4 != 0) {
            v[5] = TableText(858, o.R(6), 3);
            v[6] = TableText(865, o.R(9), 1);
            v[7] = PulsePatternText(o.R(7));
            v[8] = TableText(862, o.R(8), 2);
            v[9] = o.R(11) == 0 ? std::string() : Num(o.R(11));
            v[10] = TableText(862, o.R(14), 2);
            v[11] = o.R(13) == 0 ? std::string() : Num(o.R(13));
            v[12] = TableText(862, o.R(15), 2);
        }
        o.name = OutputName(r1, r2);
        // The element-output list is capped, but every record still joins outputs.
        if (r1 == 2 && m.elementOutputs.size() < kMaxElementOutputs) {
            m.elementOutputs.push_back(MakeElementOutput(m, o));
        }
        m.outputs.push_back(std::move(o));
    }
}

void ReadControlTexts(const ProgImage& image, Installation& m) {
    for (int c = 1; c <= kControlCount; ++c) {
        ControlRow& row = m.controls[c - 1];
        row = ControlRow{};
        row.index = c;
        row.number = m.header.ControlNumber(c);
        row.text = image.OemText(offsets::kControlTexts + offsets::kTextRecordSize * (c - 1),
                                 offsets::kTextSize);
    }
    for (int a = 1; a <= kAlarmCount; ++a) {
        ControlRow& row = m.alarms[a - 1];
        row = ControlRow{};
        row.index = a;
        row.number = m.header.AlarmNumber(a);
        row.text = image.OemText(offsets::kAlarmTexts + offsets::kTextRecordSize * (a - 1),
                                 offsets::kTextSize);
    }
    // The relay boards' records lie one after the other; d is the distance between record
    // numbers and relay numbers.
    long d = 0;
    for (const OutputRecord& o : m.outputs) {
        const long diff = o.number - static_cast<long>(o.R(2));
        if (StartsWith(o.name, "Relaispl") && diff != 0) {
            d = diff;
            break;
        }
    }
    for (const OutputRecord& o : m.outputs) {
        const int r4 = o.R(4), r5 = o.R(5);
        if (r5 == 0) continue;
        ControlRow* row = nullptr;
        // r4 of 2, 6, 9 or 10 attaches the output to a control row, and 1 to an alarm row. Others
        // are skipped. The last output attached sets the row's kind.
        if (r4 == 2 || r4 == 6 || r4 == 9 || r4 == 10) {
            row = &m.controls[r5 - 1];
        } else if (r4 == 1) {
            row = &m.alarms[r5 - 1];
        }
        if (!row) continue;
        row->kind = r4;
        row->outputs += o.name + ",";
        if (StartsWith(o.name, "Relaispl.")) {
            for (int j = 1; j <= 7; ++j) {
                if (o.name == "Relaispl. " + Num(j) + " ") {
                    // Only names exactly "Relaispl. j " for j 1 to 7 add a relay number. Example:
                    // output 40 on board 2 with d = 0 gives "Rel. 8".
                    row->outputs += "Rel. " + Num(o.number - 16L * j - d);
                    break;
                }
            }
        }
    }
}

void ReadManualAlarms(const ProgImage& image, Installation& m) {
    for (int i = 1; i <= kManualAlarmCount; ++i) {
        ManualAlarm& a = m.manualAlarms[i - 1];
        a.index = i;
        a.number = image.Byte(offsets::kManualAlarmNumbers + i - 1);
        // Read through RawText, unlike the other regions' OemText.
        a.text = image.RawText(offsets::kManualAlarmTexts + offsets::kTextRecordSize * (i - 1),
                               offsets::kTextSize);
    }
}

void ReadInfoTexts(const ProgImage& image, Installation& m) {
    for (int k = 0; k < kInfoTextCount; ++k) {
        // Records lie back to back, with a stride equal to their text length.
        m.infoTexts[k] =
            image.OemText(offsets::kInfoTexts + offsets::kInfoTextSize * k, offsets::kInfoTextSize);
    }
}

std::string WeekdayText(int code) {
    static constexpr const char* kDays[] = {"Mo", "Di", "Mi",    "Do",   "Fr",
                                            "Sa", "So", "Mo-So", "Mo-Fr"};
    // 0 to 6 are single days, 7 and 8 day ranges; other codes give "".
    return code >= 0 && code <= 8 ? kDays[code] : std::string();
}

void ReadTimeProgram(const ProgImage& image, Installation& m) {
    m.timeProgram = TimeProgram{};
    for (int i = 0; i < kMaxTimeEntries; ++i) {
        const size_t rec = offsets::kTimeProgram + 3 * i;
        const uint8_t hour = image.Byte(rec), minute = image.Byte(rec + 1),
                      day = image.Byte(rec + 2);
        // An entry with any byte 255 ends the programme. complete is set only when such a
        // terminator is found within kMaxTimeEntries.
        if (hour == 255 || minute == 255 || day == 255) {
            m.timeProgram.complete = true;
            return;
        }
        m.timeProgram.entries.push_back({hour, minute, day});
    }
}

void BuildDetectorList(Installation& m) {
    m.detectorList.clear();
    // Pass 1: the first element of every (group index, element number) in line order.
    constexpr int kNumbers = 129;
    // Pass 1 keeps the first element in line order for each pair of group byte and number in 1 to
    // 128. Numbers above 128 are never stored.
    std::vector<int> first(static_cast<size_t>(256 * kNumbers), -1);
    for (size_t i = 0; i < m.elements.size(); ++i) {
        const Element& e = m.elements[i];
        int& slot =
            first[static_cast<size_t>(e.groupRaw * kNumbers + std::min<int>(e.number, 128))];
        if (e.number <= 128 && slot < 0) slot = static_cast<int>(i);
    }
    // Pass 2: groups in index order, each up to its element count.
    // The element count of group g is column 2 of the first record naming index g.
    std::array<int, 256> countOf{};
    std::array<bool, 256> seen{};
    for (const GroupRow& row : m.groups) {
        // Only the first record naming a group index sets its count; later ones are ignored.
        if (!seen[row.raw[0]]) {
            seen[row.raw[0]] = true;
            countOf[row.raw[0]] = row.raw[1];
        }
    }
    for (int g = 1; g <= kGroupCount; ++g) {
        const int count = countOf[g];
        int taken = 0;
        // Takes numbers in ascending order until the count is reached. With count 2 and numbers 3,
        // 5 and 9 present, it lists 3 and 5. Groups are listed by raw index, not by group number.
        for (int j = 1; j <= 128 && taken < count; ++j) {
            const int i = first[static_cast<size_t>(g * kNumbers + j)];
            if (i < 0) continue;
            m.detectorList.push_back({g, j, m.elements[static_cast<size_t>(i)].text, {}});
            ++taken;
        }
    }
}

}  // namespace merlux
