// merlux-cli diff as a user runs it: exit codes like diff, text and JSON on stdout, the
// PDF report checked by qpdf and read back by pdftotext.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/export/ToolRun.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux {
namespace {

using nlohmann::json;
using testing::FreshDir;
using testing::Quoted;
using testing::RunShell;

// Runs merlux-cli diff on images that bigbuilder builds in the test from a small description, and
// on two shipped examples. The checks cover exit codes (0 equal, 1 different, 2 refused or
// failed), the text and JSON reports, and a PDF report checked by qpdf and read by pdftotext. Diff
// captures stdout for parsing and sends stderr to err.txt, but its exit code is always 0; DiffExit
// discards stdout and keeps the tool's exit code, so each check uses the run that gives what it
// needs.
const std::filesystem::path kCli = std::filesystem::path(MERLUX_BINARY_DIR) / "bin" / "merlux-cli";
const std::filesystem::path kExamples = std::filesystem::path(MERLUX_SOURCE_DIR) / "examples";

class CompareCliTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = FreshDir("compare_cli"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the bytes unchanged into the test directory and returns the path, ready to pass to
    // the command line.
    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // stdout alone, so the JSON parses; stderr goes to a file.
    testing::ProcessResult Diff(const std::string& args) {
        // The trailing "; true" makes the shell exit 0 whatever the tool returns, so exit codes
        // must come from DiffExit.
        return RunShell(Quoted(kCli) + " diff " + args + " 2>" + Quoted(dir_ / "err.txt") +
                        " ; true");
    }
    testing::ProcessResult DiffExit(const std::string& args) {
        return RunShell(Quoted(kCli) + " diff " + args + " >/dev/null");
    }

    static json Description(const char* text) {
        return {{"version", 1},
                {"panelType", 1},
                {"groupBase", 1},
                {"places",
                 {{{"place", 1},
                   {"lines",
                    {{{"elements",
                       {{{"type", 2}, {"text", "Flur"}, {"group", 1}},
                        {{"type", 2}, {"text", text}, {"group", 1}}}}}}}}}}};
    }

    std::filesystem::path dir_;
};

TEST_F(CompareCliTest, ExitCodesFollowDiff) {
    const auto a = Write("a.big", bigbuilder::BuildImage(Description("Küche")));
    const auto same = Write("same.big", bigbuilder::BuildImage(Description("Küche")));
    const auto b = Write("b.big", bigbuilder::BuildImage(Description("Küche Ost")));
    auto zero = bigbuilder::BuildImage(Description("Küche"));
    // Byte 2 is the version byte, as the refusal row below notes, and a version of 0 is refused.
    zero[2] = 0;
    const auto refused = Write("zero.big", zero);
    const struct {
        std::string args;
        int exit;
    } rows[] = {
        {Quoted(a) + " " + Quoted(same), 0},
        {Quoted(a) + " " + Quoted(b), 1},
        {Quoted(a) + " " + Quoted(b) + " --json", 1},
        {Quoted(a) + " " + Quoted(refused), 2},            // version byte 0
        {Quoted(a) + " " + Quoted(dir_ / "none.big"), 2},  // missing
        {Quoted(a), 2},                                    // one file only
        {Quoted(a) + " " + Quoted(b) + " --color", 2},     // unknown option
        {Quoted(a) + " " + Quoted(b) + " --pdf", 2},       // no PDF name
    };
    for (const auto& row : rows) {
        EXPECT_EQ(DiffExit(row.args).exitCode, row.exit) << row.args;
    }
    // A refused file prints nothing on stdout and names the file on stderr.
    EXPECT_EQ(Diff(Quoted(a) + " " + Quoted(refused)).Output(), "");
    std::ifstream err(dir_ / "err.txt");
    const std::string message((std::istreambuf_iterator<char>(err)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("zero.big"), std::string::npos) << message;
}

TEST_F(CompareCliTest, TextAndJsonNameTheChange) {
    const auto a = Write("a.big", bigbuilder::BuildImage(Description("Küche")));
    const auto b = Write("b.big", bigbuilder::BuildImage(Description("Küche Ost")));
    const auto text = Diff(Quoted(a) + " " + Quoted(b));
    // The text report names the line with its place and module, then the position, the address and
    // the old and new text.
    EXPECT_NE(text.Output().find("Linie 1 (Platz 1, AS 1)\n    Pos. 2  001/002  Text geändert: "
                                 "\"Küche\" -> \"Küche Ost\"\n"),
              std::string::npos)
        << text.Output();
    EXPECT_NE(text.Output().find("Unterschiede: 1\n"), std::string::npos);

    const json j = json::parse(Diff(Quoted(a) + " " + Quoted(b) + " --json").Output());
    EXPECT_EQ(j["equal"], false);
    ASSERT_EQ(j["changes"].size(), 1u);
    const json& c = j["changes"][0];
    EXPECT_EQ(c["section"], "elements");
    EXPECT_EQ(c["kind"], "renamed");
    EXPECT_EQ(c["item"], "001/002");
    // Before and after values carry the quotes of the text report.
    EXPECT_EQ(c["before"], "\"Küche\"");
    EXPECT_EQ(c["after"], "\"Küche Ost\"");
    EXPECT_EQ(c["placeBefore"], json({{"line", 1}, {"pos", 2}}));
    EXPECT_EQ(c["placeAfter"], json({{"line", 1}, {"pos", 2}}));

    const json same = json::parse(Diff(Quoted(a) + " " + Quoted(a) + " --json").Output());
    EXPECT_EQ(same["equal"], true);
    EXPECT_TRUE(same["changes"].empty());
}

TEST_F(CompareCliTest, PdfReportOfTwoInstallations) {
    const auto pdf = dir_ / "vergleich.pdf";
    const auto r = Diff(Quoted(kExamples / "volmar3000.big") + " " +
                        Quoted(kExamples / "volmar1000.big") + " --json --pdf " + Quoted(pdf));
    const json j = json::parse(r.Output());
    // The two examples differ in more than 100 places, enough for a report of more than one page.
    ASSERT_GT(j["changes"].size(), 100u);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const auto check = RunShell("qpdf --check " + Quoted(pdf));
    EXPECT_EQ(check.exitCode, 0) << check.Output();
    const auto text = RunShell("pdftotext -layout " + Quoted(pdf) + " -");
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_NE(text.Output().find("Dateivergleich"), std::string::npos);
    EXPECT_NE(text.Output().find("Kita Grünwald"), std::string::npos);  // the project names
    EXPECT_NE(text.Output().find("Seite 2"), std::string::npos);        // more than one page
    // Every element change of the JSON stands in the report.
    for (const json& c : j["changes"]) {
        if (c["section"] == "elements") {
            EXPECT_NE(text.Output().find(c["item"].get<std::string>()), std::string::npos) << c;
        }
    }

    // A PDF that cannot be written: exit 2 and nothing on stdout.
    const auto bad =
        Diff(Quoted(kExamples / "volmar3000.big") + " " + Quoted(kExamples / "volmar1000.big") +
             " --pdf " + Quoted(dir_ / "no" / "such" / "x.pdf"));
    EXPECT_EQ(bad.Output(), "");
    EXPECT_EQ(
        DiffExit(Quoted(kExamples / "volmar3000.big") + " " + Quoted(kExamples / "volmar1000.big") +
                 " --pdf " + Quoted(dir_ / "no" / "such" / "x.pdf"))
            .exitCode,
        2);
}

}  // namespace
}  // namespace merlux
