// merlux-cli detectors and errorcodes as a user runs them; the saved RTF read back by
// LibreOffice (headless conversion to text) gives the document's text.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/LangText.h"
#include "model/ProgrammingFile.h"
#include "shell/DetectorOverview.h"
#include "tests/export/ToolRun.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::testing {
namespace {

// Runs merlux-cli's detectors and errorcodes commands through the shell and checks their exit
// codes and output. For the detector list, headless LibreOffice converts the written RTF to text,
// and the result must equal the plain text of the document built in this process by
// DetectorListDocument from the same example. The reference side drops control characters, and the
// LibreOffice side drops its byte-order mark, its six-per-em spaces and carriage returns. Error
// codes are checked as JSON and as a single lookup, along with the refusal of an unknown code and
// an unknown option.
const std::string kCli = std::string(MERLUX_BINARY_DIR) + "/bin/merlux-cli";
const std::string kExamples = std::string(MERLUX_SOURCE_DIR) + "/examples/";

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a reader shows of the document: the text without the control characters a fixed
// text field pads with.
std::string ExpectedText(const RichDocument& doc) {
    std::string out;
    for (char c : doc.PlainText()) {
        // UTF-8 bytes of multi-byte characters are all at least 0x80, so they are kept. Carriage
        // returns and padding zeros fall below 0x20 and are dropped, matching the CR removal on
        // the LibreOffice side.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
    return out;
}

// LibreOffice's text export: UTF-8 with a byte-order mark; it keeps runs of blanks by
// writing a six-per-em space before each blank after the first.
std::string LibreOfficeText(const std::filesystem::path& rtf, const std::filesystem::path& dir) {
    // HOME points at the test directory, so LibreOffice creates its user profile there.
    const testing::ProcessResult r =
        RunShell("HOME=" + Quoted(dir) +
                 " soffice --headless --convert-to 'txt:Text (encoded):UTF8'"
                 " --outdir " +
                 Quoted(dir) + " " + Quoted(rtf));
    EXPECT_EQ(r.exitCode, 0) << r.Output();
    // The text file is named after the RTF: with.rtf becomes with.txt in dir.
    std::string text = ReadText(dir / (rtf.stem().string() + ".txt"));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    // Removing each six-per-em space, the bytes E2 80 86 in UTF-8, turns a padded run of blanks
    // back into plain blanks.
    for (size_t at; (at = text.find("\xE2\x80\x86")) != std::string::npos;) text.erase(at, 3);
    // Erasing the CR of each CRLF leaves Unix line ends, as PlainText produces.
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
    return text;
}

TEST(DataCli, DetectorListAsRtfReadsBackInLibreOffice) {
    const SavedLangTexts saved;
    // German texts are loaded because the CLI output is compared with a document built in this
    // process.
    ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
    const auto dir = FreshDir("detectors");
    const LoadResult load = OpenProgrammingFile(kExamples + "volmar3000.big");
    ASSERT_TRUE(load.Ok());
    for (bool groups : {true, false}) {
        const auto rtf = dir / (groups ? "with.rtf" : "without.rtf");
        const testing::ProcessResult r =
            RunShell(kCli + " detectors " + kExamples + "volmar3000.big" +
                     (groups ? "" : " --no-groups") + " -o " + Quoted(rtf));
        ASSERT_EQ(r.exitCode, 0) << r.Output();
        EXPECT_EQ(LibreOfficeText(rtf, dir),
                  ExpectedText(shell::DetectorListDocument(*load.installation, groups)));
    }
    std::filesystem::remove_all(dir);
}

TEST(DataCli, DetectorsRefusesWhatItCannotWrite) {
    const auto dir = FreshDir("detectors_refused");
    struct Row {
        std::string args;
        int exit;
    };
    // Without -o the command is a usage error (exit 1). A missing input file or an output
    // directory that does not exist gives exit 2.
    for (const Row& row :
         {Row{"detectors " + kExamples + "volmar3000.big", 1},
          Row{"detectors " + Quoted(dir / "missing.big") + " -o " + Quoted(dir / "x.rtf"), 2},
          Row{"detectors " + kExamples + "volmar3000.big -o " +
                  Quoted(dir / "no" / "such" / "x.rtf"),
              2}}) {
        const testing::ProcessResult r = RunShell(kCli + " " + row.args);
        EXPECT_EQ(r.exitCode, row.exit) << row.args << "\n" << r.Output();
    }
    // No refused run leaves an x.rtf behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.rtf"));
    std::filesystem::remove_all(dir);
}

TEST(DataCli, ErrorCodesAsJsonAndOneCodeLookedUp) {
    const testing::ProcessResult all = RunShell(kCli + " errorcodes --json");
    ASSERT_EQ(all.exitCode, 0) << all.Output();
    const auto j = nlohmann::json::parse(all.Output());
    ASSERT_EQ(j.size(), 111u);
    EXPECT_EQ(j[0]["code"], "00201");
    EXPECT_EQ(j[0]["group"], "Kennungsstörungen von Elementen");

    const testing::ProcessResult one = RunShell(kCli + " errorcodes 10606");
    ASSERT_EQ(one.exitCode, 0) << one.Output();
    // The looked-up entry's text contains this word, and the neighbouring code 10607 is absent, so
    // exactly one entry is printed.
    EXPECT_NE(one.Output().find("Porgrammierung"), std::string::npos) << one.Output();
    EXPECT_EQ(one.Output().find("10607"), std::string::npos);
    // An unknown code exits 2, while an unknown option is a usage error and exits 1.
    EXPECT_EQ(RunShell(kCli + " errorcodes 12345").exitCode, 2);
    EXPECT_EQ(RunShell(kCli + " errorcodes --csv").exitCode, 1);
}

}  // namespace
}  // namespace merlux::testing
