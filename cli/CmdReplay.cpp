// merlux-cli replay CAPTURE --file FILE.big [--json]: plays a link capture (merlux-cli
// monitor --capture, or the traffic monitor's) through the link engine, the dispatcher and
// the live state offline, and prints the live state it ends in, the event log and the
// panel's values, so a problem on site can be looked at at the desk.
#include <iostream>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "base/Files.h"
#include "link/ModelInstallation.h"
#include "link/Replay.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"

namespace merlux::cli {
namespace {

using namespace merlux::link;
using Json = nlohmann::ordered_json;

constexpr const char* kUsage = "replay CAPTURE.pcapng --file FILE.big [--json]";

// Observer attached to the replay's link. It keeps every event-log line in the order it arrives
// and ignores the category. Both output forms print these lines after the replay has finished.
struct LogCollector : LinkObserver {
    std::vector<std::string> lines;
    void EventLogLine(LogCategory, const std::string& line) override { lines.push_back(line); }
};

// Whole seconds only: integer division drops the fraction, so 1 500 000 µs becomes second 1. The
// value is formatted in the local time zone as day.month.year hours:minutes:seconds, which is 19
// characters and fits the 32-byte buffer.
std::string TimeText(int64_t microseconds) {
    const std::time_t seconds = static_cast<std::time_t>(microseconds / 1000000);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &tm);
    return text;
}

// Every panel value that has one, by name ("PanelTexts[3]" for the indexed ones).
std::vector<std::pair<std::string, std::string>> Values(const PanelLink& link) {
    // The panel values are walked by their integer from 0 through EventCounter. PanelTexts is
    // asked for indices 0 to 10; every other value is asked for index 0 only. A value whose text
    // is empty is skipped, so values the panel never reported are left out.
    std::vector<std::pair<std::string, std::string>> out;
    for (int v = 0; v <= static_cast<int>(PanelValue::EventCounter); ++v) {
        const auto which = static_cast<PanelValue>(v);
        const int count = which == PanelValue::PanelTexts ? 11 : 1;
        for (int i = 0; i < count; ++i) {
            const std::string text = PanelValueText(link.Values(), which, i);
            if (text.empty()) continue;
            std::string name = PanelValueName(which);
            if (which == PanelValue::PanelTexts) name += "[" + std::to_string(i) + "]";
            out.emplace_back(name, text);
        }
    }
    return out;
}

// The capture is checked before the programming file is loaded. The replay then runs to the end,
// and only after that is anything printed.
int Run(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--file"}, {"--json"});
    if (!parsed.error.empty()) return UsageError("replay", kUsage, parsed.error);
    const std::string capturePath = *parsed.file;
    const std::optional<std::string> file = parsed.Value("--file");
    if (!file || file->empty()) return UsageError("replay", kUsage, "--file FILE.big is missing");

    // The whole capture is read into memory before it is parsed.
    const auto bytes = ReadWholeFile(capturePath);
    if (!bytes) return RefusedError("replay", capturePath + ": kann nicht gelesen werden");
    const CaptureReadResult capture = ReadCapture(*bytes);
    // A read error and a capture with no panel records both refuse the command. A truncated
    // capture only warns, and its complete records are still played.
    if (!capture.error.empty()) return RefusedError("replay", capturePath + ": " + capture.error);
    if (capture.records.empty()) {
        return RefusedError("replay", capturePath + ": enthält keinen Datenverkehr der Zentrale");
    }
    if (capture.truncated) {
        std::cerr << "merlux-cli replay: " << capturePath
                  << ": der Mitschnitt endet mitten in einem Datensatz; die Datensätze davor "
                     "werden abgespielt\n";
    }

    LoadResult loaded = OpenForCommand(*file);
    if (!loaded.Ok()) {
        return RefusedError("replay", *file + ": " + loaded.failure->Message() + " (" +
                                          loaded.failure->reason + ")");
    }
    // The installation is moved out of the load result. The overview trees and the facts are built
    // from it as locals declared before the replayer, so all of them exist for the whole replay.
    const merlux::Installation model = std::move(*loaded.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const ModelInstallation facts(model, trees);

    Replayer replayer(facts);
    PanelLink& link = replayer.Link();
    // Every event-log category is switched on, so the collector sees every line the replay
    // produces.
    link.SetEventLog(EventLogSettings::AllOn());
    LogCollector log;
    // The link is given log's address before Run, so lines from the first record are caught. It is
    // unsubscribed afterwards, before log, a local, goes out of scope.
    link.Subscribe(&log);
    const ReplayStats stats = replayer.Run(capture.records);
    link.Unsubscribe(&log);

    // This is the live state tree as it stands after the last record.
    const auto& categories = link.Live().Tree().Categories();
    if (parsed.Has("--json")) {
        // ordered_json keeps the keys in the order they are inserted, so the output reads in the
        // order built here.
        Json state = Json::array();
        for (const StateCategory& c : categories) {
            Json entries = Json::array();
            for (const StateEntry& e : c.entries)
                entries.push_back({{"key", e.key}, {"text", e.text}});
            state.push_back({{"category", c.key}, {"caption", c.text}, {"entries", entries}});
        }
        Json values = Json::object();
        // The indexed names such as "PanelTexts[3]" keep the eleven panel texts apart as separate
        // keys.
        for (const auto& [name, text] : Values(link)) values[name] = text;
        const Json out = {{"capture", capturePath},
                          {"records", stats.records},
                          {"lineBytes", stats.lineBytes},
                          {"telegrams", stats.telegramsDispatched},
                          {"from", TimeText(stats.firstMicroseconds)},
                          {"to", TimeText(stats.lastMicroseconds)},
                          {"link", LinkStateName(link.State())},
                          {"online", link.PanelOnline()},
                          {"values", values},
                          {"state", state},
                          {"log", log.lines}};
        // dump(1) indents each nesting level by one space.
        std::cout << out.dump(1) << "\n";
        return kExitOk;
    }

    std::cout << "Wiedergabe " << capturePath << "\n  " << stats.records << " Datensätze, "
              << stats.telegramsDispatched << " Telegramme der Zentrale, "
              << TimeText(stats.firstMicroseconds) << " bis " << TimeText(stats.lastMicroseconds)
              << "\n  Verbindung am Ende: " << LinkStateName(link.State())
              << (link.PanelOnline() ? " (Zentrale online)" : "") << "\n\nZustandsübersicht\n";
    for (const StateCategory& c : categories) {
        // A category with a parent key is indented two spaces deeper than a top-level one. Entries
        // always sit at six spaces.
        std::cout << (c.parentKey.empty() ? "  " : "    ") << c.text << "\n";
        for (const StateEntry& e : c.entries) std::cout << "      " << e.text << "\n";
    }
    std::cout << "\nEreignisprotokoll\n";
    // An empty log prints a placeholder, so the section is never blank.
    if (log.lines.empty()) std::cout << "  (keine Einträge)\n";
    for (const std::string& l : log.lines) std::cout << "  " << l << "\n";
    std::cout << "\nWerte der Zentrale\n";
    for (const auto& [name, text] : Values(link)) std::cout << "  " << name << ": " << text << "\n";
    return kExitOk;
}

Register reg{{"replay", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
