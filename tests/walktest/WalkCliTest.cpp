// merlux-cli walktest from outside: a malformed command line is a usage error, a record of
// another installation is refused and left as it was, a file without a record reports
// every detector untested.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "model/ProgrammingFile.h"
#include "tests/support/Process.h"
#include "walktest/RecordFile.h"

namespace merlux::walktest {
namespace {

namespace fs = std::filesystem;
using testing::Quoted;
using testing::RunShell;

const std::string kCli = std::string(MERLUX_BINARY_DIR) + "/bin/merlux-cli ";

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WalkCli, BadCommandLinesForeignRecordsAndAnEmptyRecord) {
    const fs::path dir = fs::temp_directory_path() / ("merlux-walkcli-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path big = dir / "anlage.big";
    fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", big);
    const std::string f = Quoted(big.string());

    const struct {
        std::string args;
        int exit;
    } cases[] = {
        {"walktest", 1},
        {"walktest audit " + f, 1},
        {"walktest report " + f, 1},  // no -o
        {"walktest report " + f + " -o " + Quoted((dir / "r.doc").string()), 1},
        {"walktest status " + f + " --year 26", 1},
        {"walktest status " + Quoted((dir / "none.big").string()), 2},  // no programming file
        {"walktest record --file " + f, 1},                             // no port
    };
    for (const auto& c : cases) {
        const auto r = RunShell(kCli + c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args << "\n" << r.Output();
    }
    EXPECT_FALSE(fs::exists(dir / "r.doc"));

    // No record yet: every detector untested, no record file made.
    auto r = RunShell(kCli + "walktest status " + f + " --year 2026 --json");
    ASSERT_EQ(r.exitCode, 0) << r.Output();
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["tested"], 0);
    EXPECT_GT(j["detectors"].get<int>(), 100);
    EXPECT_EQ(j["untestedDetectors"].size(), j["detectors"].get<size_t>());
    EXPECT_EQ(j["installation"], "KKH Südstadt");
    EXPECT_FALSE(fs::exists(RecordPathFor(big)));

    // The record of another installation under this file's name: refused, untouched, no report.
    {
        LoadResult other =
            OpenProgrammingFile(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar1000.big");
        ASSERT_TRUE(other.Ok());
        WalkRecord w(*other.installation,
                     std::make_unique<RecordFile>(RecordPathFor(big), RecordFile::Mode::Record),
                     nullptr);
        ASSERT_EQ(w.Open(), WalkRecord::OpenResult::Ready);
        w.InspectionAlarm(1, 1);
    }
    const std::string before = Bytes(RecordPathFor(big));
    const fs::path pdf = dir / "r.pdf";
    for (const std::string& args :
         {"walktest status " + f, "walktest report " + f + " -o " + Quoted(pdf.string()),
          "walktest record --port /dev/null --file " + f}) {
        r = RunShell(kCli + args + " </dev/null");
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.Output();
        EXPECT_NE(r.err.find("anderen Anlage"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(Bytes(RecordPathFor(big)), before);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace merlux::walktest
