/*
 * Parses a .pjd project file held in memory into a ProjectModel, using a series of section readers
 * that share the model and its list of section markers. FindMarkers runs first because most
 * readers find their section through marker offsets. ReadGroups and ReadCom1Texts walk the panels
 * that ReadPanels found, and ReadElements picks its record length from the format version that
 * ReadHeader stored. Every read goes through Bytes, whose accessors return nothing past the end,
 * so each reader stops at its first missing byte and keeps what it has read so far.
 */
#include "export/ProjectFile.h"

#include <algorithm>
#include <cstdio>

#include "base/CodePage.h"
#include "base/Files.h"

namespace merlux {

namespace {

// Added to the header's creation count, which the model keeps as seconds since 1992, to reach the
// 1970 base that DateTimeText expects.
constexpr uint32_t kSeconds1970To1992 = 694224000;
constexpr int kGroupsPerPanel = 241;
constexpr int kMaxUsers = 99;
constexpr int kMaxAreas = 241;
constexpr size_t kMaxProcessNodes = 255;

// Bounded access to the file's bytes: every read says whether the bytes were there.
class Bytes {
  public:
    explicit Bytes(std::span<const uint8_t> d) : d_(d) {}
    size_t Size() const { return d_.size(); }
    // Written as two comparisons so that at + n is never computed and cannot overflow: with a size
    // of 10, Has(8, 2) holds, Has(8, 3) fails, and a huge at fails on the first test.
    bool Has(size_t at, size_t n) const { return at <= d_.size() && n <= d_.size() - at; }
    std::optional<int> U8(size_t at) const {
        if (!Has(at, 1)) return std::nullopt;
        return d_[at];
    }
    std::optional<uint32_t> Le(size_t at, size_t n) const {
        if (!Has(at, n)) return std::nullopt;
        uint32_t v = 0;
        // Little-endian: byte i is shifted up by 8 * i bits, so the bytes 0x34, 0x12 give 0x1234.
        for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(d_[at + i]) << (8 * i);
        return v;
    }
    // n characters (2n bytes); every byte that is not 0 (nor 255 with dropFF) is one
    // Windows-1252 character. Line breaks become blanks when asked.
    std::optional<std::string> Text(size_t at, size_t n, bool dropFF,
                                    bool breaksToBlank = false) const {
        // Each stored character takes two bytes and every byte is judged on its own, so the letter
        // A stored as 0x41, 0x00 yields one "A" and its zero high byte is skipped.
        if (!Has(at, 2 * n)) return std::nullopt;
        std::string out;
        for (size_t i = at; i < at + 2 * n; ++i) {
            uint8_t b = d_[i];
            if (b == 0 || (dropFF && b == 255)) continue;
            if (breaksToBlank && (b == '\n' || b == '\r')) b = ' ';
            AppendUtf8(out, Cp1252ToUnicode(b));
        }
        return out;
    }
    // First occurrence of 254, 255 with both bytes in [from, end).
    std::optional<size_t> FindPanelMark(size_t from, size_t end) const {
        // Clipping end to the data keeps a section bound past the file inside real bytes; the
        // loop's k + 1 < end keeps both bytes of the pair inside.
        if (end > d_.size()) end = d_.size();
        for (size_t k = from; k + 1 < end; ++k) {
            if (d_[k] == 254 && d_[k + 1] == 255) return k;
        }
        return std::nullopt;
    }
    // This accessor does no bounds check, so callers check with Has first.
    std::span<const uint8_t> Span(size_t at, size_t n) const { return d_.subspan(at, n); }

  private:
    std::span<const uint8_t> d_;
};

// Counts the days from 1 January 1970 to the given date, with the year starting in March so that a
// leap day falls at its end; 400-year eras keep negative years exact. For 1970-01-01, y becomes
// 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: splits z into a 400-year era, the year within it and the day of a
// March-based year, then maps that back to January-based months; z = 0 gives 1970, 1, 1.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Splits the value into whole days and seconds of the day: 90061 gives day 1 and 3661 seconds,
// shown as 02.01.1970 01:01:01. Callers in this file pass values that are not negative, so rest
// stays within 0 to 86399.
std::string DateTimeText(int64_t secondsSince1970) {
    const int64_t days = secondsSince1970 / 86400;
    const int64_t rest = secondsSince1970 % 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02u.%02u.%04lld %02lld:%02lld:%02lld", d, m,
                  static_cast<long long>(y), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return buf;
}

// Midnight (seconds since 1970) of the last Sunday of the month.
int64_t LastSunday(int64_t year, unsigned month) {
    const int64_t last = DaysFromCivil(year, month, 31);  // March and October have 31 days
    const int64_t weekday = ((last + 4) % 7 + 7) % 7;     // 0 = Sunday; 1970-01-01 was a Thursday
    // Stepping back weekday days lands on the Sunday; a last day that is itself a Sunday has
    // weekday 0 and stays.
    return (last - weekday) * 86400;
}

// Marker k: the k-th occurrence of the pair at offsets 5 and 6, counted from offset 5.
std::vector<size_t> FindMarkers(std::span<const uint8_t> d) {
    std::vector<size_t> markers;
    // Marker 0 is the header's own pair because the search starts at offset 5. The scan moves one
    // byte at a time, so overlapping pairs each count, and a file under 7 bytes has no markers.
    if (d.size() < 7) return markers;
    const uint8_t first = d[5], second = d[6];
    for (size_t k = 5; k + 1 < d.size(); ++k) {
        if (d[k] == first && d[k + 1] == second) markers.push_back(k);
    }
    return markers;
}

// Bytes P(j) + 2 to P(k) - 1 as [begin, last + 1); nothing when either marker is missing.
std::optional<std::pair<size_t, size_t>> Section(const ProjectModel& m, size_t j, size_t k) {
    // Requires j < k, so once marker k exists, marker j does too. Overlapping markers give begin
    // past end and therefore no section; markers two bytes apart give an empty one.
    if (k >= m.markers.size()) return std::nullopt;
    const size_t begin = m.markers[j] + 2, end = m.markers[k];
    if (begin > end) return std::nullopt;
    return std::make_pair(begin, end);
}

// Header layout: version byte at 6, 16-bit revision at 7, panel count at 17, then the project
// name's length byte at 57, or at 58 from version 10 on.
void ReadHeader(const Bytes& b, ProjectModel& m) {
    const auto version = b.U8(6);
    const auto revision = b.Le(7, 2);
    const auto panels = b.U8(17);
    if (!version || !revision || !panels) return;
    m.formatVersion = *version;
    m.revision = static_cast<int>(*revision);
    m.panelCount = *panels - 1;
    const size_t nameAt = m.formatVersion > 9 ? 58 : 57;
    const auto n = b.U8(nameAt);
    if (!n) return;
    // hasHeader is set as soon as the fixed part up to the name length is present, even if the
    // name or later fields are cut off.
    m.hasHeader = true;
    const auto name = b.Text(nameAt + 1, static_cast<size_t>(*n), false);
    if (!name) return;
    m.projectName = *name;
    // p now points past the name. One byte is skipped before the 4-byte creation time, and a
    // 16-bit history count follows it, hence the step of 7.
    size_t p = nameAt + 1 + 2 * static_cast<size_t>(*n);
    const auto created = b.Le(p + 1, 4);
    const auto h = b.Le(p + 5, 2);
    if (!created || !h) return;
    m.createdSeconds = *created;
    m.createdText = DateTimeText(static_cast<int64_t>(*created) + kSeconds1970To1992);
    p += 7;
    // Each entry holds a 16-bit description length and the text, an author length byte and the
    // text plus one byte, a 4-byte time, and a 13-byte tail whose bytes +2 and +6 give the
    // version. The first missing byte ends the list, and the entries already pushed are kept.
    for (uint32_t i = 0; i < *h; ++i) {
        PjdHistoryEntry e;
        e.number = static_cast<int>(i) + 1;
        const auto dLen = b.Le(p, 2);
        if (!dLen) return;
        const auto description = b.Text(p + 2, *dLen, true, true);
        if (!description) return;
        p += 2 + 2 * static_cast<size_t>(*dLen);
        const auto aLen = b.U8(p);
        if (!aLen) return;
        const auto author = b.Text(p + 1, static_cast<size_t>(*aLen), true);
        if (!author) return;
        p += 1 + 2 * static_cast<size_t>(*aLen) + 1;
        const auto time = b.Le(p, 4);
        // Checking the whole tail here is what lets the two dereferenced U8 reads below go
        // unchecked.
        if (!time || !b.Has(p + 4, 13)) return;
        e.description = *description;
        e.author = *author;
        e.storedTime = *time;
        e.timeText = CentralEuropeanTimeText(*time);
        e.version = std::to_string(*b.U8(p + 4 + 2)) + "." + std::to_string(*b.U8(p + 4 + 6));
        p += 4 + 13;
        m.history.push_back(std::move(e));
    }
    // Only the first byte of the template name's 16-bit length counts.
    const auto t = b.U8(p);
    if (!t || !b.Has(p, 2)) return;
    if (auto name2 = b.Text(p + 2, static_cast<size_t>(*t), false)) m.templateName = *name2;
}

void ReadUsers(const Bytes& b, ProjectModel& m) {
    if (m.markers.size() < 2) return;
    // User records start 5 bytes past marker 1: a 24-bit number at +0, the flag at +4, the name
    // length at +9, the name at +10 and 2 more bytes, so each record takes 12 + 2n bytes. A zero
    // flag, an empty name or a short file ends the list.
    size_t p = m.markers[1] + 5;
    for (int i = 0; i < kMaxUsers; ++i) {
        const auto flag = b.U8(p + 4);
        if (!flag || *flag == 0) return;
        const auto number = b.Le(p, 3);
        const auto n = b.U8(p + 9);
        if (!number || !n) return;
        const auto name = b.Text(p + 10, static_cast<size_t>(*n), false);
        if (!name || name->empty()) return;
        m.users.push_back({*number, *flag, *name});
        p += 12 + 2 * static_cast<size_t>(*n);
    }
}

void ReadPanels(const Bytes& b, ProjectModel& m) {
    // Read 4 bytes past marker 17; it stays 0 when that marker or byte is absent.
    if (m.markers.size() > 17) m.networkKind = b.U8(m.markers[17] + 4).value_or(0);
    const auto section = Section(m, 20, 21);
    if (!section) return;
    // Each 254, 255 pair in the section starts a panel record: fields at +7 to +11, name length at
    // +12, name at +13. k is set to the pair, and the loop's ++k resumes the search one byte after
    // it.
    for (size_t k = section->first; k + 1 < section->second; ++k) {
        const auto mark = b.FindPanelMark(k, section->second);
        if (!mark) return;
        k = *mark;
        PjdPanel panel;
        const auto n = b.U8(k + 12);
        if (!n) return;
        // The fields lie below offset +12, whose read has just succeeded, so these reads cannot
        // come up empty.
        for (size_t f = 0; f < 5; ++f) panel.fields[f] = *b.U8(k + 7 + f);
        panel.number = panel.fields[0];
        const auto name = b.Text(k + 13, static_cast<size_t>(*n), true);
        if (!name) return;
        panel.name = *name;
        m.panels.push_back(std::move(panel));
    }
}

void ReadProcessNodes(const Bytes& b, ProjectModel& m) {
    if (m.markers.size() < 7) return;
    // Bounded by marker 7 so that a file without nodes does not read the COM 1 records.
    const size_t end = m.markers.size() > 7 ? m.markers[7] : b.Size();
    // At most kMaxProcessNodes records are taken, and the search starts one byte after marker 6.
    for (size_t k = m.markers[6] + 1; k + 1 < end && m.processNodes.size() < kMaxProcessNodes;
         ++k) {
        const auto mark = b.FindPanelMark(k, end);
        if (!mark) return;
        k = *mark;
        const auto number = b.U8(k + 7);
        const auto type = b.U8(k + 8);
        const auto n = b.U8(k + 12);
        if (!number || !type || !n) return;
        const auto name = b.Text(k + 13, static_cast<size_t>(*n), true);
        if (!name) return;
        m.processNodes.push_back({*number, *type, *name});
    }
}

void ReadGroups(const Bytes& b, ProjectModel& m) {
    const auto section = Section(m, 5, 6);
    // Needs the panels from ReadPanels: the block holds one group run per panel, in panel order,
    // starting at the first 254, 255 pair between markers 5 and 6.
    if (!section || m.panels.empty()) return;
    const auto mark = b.FindPanelMark(section->first, section->second);
    if (!mark) return;
    size_t p = *mark;
    for (auto& panel : m.panels) {
        const auto count = b.U8(p + 11);
        // A 13-byte panel head, whose byte +11 is the group count, comes before the panel's
        // kGroupsPerPanel records.
        if (!count || !b.Has(p, 13)) return;
        panel.groupCount = *count;
        p += 13;
        for (int g = 1; g <= kGroupsPerPanel; ++g) {
            const auto n = b.U8(p);
            if (!n) return;
            const size_t len = static_cast<size_t>(*n);
            const auto name = b.Text(p + 1, len, true);
            // Has covers the five values and the trailing byte, so the unchecked reads below stay
            // in bounds.
            if (!name || !b.Has(p + 2 + 2 * len, 6)) return;
            PjdGroup group;
            group.number = g;
            group.name = *name;
            for (size_t v = 0; v < 5; ++v) group.values[v] = *b.U8(p + 2 + 2 * len + v);
            panel.groups.push_back(std::move(group));
            // A record is the length byte, 2 * len name bytes, one skipped byte, five values and
            // one trailing byte, which makes 8 + 2 * len; len 3 moves p by 14. A panel's last
            // record carries one byte more.
            p += 8 + 2 * len + (g == kGroupsPerPanel ? 1 : 0);
        }
    }
}

void ReadCom1Texts(const Bytes& b, ProjectModel& m) {
    // One COM 1 record per panel, starting at the first 254, 255 pair after marker 15: panel
    // number at +7, text length at +167, text at +168, record size 176 + 2n.
    if (m.markers.size() < 16 || m.panels.empty()) return;
    const auto mark = b.FindPanelMark(m.markers[15] + 1, b.Size());
    if (!mark) return;
    size_t p = *mark;
    for (size_t i = 0; i < m.panels.size(); ++i) {
        const auto number = b.U8(p + 7);
        const auto n = b.U8(p + 167);
        if (!number || !n) return;
        const auto text = b.Text(p + 168, static_cast<size_t>(*n), false);
        if (!text) return;
        // The record names its panel; a record whose number matches no panel goes to the
        // panel in its position.
        PjdPanel* target = &m.panels[i];
        // There is no break, so when panels share a number, the last of them takes the text.
        for (auto& panel : m.panels) {
            if (panel.number == *number) target = &panel;
        }
        target->com1Text = *text;
        p += 176 + 2 * static_cast<size_t>(*n);
    }
}

void ReadAreas(const Bytes& b, ProjectModel& m) {
    const auto section = Section(m, 9, 10);
    if (!section) return;
    // Area records start 3 bytes into the section between markers 9 and 10. Each is a length byte,
    // 2 * len name bytes and three values (8 bytes for len 2) and must end inside the section.
    size_t p = section->first + 3;
    for (int a = 1; a <= kMaxAreas; ++a) {
        const auto n = b.U8(p);
        if (!n || p >= section->second) return;
        const size_t len = static_cast<size_t>(*n);
        if (p + 1 + 2 * len + 3 > section->second) return;
        const auto name = b.Text(p + 1, len, true);
        if (!name || !b.Has(p + 1 + 2 * len, 3)) return;
        PjdArea area;
        area.number = a;
        area.name = *name;
        for (size_t v = 0; v < 3; ++v) area.values[v] = *b.U8(p + 1 + 2 * len + v);
        m.areas.push_back(std::move(area));
        p += 1 + 2 * len + 3;
    }
}

void ReadElements(const Bytes& b, std::span<const uint8_t> d, ProjectModel& m) {
    const int v = m.formatVersion;
    // Record length by version: 36 above 8, 31 for 8, 25 for 4 to 7, and none below 4.
    m.elementRecordLength = v > 8 ? 36 : v > 7 ? 31 : v > 3 ? 25 : 0;
    if (m.elementRecordLength == 0) return;
    static constexpr uint8_t kStart[] = {0, 0, 0, 23, 255};
    size_t begin = 0;
    bool found = false;
    // Records begin right after the first occurrence of the five-byte start sequence anywhere in
    // the file. They run to the first marker at or after that point, or else to the end of the
    // file.
    for (size_t k = 0; k + sizeof kStart <= d.size(); ++k) {
        if (std::equal(std::begin(kStart), std::end(kStart), d.begin() + static_cast<long>(k))) {
            begin = k + sizeof kStart;
            found = true;
            break;
        }
    }
    if (!found) return;
    size_t end = d.size();
    for (size_t marker : m.markers) {
        if (marker >= begin) {
            end = marker;
            break;
        }
    }
    const size_t len = static_cast<size_t>(m.elementRecordLength);
    // Only whole records are kept: with begin 100, end 190 and length 36, the records at 100 and
    // 136 are taken and the 18 bytes left over are dropped.
    for (size_t p = begin; p + len <= end && b.Has(p, len); p += len) {
        const auto s = b.Span(p, len);
        m.elements.push_back({p, std::vector<uint8_t>(s.begin(), s.end())});
    }
}

}  // namespace

// The year comes from the day the stored value falls on, and both switch points are computed for
// that year on the same seconds scale as the value. A value equal to summerFrom already gets +2
// hours; one equal to summerTo gets +1.
std::string CentralEuropeanTimeText(uint32_t secondsSince1970) {
    const int64_t t = secondsSince1970;
    int64_t year;
    unsigned month, day;
    CivilFromDays(t / 86400, year, month, day);
    const int64_t summerFrom = LastSunday(year, 3) + 3 * 3600;
    const int64_t summerTo = LastSunday(year, 10) + 2 * 3600;
    const int64_t shift = (t >= summerFrom && t < summerTo) ? 7200 : 3600;
    return DateTimeText(t + shift);
}

ProjectModel ReadProjectFile(std::span<const uint8_t> bytes) {
    ProjectModel m;
    const Bytes b(bytes);
    // Markers come first because every reader except ReadHeader finds its data through them.
    // ReadGroups and ReadCom1Texts must follow ReadPanels, and ReadElements must follow ReadHeader
    // to get the format version.
    m.markers = FindMarkers(bytes);
    ReadUsers(b, m);
    ReadHeader(b, m);
    ReadPanels(b, m);
    ReadProcessNodes(b, m);
    ReadGroups(b, m);
    ReadCom1Texts(b, m);
    ReadAreas(b, m);
    ReadElements(b, bytes, m);
    return m;
}

ProjectFileResult ReadProjectFile(const std::filesystem::path& path) {
    ProjectFileResult r;
    const auto bytes = ReadWholeFile(path);
    // On a read failure only the error is set and model stays empty. Otherwise the error stays
    // empty, even when the bytes yield an empty model.
    if (!bytes) {
        r.error = path.string() + ": cannot be read";
        return r;
    }
    r.model = ReadProjectFile(std::span<const uint8_t>(*bytes));
    return r;
}

}  // namespace merlux
