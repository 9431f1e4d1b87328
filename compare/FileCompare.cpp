// The comparison, table by table. Each table compares the stored values and shows the
// decoded ones, so a change is found even where two values decode to the same text (an
// empty language table, a value beyond its list). Elements are matched by their address
// first, then by their content, then by their place on the line; what stays unmatched was
// added or removed.
#include "compare/FileCompare.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "base/LangText.h"
#include "base/Text.h"
#include "compare/CompareTexts.h"
#include "model/Decoders.h"
#include "model/StartValues.h"
#include "model/SummerTime.h"

namespace merlux::compare {
namespace {

using Bytes = std::span<const uint8_t>;

// A caption without the colon the windows put after it.
std::string Caption(int text) {
    // Blanks and colons are stripped from the end one at a time, so "X:" and "X: " both become
    // "X". A caption made only of blanks and colons becomes empty.
    std::string s = LangText(text);
    while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
    return s;
}

// A text field as the report shows it: in quotes, without the blanks and zero bytes
// that pad it.
std::string Trimmed(std::string_view t) {
    while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
    // Only trailing blanks and zero bytes are dropped; leading ones stay. A text made only of
    // padding becomes empty.
    return std::string(t);
}
// Each zero byte is written as the two characters backslash and 0, so padding of zeros can be told
// apart from padding of blanks.
std::string Visible(std::string_view t) {
    std::string s;
    for (char c : t) s += c == '\0' ? std::string("\\0") : std::string(1, c);
    return s;
}
// Callers pass texts that differ. For example, "AB  " and "AB" plus two zero bytes both trim to
// "AB", so both are shown whole, the second as "AB\0\0". "AB " and "AC" are shown trimmed, as "AB"
// and "AC".
std::pair<std::string, std::string> ShownTexts(const std::string& a, const std::string& b) {
    std::string ta = Trimmed(a), tb = Trimmed(b);
    // Texts that differ only in their padding are shown whole.
    if (ta == tb) return {"\"" + Visible(a) + "\"", "\"" + Visible(b) + "\""};
    return {"\"" + ta + "\"", "\"" + tb + "\""};
}

// Writes `count` bytes starting at `from`, separated by blanks, as two uppercase hex digits or in
// decimal. Positions past the end of the span read as 0, so a count that runs too far never reads
// outside it. For example, bytes 0x0A and 0xFF give "0A FF" in hex and "10 255" in decimal.
std::string ByteList(Bytes bytes, size_t from, size_t count, bool hex) {
    static const char* kHex = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        if (!s.empty()) s += ' ';
        const uint8_t v = from + i < bytes.size() ? bytes[from + i] : 0;
        if (hex) {
            s += kHex[v >> 4];
            s += kHex[v & 15];
        } else {
            s += std::to_string(v);
        }
    }
    return s;
}

// Holds both installations, views of their image bytes, one read flag per image byte, and the
// result being built. Run is the only entry point. It moves the result out, so each Comparer
// serves one comparison.
class Comparer {
  public:
    // read_ has kImageSize flags, all false at first. ia_ and ib_ are spans over the images'
    // bytes, so they are valid only while those images live.
    Comparer(const Installation& a, const Installation& b)
        : a_(a), b_(b), ia_(a.image->Bytes()), ib_(b.image->Bytes()), read_(kImageSize, false) {}

    // The order of the steps is the order of the sections in result_. UnreadBytes must run last,
    // because it reports only the bytes that no earlier step has marked as read.
    Comparison Run() {
        File();
        Lines();
        Elements();
        Groups();
        Links();
        Outputs();
        ControlRows(Section::Controls, a_.controls, b_.controls);
        ControlRows(Section::Alarms, a_.alarms, b_.alarms);
        ManualAlarms();
        InfoTexts();
        TimeProgram();
        StartValues();
        SummerTime();
        UnreadBytes();
        return std::move(result_);
    }

  private:
    // Appends in call order. Only Elements and Outputs sort their own changes, and they do so
    // before appending them.
    void Add(Section s, ChangeKind k, std::string item, std::string field, std::string before,
             std::string after) {
        Change c;
        c.section = s;
        c.kind = k;
        c.item = std::move(item);
        c.field = std::move(field);
        c.before = std::move(before);
        c.after = std::move(after);
        result_.changes.push_back(std::move(c));
    }
    // A field whose stored values differ: shown as decoded, or as the stored numbers when
    // the decoded texts agree.
    void AddField(Section s, std::string item, std::string field, const std::string& shownA,
                  const std::string& shownB, long rawA, long rawB) {
        // The change is skipped only when both the stored numbers and the decoded texts agree. If
        // two stored values 7 and 9 both decode to "" (for example, both lie beyond the list), the
        // change shows "7" and "9". Equal stored values with different texts are still reported,
        // with the texts.
        if (rawA == rawB && shownA == shownB) return;
        if (shownA == shownB) {
            Add(s, ChangeKind::Changed, std::move(item), std::move(field), std::to_string(rawA),
                std::to_string(rawB));
        } else {
            Add(s, ChangeKind::Changed, std::move(item), std::move(field), shownA, shownB);
        }
    }
    // Compares the whole stored texts, padding included. A difference only in padding still gives
    // a Renamed change, which ShownTexts makes visible.
    void AddText(Section s, std::string item, std::string field, const std::string& ta,
                 const std::string& tb) {
        if (ta == tb) return;
        auto [sa, sb] = ShownTexts(ta, tb);
        Add(s, ChangeKind::Renamed, std::move(item), std::move(field), sa, sb);
    }
    // The range is clipped at the end of the image, so an offset or count that runs past it marks
    // only what exists.
    void MarkRead(size_t offset, size_t count) {
        for (size_t i = offset; i < offset + count && i < read_.size(); ++i) read_[i] = true;
    }

    // Marks the header bytes this step covers, so UnreadBytes does not report them again as raw
    // bytes.
    void File() {
        MarkRead(offsets::kFileVersion, 1);
        MarkRead(offsets::kPanelType, 1);
        MarkRead(offsets::kInstallationName, offsets::kInstallationNameMax);
        const HeaderValues &ha = a_.header, &hb = b_.header;
        AddField(Section::File, "", Caption(kTextFileVersion), std::to_string(ha.fileVersion),
                 std::to_string(hb.fileVersion), ha.fileVersion, hb.fileVersion);
        // Compared by the stored byte. Two different bytes that decode to the same panel type name
        // are shown as their numbers.
        AddField(Section::File, "", Caption(kTextPanelType), ha.panelType, hb.panelType,
                 ha.panelTypeByte, hb.panelTypeByte);
        AddText(Section::File, "", Caption(kTextProjectName), ha.installationName,
                hb.installationName);
    }

    void Lines() {
        const size_t places = std::max(a_.places.size(), b_.places.size());
        // Marks place records up to the larger place count. Records that only one file has are
        // therefore not reported again as unread bytes.
        MarkRead(offsets::kPlaces, offsets::kPlaceRecordSize * places);
        for (size_t p = 0; p < places; ++p) {
            const Place* pa = p < a_.places.size() ? &a_.places[p] : nullptr;
            const Place* pb = p < b_.places.size() ? &b_.places[p] : nullptr;
            const std::string item = Caption(kTextPlace) + " " + std::to_string(p + 1);
            // A place missing from one file gets type -1, so it always counts as changed and shows
            // "-" on its missing side. An empty module name falls back to the type number.
            const long ta = pa ? pa->type : -1, tb = pb ? pb->type : -1;
            if (ta != tb) {
                auto shown = [](const Place* pl) {
                    if (!pl) return std::string("-");
                    return pl->moduleName.empty() ? std::to_string(pl->type) : pl->moduleName;
                };
                Add(Section::Lines, ChangeKind::Changed, item, Caption(kTextModule), shown(pa),
                    shown(pb));
            }
        }
        for (int l = 1; l <= kLineCount; ++l) {
            const Line &la = a_.LineAt(l), &lb = b_.LineAt(l);
            // Line counts follow from the elements added and removed.
            if (la.kind != lb.kind && (la.count != 0 || lb.count != 0)) {
                // Reported only when at least one side has elements on the line. A kind change on
                // a line that is empty in both files is ignored.
                AddField(Section::Lines, LineHeading(l), Caption(kTextLineKind), la.kindName,
                         lb.kindName, la.kind, lb.kind);
            }
        }
    }

    // --- Elements -------------------------------------------------------------------

    static bool SameContent(const Element& x, const Element& y) {
        // Address, type and text must match exactly, padding included. Parameters, line and
        // position are not compared, so an element whose only change is a parameter still matches
        // here.
        return x.addr == y.addr && x.type == y.type && x.text == y.text;
    }

    void Elements() {
        const size_t na = a_.elements.size(), nb = b_.elements.size(), n = std::max(na, nb);
        for (size_t e = 0; e < n; ++e) {
            // For each index up to the larger element count, marks the type byte, bytes 0, 1, 4
            // and 5 of the address record, and the text. The other bytes of the address record
            // stay unmarked and can appear in the Bytes section.
            MarkRead(offsets::kElementTypes + offsets::kElementTypeSize * e, 1);
            const size_t addr = offsets::kElementAddresses + offsets::kElementAddressSize * e;
            for (size_t k : {0, 1, 4, 5}) MarkRead(addr + k, 1);
            MarkRead(offsets::kElementTexts + offsets::kTextRecordSize * e, offsets::kTextSize);
        }

        // matchA[i] is the index in B paired with A's element i, and -1 while unpaired; matchB is
        // the reverse. pair sets both sides, so the two arrays always agree.
        std::vector<int> matchA(na, -1), matchB(nb, -1);
        auto pair = [&](size_t i, size_t j) {
            matchA[i] = static_cast<int>(j);
            matchB[j] = static_cast<int>(i);
        };
        // 1. Addresses that stand once in each file.
        std::map<std::string, std::vector<size_t>> byAddrA, byAddrB;
        for (size_t i = 0; i < na; ++i) byAddrA[a_.elements[i].addr].push_back(i);
        for (size_t j = 0; j < nb; ++j) byAddrB[b_.elements[j].addr].push_back(j);
        for (const auto& [addr, is] : byAddrA) {
            // An address that appears more than once in either file is skipped here, and 000/000
            // never pairs in this step. Such elements are left to steps 2 and 3.
            if (addr == "000/000" || is.size() != 1) continue;
            auto it = byAddrB.find(addr);
            if (it != byAddrB.end() && it->second.size() == 1) pair(is[0], it->second[0]);
        }
        // 2. Equal address, type and text, first on the same line, then anywhere (elements
        // without a group, and addresses given twice).
        for (bool sameLine : {true, false}) {
            for (size_t i = 0; i < na; ++i) {
                if (matchA[i] >= 0) continue;
                for (size_t j = 0; j < nb; ++j) {
                    if (matchB[j] >= 0 || !SameContent(a_.elements[i], b_.elements[j])) continue;
                    if (sameLine && a_.elements[i].line != b_.elements[j].line) continue;
                    pair(i, j);
                    break;
                }
            }
        }
        // 3. What is left at the same place on the same line is the same element changed.
        for (size_t i = 0; i < na; ++i) {
            if (matchA[i] >= 0) continue;
            const Element& x = a_.elements[i];
            // Looks in B at A's line and position, and pairs only if that B element is still free.
            // The pair then yields one change for each of address, type and text that differs.
            const Element* y = b_.ElementAt(x.line, x.pos);
            if (!y) continue;
            const size_t j = static_cast<size_t>(y - b_.elements.data());
            if (matchB[j] < 0) pair(i, j);
        }

        std::vector<Change> changes;
        // The item is B's address when there is a B element, otherwise A's. Both places are kept,
        // so a change can be sorted by line and position.
        auto element = [&](ChangeKind k, const Element* x, const Element* y, std::string field,
                           std::string before, std::string after) {
            Change c;
            c.section = Section::Elements;
            c.kind = k;
            c.item = (y ? y : x)->addr;
            c.field = std::move(field);
            c.before = std::move(before);
            c.after = std::move(after);
            if (x) c.lineBefore = x->line, c.posBefore = x->pos;
            if (y) c.lineAfter = y->line, c.posAfter = y->pos;
            changes.push_back(std::move(c));
        };
        auto summary = [](const Element& e) {
            std::string type = e.ShortName().empty() ? std::to_string(e.type) : e.ShortName();
            return type + " \"" + Trimmed(e.text) + "\"";
        };

        // Computed once for all of B before the loop. It flags only elements that are on the same
        // line in both files.
        const std::vector<bool> outOfOrder = OutOfOrder(matchB);
        for (size_t j = 0; j < nb; ++j) {
            const Element& y = b_.elements[j];
            if (matchB[j] < 0) {
                element(ChangeKind::Added, nullptr, &y, "", "", summary(y));
                continue;
            }
            const Element& x = a_.elements[static_cast<size_t>(matchB[j])];
            // A change of line is always a move. On the same line, an element counts as moved only
            // when OutOfOrder flags it. One pair can give several changes, in the order place,
            // address, type, text, parameters.
            if (x.line != y.line || outOfOrder[j]) {
                element(ChangeKind::Moved, &x, &y, Caption(kTextPlace), ElementPlace(x.line, x.pos),
                        ElementPlace(y.line, y.pos));
            }
            if (x.addr != y.addr) {
                element(ChangeKind::Readdressed, &x, &y, Caption(kTextAddress), x.addr, y.addr);
            }
            if (x.type != y.type) {
                auto name = [](const Element& e) {
                    return e.ShortName().empty() ? std::to_string(e.type) : e.ShortName();
                };
                element(ChangeKind::Retyped, &x, &y, Caption(kTextType), name(x), name(y));
            }
            if (x.text != y.text) {
                auto [sa, sb] = ShownTexts(x.text, y.text);
                element(ChangeKind::Renamed, &x, &y, Caption(kTextText), sa, sb);
            }
            if (x.paramA != y.paramA) {
                // ParamShown adds the value to the text number it is given, so names are read from
                // 359 on for parameter A and from 402 on for parameter B. The other value is
                // passed so that equal names fall back to numbers.
                element(ChangeKind::Changed, &x, &y, Caption(kTextParamA),
                        ParamShown(x.paramA, y.paramA, 359), ParamShown(y.paramA, x.paramA, 359));
            }
            if (x.paramB != y.paramB) {
                element(ChangeKind::Changed, &x, &y, Caption(kTextParamB),
                        ParamShown(x.paramB, y.paramB, 402), ParamShown(y.paramB, x.paramB, 402));
            }
        }
        for (size_t i = 0; i < na; ++i) {
            if (matchA[i] < 0) {
                element(ChangeKind::Removed, &a_.elements[i], nullptr, "", summary(a_.elements[i]),
                        "");
            }
        }
        // Sorted by each change's Line and Pos. The sort is stable, so one element's changes keep
        // their field order, and removed elements, appended last, stay after added or matched ones
        // with the same key.
        std::stable_sort(changes.begin(), changes.end(), [](const Change& p, const Change& q) {
            return std::pair(p.Line(), p.Pos()) < std::pair(q.Line(), q.Pos());
        });
        for (Change& c : changes) result_.changes.push_back(std::move(c));
    }

    // The parameter's name, with its value when the names of both values read the same.
    static std::string ParamShown(int value, int other, int firstText) {
        // Shows the number when this value has no name, or when both values have the same name.
        // For example, values 3 and 5 sharing one name show as "3" and "5".
        const std::string name = LangText(firstText + value),
                          otherName = LangText(firstText + other);
        if (name.empty() || name == otherName) return std::to_string(value);
        return name;
    }

    // Elements that stayed on their line but out of the order of the others: on each
    // line, the longest run of matched elements whose order in A is kept counts as in
    // place; a position that moved only because elements were added or removed before
    // it is no move.
    std::vector<bool> OutOfOrder(const std::vector<int>& matchB) const {
        // Suppose the matched elements of a line, in B order, came from A indices 10, 12 and 11.
        // The runs 10, 12 and 10, 11 are both two long. The first one found is kept, so only the
        // element from 11 is marked as moved.
        std::vector<bool> moved(matchB.size(), false);
        for (int l = 1; l <= kLineCount; ++l) {
            std::vector<size_t> js;  // matched elements of line l that were on line l in A
            for (size_t j = 0; j < matchB.size(); ++j) {
                if (b_.elements[j].line == l && matchB[j] >= 0 &&
                    a_.elements[static_cast<size_t>(matchB[j])].line == l) {
                    js.push_back(j);
                }
            }
            // A line with fewer than two such elements cannot be out of order.
            if (js.size() < 2) continue;
            // Longest increasing subsequence of the A positions, in B order.
            const size_t n = js.size();
            // len[q] is the length of the longest rising run ending at q, and prev[q] is the
            // element before q in that run, or -1.
            std::vector<int> len(n, 1), prev(n, -1);
            int best = 0;
            for (size_t q = 0; q < n; ++q) {
                for (size_t p = 0; p < q; ++p) {
                    if (matchB[js[p]] < matchB[js[q]] && len[p] + 1 > len[q]) {
                        len[q] = len[p] + 1;
                        prev[q] = static_cast<int>(p);
                    }
                }
                // Only a strictly longer run replaces best, so among equally long runs the one
                // that ends first is kept.
                if (len[q] > len[static_cast<size_t>(best)]) best = static_cast<int>(q);
            }
            std::vector<bool> kept(n, false);
            // Walks back along prev from the end of the best run. Every element on that chain is
            // in place, and every other element is moved.
            for (int q = best; q >= 0; q = prev[static_cast<size_t>(q)])
                kept[static_cast<size_t>(q)] = true;
            for (size_t q = 0; q < n; ++q) moved[js[q]] = !kept[q];
        }
        return moved;
    }

    // --- Groups, links, outputs, controls --------------------------------------------

    void Groups() {
        // Group records and texts are marked for all kGroupCount groups, whether or not they are
        // used.
        MarkRead(offsets::kGroupRecords, offsets::kGroupRecordSize * kGroupCount);
        for (int g = 1; g <= kGroupCount; ++g) {
            MarkRead(offsets::kGroupTexts + offsets::kTextRecordSize * (g - 1), offsets::kTextSize);
            const GroupRow &ra = a_.Group(g), &rb = b_.Group(g);
            // The item shows B's number for group g.
            const std::string item = Pad3(b_.header.GroupNumber(g));
            const bool usedA = ra.Used(), usedB = rb.Used();
            // When only one file uses the group, that gives a single Added or Removed change with
            // the text of the used side, and nothing else is compared for it.
            if (usedA != usedB) {
                const GroupRow& r = usedB ? rb : ra;
                const std::string shown = "\"" + Trimmed(r.columns[9]) + "\"";
                Add(Section::Groups, usedB ? ChangeKind::Added : ChangeKind::Removed, item, "",
                    usedB ? "" : shown, usedB ? shown : "");
                continue;
            }
            // Column 1 is the group number itself; the rest as the group table shows them.
            for (int col = 2; col <= 9; ++col) {
                // Columns 2 to 9 take their captions from texts 239 to 246. Each compares
                // columns[col - 1] as shown and raw[col - 1] as stored.
                AddField(Section::Groups, item, Caption(237 + col), ra.columns[col - 1],
                         rb.columns[col - 1], ra.raw[col - 1], rb.raw[col - 1]);
            }
            // Index 9 is the tenth column, the text. For a group that neither file uses, a
            // difference only in padding is not reported. For a used group, any difference in the
            // text is.
            if (usedA || Trimmed(ra.columns[9]) != Trimmed(rb.columns[9])) {
                AddText(Section::Groups, item, Caption(247), ra.columns[9], rb.columns[9]);
            }
        }
    }

    void Links() {
        MarkRead(offsets::kControlLinks, offsets::kControlLinkSize * kLinkCount);
        // The link window's columns: grid column g shows display column kDisplay[g - 1],
        // which is decoded from byte kByte[display - 1].
        static constexpr int kDisplay[10] = {2, 6, 7, 3, 8, 9, 1, 4, 5, 10};
        // For example, grid column 1 shows display column 2, which is decoded from byte kByte[1] =
        // 0. Grid column 7 shows display column 1, from byte 9.
        static constexpr int kByte[10] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
        // Only the indices both files have are compared, so links beyond the shorter list give no
        // change in this section.
        const size_t n = std::min(a_.links.size(), b_.links.size());
        for (size_t i = 0; i < n; ++i) {
            const ControlLink &la = a_.links[i], &lb = b_.links[i];
            // Identical raw bytes give no change. Otherwise, a change of use gives one Added or
            // Removed change, and a link in use on both sides gives one AddField per grid column,
            // with captions 809 to 818.
            if (la.bytes == lb.bytes) continue;
            const std::string item = std::to_string(la.number);
            if (la.InUse() != lb.InUse()) {
                const ControlLink& l = lb.InUse() ? lb : la;
                const std::string shown = LinkSummary(l);
                Add(Section::Links, lb.InUse() ? ChangeKind::Added : ChangeKind::Removed, item, "",
                    lb.InUse() ? "" : shown, lb.InUse() ? shown : "");
                continue;
            }
            for (int g = 1; g <= 10; ++g) {
                const int d = kDisplay[g - 1], byte = kByte[d - 1];
                AddField(Section::Links, item, Caption(808 + g), la.columns[d - 1],
                         lb.columns[d - 1], la.bytes[byte], lb.bytes[byte]);
            }
        }
    }
    static std::string LinkSummary(const ControlLink& l) {
        // The second display column, followed by each of display columns 6 to 9 that is not empty.
        std::string s = l.columns[1];
        for (int d : {6, 7, 8, 9}) {
            if (!l.columns[d - 1].empty()) s += " " + l.columns[d - 1];
        }
        return s;
    }

    static std::string OutputPlace(const OutputRecord& o) {
        // The trimmed name, then view column 2, then the position caption with view column 3, each
        // only when not empty.
        std::string s = Trimmed(o.name);
        if (!o.view[1].empty()) s += " " + o.view[1];
        if (!o.view[2].empty()) s += " " + Caption(kTextPos) + " " + o.view[2];
        return s;
    }

    void Outputs() {
        const size_t na = a_.outputs.size(), nb = b_.outputs.size();
        // Marks records up to the larger output count.
        MarkRead(offsets::kOutputs, offsets::kOutputSize * std::max(na, nb));
        // The record after the last one is read for its output number.
        if (std::max(na, nb) < static_cast<size_t>(kMaxOutputs)) {
            // Byte 1 of the record after the last one.
            MarkRead(offsets::kOutputs + offsets::kOutputSize * std::max(na, nb) + 1, 1);
        }
        // An output is the physical output it drives (type, number, connection), so an
        // output inserted before others does not make them all look changed.
        using Key = std::tuple<uint8_t, uint8_t, uint8_t, int>;
        // The key is R1, R2, R3 and the number of earlier records with the same three values. If
        // two records in A share the same triple, they get occurrences 0 and 1, and each pairs
        // with the record of the same occurrence in B, wherever it stands.
        auto keys = [](const std::vector<OutputRecord>& list) {
            std::map<std::tuple<uint8_t, uint8_t, uint8_t>, int> seen;
            std::map<Key, size_t> out;
            for (size_t i = 0; i < list.size(); ++i) {
                const auto k = std::make_tuple(list[i].R(1), list[i].R(2), list[i].R(3));
                out[{std::get<0>(k), std::get<1>(k), std::get<2>(k), seen[k]++}] = i;
            }
            return out;
        };
        const auto ka = keys(a_.outputs), kb = keys(b_.outputs);
        // The view columns V4 to V13 and the field each shows.
        static constexpr int kField[13] = {1, 2, 3, 4, 5, 6, 9, 7, 8, 11, 14, 13, 15};
        // The order is the record index in B for Added and Changed changes, and kb.size() plus the
        // index in A for Removed ones. Each record has its own key, so kb.size() is B's record
        // count. After sorting, removed outputs follow all others, and the final loop can tell
        // which list to look in.
        std::vector<std::pair<size_t, Change>> changes;  // by record number in B (or A)
        auto add = [&](size_t order, ChangeKind k, std::string item, std::string field,
                       std::string before, std::string after) {
            Change c;
            c.section = Section::Outputs;
            c.kind = k;
            c.item = std::move(item);
            c.field = std::move(field);
            c.before = std::move(before);
            c.after = std::move(after);
            changes.emplace_back(order, std::move(c));
        };
        for (const auto& [key, j] : kb) {
            const OutputRecord& y = b_.outputs[j];
            auto it = ka.find(key);
            if (it == ka.end()) {
                add(j, ChangeKind::Added, std::to_string(y.number), "", "", OutputPlace(y));
                continue;
            }
            const OutputRecord& x = a_.outputs[it->second];
            // Records whose raw values are all equal give no change.
            if (x.r == y.r) continue;
            const std::string item = std::to_string(y.number);
            for (int v = 4; v <= 13; ++v) {
                const int f = kField[v - 1];
                // Reported when either the stored field or the view text differs. When the texts
                // agree, the stored numbers are shown. Captions run from 831 for v = 4 to 840 for
                // v = 13.
                if (x.R(f) == y.R(f) && x.view[v - 1] == y.view[v - 1]) continue;
                const bool sameText = x.view[v - 1] == y.view[v - 1];
                add(j, ChangeKind::Changed, item, Caption(826 + v + 1),
                    sameText ? std::to_string(x.R(f)) : x.view[v - 1],
                    sameText ? std::to_string(y.R(f)) : y.view[v - 1]);
            }
            // Fields the view does not show (R10, R12, R16 to R32).
            for (int f :
                 {10, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}) {
                if (x.R(f) != y.R(f)) {
                    add(j, ChangeKind::Changed, item, "R" + std::to_string(f),
                        std::to_string(x.R(f)), std::to_string(y.R(f)));
                }
            }
        }
        for (const auto& [key, i] : ka) {
            if (!kb.contains(key)) {
                add(kb.size() + i, ChangeKind::Removed, std::to_string(a_.outputs[i].number), "",
                    OutputPlace(a_.outputs[i]), "");
            }
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const auto& p, const auto& q) { return p.first < q.first; });
        for (auto& [order, c] : changes) {
            // The output's name says which one it is.
            const OutputRecord& o =
                c.kind == ChangeKind::Removed ? a_.outputs[order - kb.size()] : b_.outputs[order];
            // Only Changed items get the place in parentheses. Added and Removed ones already show
            // it as their value.
            if (c.kind == ChangeKind::Changed) c.item += " (" + OutputPlace(o) + ")";
            result_.changes.push_back(std::move(c));
        }
    }

    void ControlRows(Section s, const std::array<ControlRow, kControlCount>& ra,
                     const std::array<ControlRow, kControlCount>& rb) {
        // Controls and alarms keep their texts in separate tables with the same record layout.
        const size_t first = s == Section::Controls ? offsets::kControlTexts : offsets::kAlarmTexts;
        for (size_t i = 0; i < ra.size(); ++i) {
            MarkRead(first + offsets::kTextRecordSize * i, offsets::kTextSize);
            // The item shows B's row number.
            const std::string item = Pad3(rb[i].number);
            AddText(s, item, Caption(kTextText), ra[i].text, rb[i].text);
            // Kind and output list follow from the outputs; they are shown here because
            // this is where the technician looks for what a control drives.
            if (ra[i].outputs != rb[i].outputs) {
                // The output lists are compared as whole strings.
                Add(s, ChangeKind::Changed, item, Caption(741), ra[i].outputs, rb[i].outputs);
            }
        }
    }

    // --- The small tables ------------------------------------------------------------

    void ManualAlarms() {
        // Marks, for each manual alarm, its text record and its number byte.
        for (int i = 0; i < kManualAlarmCount; ++i) {
            MarkRead(offsets::kManualAlarmTexts + offsets::kTextRecordSize * i, offsets::kTextSize);
            MarkRead(offsets::kManualAlarmNumbers + i, 1);
            const ManualAlarm &ma = a_.manualAlarms[i], &mb = b_.manualAlarms[i];
            const std::string item = std::to_string(i + 1);
            if (ma.Used() != mb.Used()) {
                const ManualAlarm& m = mb.Used() ? mb : ma;
                // The number, followed by the trimmed text in quotes.
                const std::string shown = std::to_string(m.number) + " \"" + Trimmed(m.text) + "\"";
                Add(Section::ManualAlarms, mb.Used() ? ChangeKind::Added : ChangeKind::Removed,
                    item, "", mb.Used() ? "" : shown, mb.Used() ? shown : "");
                continue;
            }
            AddField(Section::ManualAlarms, item, Caption(kTextNumber), std::to_string(ma.number),
                     std::to_string(mb.number), ma.number, mb.number);
            // Same rule as for groups: for an alarm that neither file uses, padding-only
            // differences in the text are skipped.
            if (ma.Used() || Trimmed(ma.text) != Trimmed(mb.text)) {
                AddText(Section::ManualAlarms, item, Caption(kTextText), ma.text, mb.text);
            }
        }
    }

    void InfoTexts() {
        // Each text is compared whole with AddText, and its item is InfoTextCaption(k).
        MarkRead(offsets::kInfoTexts, offsets::kInfoTextSize * kInfoTextCount);
        for (int k = 1; k <= kInfoTextCount; ++k) {
            AddText(Section::InfoTexts, std::string(InfoTextCaption(k)), Caption(kTextText),
                    a_.infoTexts[k - 1], b_.infoTexts[k - 1]);
        }
    }

    // Entries are compared by index. An entry inserted in B shows as a change to each entry after
    // it, plus one Added entry at the end.
    void TimeProgram() {
        const auto &ea = a_.timeProgram.entries, &eb = b_.timeProgram.entries;
        const size_t n = std::max(ea.size(), eb.size());
        // The entries and the 255 that ends them.
        MarkRead(offsets::kTimeProgram, 3 * std::min<size_t>(n + 1, kMaxTimeEntries));
        auto shown = [](const TimeEntry& t) { return t.TimeText() + " " + t.DayText(); };
        for (size_t i = 0; i < n; ++i) {
            const std::string item = std::to_string(i + 1);
            if (i >= ea.size()) {
                Add(Section::TimeProgram, ChangeKind::Added, item, "", "", shown(eb[i]));
            } else if (i >= eb.size()) {
                Add(Section::TimeProgram, ChangeKind::Removed, item, "", shown(ea[i]), "");
            } else if (ea[i].hour != eb[i].hour || ea[i].minute != eb[i].minute ||
                       ea[i].day != eb[i].day) {
                // The stored day number is shown in parentheses, so two days with the same DayText
                // but different stored values still differ on screen.
                Add(Section::TimeProgram, ChangeKind::Changed, item, Caption(kTextEntry),
                    shown(ea[i]) + " (" + std::to_string(ea[i].day) + ")",
                    shown(eb[i]) + " (" + std::to_string(eb[i].day) + ")");
            }
        }
    }

    static std::string StartShown(const StartField& f) {
        // A check box shows "[x]" or "[ ]", a box group one digit per box, and loop choices their
        // names joined by commas. Every other kind shows its text.
        switch (f.kind) {
            case StartFieldKind::CheckBox:
                return f.ticked ? "[x]" : "[ ]";
            case StartFieldKind::BoxGroup: {
                std::string s;
                for (bool b : f.boxes) s += b ? '1' : '0';
                return s;
            }
            case StartFieldKind::LoopChoices: {
                std::string s;
                for (const std::string& l : f.loops) s += (s.empty() ? "" : ", ") + l;
                return s;
            }
            default:
                return f.text;
        }
    }

    void StartValues() {
        // Fields are decoded from the raw images and paired by index, only up to the shorter list.
        const std::vector<StartField> fa = DecodeStartValues(ia_), fb = DecodeStartValues(ib_);
        for (size_t i = 0; i < fa.size() && i < fb.size(); ++i) {
            for (uint32_t o : fa[i].offsets) MarkRead(o, 1);
            // The project name is compared whole with the file's header.
            if (fa[i].caption == 1084 || fa[i].raw == fb[i].raw) continue;
            const std::string sa = StartShown(fa[i]), sb = StartShown(fb[i]);
            const bool same = sa == sb;
            // The item is the caption of the field's frame. When both fields display the same,
            // their raw bytes are shown in decimal instead.
            Add(Section::StartValues, ChangeKind::Changed, Caption(fa[i].frame),
                Caption(fa[i].caption), same ? ByteList(fa[i].raw, 0, fa[i].raw.size(), false) : sa,
                same ? ByteList(fb[i].raw, 0, fb[i].raw.size(), false) : sb);
        }
    }

    void SummerTime() {
        // Years are compared on the stored dates. The values shown are the start and end texts
        // from the summer time table.
        MarkRead(kSummerTableOffset, kSummerTableSize);
        const auto ra = ReadSummerRecords(ia_), rb = ReadSummerRecords(ib_);
        const auto ta = ReadSummerTable(ia_), tb = ReadSummerTable(ib_);
        for (int y = 0; y < kSummerYears; ++y) {
            const auto& [x, z] = std::tie(ra[y], rb[y]);
            if (std::tie(x.startDay, x.startMonth, x.startYear, x.endDay, x.endMonth, x.endYear) ==
                std::tie(z.startDay, z.startMonth, z.startYear, z.endDay, z.endMonth, z.endYear)) {
                continue;
            }
            Add(Section::SummerTime, ChangeKind::Changed, std::to_string(y + 1) + ".",
                Caption(709) + " - " + Caption(710), ta[y].start + " - " + ta[y].end,
                tb[y].start + " - " + tb[y].end);
        }
    }

    // --- Bytes ------------------------------------------------------------------------

    void UnreadBytes() {
        // The panel build-up: read by the build-up window, not by the installation model.
        struct Named {
            size_t offset, size;
            int text;
            int number;  // bus table number, 0 for the others
        };
        // These ranges are reported by name, and the bus tables are numbered 1 to 3 in the item.
        static constexpr Named kNamed[] = {
            {12650, 36, kTextBusTable, 1},       {12696, 36, kTextBusTable, 2},
            {12742, 36, kTextBusTable, 3},       {245899, 1, kTextSupply, 0},
            {245900, 1, kTextOperatingPanel, 0}, {245902, 15, kTextSlots, 0},
            {245917, 4, kTextRingPositions, 0},  {246915, 1, kTextBattery, 0},
        };
        for (const Named& n : kNamed) {
            bool differ = false;
            // Only bytes not yet marked count as differing, so bytes that another table has read
            // are not reported twice. The whole range is then marked, so the scan below never
            // repeats it. Its bytes are shown in decimal.
            for (size_t i = n.offset; i < n.offset + n.size; ++i) {
                // The time programme may run into the bus tables; there it counts once.
                if (!read_[i] && ia_[i] != ib_[i]) differ = true;
            }
            MarkRead(n.offset, n.size);
            if (!differ) continue;
            std::string item = Caption(kTextBuildUp) + ": " + Caption(n.text);
            if (n.number) item += " " + std::to_string(n.number);
            Change c;
            c.section = Section::Bytes;
            c.kind = ChangeKind::Changed;
            c.item = std::move(item);
            c.field = Caption(kTextOffset) + " " + std::to_string(n.offset);
            c.before = ByteList(ia_, n.offset, n.size, false);
            c.after = ByteList(ib_, n.offset, n.size, false);
            c.offset = static_cast<long>(n.offset);
            result_.changes.push_back(std::move(c));
        }
        // Everything else that differs: in ranges, a few bytes of sameness apart joined.
        constexpr size_t kJoin = 4, kShown = 16;
        for (size_t i = 0; i < kImageSize; ++i) {
            if (read_[i] || ia_[i] == ib_[i]) continue;
            size_t end = i + 1, last = i;
            // Stops at a byte that has been read, so a range never spans across one.
            while (end < kImageSize && end <= last + kJoin) {
                if (!read_[end] && ia_[end] != ib_[end]) last = end;
                if (read_[end]) break;
                ++end;
            }
            const size_t count = last - i + 1;
            Change c;
            c.section = Section::Bytes;
            c.kind = ChangeKind::Changed;
            c.item = Caption(kTextUnread);
            c.field = Caption(kTextOffset) + " " + std::to_string(i) +
                      (count > 1 ? "-" + std::to_string(last) : "");
            const std::string more = count > kShown ? " ..." : "";
            c.before = ByteList(ia_, i, std::min(count, kShown), true) + more;
            c.after = ByteList(ib_, i, std::min(count, kShown), true) + more;
            c.offset = static_cast<long>(i);
            result_.changes.push_back(std::move(c));
            // The loop continues after the end of the range.
            i = last;
        }
    }

    const Installation &a_, &b_;
    Bytes ia_, ib_;
    std::vector<bool> read_;  // bytes the comparison of the tables has looked at
    Comparison result_;
};

}  // namespace

Comparison CompareInstallations(const Installation& a, const Installation& b) {
    // An installation without an image gives an empty comparison, with no changes.
    if (!a.image || !b.image) return {};
    return Comparer(a, b).Run();
}

std::string SectionTitle(Section s) {
    // Indexed by the Section value, so the order of this table must follow the enum.
    static constexpr int kTitle[kSectionCount] = {kTextFile,
                                                  kTextLinesSection,
                                                  kTextElements,
                                                  kTextGroups,
                                                  17,
                                                  18,
                                                  kTextControls,
                                                  kTextAlarms,
                                                  19,
                                                  22,
                                                  20,
                                                  1094,
                                                  21,
                                                  kTextBytes};
    return LangText(kTitle[static_cast<int>(s)]);
}

std::string_view SectionKey(Section s) {
    // Fixed keys that do not depend on the language, in Section order.
    static constexpr std::string_view kKey[kSectionCount] = {
        "file",        "lines",       "elements",   "groups",       "links",
        "outputs",     "controls",    "alarms",     "manualAlarms", "infoTexts",
        "timeProgram", "startValues", "summerTime", "bytes"};
    return kKey[static_cast<int>(s)];
}

std::string KindText(ChangeKind k) {
    // Indexed by the ChangeKind value, in the order of the enum.
    static constexpr int kText[] = {kTextAdded,   kTextRemoved, kTextChanged,    kTextMoved,
                                    kTextRetyped, kTextRenamed, kTextReaddressed};
    return LangText(kText[static_cast<int>(k)]);
}

std::string_view KindKey(ChangeKind k) {
    // Fixed keys that do not depend on the language, in ChangeKind order.
    static constexpr std::string_view kKey[] = {"added",   "removed", "changed",    "moved",
                                                "retyped", "renamed", "readdressed"};
    return kKey[static_cast<int>(k)];
}

std::string LineHeading(int line) {
    const int place = (line - 1) / kLinesPerPlace + 1, inPlace = (line - 1) % kLinesPerPlace + 1;
    return Caption(kTextLine) + " " + std::to_string(line) + " (" + Caption(kTextPlace) + " " +
           std::to_string(place) + ", AS " + std::to_string(inPlace) + ")";
}

std::string ElementPlace(int line, int pos) {
    // Same arithmetic as LineHeading, without the line number and parentheses, followed by the
    // position caption and pos.
    const int place = (line - 1) / kLinesPerPlace + 1, inPlace = (line - 1) % kLinesPerPlace + 1;
    return Caption(kTextPlace) + " " + std::to_string(place) + " AS " + std::to_string(inPlace) +
           " " + Caption(kTextPos) + " " + std::to_string(pos);
}

}  // namespace merlux::compare
