// merlux-cli dump FILE: the installation model of a programming file as one JSON object
// (keys in README.md, "Programming files and examples"). A rejected file prints the
// program's file error on stderr, exits 2 and prints nothing on stdout.
#include <iostream>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "model/Decoders.h"
#include "model/ProgrammingFile.h"
#include "model/StartValues.h"
#include "model/SummerTime.h"

namespace merlux::cli {
namespace {

using Json = nlohmann::ordered_json;

template <typename Container>
Json Strings(const Container& c) {
    Json a = Json::array();
    for (const auto& s : c) a.push_back(s);
    return a;
}

Json ControlRows(const std::array<ControlRow, 255>& rows) {
    Json a = Json::array();
    for (const ControlRow& r : rows) {
        a.push_back({{"index", r.index},
                     {"number", r.number},
                     {"text", r.text},
                     {"kind", r.KindText()},
                     {"outputs", r.outputs}});
    }
    return a;
}

Json Dump(const Installation& m) {
    const HeaderValues& h = m.header;
    Json j;
    j["file"] = {{"path", m.path.string()},
                 {"version", h.fileVersion},
                 {"panelTypeByte", h.panelTypeByte},
                 {"panelType", h.panelType},
                 {"groupBase", h.groupBase},
                 {"controlBase", h.controlBase},
                 {"alarmBase", h.alarmBase},
                 {"installationName", h.installationName}};
    Json places = Json::array();
    for (const Place& p : m.places) {
        Json lines = Json::array();
        for (int j2 = 1; j2 <= kLinesPerPlace; ++j2) {
            const Line& l = m.LineAt(kLinesPerPlace * (p.place - 1) + j2);
            lines.push_back({{"line", l.line},
                             {"lineInPlace", l.lineInPlace},
                             {"count", l.count},
                             {"kind", l.kind},
                             {"kindName", l.kindName}});
        }
        places.push_back(
            {{"place", p.place}, {"type", p.type}, {"moduleName", p.moduleName}, {"lines", lines}});
    }
    j["places"] = places;
    Json elements = Json::array();
    for (const Element& e : m.elements) {
        elements.push_back({{"line", e.line},
                            {"pos", e.pos},
                            {"type", e.type},
                            {"typeName", e.TypeName()},
                            {"short", e.ShortName()},
                            {"text", e.text},
                            {"groupRaw", e.groupRaw},
                            {"number", e.number},
                            {"addr", e.addr},
                            {"paramA", e.paramA},
                            {"paramB", e.paramB},
                            {"paramAName", ParamAName(e.paramA)},
                            {"paramBName", ParamBName(e.paramB)}});
    }
    j["elements"] = elements;
    j["typeCounts"] = m.typeCounts;
    j["elementTotal"] = m.elementTotal;
    j["ungrouped"] = m.ungrouped;
    Json groups = Json::array();
    for (const GroupRow& g : m.groups) {
        groups.push_back({{"index", g.index}, {"raw", g.raw}, {"columns", Strings(g.columns)}});
    }
    j["groups"] = groups;
    j["freeGroups"] = m.freeGroups;
    j["usedGroups"] = m.usedGroups;
    Json links = Json::array();
    for (const ControlLink& l : m.links) {
        if (!l.InUse()) continue;
        links.push_back({{"number", l.number}, {"raw", l.raw}, {"columns", Strings(l.columns)}});
    }
    j["controlLinks"] = links;
    j["linkCount"] = m.linkCount;
    Json outputs = Json::array();
    for (const OutputRecord& o : m.outputs) {
        outputs.push_back({{"number", o.number}, {"name", o.name}, {"view", Strings(o.view)}});
    }
    j["outputs"] = outputs;
    Json elementOutputs = Json::array();
    for (const ElementOutput& e : m.elementOutputs) elementOutputs.push_back(Strings(e));
    j["elementOutputs"] = elementOutputs;
    j["controls"] = ControlRows(m.controls);
    j["alarms"] = ControlRows(m.alarms);
    Json manual = Json::array();
    for (const ManualAlarm& a : m.manualAlarms) {
        manual.push_back({{"number", a.number}, {"text", a.text}});
    }
    j["manualAlarms"] = manual;
    j["infoTexts"] = Strings(m.infoTexts);
    Json entries = Json::array();
    for (const TimeEntry& t : m.timeProgram.entries) {
        entries.push_back({{"time", t.TimeText()}, {"day", t.DayText()}});
    }
    j["timeProgram"] = {{"complete", m.timeProgram.complete}, {"entries", entries}};
    const auto bytes = m.image->Bytes();
    Json start = Json::object();
    for (const auto& [key, value] : StartValuesDump(bytes)) {
        std::visit([&](const auto& v) { start[key] = v; }, value);
    }
    j["startValues"] = start;
    Json summer = Json::array();
    for (const SummerRow& r : ReadSummerTable(bytes)) {
        summer.push_back({{"start", r.start}, {"end", r.end}});
    }
    j["summerTime"] = summer;
    Json detectors = Json::array();
    for (const DetectorRow& d : m.detectorList) {
        detectors.push_back({{"group", d.group}, {"element", d.element}, {"text", d.text}});
    }
    j["detectorList"] = detectors;
    return j;
}

int RunDump(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        std::cerr << "usage: merlux-cli dump FILE\n";
        return kExitUsage;
    }
    const LoadResult r = OpenProgrammingFile(args[0]);
    if (!r.Ok()) {
        std::cerr << r.failure->Message() << "\n"
                  << "merlux-cli dump: " << args[0] << ": " << r.failure->reason << "\n";
        return kExitFailed;
    }
    std::cout << Dump(*r.installation).dump(1, ' ', false, Json::error_handler_t::replace)
              << "\n";
    return kExitOk;
}

Register reg{{"dump", "dump FILE      print the installation model of a programming file as JSON",
              RunDump}};

}  // namespace
}  // namespace merlux::cli
