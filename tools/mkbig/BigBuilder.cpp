// Writes a programming file from its JSON description (see BigBuilder.h).
#include "tools/mkbig/BigBuilder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "base/CodePage.h"
#include "model/ProgImage.h"

namespace merlux::bigbuilder {

namespace o = merlux::offsets;
using nlohmann::json;

namespace {

// A missing key yields the fallback without a range check. A present key must be an integer from 0
// to 255. For example, "type": 300 throws "\"type\" = 300 does not fit a byte".
uint8_t ByteOf(const json& j, const char* key, int fallback = 0) {
    if (!j.contains(key)) return static_cast<uint8_t>(fallback);
    const auto& v = j.at(key);
    if (!v.is_number_integer()) throw BuildError(std::string("\"") + key + "\" is not a number");
    const long n = v.get<long>();
    if (n < 0 || n > 255) {
        throw BuildError(std::string("\"") + key + "\" = " + std::to_string(n) +
                         " does not fit a byte");
    }
    return static_cast<uint8_t>(n);
}

// There is no type check here. A non-numeric value makes get throw a json exception, which
// BuildImage reports as "bad description".
long LongOf(const json& j, const char* key, long fallback) {
    return j.contains(key) ? j.at(key).get<long>() : fallback;
}

// A missing key gives an empty text, which is written as padding only.
std::string TextOf(const json& j, const char* key) {
    return j.contains(key) ? j.at(key).get<std::string>() : std::string();
}

// "{line}", "{pos}" ... replaced by their values.
std::string Expand(std::string pattern, const std::map<std::string, long>& values) {
    // Tokens are replaced in map order, and unknown tokens stay as they are. For example, "Raum
    // {pos}" with pos 3 becomes "Raum 3".
    for (const auto& [name, value] : values) {
        const std::string token = "{" + name + "}";
        // The search resumes at the inserted digits. These cannot start a "{" token, so the loop
        // ends.
        for (size_t at = pattern.find(token); at != std::string::npos;
             at = pattern.find(token, at)) {
            pattern.replace(at, token.size(), std::to_string(value));
        }
    }
    return pattern;
}

// Day of week, 0 = Sunday (Sakamoto).
int Weekday(int y, int m, int d) {
    static constexpr int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 3) y -= 1;
    // For example, Weekday(2024, 3, 31) gives 0, a Sunday.
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

// This holds only for 31-day months. It steps back from the 31st by its weekday. In 2024, the 31st
// of October is a Thursday (4), so the result is 27.
int LastSunday(int year, int month) {
    const int last = 31;  // March and October
    return last - Weekday(year, month, last);
}

// Holds a zero-filled image of kImageSize bytes. Every write goes through Byte, so an offset past
// the end throws instead of growing the image.
class Writer {
  public:
    Writer() : img_(kImageSize, 0) {}

    void Byte(size_t off, uint8_t v) {
        if (off >= img_.size()) throw BuildError("offset " + std::to_string(off) + " outside");
        img_[off] = v;
    }
    // Stored big-endian: high byte first.
    void Word(size_t off, long v) {
        if (v < 0 || v > 0xFFFF)
            throw BuildError("value " + std::to_string(v) + " outside 16 bits");
        Byte(off, static_cast<uint8_t>(v >> 8));
        Byte(off + 1, static_cast<uint8_t>(v & 0xFF));
    }
    // The text is converted to the OEM code page, refused if longer than the field, then padded
    // with `pad`. For example, three bytes in a field of 5 get two pad bytes.
    void Oem(size_t off, std::string_view utf8, size_t len, char pad = ' ') {
        std::string bytes = Utf8ToOem(utf8);
        if (bytes.size() > len)
            throw BuildError("text longer than " + std::to_string(len) +
                             " bytes: " + std::string(utf8));
        bytes.resize(len, pad);
        for (size_t i = 0; i < len; ++i) Byte(off + i, static_cast<uint8_t>(bytes[i]));
    }
    // Same as Oem, but in Windows-1252 and always padded with blanks.
    void Ansi(size_t off, std::string_view utf8, size_t len) {
        std::string bytes = Utf8ToCp1252(utf8);
        if (bytes.size() > len) throw BuildError("text longer than " + std::to_string(len));
        bytes.resize(len, ' ');
        for (size_t i = 0; i < len; ++i) Byte(off + i, static_cast<uint8_t>(bytes[i]));
    }
    // Moves the image out, leaving the Writer empty.
    std::vector<uint8_t> Take() { return std::move(img_); }

  private:
    std::vector<uint8_t> img_;
};

struct PendingElement {
    uint8_t type = 0;
    std::string text;
    uint8_t group = 0;
    int number = -1;  // -1 = next number of the group
    uint8_t paramA = 0, paramB = 0;
};

PendingElement ElementFrom(const json& j) {
    PendingElement e;
    e.type = ByteOf(j, "type");
    e.text = TextOf(j, "text");
    e.group = ByteOf(j, "group");
    // An explicit number must fit a byte; -1 asks for automatic numbering when the element is
    // written.
    e.number = j.contains("number") ? ByteOf(j, "number") : -1;
    e.paramA = ByteOf(j, "paramA");
    e.paramB = ByteOf(j, "paramB");
    return e;
}

// Lines are collected first, 48 of them (12 places of 4 lines). Place records are written for all
// places, then elements in line order. perGroupCount receives how many elements name each group,
// for WriteGroups.
void WriteElements(const json& d, bool v1000, Writer& w, std::map<int, int>& perGroupCount) {
    std::map<int, int> nextNumber;
    int e = 0;
    // A panel of type 0 has only the elements of the first four places written, though all twelve
    // place records still are.
    const int placesRead = v1000 ? 4 : 12;
    std::vector<std::vector<PendingElement>> lines(48);
    std::vector<int> countOverride(48, -1);
    std::vector<uint8_t> kinds(48, 0);
    std::vector<uint8_t> placeTypes(12, 0);
    for (const json& pj : d.value("places", json::array())) {
        const long p = LongOf(pj, "place", 0);
        if (p < 1 || p > 12) throw BuildError("place " + std::to_string(p) + " outside 1 to 12");
        placeTypes[p - 1] = ByteOf(pj, "type");
        const json ls = pj.value("lines", json::array());
        if (ls.size() > 4) throw BuildError("a place has four lines");
        for (size_t j = 0; j < ls.size(); ++j) {
            const json& lj = ls[j];
            const int l = static_cast<int>(4 * (p - 1) + j);
            kinds[l] = ByteOf(lj, "kind");
            // The stored count then differs from the number of elements held.
            if (lj.contains("count")) countOverride[l] = ByteOf(lj, "count");
            for (const json& ej : lj.value("elements", json::array())) {
                lines[l].push_back(ElementFrom(ej));
            }
            // Generated elements follow the explicit ones on the same line. Types are cycled. With
            // firstGroup 5 and perGroup 127, i from 0 to 126 gets group 5 and i = 127 gets group
            // 6. firstGroup 0 leaves every element ungrouped.
            if (lj.contains("generate")) {
                const json& g = lj.at("generate");
                const long count = LongOf(g, "count", 0);
                const json types = g.value("types", json::array({2}));
                const std::string text = TextOf(g, "text");
                const long firstGroup = LongOf(g, "firstGroup", 0);
                const long perGroup = std::max(1L, LongOf(g, "perGroup", 127));
                for (long i = 0; i < count; ++i) {
                    PendingElement pe;
                    pe.type = static_cast<uint8_t>(
                        types[static_cast<size_t>(i) % types.size()].get<int>());
                    // A 1-based position that counts the elements already on the line, explicit
                    // ones included.
                    const long pos = static_cast<long>(lines[l].size()) + 1;
                    pe.group =
                        firstGroup == 0 ? 0 : static_cast<uint8_t>(firstGroup + i / perGroup);
                    pe.text = Expand(
                        text, {{"line", l + 1}, {"pos", pos}, {"place", p}, {"group", pe.group}});
                    pe.paramA = static_cast<uint8_t>(i % 43);
                    pe.paramB = static_cast<uint8_t>(i % 32);
                    lines[l].push_back(std::move(pe));
                }
            }
        }
    }
    for (int p = 1; p <= 12; ++p) {
        const size_t rec = o::kPlaces + o::kPlaceRecordSize * (p - 1);
        w.Byte(rec, placeTypes[p - 1]);
        for (int j = 1; j <= 4; ++j) {
            const int l = 4 * (p - 1) + j - 1;
            const size_t n = lines[l].size();
            // This check applies even when the count is overridden.
            if (n > 255) throw BuildError("line " + std::to_string(l + 1) + " holds over 255");
            const int count = countOverride[l] >= 0 ? countOverride[l] : static_cast<int>(n);
            w.Byte(rec + 2 * j - 1, static_cast<uint8_t>(count));
            w.Byte(rec + 2 * j, kinds[l]);
        }
    }
    for (int l = 0; l < 48; ++l) {
        if (l >= 4 * placesRead) break;
        for (PendingElement& pe : lines[l]) {
            // e counts elements across all lines and is the record index in each element region.
            if (e >= kMaxElements) {
                throw BuildError("more than " + std::to_string(kMaxElements) + " elements");
            }
            int number = pe.number;
            // Ungrouped elements get number 0. Otherwise the group's counter is raised first, so
            // the first automatic number is 1.
            if (number < 0) number = pe.group == 0 ? 0 : ++nextNumber[pe.group];
            if (number > 255) throw BuildError("group " + std::to_string(pe.group) + " is full");
            // An explicit number raises the counter but never lowers it, so explicit 10 followed
            // by an automatic element gives 11.
            if (pe.number >= 0 && pe.group != 0) {
                nextNumber[pe.group] = std::max(nextNumber[pe.group], number);
            }
            if (pe.group != 0) ++perGroupCount[pe.group];
            // Each element is written at index e in three parallel regions: type, address record,
            // and text. Address bytes 2 and 3 are not written here.
            w.Byte(o::kElementTypes + o::kElementTypeSize * e, pe.type);
            const size_t addr = o::kElementAddresses + o::kElementAddressSize * e;
            w.Byte(addr, pe.group);
            w.Byte(addr + 1, static_cast<uint8_t>(number));
            w.Byte(addr + 4, pe.paramA);
            w.Byte(addr + 5, pe.paramB);
            w.Oem(o::kElementTexts + o::kTextRecordSize * e, pe.text, o::kTextSize);
            ++e;
        }
    }
}

// Generated groups are made first. An explicit entry with the same index replaces the generated
// one whole, without merging. The map then writes records in index order.
void WriteGroups(const json& d, Writer& w, const std::map<int, int>& perGroupCount) {
    std::map<long, json> groups;
    if (d.contains("generateGroups")) {
        const json& g = d.at("generateGroups");
        const long count = LongOf(g, "count", 0);
        const std::string text = TextOf(g, "text");
        for (long i = 1; i <= count && i <= 255; ++i) {
            groups[i] = json{{"index", i},
                             {"text", Expand(text, {{"index", i}})},
                             {"kind", i % 3},
                             {"value5", i % 4},
                             {"option", i % 3}};
        }
    }
    // An entry without "index" gets 0, which the range check below refuses.
    for (const json& g : d.value("groups", json::array())) groups[LongOf(g, "index", 0)] = g;
    for (const auto& [index, g] : groups) {
        if (index < 1 || index > 255) throw BuildError("group index outside 1 to 255");
        const size_t rec = o::kGroupRecords + o::kGroupRecordSize * (index - 1);
        // The element count defaults to the elements naming the stored group byte, not the record
        // index, and is capped at 255.
        const uint8_t group = ByteOf(g, "group", static_cast<int>(index));
        int elements = 0;
        if (auto it = perGroupCount.find(group); it != perGroupCount.end()) elements = it->second;
        w.Byte(rec, group);
        w.Byte(rec + 1, ByteOf(g, "elements", std::min(elements, 255)));
        w.Byte(rec + 2, ByteOf(g, "flags"));
        w.Byte(rec + 3, ByteOf(g, "kind"));
        w.Byte(rec + 4, ByteOf(g, "value4"));
        w.Byte(rec + 5, ByteOf(g, "value5"));
        w.Byte(rec + 6, ByteOf(g, "flags2"));
        w.Byte(rec + 7, ByteOf(g, "option"));
        w.Byte(rec + 8, ByteOf(g, "value8"));
        w.Oem(o::kGroupTexts + o::kTextRecordSize * (index - 1), TextOf(g, "text"), o::kTextSize);
    }
}

// Index i, from 1 to 255, goes to record i-1 of the region at `base`.
void WriteTexts(const json& list, size_t base, Writer& w) {
    for (const json& t : list) {
        const long index = LongOf(t, "index", 0);
        if (index < 1 || index > 255) throw BuildError("index outside 1 to 255");
        w.Oem(base + o::kTextRecordSize * (index - 1), TextOf(t, "text"), o::kTextSize);
    }
}

// Generated links cover 1 to count, capped at 2000. Explicit links replace generated ones with the
// same number.
void WriteLinks(const json& d, Writer& w) {
    std::map<long, json> links;
    if (d.contains("generateLinks")) {
        static constexpr int kKinds[] = {9, 10, 11, 13, 14, 1, 2, 3};
        const long count = LongOf(d.at("generateLinks"), "count", 0);
        for (long i = 1; i <= count && i <= 2000; ++i) {
            links[i] = json{{"number", i},
                            {"kind", kKinds[i % 8]},
                            {"detail", i % 5},
                            {"delay", i % 58},
                            {"delay2", i % 7 == 0 ? 255 : i % 58},
                            {"source", i % 255 + 1},
                            {"source2", i % 10},
                            {"targetKind", i % 2},
                            {"target", (i * 7) % 255 + 1},
                            {"mode", i % 3},
                            {"extra", i % 4}};
        }
    }
    for (const json& l : d.value("links", json::array())) links[LongOf(l, "number", 0)] = l;
    for (const auto& [number, l] : links) {
        if (number < 1 || number > 2000) throw BuildError("link number outside 1 to 2000");
        const size_t rec = o::kControlLinks + o::kControlLinkSize * (number - 1);
        const char* keys[] = {"kind",    "detail",     "delay",  "delay2", "source",
                              "source2", "targetKind", "target", "mode",   "extra"};
        // The ten bytes follow the key order, and missing keys are written as 0.
        for (int b = 0; b < 10; ++b) w.Byte(rec + b, ByteOf(l, keys[b]));
    }
}

// Explicit outputs come first. Generation continues after them up to count; for example, 3
// explicit outputs with count 5 generate i = 4 and 5.
void WriteOutputs(const json& d, Writer& w) {
    std::vector<json> outputs = d.value("outputs", json::array()).get<std::vector<json>>();
    if (d.contains("generateOutputs")) {
        const long count = LongOf(d.at("generateOutputs"), "count", 0);
        for (long i = static_cast<long>(outputs.size()) + 1; i <= count && i <= 801; ++i) {
            const int type = static_cast<int>(i % 6);
            const int kind = static_cast<int>(i % 11);
            outputs.push_back(json{{"type", type},
                                   {"number", type == 2 ? (i % 12) + 1 : (i % 128) + 1},
                                   {"r3", type == 2 ? (i * 3) % 256 : 0},
                                   {"sourceKind", kind},
                                   {"source", i % 256},
                                   {"mode", i % 4},
                                   {"pulse", i % 4},
                                   {"option8", i % 3},
                                   {"option9", i % 2},
                                   {"r11", i % 9},
                                   {"r13", i % 7},
                                   {"option14", i % 3},
                                   {"option15", (i + 1) % 3}});
        }
    }
    // Explicit outputs are not capped above, so this is checked after generation.
    if (outputs.size() > 801) throw BuildError("more than 801 outputs");
    // Generation sets no "r10" or "r12", so these bytes stay 0 unless given.
    const char* keys[] = {"type", "number", "r3",      "sourceKind", "source",
                          "mode", "pulse",  "option8", "option9",    "r10",
                          "r11",  "r12",    "r13",     "option14",   "option15"};
    for (size_t i = 0; i < outputs.size(); ++i) {
        const json& out = outputs[i];
        // An output without "number" also counts as 0 and is refused.
        if (out.value("number", 0) == 0) throw BuildError("an output numbered 0 ends the table");
        const size_t rec = o::kOutputs + o::kOutputSize * i;
        for (int f = 0; f < 15; ++f) w.Byte(rec + f, ByteOf(out, keys[f]));
    }
}

}  // namespace

// Each year gives the day of the last Sunday in March and in October, the months 3 and 10, and the
// two-digit year twice. For example, 2024 gives 31, 27, 3, 10, 24, 24.
std::vector<uint8_t> SummerBytes(int firstYear) {
    std::vector<uint8_t> bytes;
    for (int y = firstYear; y < firstYear + 10; ++y) {
        const auto yy = static_cast<uint8_t>(y % 100);
        bytes.insert(bytes.end(), {static_cast<uint8_t>(LastSunday(y, 3)),
                                   static_cast<uint8_t>(LastSunday(y, 10)), 3, 10, yy, yy});
    }
    return bytes;
}

// Elements go before groups because groups take their default element counts from them. Patches go
// last so they override everything else.
std::vector<uint8_t> BuildImage(const json& d) {
    if (!d.is_object()) throw BuildError("the description is not a JSON object");
    Writer w;
    try {
        const uint8_t panelType = ByteOf(d, "panelType", 1);
        std::map<int, int> perGroupCount;
        WriteOutputs(d, w);  // record 801 reaches the header bytes written below
        WriteElements(d, panelType == 0, w, perGroupCount);
        WriteGroups(d, w, perGroupCount);
        WriteTexts(d.value("controls", json::array()), o::kControlTexts, w);
        WriteTexts(d.value("alarms", json::array()), o::kAlarmTexts, w);
        WriteLinks(d, w);
        w.Byte(o::kFileVersion, ByteOf(d, "version", 1));
        w.Byte(o::kPanelType, panelType);
        // The group base is stored as given, while the control and alarm bases are stored plus
        // one. For example, controlBase 0 is stored as 1.
        w.Word(o::kGroupBase, LongOf(d, "groupBase", 1));
        w.Word(o::kControlBase, LongOf(d, "controlBase", 0) + 1);
        w.Word(o::kAlarmBase, LongOf(d, "alarmBase", 0) + 1);
        // Unlike the other texts, the name is padded with NUL bytes.
        w.Oem(o::kInstallationName, TextOf(d, "installationName"), o::kInstallationNameMax, '\0');
        // Manual alarm texts are written in Windows-1252 via Ansi, not in the OEM code page.
        for (const json& a : d.value("manualAlarms", json::array())) {
            const long i = LongOf(a, "index", 0);
            if (i < 1 || i > 16) throw BuildError("manual alarm index outside 1 to 16");
            w.Byte(o::kManualAlarmNumbers + i - 1, ByteOf(a, "number"));
            w.Ansi(o::kManualAlarmTexts + o::kTextRecordSize * (i - 1), TextOf(a, "text"),
                   o::kTextSize);
        }
        const json info = d.value("infoTexts", json::array());
        if (info.size() > 8) throw BuildError("eight info texts at most");
        for (size_t k = 0; k < info.size(); ++k) {
            w.Oem(o::kInfoTexts + o::kInfoTextSize * k, info[k].get<std::string>(),
                  o::kInfoTextSize);
        }
        // Three bytes per entry. A 255 hour byte follows the last entry unless all 128 are used,
        // so an empty list writes only the 255.
        if (d.contains("timeProgram")) {
            const json& tp = d.at("timeProgram");
            if (tp.size() > 128) throw BuildError("128 time entries at most");
            size_t i = 0;
            for (; i < tp.size(); ++i) {
                w.Byte(o::kTimeProgram + 3 * i, ByteOf(tp[i], "hour"));
                w.Byte(o::kTimeProgram + 3 * i + 1, ByteOf(tp[i], "minute"));
                w.Byte(o::kTimeProgram + 3 * i + 2, ByteOf(tp[i], "day"));
            }
            if (i < 128) w.Byte(o::kTimeProgram + 3 * i, 255);
        }
        if (d.contains("summerTime")) {
            const auto bytes =
                SummerBytes(static_cast<int>(LongOf(d.at("summerTime"), "firstYear", 2024)));
            for (size_t i = 0; i < bytes.size(); ++i) w.Byte(o::kSummerTable + i, bytes[i]);
        }
        // Patch bytes go through Writer, so they cannot grow the image. A later patch overwrites
        // an earlier one.
        for (const json& p : d.value("patches", json::array())) {
            const long off = LongOf(p, "offset", -1);
            if (off < 0) throw BuildError("a patch without offset");
            const json bytes = p.value("bytes", json::array());
            for (size_t i = 0; i < bytes.size(); ++i) {
                const long v = bytes[i].get<long>();
                if (v < 0 || v > 255) throw BuildError("patch byte outside 0 to 255");
                w.Byte(static_cast<size_t>(off) + i, static_cast<uint8_t>(v));
            }
        }
    } catch (const json::exception& e) {
        throw BuildError(std::string("bad description: ") + e.what());
    }
    return w.Take();
}

std::vector<uint8_t> BuildImageFromText(std::string_view jsonText) {
    // Parsing does not throw: invalid text yields a discarded value. Comments in the JSON are
    // ignored.
    json d = json::parse(jsonText, nullptr, false, true);
    if (d.is_discarded()) throw BuildError("the description is not valid JSON");
    return BuildImage(d);
}

std::vector<uint8_t> BuildImageFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError("cannot read " + path);
    std::stringstream s;
    s << in.rdbuf();
    return BuildImageFromText(s.str());
}

// Unlike Writer, this grows the image with zeros when the bytes reach past its end.
void Patch(std::vector<uint8_t>& image, size_t offset, std::initializer_list<uint8_t> bytes) {
    if (offset + bytes.size() > image.size()) image.resize(offset + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(offset));
}

void PatchWord(std::vector<uint8_t>& image, size_t offset, uint16_t value) {
    // Big-endian: high byte first.
    Patch(image, offset, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value & 0xFF)});
}

void PatchOemText(std::vector<uint8_t>& image, size_t offset, std::string_view utf8, size_t length,
                  char pad) {
    std::string bytes = Utf8ToOem(utf8);
    // A longer text is cut to `length` bytes, and a shorter one is padded.
    bytes.resize(length, pad);
    if (offset + length > image.size()) image.resize(offset + length, 0);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(offset));
}

}  // namespace merlux::bigbuilder
