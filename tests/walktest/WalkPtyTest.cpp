// The walk test end to end over a real pseudo-terminal: merlux-cli walktest record against
// merlux-panelsim playing the example visit fills the record beside the programming file, a
// second visit (ended by a signal) adds to it, and the report lists exactly the tested and
// untested detectors, read back with pdftotext, openpyxl and the status JSON.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using merlux::testing::Child;
using merlux::testing::Quoted;
using merlux::testing::RunShell;
using Addresses = std::set<std::string>;

const std::string kBin = std::string(MERLUX_BINARY_DIR) + "/bin/";

std::string Cli(const std::string& args) { return kBin + "merlux-cli " + args; }

// The example visit with its pauses shortened, so the test plays the committed script.
fs::path QuickScript(const fs::path& dir) {
    std::ifstream in(fs::path(MERLUX_SOURCE_DIR) / "examples" / "walktest.script");
    const fs::path out = dir / "visit1.script";
    std::ofstream o(out);
    for (std::string line; std::getline(in, line);) {
        o << (line.rfind("wait ", 0) == 0 ? "wait 150" : line) << "\n";
    }
    return out;
}

// Runs one visit: the panel on a fresh pseudo-terminal, the recorder on it until `end`.
void RunVisit(const fs::path& file, const std::vector<std::string>& panelArgs,
              const std::vector<std::string>& panelLines, const std::string& waitFor,
              const std::function<void(Child&)>& end, std::string& recorded) {
    std::vector<std::string> argv = {kBin + "merlux-panelsim", "--file", file.string()};
    argv.insert(argv.end(), panelArgs.begin(), panelArgs.end());
    Child panel(argv);
    const auto device = panel.ReadLine();
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");
    Child record({kBin + "merlux-cli", "walktest", "record", "--port", *device, "--file",
                  file.string(), "--technician", "M. Keller"});
    ASSERT_TRUE(record.WaitFor(R"({"t":"link","state":"online"})")) << record.Seen();
    for (const std::string& l : panelLines) panel.Send(l);
    ASSERT_TRUE(record.WaitFor(waitFor)) << record.Seen();
    end(record);
    ASSERT_TRUE(record.WaitFor(R"({"t":"summary")")) << record.Seen();
    EXPECT_EQ(record.Wait(), 0) << record.Seen();
    recorded = record.Seen();
    panel.Send("quit");
    panel.Wait();
}

Addresses TestedIn(const std::string& lines, const char* taken) {
    Addresses a;
    std::istringstream in(lines);
    for (std::string l; std::getline(in, l);) {
        if (l.find(R"({"t":"test")") == std::string::npos) continue;
        const auto j = nlohmann::json::parse(l);
        if (j["taken"] == taken) a.insert(j["address"].get<std::string>());
    }
    return a;
}

// Detector rows of a report text: address -> the status words of its row.
std::map<std::string, std::string> Rows(const std::string& text) {
    std::map<std::string, std::string> rows;
    const std::regex row(
        R"(^\s*(\d{3}/\d{3})\s.*?(bei diesem Besuch geprüft|früher in diesem Jahr geprüft|nie geprüft|in diesem Jahr noch offen|seit über einem Jahr nicht geprüft))");
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, row)) rows[m[1]] = m[2];
    }
    return rows;
}

TEST(WalkPty, TwoVisitsFillTheRecordAndTheReportListsExactlyWhatWasTested) {
    signal(SIGPIPE, SIG_IGN);
    const fs::path dir = fs::temp_directory_path() / ("merlux-walk-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "anlage1.big";
    fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file);
    const fs::path db = dir / "anlage1.walktest.db";

    // Visit 1: the example script, ended by Disconnect.
    std::string first;
    RunVisit(
        file, {"--script", QuickScript(dir).string()}, {}, R"("address":"010/003")",
        [](Child& r) { r.Send("Disconnect"); }, first);
    ASSERT_TRUE(fs::exists(db));
    const Addresses visit1 = {"009/001", "009/002", "009/003", "009/004", "009/005",
                              "009/006", "010/001", "010/002", "010/003"};
    EXPECT_EQ(TestedIn(first, "recorded"), visit1) << first;

    // Visit 2, typed at the panel: a detector that alarms twice counts once, a fire on a
    // group not in inspection is no test; the recorder ends on SIGTERM.
    std::string second;
    RunVisit(
        file, {},
        {"inspection group 10 on", "trigger 10 4", "inspection-alarm 10 4 off",
         "inspection-alarm 10 4 on", "trigger 12 1", "inspection group 14 on", "trigger 14 2",
         "trigger 14 4"},
        R"("address":"014/004")", [](Child& r) { r.Signal(SIGTERM); }, second);
    EXPECT_EQ(TestedIn(second, "recorded"), (Addresses{"010/004", "014/002", "014/004"})) << second;
    EXPECT_EQ(TestedIn(second, "repeated"), Addresses{"010/004"}) << "counted once per visit";
    EXPECT_NE(second.find(R"({"t":"fire","address":"012/001"})"), std::string::npos) << second;

    const Addresses tested = {"009/001", "009/002", "009/003", "009/004", "009/005", "009/006",
                              "010/001", "010/002", "010/003", "010/004", "014/002", "014/004"};
    const Addresses thisVisit = {"010/004", "014/002", "014/004"};

    // status --json: the same sets, two visits.
    const auto status = RunShell(Cli("walktest status " + Quoted(file.string()) + " --json"));
    ASSERT_EQ(status.exitCode, 0) << status.Output();
    const auto j = nlohmann::json::parse(status.out);
    EXPECT_EQ(j["visits"].size(), 2u);
    EXPECT_EQ(j["testedDetectors"].get<Addresses>(), tested);
    const Addresses untested = j["untestedDetectors"].get<Addresses>();
    EXPECT_EQ(j["tested"], tested.size());
    EXPECT_EQ(j["detectors"], tested.size() + untested.size());
    EXPECT_TRUE(untested.contains("012/001")) << "the fire";
    EXPECT_TRUE(untested.contains("010/005"));

    // The PDF: every detector of the file once on its group's page, with its status.
    const fs::path pdf = dir / "bericht.pdf";
    const auto report =
        RunShell(Cli("walktest report " + Quoted(file.string()) + " -o " + Quoted(pdf.string())));
    ASSERT_EQ(report.exitCode, 0) << report.Output();
    EXPECT_EQ(RunShell("qpdf --check " + Quoted(pdf.string())).exitCode, 0);
    const std::string text = RunShell("pdftotext -layout " + Quoted(pdf.string()) + " -").out;
    EXPECT_NE(text.find("M. Keller"), std::string::npos);
    const auto rows = Rows(text);
    Addresses pdfTested, pdfUntested, pdfThisVisit;
    for (const auto& [address, s] : rows) {
        (s.find("Besuch") != std::string::npos || s.find("früher") != std::string::npos
             ? pdfTested
             : pdfUntested)
            .insert(address);
        if (s.find("Besuch") != std::string::npos) pdfThisVisit.insert(address);
    }
    EXPECT_EQ(pdfTested, tested);
    EXPECT_EQ(pdfUntested, untested);
    EXPECT_EQ(pdfThisVisit, thisVisit) << "the report is about the last visit";

    // The workbook: the same rows.
    const fs::path xlsx = dir / "bericht.xlsx";
    ASSERT_EQ(
        RunShell(Cli("walktest report " + Quoted(file.string()) + " -o " + Quoted(xlsx.string())))
            .exitCode,
        0);
    const auto sheet =
        RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xlsx.py " +
                 Quoted(xlsx.string()));
    ASSERT_EQ(sheet.exitCode, 0) << sheet.Output();
    Addresses xlsxTested, xlsxUntested;
    for (const auto& r : nlohmann::json::parse(sheet.out)) {
        if (r.size() < 5 ||
            !std::regex_match(r[1].get<std::string>(), std::regex(R"(\d{3}/\d{3})")))
            continue;
        const std::string s = r[4];
        (s.find("nie") != std::string::npos ? xlsxUntested : xlsxTested)
            .insert(r[1].get<std::string>());
    }
    EXPECT_EQ(xlsxTested, tested);
    EXPECT_EQ(xlsxUntested, untested);
    fs::remove_all(dir);
}

}  // namespace
