// merlux-cli print as a user runs it: sections and lines into one PDF file per job, each
// sound for qpdf and readable by pdftotext; bad command lines and a missing printer refused;
// one job through a print scheduler the test starts for itself.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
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

// A print scheduler of the test's own in a scratch folder: one queue whose device is a file
// and whose one filter copies the job unchanged, so that the file holds exactly what the
// program sent. Nothing of the machine's own print system is used or changed.
class PrivateCups {
  public:
    explicit PrivateCups(const fs::path& dir) : dir_(dir) {
        fs::remove_all(dir_);
        for (const char* sub : {"spool", "cache", "state", "ppd", "out"})
            fs::create_directories(dir_ / sub);
        // The scheduler runs its filter and writes the device file as "lp" when it runs as root.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(dir_ / "out", fs::perms::all);
        const std::string d = dir_.string();
        Write("cupsd.conf", "Listen " + d +
                                "/cups.sock\nLogLevel info\nBrowsing No\n"
                                "WebInterface No\n<Location />\n  Order allow,deny\n  Allow all\n"
                                "</Location>\n");
        std::string files = "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nCacheDir " + d +
                            "/cache\nStateDir " + d + "/state\nTempDir " + d +
                            "/spool\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                            "FileDevice Yes\nErrorLog stderr\nAccessLog " +
                            d + "/access_log\nPageLog " + d + "/page_log\nPrintcap " + d +
                            "/printcap\nSandboxing Relaxed\n";
        if (::geteuid() == 0) files += "User lp\nGroup lp\n";
        Write("cups-files.conf", files);
        Write("printers.conf", "<Printer merluxtest>\nDeviceURI file://" + d +
                                   "/out/job.prn\nState Idle\nAccepting Yes\nShared No\n"
                                   "</Printer>\n");
        Write("copy-filter",
              "#!/bin/sh\nif [ -n \"$6\" ]; then exec cat \"$6\"; else exec cat; fi\n");
        fs::permissions(dir_ / "copy-filter", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
        Write("ppd/merluxtest.ppd",
              "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
              "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
              "*PCFileName: \"MERLUXT.PPD\"\n*Manufacturer: \"Merlux\"\n*Product: \"(Test)\"\n"
              "*ModelName: \"Merlux test queue\"\n*ShortNickName: \"Merlux test queue\"\n"
              "*NickName: \"Merlux test queue\"\n*PSVersion: \"(3010.000) 0\"\n"
              "*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
              "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
              "*TTRasterizer: Type42\n*cupsVersion: 2.4\n*cupsFilter: \"application/pdf 0 " +
                  d +
                  "/copy-filter\"\n"
                  "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup "
                  "*PageSize\n*DefaultPageSize: A4\n*PageSize A4/A4: "
                  "\"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
                  "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
                  "*DefaultPageRegion: A4\n*PageRegion A4/A4: "
                  "\"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
                  "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n"
                  "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n");
    }
    ~PrivateCups() {
        daemon_.reset();
        fs::remove_all(dir_);
    }

    // Starts the scheduler; "" once it listens, else what it said.
    std::string Start() {
        daemon_ = std::make_unique<merlux::testing::Child>(std::vector<std::string>{
            "/bin/sh", "-c",
            "exec /usr/sbin/cupsd -f -c " +
                merlux::testing::Quoted((dir_ / "cupsd.conf").string()) + " -s " +
                merlux::testing::Quoted((dir_ / "cups-files.conf").string()) + " 2>&1"});
        if (!daemon_->Started()) return "cupsd could not be started";
        return daemon_->WaitFor("Listening to ") ? "" : daemon_->Seen();
    }
    // Reads the scheduler's log up to the end of job `id`; true when it completed.
    bool JobCompleted(int id) {
        const std::string job = "[Job " + std::to_string(id) + "] ";
        while (auto line = daemon_->ReadLine()) {
            log_ += *line + "\n";
            if (line->find(job) == std::string::npos) continue;
            if (line->find("Job completed.") != std::string::npos) return true;
            if (line->find("Job stopped") != std::string::npos ||
                line->find("aborted") != std::string::npos)
                return false;
        }
        return false;
    }
    // Ends the scheduler, so that its files are complete.
    void Stop() { daemon_.reset(); }
    const std::string& Log() const { return log_; }
    std::string PageLog() const {
        std::ifstream in(dir_ / "page_log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string Server() const { return (dir_ / "cups.sock").string(); }
    fs::path Output() const { return dir_ / "out" / "job.prn"; }

  private:
    void Write(const char* name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    fs::path dir_;
    std::unique_ptr<merlux::testing::Child> daemon_;
    std::string log_;
};

// One job through a real print queue: the cover sheet arrives as the PDF the program sent,
// under the section's title as the job's name. A printer name the system does not know
// fails the job instead of printing on another queue.
TEST(PrintCli, OneJobThroughARealPrintQueue) {
    if (!fs::exists("/usr/sbin/cupsd"))
        GTEST_SKIP() << "cupsd missing (Debian package cups-daemon)";
    if (::geteuid() == 0 && !::getpwnam("lp"))
        GTEST_SKIP() << "no user lp for the scheduler's filters";
    PrivateCups cups(fs::temp_directory_path() / ("merlux-cups-" + std::to_string(::getpid())));
    const std::string started = cups.Start();
    if (!started.empty()) GTEST_SKIP() << "the private cupsd does not start here:\n" << started;
    const std::string env = "CUPS_SERVER=" + merlux::testing::Quoted(cups.Server()) + " ";

    const ProcessResult unknown =
        Shell(env + Cli() + Example("volmar3000.big") + " --sections cover --printer nichtda");
    EXPECT_EQ(unknown.exitCode, 2) << unknown.out;
    EXPECT_NE(unknown.out.find("nichtda"), std::string::npos) << unknown.out;

    const ProcessResult r =
        Shell(env + Cli() + Example("volmar3000.big") + " --sections cover --printer merluxtest");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_TRUE(cups.JobCompleted(1)) << "the first job is the cover, nothing came before it\n"
                                      << cups.Log();
    cups.Stop();
    // Printer, user, job number, time, "total", count, billing, host, then the job's name.
    EXPECT_NE(cups.PageLog().find("localhost Deckblatt "), std::string::npos) << cups.PageLog();
    const std::string file = merlux::testing::Quoted(cups.Output().string());
    EXPECT_EQ(Shell("qpdf --check " + file).exitCode, 0);
    EXPECT_NE(Shell("pdftotext " + file + " -").out.find("Anlagendokumentation"),
              std::string::npos);
}

}  // namespace
