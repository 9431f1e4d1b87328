// Writes small successor-tool project files with the layout the reader relies on:
// header and history, then the marker-separated sections (users after marker 1, groups
// between 5 and 6, process nodes between 6 and 7, areas between 9 and 10, COM 1 texts after 15,
// network kind at P(17) + 4, panels between 20 and 21) and the element records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CodePage.h"

namespace merlux::testing {

// One history entry. Major and minor land in the entry's 13-byte tail and are read back as
// "major.minor".
struct PjdFixtureHistory {
    std::string description, author;
    uint32_t time = 0;
    uint8_t major = 0, minor = 0;
};
// The flag is written with each user. The reader ends the list at a zero flag, so fixture users
// need a nonzero flag.
struct PjdFixtureUser {
    uint32_t number = 0;
    uint8_t flag = 1;
    std::string name;
};
struct PjdFixtureGroup {
    std::string name;
    std::array<uint8_t, 5> values{};
};
struct PjdFixturePanel {
    uint8_t number = 1;
    std::array<uint8_t, 4> fields{};  // fields 2 to 5
    std::string name;
    uint8_t groupCount = 0;
    std::vector<PjdFixtureGroup> groups;  // the first records of the 241; the rest stay empty
    std::string com1;
};
struct PjdFixtureNode {
    uint8_t number = 0, type = 0;
    std::string name;
};
struct PjdFixtureArea {
    std::string name;
    std::array<uint8_t, 3> values{};
};

// The defaults give a version-10 file with no panels, users or elements, and each test fills in
// what it checks.
struct PjdFixture {
    uint8_t version = 10;
    uint16_t revision = 7;
    std::string projectName = "Klinik";
    uint32_t created = 0;
    std::vector<PjdFixtureHistory> history;
    std::string templateName = "Standard";
    std::vector<PjdFixtureUser> users;
    uint8_t networkKind = 2;
    std::vector<PjdFixturePanel> panels;
    std::vector<PjdFixtureArea> areas;
    std::vector<PjdFixtureNode> processNodes;
    std::vector<std::vector<uint8_t>> elements;
};

constexpr uint8_t kPjdMarkerByte = 0xA5;  // with the version byte it forms the marker pair

class PjdWriter {
  public:
    std::vector<uint8_t> bytes;
    // Keeps only the low byte of v.
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    // Writes the n low-order bytes of v, least significant first.
    void Le(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) U8(v >> (8 * i));
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    // Each decoded code point becomes two little-endian bytes.
    void Utf16(const std::string& utf8) {
        for (char32_t c : DecodeUtf8(utf8)) Le(static_cast<uint32_t>(c), 2);
    }
    // Length prefixes count characters rather than bytes, so "Süd" counts 3.
    static size_t Chars(const std::string& utf8) { return DecodeUtf8(utf8).size(); }
};

inline std::vector<uint8_t> BuildProjectFile(const PjdFixture& s) {
    PjdWriter w;
    // Offsets 0 to 4 are zero, the marker pair sits at offsets 5 and 6, and the revision at 7 and
    // 8.
    w.Zeros(5);
    w.U8(kPjdMarkerByte);
    w.U8(s.version);
    w.Le(s.revision, 2);
    w.Zeros(8);
    // The panel count plus one. The reader reports 2 for two panels.
    w.U8(static_cast<uint32_t>(s.panels.size() + 1));  // offset 17
    // The size is 18 at this point, so 40 or 39 zeros put the project name's length byte at offset
    // 58 for versions above 9 and at 57 otherwise.
    w.Zeros((s.version > 9 ? 58u : 57u) - w.bytes.size());
    w.U8(static_cast<uint32_t>(PjdWriter::Chars(s.projectName)));
    w.Utf16(s.projectName);
    w.U8(0);
    w.Le(s.created, 4);
    // Each entry is a description with a two-byte length, an author with a one-byte length
    // followed by a zero, a four-byte time and the 13-byte tail.
    w.Le(static_cast<uint32_t>(s.history.size()), 2);
    for (const auto& h : s.history) {
        w.Le(static_cast<uint32_t>(PjdWriter::Chars(h.description)), 2);
        w.Utf16(h.description);
        w.U8(static_cast<uint32_t>(PjdWriter::Chars(h.author)));
        w.Utf16(h.author);
        w.U8(0);
        w.Le(h.time, 4);
        // Major goes at tail index 2 and minor at index 6; every other tail byte stays zero.
        std::array<uint8_t, 13> tail{};
        tail[2] = h.major;
        tail[6] = h.minor;
        for (auto b : tail) w.U8(b);
    }
    w.Le(static_cast<uint32_t>(PjdWriter::Chars(s.templateName)), 2);
    w.Utf16(s.templateName);

    auto marker = [&w, &s] {
        w.U8(kPjdMarkerByte);
        w.U8(s.version);
    };
    auto panelMark = [&w] {
        w.U8(254);
        w.U8(255);
    };
    // Every section k starts at P(k) with the marker pair and three zeros, so its data begins at
    // P(k) + 5.
    for (int k = 1; k <= 21; ++k) {
        marker();
        w.Zeros(3);
        switch (k) {
            case 1:  // users from P(1) + 5
                for (const auto& u : s.users) {
                    // The three-byte number holds values above 65535, such as 70000 in the tests.
                    w.Le(u.number, 3);
                    w.U8(0);
                    w.U8(u.flag);
                    w.Zeros(4);
                    w.U8(static_cast<uint32_t>(PjdWriter::Chars(u.name)));
                    w.Utf16(u.name);
                    w.Zeros(2);
                }
                w.Zeros(12);  // flag 0 ends the list
                break;
            case 5:  // group blocks, one per panel
                for (const auto& p : s.panels) {
                    panelMark();
                    w.Zeros(9);
                    w.U8(p.groupCount);
                    w.U8(0);
                    // All 241 group records are written for each panel; those not given have an
                    // empty name and zero values.
                    for (int g = 0; g < 241; ++g) {
                        const PjdFixtureGroup empty;
                        const auto& grp =
                            static_cast<size_t>(g) < p.groups.size() ? p.groups[g] : empty;
                        w.U8(static_cast<uint32_t>(PjdWriter::Chars(grp.name)));
                        w.Utf16(grp.name);
                        w.U8(0);
                        for (auto v : grp.values) w.U8(v);
                        w.U8(0);
                        // The last record carries one extra zero, so the next panel block starts
                        // one byte later.
                        if (g == 240) w.U8(0);
                    }
                }
                break;
            case 6:  // process nodes
                for (const auto& n : s.processNodes) {
                    panelMark();
                    w.Zeros(5);
                    w.U8(n.number);
                    w.U8(n.type);
                    w.Zeros(3);
                    w.U8(static_cast<uint32_t>(PjdWriter::Chars(n.name)));
                    w.Utf16(n.name);
                    w.Zeros(2);
                }
                break;
            case 9:  // areas from the section's fourth byte
                // Area records follow one another with no panel mark and no padding.
                for (const auto& a : s.areas) {
                    w.U8(static_cast<uint32_t>(PjdWriter::Chars(a.name)));
                    w.Utf16(a.name);
                    for (auto v : a.values) w.U8(v);
                }
                break;
            case 15:  // COM 1 texts
                for (const auto& p : s.panels) {
                    const size_t start = w.bytes.size();
                    panelMark();
                    w.Zeros(5);
                    w.U8(p.number);
                    // Pads to record offset 167, where the length byte sits; the text starts at
                    // 168.
                    w.Zeros(167 - (w.bytes.size() - start));
                    w.U8(static_cast<uint32_t>(PjdWriter::Chars(p.com1)));
                    w.Utf16(p.com1);
                    // Pads the record to 176 + 2 × characters, leaving 8 zeros after the text, so
                    // "Drucker" gives a 190-byte record.
                    w.Zeros(176 + 2 * PjdWriter::Chars(p.com1) - (w.bytes.size() - start));
                }
                break;
            case 17:
                // After the marker and three zeros, the last byte written is at P(17) + 4.
                w.bytes.back() = s.networkKind;  // P(17) + 4
                break;
            case 20:  // panel records
                for (const auto& p : s.panels) {
                    panelMark();
                    w.Zeros(5);
                    w.U8(p.number);
                    // The panel number comes first, then the four fields, and the reader returns
                    // all five as fields.
                    for (auto f : p.fields) w.U8(f);
                    w.U8(static_cast<uint32_t>(PjdWriter::Chars(p.name)));
                    w.Utf16(p.name);
                    w.Zeros(3);
                }
                break;
            default:
                break;
        }
    }
    // After section 21, a further marker, four zeros and five fixed bytes come before the element
    // records.
    marker();
    w.Zeros(4);
    for (uint8_t b : {0, 0, 0, 23, 255}) w.U8(b);
    // Element records are joined with no separators, so the reader must take their length from the
    // version.
    for (const auto& e : s.elements) w.bytes.insert(w.bytes.end(), e.begin(), e.end());
    // A closing marker pair and two zeros end the file.
    marker();
    w.Zeros(2);
    return w.bytes;
}

}  // namespace merlux::testing
