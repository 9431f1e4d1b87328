// merlux-cli print as a user runs it: sections and lines into one PDF file per job, each
// sound for qpdf and readable by pdftotext; bad command lines and a missing printer refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;

using merlux::testing::ProcessResult;

// The shell line with its error output joined to the standard output.
ProcessResult Shell(const std::string& command) {
    return merlux::testing::RunShell(command + " 2>&1");
}

std::string Cli() { return std::string("'") + MERLUX_CLI + "' print "; }
std::string Example(const char* name) {
    return std::string("'") + MERLUX_SOURCE_DIR + "/examples/" + name + "'";
}

TEST(PrintCli, SectionsAndLinesBecomeOnePdfPerJob) {
    const fs::path dir = fs::temp_directory_path() / "merlux-print-cli";
    fs::remove_all(dir);
    const ProcessResult r = Shell(Cli() + Example("volmar3000.big") +
                                  " --sections cover,detectors,legend --lines 1 --monochrome -o '" +
                                  dir.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const char* files[] = {"01_Deckblatt.pdf", "02_Melder.pdf", "03_Element-Symbol Legende.pdf",
                           "04_1_Linienübersicht.pdf"};
    const char* texts[] = {"Anlagendokumentation", "Meldergruppe", "Wärmemelder", "Adresse:"};
    for (size_t i = 0; i < std::size(files); ++i) {
        const fs::path f = dir / files[i];
        ASSERT_TRUE(fs::exists(f)) << f << "\n" << r.out;
        EXPECT_EQ(Shell("qpdf --check '" + f.string() + "'").exitCode, 0) << f;
        EXPECT_NE(Shell("pdftotext '" + f.string() + "' -").out.find(texts[i]), std::string::npos)
            << f;
    }
    fs::remove_all(dir);
}

TEST(PrintCli, RefusesWhatItCannotDo) {
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {Example("volmar3000.big") + " --sections cover,nosuch -o /tmp/x", 1},  // unknown section
        {Example("volmar3000.big") + " --lines 49 -o /tmp/x", 1},               // no such line
        {Example("volmar3000.big") + " --lines 1 --all-lines -o /tmp/x", 1},    // both line options
        {Example("volmar3000.big") + " --sections cover", 1},                   // no target
        {"/nonexistent.big -o /tmp/x", 2},                                      // no file
        {Example("volmar3000.big") + " --sections legend --printer merlux-no-such-printer", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Shell(Cli() + c.args).exitCode, c.status) << c.args;
}

}  // namespace
