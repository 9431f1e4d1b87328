// pefile, an independent PE reader, reads every string of the libraries langtool builds
// as the source has it, with code page 1252 and the language of the library.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LangToolRun.h"

using merlux::testing::RunLangtool;
using merlux::testing::ScratchDir;

namespace {

// The script runs on the system python3, whose pefile module does the reading.
const std::string kScript = std::string(MERLUX_SOURCE_DIR) + "/tests/lang/read_pe_strings.py";

// Passes the library, its source text and the language id the resources must carry; exit code 0
// means every string matched.
merlux::testing::ProcessResult Pefile(const std::string& library, const std::string& source,
                                      int language) {
    return merlux::testing::Run(
        {"/usr/bin/python3", kScript, library, source, std::to_string(language)});
}

}  // namespace

TEST(Pefile, ReadsTheBuiltLibraries) {
    ScratchDir dir;
    const std::string lang = MERLUX_LANG_DIR, src = std::string(MERLUX_SOURCE_DIR) + "/lang/";
    struct Library {
        std::string dll, txt;
        int language;
    };
    // The sequential German library plus twelve label libraries, each checked against its own
    // source.
    std::vector<Library> libs = {{"lang_german.dll", "lang_german.txt", 1031}};
    // The label library of every country the XML export offers.
    for (int code : {1031, 3079, 2055, 1043, 2057, 1040, 1034, 2067, 1036, 1029, 1045, 1033}) {
        const std::string name = "Lang_" + std::to_string(code);
        libs.push_back({name + ".dll", name + ".txt", code});
    }
    for (const auto& l : libs) {
        const auto run = Pefile(lang + "/" + l.dll, src + l.txt, l.language);
        EXPECT_EQ(run.exitCode, 0) << l.dll << "\n" << run.Output();
    }
}

TEST(Pefile, ReadsAGeneratedTableStringForString) {
    ScratchDir dir;
    std::mt19937 rng(17);
    // The pieces are already in source form: "a\\\\b" is written to the file as a\\b and read back
    // as a\b, and "\\n" becomes a newline.
    const char* pieces[] = {"Störung", "ÄÖÜß", "a\\\\b", "Zeile\\nZwei", " ", "x", "©®°µ"};
    for (int last : {17, 700, 1400}) {
        std::string src = "# generated\n";
        for (int n = 0; n <= last; ++n) {
            std::string t = n == 1 ? "Merlux" : pieces[rng() % 7];
            // Pieces stop once a text reaches 200 bytes, so no text nears the 255-character limit.
            for (unsigned k = rng() % 30; k > 0 && t.size() < 200; --k) t += pieces[rng() % 7];
            src += std::to_string(n) + "\t" + t + "\n";
        }
        const auto source = dir.Write("gen.txt", src);
        const auto out = dir.Path() / "gen.dll";
        ASSERT_EQ(RunLangtool(source.string() + " " + out.string()).exitCode, 0);
        const auto run = Pefile(out.string(), source.string(), 1031);
        EXPECT_EQ(run.exitCode, 0) << run.Output();
        // The script's summary must count every text, for example 1401 when last is 1400.
        EXPECT_NE(run.Output().find(std::to_string(last + 1) + " strings compared"),
                  std::string::npos)
            << run.Output();
    }
}
