// merlux-cli summertime seen from outside: exit codes, what it prints per file, and the
// files it leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "model/SummerTime.h"
#include "tests/support/Process.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test gets its own scratch folder, named after the test and the process id, so two tests or
// two runs at the same time never share files.
class CliSummertimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / (std::string("merlux_cli_summer_") + info->name() + "_" +
                                            std::to_string(::getpid()));
        // Anything a crashed earlier run left under the same name is removed first, so every test
        // starts from an empty folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown, which
        // would turn a passed test into a failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The argument list is taken by value so the binary path and the "summertime" subcommand can
    // be put in front of it; the result keeps exit code, standard output and error output apart,
    // and the tests check each one on its own.
    static testing::ProcessResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), {MERLUX_BINARY_DIR "/bin/merlux-cli", "summertime"});
        return testing::Run(args);
    }

    fs::path Put(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }

    // Filled with a marker byte; the place records hold no lines, so the loader opens it.
    static Bytes Good(size_t size = 250000) {
        // Example with the default size: byte 2 is 4, bytes 4 through 111 (12 × 9 = 108 of them)
        // are zero, and the other 249 891 bytes keep 0x5A.
        Bytes b(size, 0x5A);
        b[2] = 4;
        std::fill(b.begin() + 4, b.begin() + 4 + 12 * 9, 0);
        return b;
    }

    // Builds the exact image the tool should leave behind: the input with the table for `year`
    // copied in at kSummerTableOffset. Files are compared whole, byte for byte, so a write
    // anywhere else also fails the test.
    static Bytes WithTable(Bytes b, int year) {
        const auto table = SummerTableBytes(*ChooseSummerBlock(year));
        std::copy(table.begin(), table.end(), b.begin() + kSummerTableOffset);
        return b;
    }

    fs::path dir_;
};

// Every bad command line must end with exit code 1 and the usage text on error output, and the
// file named in some of these cases must stay byte for byte as it was.
TEST_F(CliSummertimeTest, UsageErrorsExitOneAndTouchNothing) {
    const fs::path p = Put("prog.big", Good());
    const std::vector<std::vector<std::string>> bad = {
        {},                              // no year, no files
        {"--year", "2004"},              // no files
        {"--year", "2003", p.string()},  // before the built-in table
        {"--year", "2091", p.string()},  // fewer than ten years left
        {"--year", "20x4", p.string()},  // not a number
        {"--year"},                      // option without value
        {"--bogus", "--year", "2004", p.string()},
    };
    for (const auto& args : bad) {
        const testing::ProcessResult r = Cli(args);
        // An empty argument list has no last element, so "(none)" is printed in its place.
        EXPECT_EQ(r.exitCode, 1) << (args.empty() ? "(none)" : args.back()) << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadWholeFile(p), Good());
}

TEST_F(CliSummertimeTest, WritesGoodFilesAndReportsBadOnesWithExitTwo) {
    const fs::path good = Put("good.big", Good());
    Bytes broken = Good();
    // Clears byte 2, which Good set to 4, and bytes 3 to 5, so the loader rejects the file and the
    // tool reports it as damaged.
    broken[2] = 0;
    broken[3] = broken[4] = broken[5] = 0;
    const fs::path bad = Put("broken.big", broken);
    const fs::path missing = dir_ / "missing.big";

    // One good file, one damaged file and one missing file in a single call: the good one is still
    // written, and the failures raise the exit code to 2.
    const testing::ProcessResult r =
        Cli({"--year", "2025", good.string(), bad.string(), missing.string()});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    // The printed table starts at the given year and has ten entries, so entry 1 belongs to 2025
    // and entry 10 to 2025 + 9 = 2034.
    EXPECT_NE(r.out.find("Jahr Sommerzeit 1: 2025"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" 1. 30.03.25 - 26.10.25"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("10. 26.03.34 - 29.10.34"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Sommerzeiten in Datei: " + good.string() + " aktualisiert!"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1 von 3 Dateien aktualisiert."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(bad.string() + ": Datei beschädigt oder falsches Format!"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(missing.string()), std::string::npos) << r.err;
    // The damaged file may appear only in the error output; seeing it on standard output would
    // mean it was listed among the successes.
    EXPECT_EQ(r.out.find("broken.big"), std::string::npos) << "a failure shown as success";

    // The good file must be written exactly, the damaged one left alone, and nothing may be
    // created for the missing path.
    EXPECT_EQ(ReadWholeFile(good), WithTable(Good(), 2025));
    EXPECT_EQ(ReadWholeFile(bad), broken);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(CliSummertimeTest, FolderBatchWritesEveryProgrammingFile) {
    fs::create_directory(dir_ / "panels");
    Put("panels/one.big", Good());
    Put("panels/TWO.BIG", Good());
    Put("panels/keep.bak", Good());

    // Uses the "--year=value" form. 2004 is the lowest year accepted, since 2003 is refused above.
    // Files are chosen by their .big extension in either case, so keep.bak is not written and the
    // count is 2 of 2.
    const testing::ProcessResult ok = Cli({"--year=2004", "--folder", (dir_ / "panels").string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
    EXPECT_NE(ok.out.find("2 von 2 Dateien aktualisiert."), std::string::npos) << ok.out;
    // Under a plain byte order "TWO.BIG" would come first, because upper-case letters sort before
    // lower-case ones; the expected order only holds when names are compared without regard to
    // case.
    EXPECT_LT(ok.out.find("one.big"), ok.out.find("TWO.BIG")) << "files in name order";
    EXPECT_EQ(ReadWholeFile(dir_ / "panels/one.big"), WithTable(Good(), 2004));
    EXPECT_EQ(ReadWholeFile(dir_ / "panels/TWO.BIG"), WithTable(Good(), 2004));
    EXPECT_EQ(ReadWholeFile(dir_ / "panels/keep.bak"), Good());
    // A .bak with the old content is written next to each file that is updated. keep.bak is left
    // alone even though it sits in the same folder.
    EXPECT_EQ(ReadWholeFile(dir_ / "panels/one.bak"), Good()) << "previous content kept";

    fs::create_directory(dir_ / "empty");
    const testing::ProcessResult none =
        Cli({"--year", "2004", "--folder", (dir_ / "empty").string()});
    // A folder with no matching files is an error and not an empty success; the message names the
    // pattern it looked for.
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("*.big"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

TEST_F(CliSummertimeTest, RefusesWhatInfoRefusesAndWrongSizesUnlessForced) {
    std::string text;
    while (text.size() < 250000) text += "Installationsbeschreibung Gebaeude A, Stand 2024.\n";
    text.resize(250000);
    const fs::path textFile = Put("readme.big", Bytes(text.begin(), text.end()));
    // Contents that load, but 100 bytes longer than the default size, so this file is refused only
    // for its size.
    const fs::path longFile = Put("long.big", Good(250100));
    const testing::ProcessResult r = Cli({"--year", "2030", textFile.string(), longFile.string()});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_NE(r.out.find("0 von 2 Dateien aktualisiert."), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(textFile.string() + ": Datei beschädigt oder falsches Format!"),
              std::string::npos)
        << r.err;
    // A file refused for its size gets a hint about --force, and no backup is written for it.
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(textFile), Bytes(text.begin(), text.end()));
    EXPECT_EQ(ReadWholeFile(longFile), Good(250100));
    EXPECT_FALSE(fs::exists(dir_ / "readme.bak"));

    // With --force the file that is too long is written, but the text file is still refused, so
    // the exit code stays 2.
    const testing::ProcessResult forced =
        Cli({"--force", "--year", "2030", textFile.string(), longFile.string()});
    EXPECT_EQ(forced.exitCode, 2) << "--force does not make a text file a programming file";
    EXPECT_EQ(ReadWholeFile(textFile), Bytes(text.begin(), text.end()));
    EXPECT_EQ(ReadWholeFile(longFile), WithTable(Good(250100), 2030));
}

}  // namespace
}  // namespace merlux
