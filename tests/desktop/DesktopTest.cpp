// The program towards the desktop as a desktop sees it: the files validated by the
// freedesktop tools, and a first start in an empty home folder read back through GIO, which
// is what file managers ask for a file's type and its application.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/platform/FileAssociation.h"
#include "base/Startup.h"
#include "tests/support/Process.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;
// The build tree's bin folder, with the desktop files the package installs below it.
const fs::path kBin = fs::path(MERLUX_BINARY_DIR) / "bin";
const fs::path kDesktop = kBin / "desktop";
const std::string kId = kDesktopAppId;

// Each test gets an empty home folder named after the test, standing in for a user who starts the
// program for the first time.
class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() /
                ("merlux_desktop_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(home_);
        fs::create_directories(home_);
    }
    void TearDown() override { fs::remove_all(home_); }

    // The user's XDG data folder inside that home, where registrations are written and where GIO
    // looks for them.
    fs::path Data() const { return home_ / ".local" / "share"; }

    // A GIO command with this home alone as the user's; the system's database as it is.
    testing::ProcessResult Gio(std::vector<std::string> args) const {
        // Moves HOME and the user's XDG folders into the test home but keeps the system data
        // folders. GIO then sees this user's registrations on top of the machine's own database,
        // and nothing of the real user's.
        std::vector<std::string> argv = {"env",
                                         "HOME=" + home_.string(),
                                         "XDG_DATA_HOME=" + Data().string(),
                                         "XDG_CONFIG_HOME=" + (home_ / ".config").string(),
                                         "XDG_DATA_DIRS=/usr/local/share:/usr/share",
                                         "gio"};
        argv.insert(argv.end(), args.begin(), args.end());
        return testing::Run(argv);
    }
    std::string ContentType(const fs::path& file) const {
        const auto r = Gio({"info", "-a", "standard::content-type", file.string()});
        const std::string key = "standard::content-type: ";
        const size_t at = r.out.find(key);
        // On failure it returns a marker holding GIO's output instead of an empty string, so the
        // failed EXPECT_EQ shows why.
        if (r.exitCode != 0 || at == std::string::npos) return "(gio failed: " + r.Output() + ")";
        // Takes the value after the key up to the end of its line. For example
        // "standard::content-type: application/x-trash\n" gives "application/x-trash".
        return r.out.substr(at + key.size(), r.out.find('\n', at) - at - key.size());
    }
    std::string DefaultApplication(const std::string& type) const {
        const auto r = Gio({"mime", type});
        const size_t colon = r.out.find(": ");
        // rfind with position 0 is a prefix test: the output must begin with "Default
        // application". The value runs from the first ": " to the first newline; anything else
        // gives "".
        if (r.out.rfind("Default application", 0) != 0 || colon == std::string::npos) return "";
        return r.out.substr(colon + 2, r.out.find('\n') - colon - 2);
    }
    fs::path Put(const std::string& name, const std::string& bytes) const {
        const fs::path p = home_ / "files" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // Copies the real example file, so that GIO sees real programming-file contents and not just
    // the name; copy_file fails if the target already exists.
    fs::path PutExample(const std::string& name) const {
        const fs::path p = home_ / "files" / name;
        fs::create_directories(p.parent_path());
        fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", p);
        return p;
    }

    fs::path home_;
};

// Checks what the package installs with the freedesktop tools themselves. The desktop entry must
// pass without printing even a warning.
TEST(DesktopFiles, TheFilesThePackageInstallsValidate) {
    const auto entry = testing::Run(
        {"desktop-file-validate", (kDesktop / "applications" / (kId + ".desktop")).string()});
    EXPECT_EQ(entry.exitCode, 0) << entry.Output();
    EXPECT_EQ(entry.Output(), "");
    const auto metainfo =
        testing::Run({"appstreamcli", "validate", "--no-net", "--pedantic",
                      (kDesktop / "metainfo" / (kId + ".metainfo.xml")).string()});
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.Output();
    const auto mime = testing::Run(
        {"xmllint", "--noout", (kDesktop / "mime" / "packages" / "merlux-big.xml").string()});
    EXPECT_EQ(mime.exitCode, 0) << mime.Output();
    // Seven PNG sizes and one scalable SVG under the hicolor theme, all named after the
    // application id.
    for (const char* size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
        EXPECT_TRUE(fs::exists(kDesktop / "icons" / "hicolor" / size / "apps" / (kId + ".png")))
            << size;
    }
    EXPECT_TRUE(fs::exists(kDesktop / "icons" / "hicolor" / "scalable" / "apps" / (kId + ".svg")));
}

TEST(DesktopFiles, TheWindowIconComesFromTheProgramsIcon) {
    // ApplicationIcon is looked up in the desktop folder, so the folder must first be the build's
    // own.
    ASSERT_EQ(DesktopFilesFolder(), kDesktop);
    const QIcon icon = ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    const auto sizes = icon.availableSizes();
    for (int s : {16, 48, 256}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
}

// Registering returns "" on success and installs the entry and icons into the test home's data
// folder.
TEST_F(FirstStart, TheProgramsTypeIsBigOnlyAndABakKeepsItsOwn) {
    ASSERT_EQ(RegisterFileAssociation(kDesktop, kBin / "merlux", Data()), "");
    const fs::path entry = Data() / "applications" / (kId + ".desktop");
    const auto valid = testing::Run({"desktop-file-validate", entry.string()});
    EXPECT_EQ(valid.exitCode, 0) << valid.Output();
    EXPECT_TRUE(fs::exists(Data() / "icons" / "hicolor" / "48x48" / "apps" / (kId + ".png")));

    // The registered type matches ".big" in lower and upper case.
    EXPECT_EQ(ContentType(PutExample("anlage1.big")), "application/x-merlux-big");
    EXPECT_EQ(ContentType(PutExample("ANLAGE2.BIG")), "application/x-merlux-big");
    // A .bak file stays the desktop's own type, even when its contents are a real programming
    // file.
    EXPECT_EQ(ContentType(Put("notes.bak", "Notizen\n")), "application/x-trash");
    // A backup of a programming file is a .bak like any other to the desktop; the program
    // opens it when given.
    EXPECT_EQ(ContentType(PutExample("anlage1.bak")), "application/x-trash");

    // The program becomes the default application for its own type only, never for .bak files.
    EXPECT_EQ(DefaultApplication("application/x-merlux-big"), kId + ".desktop");
    EXPECT_NE(DefaultApplication("application/x-trash"), kId + ".desktop");
}

TEST_F(FirstStart, AnOlderVersionsRegistrationIsReplaced) {
    // What the first versions wrote: a type that claimed every .bak, and merlux.desktop.
    Put("../.local/share/mime/packages/merlux-big.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-merlux-big\">\n"
        "    <comment>Volmar Programmierdatei</comment>\n"
        "    <glob pattern=\"*.big\"/>\n"
        "    <glob pattern=\"*.bak\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
    Put("../.local/share/applications/merlux.desktop",
        "[Desktop Entry]\nType=Application\nName=Merlux\nExec=" + (kBin / "merlux").string() +
            " %f\nMimeType=application/x-merlux-big;\nTerminal=false\nCategories=Utility;\n");
    // The MIME database is rebuilt so the old "*.bak" pattern takes effect. The next assertion
    // proves the test home really shows the old behaviour before it is replaced.
    ASSERT_EQ(testing::Run({"update-mime-database", (Data() / "mime").string()}).exitCode, 0);
    const fs::path notes = Put("notes.bak", "Notizen\n");
    ASSERT_EQ(ContentType(notes), "application/x-merlux-big") << "the old fault, reproduced";

    // The description of the files to write is made once and checked before and after registering:
    // it is outdated first, current afterwards.
    const auto files = MakeFileAssociation(kDesktop, kBin / "merlux", Data());
    EXPECT_TRUE(FileAssociationOutdated(files));
    ASSERT_EQ(RegisterFileAssociation(kDesktop, kBin / "merlux", Data()), "");
    EXPECT_FALSE(FileAssociationOutdated(files));
    // Registering also removes the entry under the old name and gives .bak files back their usual
    // type.
    EXPECT_FALSE(fs::exists(Data() / "applications" / "merlux.desktop"));
    EXPECT_EQ(ContentType(notes), "application/x-trash");
}

}  // namespace
}  // namespace merlux

int main(int argc, char** argv) {
    // The platform is chosen when QGuiApplication is constructed, so "offscreen" must be set
    // first. The application object is needed for QIcon, and it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
