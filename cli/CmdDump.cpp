// merlux-cli dump FILE: the installation model of a programming file as one JSON object
// (keys in README.md, "Programming files and examples"). A rejected file prints the
// program's file error on stderr, exits 2 and prints nothing on stdout.
#include <charconv>
#include <concepts>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "base/CodePage.h"
#include "model/Decoders.h"
#include "model/ProgrammingFile.h"
#include "model/StartValues.h"
#include "model/SummerTime.h"

namespace merlux::cli {
namespace {

// JSON written as it goes, to stdout in pieces: no tree of the model and no whole text of
// it in memory. The layout is that of a pretty-printed JSON tree with one blank an indent
// level: members one a line, ": " after keys, "{}" and "[]" for empty ones.
class JsonOut {
  public:
    ~JsonOut() { Flush(); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view key) {
        Next();
        String(key);
        out_ += ": ";
        afterKey_ = true;
    }

    void Value(std::string_view s) {
        Next();
        String(s);
    }
    void Value(const std::string& s) { Value(std::string_view(s)); }
    void Value(const char* s) { Value(std::string_view(s)); }
    void Value(bool b) {
        Next();
        out_ += b ? "true" : "false";
    }
    template <std::integral T>
    void Value(T n) {
        Next();
        char buf[24];
        out_.append(buf, std::to_chars(buf, buf + sizeof buf, n).ptr);
    }
    template <typename Range>
    requires requires(const Range& r) {
        r.begin();
        r.end();
    }
    void Value(const Range& items) {
        BeginArray();
        for (const auto& item : items) Value(item);
        EndArray();
    }
    template <typename T>
    void Member(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

  private:
    void Open(char bracket) {
        Next();
        out_ += bracket;
        empty_.push_back(true);
    }
    void Close(char bracket) {
        const bool wasEmpty = empty_.back();
        empty_.pop_back();
        if (!wasEmpty) {
            out_ += '\n';
            out_.append(empty_.size(), ' ');
        }
        out_ += bracket;
        if (empty_.empty()) out_ += '\n';
        if (out_.size() >= kFlushAt) Flush();
    }
    // Before a value: the separator and indent of a new member, unless it follows its key.
    void Next() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (empty_.empty()) return;
        out_ += empty_.back() ? "\n" : ",\n";
        empty_.back() = false;
        out_.append(empty_.size(), ' ');
    }
    // Escaped as JSON escapes strings; a malformed UTF-8 byte becomes U+FFFD.
    void String(std::string_view utf8) {
        out_ += '"';
        for (size_t i = 0; i < utf8.size();) {
            const char32_t c = NextUtf8(utf8, i);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\b':
                    out_ += "\\b";
                    break;
                case '\f':
                    out_ += "\\f";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        static constexpr char kHex[] = "0123456789abcdef";
                        out_ += "\\u00";
                        out_ += kHex[c >> 4];
                        out_ += kHex[c & 0xF];
                    } else {
                        AppendUtf8(out_, c);
                    }
            }
        }
        out_ += '"';
    }
    void Flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

    static constexpr size_t kFlushAt = 64 * 1024;
    std::string out_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
    bool afterKey_ = false;
};

void ControlRows(JsonOut& j, const std::array<ControlRow, 255>& rows) {
    j.BeginArray();
    for (const ControlRow& r : rows) {
        j.BeginObject();
        j.Member("index", r.index);
        j.Member("number", r.number);
        j.Member("text", r.text);
        j.Member("kind", r.KindText());
        j.Member("outputs", r.outputs);
        j.EndObject();
    }
    j.EndArray();
}

void Dump(JsonOut& j, const Installation& m) {
    const HeaderValues& h = m.header;
    j.BeginObject();
    j.Key("file");
    j.BeginObject();
    j.Member("path", m.path.string());
    j.Member("version", h.fileVersion);
    j.Member("panelTypeByte", h.panelTypeByte);
    j.Member("panelType", h.panelType);
    j.Member("groupBase", h.groupBase);
    j.Member("controlBase", h.controlBase);
    j.Member("alarmBase", h.alarmBase);
    j.Member("installationName", h.installationName);
    j.EndObject();

    j.Key("places");
    j.BeginArray();
    for (const Place& p : m.places) {
        j.BeginObject();
        j.Member("place", p.place);
        j.Member("type", p.type);
        j.Member("moduleName", p.moduleName);
        j.Key("lines");
        j.BeginArray();
        for (int n = 1; n <= kLinesPerPlace; ++n) {
            const Line& l = m.LineAt(kLinesPerPlace * (p.place - 1) + n);
            j.BeginObject();
            j.Member("line", l.line);
            j.Member("lineInPlace", l.lineInPlace);
            j.Member("count", l.count);
            j.Member("kind", l.kind);
            j.Member("kindName", l.kindName);
            j.EndObject();
        }
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();

    j.Key("elements");
    j.BeginArray();
    for (const Element& e : m.elements) {
        j.BeginObject();
        j.Member("line", e.line);
        j.Member("pos", e.pos);
        j.Member("type", e.type);
        j.Member("typeName", e.TypeName());
        j.Member("short", e.ShortName());
        j.Member("text", e.text);
        j.Member("groupRaw", e.groupRaw);
        j.Member("number", e.number);
        j.Member("addr", e.addr);
        j.Member("paramA", e.paramA);
        j.Member("paramB", e.paramB);
        j.Member("paramAName", ParamAName(e.paramA));
        j.Member("paramBName", ParamBName(e.paramB));
        j.EndObject();
    }
    j.EndArray();
    j.Member("typeCounts", m.typeCounts);
    j.Member("elementTotal", m.elementTotal);
    j.Member("ungrouped", m.ungrouped);

    j.Key("groups");
    j.BeginArray();
    for (const GroupRow& g : m.groups) {
        j.BeginObject();
        j.Member("index", g.index);
        j.Member("raw", g.raw);
        j.Member("columns", g.columns);
        j.EndObject();
    }
    j.EndArray();
    j.Member("freeGroups", m.freeGroups);
    j.Member("usedGroups", m.usedGroups);

    j.Key("controlLinks");
    j.BeginArray();
    for (const ControlLink& l : m.links) {
        if (!l.InUse()) continue;
        j.BeginObject();
        j.Member("number", l.number);
        j.Member("raw", l.raw);
        j.Member("columns", l.columns);
        j.EndObject();
    }
    j.EndArray();
    j.Member("linkCount", m.linkCount);

    j.Key("outputs");
    j.BeginArray();
    for (const OutputRecord& o : m.outputs) {
        j.BeginObject();
        j.Member("number", o.number);
        j.Member("name", o.name);
        j.Member("view", o.view);
        j.EndObject();
    }
    j.EndArray();
    j.Member("elementOutputs", m.elementOutputs);
    j.Key("controls");
    ControlRows(j, m.controls);
    j.Key("alarms");
    ControlRows(j, m.alarms);

    j.Key("manualAlarms");
    j.BeginArray();
    for (const ManualAlarm& a : m.manualAlarms) {
        j.BeginObject();
        j.Member("number", a.number);
        j.Member("text", a.text);
        j.EndObject();
    }
    j.EndArray();
    j.Member("infoTexts", m.infoTexts);

    j.Key("timeProgram");
    j.BeginObject();
    j.Member("complete", m.timeProgram.complete);
    j.Key("entries");
    j.BeginArray();
    for (const TimeEntry& t : m.timeProgram.entries) {
        j.BeginObject();
        j.Member("time", t.TimeText());
        j.Member("day", t.DayText());
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();

    const auto bytes = m.image->Bytes();
    j.Key("startValues");
    j.BeginObject();
    for (const auto& [key, value] : StartValuesDump(bytes)) {
        j.Key(key);
        std::visit([&](const auto& v) { j.Value(v); }, value);
    }
    j.EndObject();

    j.Key("summerTime");
    j.BeginArray();
    for (const SummerRow& r : ReadSummerTable(bytes)) {
        j.BeginObject();
        j.Member("start", r.start);
        j.Member("end", r.end);
        j.EndObject();
    }
    j.EndArray();

    j.Key("detectorList");
    j.BeginArray();
    for (const DetectorRow& d : m.detectorList) {
        j.BeginObject();
        j.Member("group", d.group);
        j.Member("element", d.element);
        j.Member("text", d.text);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

int RunDump(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        std::cerr << "usage: merlux-cli dump FILE\n";
        return kExitUsage;
    }
    const LoadResult r = OpenForCommand(args[0]);
    if (!r.Ok()) {
        std::cerr << r.failure->Message() << "\n"
                  << "merlux-cli dump: " << args[0] << ": " << r.failure->reason << "\n";
        return kExitFailed;
    }
    JsonOut out;
    Dump(out, *r.installation);
    return kExitOk;
}

Register reg{
    {"dump", "dump FILE      print the installation model of a programming file as JSON", RunDump}};

}  // namespace
}  // namespace merlux::cli
