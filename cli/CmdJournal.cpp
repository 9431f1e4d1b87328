// merlux-cli journal FILE.db [--since T] [--json]: the bridge's event journal as it lies on
// disk, oldest first: every event the bridge saw, published or not yet. T is an ISO time in
// UTC, as far as it is given ("2026-12-13", "2026-12-13T14:05"). Text: one event a line,
// sequence, time, kind, address, text and the state it led to, "*" before an event the
// broker has not acknowledged; --json: {"site":..., "events":[...]}, each event as
// published with "published" added. Opened read-only: a running bridge is not disturbed.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>

#include "Command.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "bridge/Journal.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = "journal FILE.db [--since YYYY-MM-DD[THH:MM[:SS]]] [--json]";

int Run(const std::vector<std::string>& args) {
    const ParsedArgs p = ParseArgs(args, {"--since"}, {"--json"});
    if (!p.error.empty()) return UsageError("journal", kUsage, p.error);
    if (!p.file) return UsageError("journal", kUsage, "FILE.db is needed");
    const std::string since = p.Value("--since").value_or("");
    static const std::regex iso(R"(\d{4}-\d{2}-\d{2}(T\d{2}(:\d{2}(:\d{2}(\.\d{1,3})?)?)?Z?)?)");
    if (!since.empty() && !std::regex_match(since, iso)) {
        return UsageError("journal", kUsage, "--since: an ISO time such as 2026-12-13T14:05");
    }
    store::Error error;
    auto journal = bridge::Journal::OpenForListing(*p.file, error);
    if (!journal) {
        return RefusedError("journal", LangTextOr(1554, "Das Journal kann nicht geöffnet werden") +
                                           ": " + error.message);
    }
    const auto events = journal->List(since);
    if (!journal->LastError().message.empty()) {
        return RefusedError("journal", journal->LastError().message);
    }
    if (p.Has("--json")) {
        std::string out = "{\"site\":" + JsonString(journal->Site()) + ",\"events\":[";
        for (size_t i = 0; i < events.size(); ++i) {
            std::string e = events[i].Payload();
            e.pop_back();
            out += (i ? "," : "") + e +
                   ",\"published\":" + (events[i].published ? "true" : "false") + "}";
        }
        std::fputs((out + "]}\n").c_str(), stdout);
        return kExitOk;
    }
    for (const bridge::JournalEvent& e : events) {
        const nlohmann::json j = nlohmann::json::parse(e.body, nullptr, false);
        auto field = [&](const char* k) {
            return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>()
                                                                      : std::string();
        };
        std::string line = std::string(e.published ? " " : "*") + std::to_string(e.seq) + "\t" +
                           e.time + "\t" + e.kind;
        if (j.is_object() && j.contains("come") && j["come"].is_boolean()) {
            line += j["come"].get<bool>() ? " +" : " -";
        }
        line += "\t" + field("address") + "\t" + field("text") + "\t" + field("state");
        if (!field("client").empty()) line += "\t" + field("client");
        if (!field("reason").empty()) line += "\t" + field("reason");
        std::fputs((line + "\n").c_str(), stdout);
    }
    return kExitOk;
}

Register reg{{"journal", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
