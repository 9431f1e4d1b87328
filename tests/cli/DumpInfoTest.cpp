// merlux-cli dump and info as a user runs them, on the examples and on rejected files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Files.h"
#include "base/LangText.h"
#include "tests/support/Process.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux {
namespace {

using nlohmann::json;
// Runs merlux-cli dump and info as child processes on the shipped examples and on files built or
// patched in the test. dump's JSON is checked key by key against the example's known contents, and
// its text must match a pretty-printed tree with one-blank indent, escapes included. Rejected,
// missing and non-programming files must give exit 2, an empty stdout and a German message on
// stderr, while --force opens a text file anyway. Help and usage are checked for every command
// that the help output lists. RunCli supplies the binary path, and ExpectStrings checks the
// fixed-width string arrays.
const std::filesystem::path kExamples = std::filesystem::path(MERLUX_SOURCE_DIR) / "examples";
const std::filesystem::path kCli = std::filesystem::path(MERLUX_BINARY_DIR) / "bin" / "merlux-cli";

// args is taken by value so the binary path can be put in front without touching the caller's
// vector.
testing::ProcessResult RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), kCli.string());
    return testing::Run(args);
}

// Asserts an array of exactly n entries, then checks that each entry is a string. A failed
// assertion ends only this helper.
void ExpectStrings(const json& a, size_t n) {
    ASSERT_TRUE(a.is_array());
    ASSERT_EQ(a.size(), n);
    for (const auto& s : a) EXPECT_TRUE(s.is_string());
}

TEST(CliTest, DumpFollowsTheContract) {
    const auto r = RunCli({"dump", (kExamples / "volmar3000.big").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json d = json::parse(r.out);
    // Every top-level key that dump is expected to write must be present, whatever its value.
    for (const char* key :
         {"file",         "places",    "elements",       "typeCounts",  "elementTotal",
          "ungrouped",    "groups",    "freeGroups",     "usedGroups",  "controlLinks",
          "linkCount",    "outputs",   "elementOutputs", "controls",    "alarms",
          "manualAlarms", "infoTexts", "timeProgram",    "startValues", "summerTime",
          "detectorList"}) {
        EXPECT_TRUE(d.contains(key)) << key;
    }
    const json& f = d["file"];
    EXPECT_EQ(f["panelType"], "Volmar 3000");
    EXPECT_EQ(f["panelTypeByte"], 1);
    EXPECT_EQ(f["version"], 3);
    EXPECT_EQ(f["installationName"], "KKH Südstadt");
    EXPECT_EQ(f["controlBase"], 0);
    ASSERT_EQ(d["places"].size(), 12u);
    for (const json& p : d["places"]) ASSERT_EQ(p["lines"].size(), 4u);
    EXPECT_EQ(d["places"][0]["lines"][0]["count"], 40);
    EXPECT_EQ(d["places"][4]["lines"][2]["kind"], 4);  // module type 2
    EXPECT_EQ(d["elements"].size(), 136u);
    const json& e = d["elements"][0];
    EXPECT_EQ(e["addr"], "001/001");
    EXPECT_EQ(e["short"], "OM");
    EXPECT_EQ(e["text"].get<std::string>().size(), 41u);  // 40 bytes, ü as two in UTF-8
    EXPECT_EQ(d["typeCounts"].size(), 18u);
    int sum = 0;
    for (const json& c : d["typeCounts"]) sum += c.get<int>();
    // elementTotal must equal the sum of the 18 per-type counts.
    EXPECT_EQ(d["elementTotal"], sum);
    // All 255 group rows are written, used or not, each with 9 raw values and 10 text columns.
    ASSERT_EQ(d["groups"].size(), 255u);
    for (const json& g : d["groups"]) {
        ASSERT_EQ(g["raw"].size(), 9u);
        ExpectStrings(g["columns"], 10);
    }
    // An unused group row: "0" in columns 1, 2 and 6, its 40 zero text bytes kept as U+0000.
    EXPECT_EQ(d["groups"][200]["columns"][0], "0");
    EXPECT_EQ(d["groups"][200]["columns"][5], "0");
    EXPECT_EQ(d["groups"][200]["columns"][9], std::string(40, '\0'));
    // The used-group count and the list of free groups together cover all 255 groups.
    EXPECT_EQ(d["usedGroups"].get<size_t>() + d["freeGroups"].size(), 255u);
    // linkCount must match the number of listed control links.
    EXPECT_EQ(d["controlLinks"].size(), d["linkCount"].get<size_t>());
    for (const json& l : d["controlLinks"]) {
        ASSERT_EQ(l["raw"].size(), 10u);
        ExpectStrings(l["columns"], 10);
    }
    for (const json& o : d["outputs"]) ExpectStrings(o["view"], 13);
    for (const json& eo : d["elementOutputs"]) ExpectStrings(eo, 6);
    EXPECT_EQ(d["controls"].size(), 255u);
    EXPECT_EQ(d["alarms"].size(), 255u);
    EXPECT_EQ(d["alarms"][0]["kind"], "1");
    EXPECT_EQ(d["manualAlarms"].size(), 16u);
    EXPECT_EQ(d["manualAlarms"][0]["text"].get<std::string>().substr(0, 8), "Räumung");
    ExpectStrings(d["infoTexts"], 8);
    EXPECT_TRUE(d["timeProgram"]["complete"]);
    EXPECT_EQ(d["timeProgram"]["entries"][0]["time"], "06:00");
    EXPECT_EQ(d["detectorList"].size(), 134u);
    ASSERT_EQ(d["summerTime"].size(), 10u);
    EXPECT_EQ(d["summerTime"][0]["start"], "31.3.24");
    EXPECT_EQ(d["summerTime"][0]["end"], "27.10.24");
    const json& sv = d["startValues"];
    EXPECT_EQ(sv.size(), 33u);
    // Start values are keyed by their number as text. This one holds the panel number, and 1090 is
    // a list, not a string.
    EXPECT_EQ(sv["1053"], "7");  // Zentralennummer
    EXPECT_EQ(sv["1084"], "KKH Südstadt");
    EXPECT_EQ(sv["1085"], "3.12");
    EXPECT_TRUE(sv["1090"].is_array());
    EXPECT_FALSE(d["elements"][0]["typeName"].get<std::string>().empty());
    EXPECT_FALSE(d["places"][0]["lines"][0]["kindName"].get<std::string>().empty());
}

TEST(CliTest, DumpOfAVolmar1000AndOfTheMaximalFile) {
    auto r = RunCli({"dump", (kExamples / "volmar1000.big").string()});
    ASSERT_EQ(r.exitCode, 0);
    json d = json::parse(r.out);
    EXPECT_EQ(d["places"].size(), 4u);
    EXPECT_EQ(d["file"]["panelType"], "Volmar 1000");
    r = RunCli({"dump", (kExamples / "maximal.big").string()});
    ASSERT_EQ(r.exitCode, 0);
    d = json::parse(r.out);
    EXPECT_EQ(d["elements"].size(), 3048u);
    EXPECT_EQ(d["linkCount"], 2000);
    EXPECT_EQ(d["outputs"].size(), 801u);
    // The maximal file carries a 64-byte installation name; its single ü becomes two bytes, giving
    // 65.
    EXPECT_EQ(d["file"]["installationName"].get<std::string>().size(), 65u);  // 64 bytes, one ü
}

// dump writes its JSON as it goes; it must still be laid out as a pretty-printed tree with
// one blank an indent, escapes included: read back and printed again, it is the same text.
TEST(CliTest, DumpIsLaidOutAsAPrettyPrintedTree) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "model_cli_layout";
    std::filesystem::create_directories(dir);
    auto image = ReadWholeFile(kExamples / "volmar1000.big");
    ASSERT_TRUE(image);
    // The literal is split after \x08 because a hex escape consumes every following hex digit:
    // "\x08B" would be read as the single byte 0x8B.
    const std::string name =
        "A\x08"
        "B\x0C\"\\\x01\x1F\x7F\x81";  // 0x81 is OEM "ü"
    // The bytes are written over the image at this offset, and the check below expects them at the
    // start of installationName.
    std::copy(name.begin(), name.end(), image->begin() + 246135);
    const auto patched = dir / "escapes.big";
    // WriteFileAtomically returns an empty string on success.
    ASSERT_EQ(WriteFileAtomically(patched, std::string(image->begin(), image->end())), "");
    for (const auto& file : {kExamples / "maximal.big", kExamples / "volmar3000.big", patched}) {
        SCOPED_TRACE(file.string());
        const auto r = RunCli({"dump", file.string()});
        ASSERT_EQ(r.exitCode, 0);
        // ordered_json keeps keys in the order they were read; plain json would sort them, and
        // dump(1) could then not reproduce the text.
        const auto tree = nlohmann::ordered_json::parse(r.out);
        // dump(1) indents by one blank, and the CLI's output ends with one newline that dump does
        // not add.
        EXPECT_EQ(tree.dump(1) + "\n", r.out);
        if (file == patched) {
            EXPECT_EQ(tree["file"]["installationName"].get<std::string>().substr(0, 11),
                      "A\bB\f\"\\\x01\x1F\x7F\xC3\xBC");
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(CliTest, RejectedFilesPrintTheFileErrorAndNothingOnStdout) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "model_cli";
    std::filesystem::create_directories(dir);
    // Three rejected inputs: a file version of 0, a line claiming 255 elements, and an empty file,
    // each run with both dump and info.
    auto version0 = bigbuilder::BuildImageFromText(R"({"version": 0})");
    auto tooMany =
        bigbuilder::BuildImageFromText(R"({"places": [{"place": 1, "lines": [{"count": 255}]}]})");
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"version0.big", version0}, {"toomany.big", tooMany}, {"empty.big", {}}};
    for (const auto& [name, bytes] : files) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        for (const char* command : {"dump", "info"}) {
            SCOPED_TRACE(std::string(command) + " " + name);
            const auto r = RunCli({command, path.string()});
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.out.empty());
            EXPECT_NE(r.err.find(name), std::string::npos);
            // The German text number 85 must open stderr, followed by a newline. It is asserted
            // non-empty so that the prefix check compares real text.
            const std::string text85 = ReadLanguageText(85, MERLUX_LANG_DIR, "lang_german.dll");
            ASSERT_FALSE(text85.empty());
            EXPECT_EQ(r.err.substr(0, text85.size() + 1), text85 + "\n") << r.err;
        }
    }
    const auto missing = RunCli({"dump", (dir / "missing.big").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.empty());
    // With no file, dump is a usage error (exit 1), and so is info with two files.
    EXPECT_EQ(RunCli({"dump"}).exitCode, 1);
    EXPECT_EQ(RunCli({"info", "a", "b"}).exitCode, 1);
}

// A text renamed .big is no programming file: every command that reads one refuses it
// with the reasons (exit 2, nothing on stdout) unless --force, which opens it and says why
// it should not have been.
TEST(CliTest, ATextFileIsRefusedUnlessForced) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "model_cli_text";
    std::filesystem::create_directories(dir);
    const auto text = dir / "text.big";
    // The README, copied under a .big name, gives a file that is certainly not a programming file.
    std::filesystem::copy_file(std::filesystem::path(MERLUX_SOURCE_DIR) / "README.md", text,
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* command : {"info", "dump"}) {
        SCOPED_TRACE(command);
        const auto refused = RunCli({command, text.string()});
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.out.empty());
        // The refusal starts stderr and then gives the reason and points to --force.
        EXPECT_EQ(refused.err.rfind("keine Programmierdatei\n", 0), 0u) << refused.err;
        EXPECT_NE(refused.err.find("ersten Meldergruppe"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
        // Forced, the command succeeds and prints output, but still warns on stderr.
        const auto forced = RunCli({command, "--force", text.string()});
        EXPECT_EQ(forced.exitCode, 0) << forced.err;
        EXPECT_FALSE(forced.out.empty());
        EXPECT_NE(forced.err.find("keine Programmierdatei"), std::string::npos);
    }
    // A real programming file gets no such warning in info's output.
    const auto sound = RunCli({"info", (kExamples / "volmar3000.big").string()});
    EXPECT_EQ(sound.exitCode, 0);
    EXPECT_EQ(sound.out.find("keine Programmierdatei"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The way in for a new user: no arguments is a usage error, help lists every command, and
// every command (those run by merlux-cli-qt too) answers --help with its own usage line.
TEST(CliTest, UsageAndHelpOfEveryCommand) {
    const auto bare = RunCli({});
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_TRUE(bare.out.empty());
    EXPECT_NE(bare.err.find("Usage: merlux-cli COMMAND"), std::string::npos) << bare.err;

    const auto help = RunCli({"help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::vector<std::string> commands;
    std::istringstream lines(help.out);
    // Command names come from help lines that begin with two blanks and "merlux-cli ", taking the
    // word up to the next blank: "  merlux-cli info FILE" gives "info".
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "  merlux-cli ";
        if (line.rfind(prefix, 0) == 0) {
            commands.push_back(
                line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size()));
        }
    }
    // Commands that must appear in the help whatever else it lists.
    for (const char* expected : {"info", "dump", "summertime", "monitor", "print", "xml"}) {
        EXPECT_NE(std::find(commands.begin(), commands.end(), expected), commands.end())
            << expected;
    }
    for (const std::string& c : commands) {
        SCOPED_TRACE(c);
        // Both forms, "COMMAND --help" and "help COMMAND", must exit 0, print the command's usage
        // first on stdout and leave stderr empty.
        for (const auto& args :
             {std::vector<std::string>{c, "--help"}, std::vector<std::string>{"help", c}}) {
            const auto r = RunCli(args);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.out.rfind("Usage: merlux-cli " + c, 0), 0u) << r.out;
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
    }
    // --help wins over whatever else stands on the line, and touches nothing.
    EXPECT_EQ(RunCli({"summertime", "--year", "2030", "/nonexistent.big", "--help"}).exitCode, 0);
    // Asking for help on a command that does not exist is a usage error.
    EXPECT_EQ(RunCli({"help", "nosuch"}).exitCode, 1);
}

// A refused file is reported in German throughout: the file message and what was wrong.
TEST(CliTest, RefusalsAreGerman) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "model_cli_german";
    std::filesystem::create_directories(dir);
    const auto path = dir / "version0.big";
    const auto bytes = bigbuilder::BuildImageFromText(R"({"version": 0})");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    const auto r = RunCli({"info", path.string()});
    EXPECT_EQ(r.exitCode, 2);
    // The version message gives the offset of the version byte and the value found there.
    EXPECT_NE(r.err.find("Dateiversion (Byte an Offset 2) ist 0"), std::string::npos) << r.err;
    const auto missing = RunCli({"info", (dir / "fehlt.big").string()});
    EXPECT_NE(missing.err.find("keine lesbare Datei"), std::string::npos) << missing.err;
}

TEST(CliTest, InfoReadsWell) {
    const auto r = RunCli({"info", (kExamples / "volmar3000.big").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The expected parts include the column alignment of the summary lines, so the blanks are part
    // of each check.
    for (const char* part : {"Volmar 3000", "KKH Südstadt", "Platz 1 AS 1:", "40 Elemente", "MS",
                             "Meldergruppen:            17 belegt, 238 frei",
                             "Steuerverknüpfungen:      38", "Ausgänge:                 23"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    }
}

}  // namespace
}  // namespace merlux
