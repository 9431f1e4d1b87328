// The installation model field by field: for every kind of record the names of its fields
// and their order, as merlux-cli dump writes them (README.md, "Programming files and
// examples"). One place says what a record holds, so a writer walks every table the same
// way instead of spelling each one out.
//
// `Fields(out, record)` calls, in order,
//   out.Field(key, value)   for a value: a number, a flag, a text, or a range of them;
//   out.Record(key, record) for a nested record (its own Fields);
//   out.Records(key, rows)  for a list of records.
#pragma once

#include <ranges>
#include <span>
#include <variant>

#include "model/Installation.h"
#include "model/StartValues.h"
#include "model/SummerTime.h"

namespace merlux::records {

// The file's head: where it was read from and the header values.
struct File {
    const Installation& m;
};
// A place with its four lines.
struct PlaceLines {
    const Installation& m;
    const Place& place;
};
// The start values by their text numbers, each as the dump gives it.
struct StartValueSet {
    std::span<const uint8_t> image;
};

template <typename Out>
void Fields(Out& out, const File& f) {
    const HeaderValues& h = f.m.header;
    out.Field("path", f.m.path.string());
    out.Field("version", h.fileVersion);
    out.Field("panelTypeByte", h.panelTypeByte);
    out.Field("panelType", h.panelType);
    out.Field("groupBase", h.groupBase);
    out.Field("controlBase", h.controlBase);
    out.Field("alarmBase", h.alarmBase);
    out.Field("installationName", h.installationName);
}

template <typename Out>
void Fields(Out& out, const Line& l) {
    out.Field("line", l.line);
    out.Field("lineInPlace", l.lineInPlace);
    out.Field("count", l.count);
    out.Field("kind", l.kind);
    out.Field("kindName", l.kindName);
}

template <typename Out>
void Fields(Out& out, const PlaceLines& p) {
    out.Field("place", p.place.place);
    out.Field("type", p.place.type);
    out.Field("moduleName", p.place.moduleName);
    const auto first = static_cast<size_t>(kLinesPerPlace * (p.place.place - 1));
    out.Records("lines", std::span(p.m.lines).subspan(first, kLinesPerPlace));
}

template <typename Out>
void Fields(Out& out, const Element& e) {
    out.Field("line", e.line);
    out.Field("pos", e.pos);
    out.Field("type", e.type);
    out.Field("typeName", e.TypeName());
    out.Field("short", e.ShortName());
    out.Field("text", e.text);
    out.Field("groupRaw", e.groupRaw);
    out.Field("number", e.number);
    out.Field("addr", e.addr);
    out.Field("paramA", e.paramA);
    out.Field("paramB", e.paramB);
    out.Field("paramAName", ParamAName(e.paramA));
    out.Field("paramBName", ParamBName(e.paramB));
}

template <typename Out>
void Fields(Out& out, const GroupRow& g) {
    out.Field("index", g.index);
    out.Field("raw", g.raw);
    out.Field("columns", g.columns);
}

template <typename Out>
void Fields(Out& out, const ControlLink& l) {
    out.Field("number", l.number);
    out.Field("raw", l.raw);
    out.Field("columns", l.columns);
}

template <typename Out>
void Fields(Out& out, const OutputRecord& o) {
    out.Field("number", o.number);
    out.Field("name", o.name);
    out.Field("view", o.view);
}

template <typename Out>
void Fields(Out& out, const ControlRow& r) {
    out.Field("index", r.index);
    out.Field("number", r.number);
    out.Field("text", r.text);
    out.Field("kind", r.KindText());
    out.Field("outputs", r.outputs);
}

template <typename Out>
void Fields(Out& out, const ManualAlarm& a) {
    out.Field("number", a.number);
    out.Field("text", a.text);
}

template <typename Out>
void Fields(Out& out, const TimeEntry& t) {
    out.Field("time", t.TimeText());
    out.Field("day", t.DayText());
}

template <typename Out>
void Fields(Out& out, const TimeProgram& t) {
    out.Field("complete", t.complete);
    out.Records("entries", t.entries);
}

template <typename Out>
void Fields(Out& out, const StartValueSet& s) {
    for (const auto& [key, value] : StartValuesDump(s.image)) {
        std::visit([&](const auto& v) { out.Field(key, v); }, value);
    }
}

template <typename Out>
void Fields(Out& out, const SummerRow& r) {
    out.Field("start", r.start);
    out.Field("end", r.end);
}

template <typename Out>
void Fields(Out& out, const DetectorRow& d) {
    out.Field("group", d.group);
    out.Field("element", d.element);
    out.Field("text", d.text);
}

// The whole installation, table by table.
template <typename Out>
void Fields(Out& out, const Installation& m) {
    out.Record("file", File{m});
    out.Records("places", m.places | std::views::transform([&m](const Place& p) {
                              return PlaceLines{m, p};
                          }));
    out.Records("elements", m.elements);
    out.Field("typeCounts", m.typeCounts);
    out.Field("elementTotal", m.elementTotal);
    out.Field("ungrouped", m.ungrouped);
    out.Records("groups", m.groups);
    out.Field("freeGroups", m.freeGroups);
    out.Field("usedGroups", m.usedGroups);
    out.Records("controlLinks",
                m.links | std::views::filter([](const ControlLink& l) { return l.InUse(); }));
    out.Field("linkCount", m.linkCount);
    out.Records("outputs", m.outputs);
    out.Field("elementOutputs", m.elementOutputs);
    out.Records("controls", m.controls);
    out.Records("alarms", m.alarms);
    out.Records("manualAlarms", m.manualAlarms);
    out.Field("infoTexts", m.infoTexts);
    out.Record("timeProgram", m.timeProgram);
    const auto bytes = m.image->Bytes();
    out.Record("startValues", StartValueSet{bytes});
    out.Records("summerTime", ReadSummerTable(bytes));
    out.Records("detectorList", m.detectorList);
}

}  // namespace merlux::records
