/*
 * Checks what happens at startup. AppSettings reads and writes section and key pairs through a
 * settings store, with defaults for missing or empty values. LoadStartupLanguage loads the library
 * named in the settings, or the German one, into a LangTable and returns a message only when it
 * fails. ListLanguageLibraries, FindLangFolder and the file-association functions are run against
 * real temporary folders, which each test removes at its end. The Startup fixture owns a
 * MemorySettingsStore, the AppSettings built over it and a LangTable.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "LangLibraryFixture.h"
#include "base/Files.h"
#include "base/Startup.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

TEST(Settings, DefaultsOfEmptyOrMissingKeys) {
    MemorySettingsStore store;
    AppSettings s(store);
    EXPECT_EQ(s.LanguageFile(), "");
    EXPECT_EQ(s.StandardPfad(), "");
    EXPECT_EQ(s.StandardPrinter(), 0);
    EXPECT_EQ(s.LogoPath(), "");
    EXPECT_EQ(s.Comport(), 1);
    EXPECT_EQ(s.ComportDevice(), "/dev/ttyS0");
    EXPECT_EQ(s.LastFile(), "");
    EXPECT_FALSE(s.AssociationRegistered());
    const DisplayColours d = s.Display();
    EXPECT_EQ(d.farbeHell, 16776960u);
    EXPECT_EQ(d.farbeDunkel, 12632064u);
    EXPECT_EQ(d.scheme, 1);
    EXPECT_EQ(d.schrift, 0u);

    store.SetValue("Comport", "Comport", "");  // an empty value counts as missing
    EXPECT_EQ(s.Comport(), 1);
}

TEST(Settings, StoredValuesUnderTheirSectionsAndKeys) {
    MemorySettingsStore store;
    AppSettings s(store);
    // Setters write straight through to the store as decimal text under the section and key pairs
    // checked below; the colour scheme goes under the key Color.
    s.SetComport(3);
    s.SetLogoPath("/home/t/logo.bmp");
    s.SetDisplay({.farbeHell = 255, .farbeDunkel = 0, .scheme = 4, .schrift = 65280});
    s.SetAssociationRegistered();
    EXPECT_EQ(store.Get("Comport", "Comport"), "3");
    EXPECT_EQ(store.Get("Logo", "LogoPath"), "/home/t/logo.bmp");
    EXPECT_EQ(store.Get("Displayfarbe", "FarbeHell"), "255");
    EXPECT_EQ(store.Get("Displayfarbe", "Color"), "4");
    EXPECT_EQ(store.Get("Displayfarbe", "Schrift"), "65280");
    EXPECT_EQ(store.Get("Asso", "Asso"), "1");
    // Comport 3 gives /dev/ttyS2: port numbers count from 1, device numbers from 0.
    EXPECT_EQ(s.ComportDevice(), "/dev/ttyS2");
    EXPECT_EQ(s.Display().scheme, 4);
}

TEST(Settings, ComPortDeviceNames) {
    struct Row {
        const char* setting;
        const char* device;
    };
    // Numbers 1 to 16 map to ttyS0 to ttyS15. An empty value or an out-of-range number such as 17
    // falls back to ttyS0, and a value that is already a device path is returned as it stands.
    for (Row r : {Row{"1", "/dev/ttyS0"}, Row{"16", "/dev/ttyS15"}, Row{"", "/dev/ttyS0"},
                  Row{"17", "/dev/ttyS0"}, Row{"/dev/ttyUSB0", "/dev/ttyUSB0"},
                  Row{"/dev/pts/4", "/dev/pts/4"}}) {
        EXPECT_EQ(ComPortDeviceName(r.setting), r.device) << r.setting;
    }
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("merlux_startup_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The lang subfolder is made up front; a test that needs a library to be missing simply
        // does not write it.
        std::filesystem::create_directories(dir_ / "lang");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void WriteLibrary(const std::string& name, std::vector<std::u16string> texts) {
        auto bytes = testing::MakeLangLibrary(texts);
        std::ofstream(dir_ / "lang" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    std::filesystem::path dir_;
    MemorySettingsStore store_;
    // store_ is declared above settings_, so it is constructed first and exists when the settings
    // are built from it.
    AppSettings settings_{store_};
    LangTable table_;
};

TEST_F(Startup, EmptySettingLoadsGermanAndStaysEmpty) {
    WriteLibrary("lang_german.dll", {u"Deutsch", u"Merlux"});
    EXPECT_EQ(LoadStartupLanguage(settings_, dir_ / "lang", table_), "");
    EXPECT_EQ(table_[1], "Merlux");
    // An empty setting is not written back: the key stays absent, and Value tests false for it.
    EXPECT_FALSE(store_.Value("LanguageFile", "Language"));
}

TEST_F(Startup, NamedSettingLoadsThatLibrary) {
    WriteLibrary("lang_english.dll", {u"English", u"Merlux", u"x", u"y", u"Open"});
    settings_.SetLanguageFile("lang_english.dll");
    EXPECT_EQ(LoadStartupLanguage(settings_, dir_ / "lang", table_), "");
    EXPECT_EQ(table_[4], "Open");
    EXPECT_EQ(settings_.LanguageFile(), "lang_english.dll");
}

TEST_F(Startup, MissingNamedLibraryRepairsTheSettingToGerman) {
    WriteLibrary("lang_german.dll", {u"Deutsch", u"Merlux"});
    settings_.SetLanguageFile("lang_gone.dll");
    // The setting is repaired to name the German library, so the second call in this test loads it
    // and returns no message.
    const auto msg = LoadStartupLanguage(settings_, dir_ / "lang", table_);
    EXPECT_EQ(msg, "Sprachdatei " + (dir_ / "lang" / "lang_gone.dll").string() +
                       " nicht gefunden! Merlux zeigt die eingebauten deutschen Texte.");
    EXPECT_EQ(settings_.LanguageFile(), "lang_german.dll");
    EXPECT_EQ(table_[1], "Merlux");  // this run shows the built-in German texts
    // The next start loads German.
    EXPECT_EQ(LoadStartupLanguage(settings_, dir_ / "lang", table_), "");
    EXPECT_EQ(table_[1], "Merlux");
}

TEST_F(Startup, MissingGermanLibraryKeepsTheSettingEmpty) {
    const auto msg = LoadStartupLanguage(settings_, dir_ / "lang", table_);
    EXPECT_EQ(msg, "Sprachdatei " + (dir_ / "lang" / "lang_german.dll").string() +
                       " nicht gefunden! Merlux zeigt die eingebauten deutschen Texte.");
    // Get is given "unset" as its third argument, yet the test expects "", so here the key holds
    // an empty value.
    EXPECT_EQ(store_.Get("LanguageFile", "Language", "unset"), "");
}

// Without a library the program's own table holds the German wordings, so every caption
// and message that takes a text number stays readable.
TEST_F(Startup, WithoutALibraryLangTextIsTheBuiltInGerman) {
    merlux::testing::SavedLangTexts saved;
    // Clearing the shared table first means the wordings checked below can only come from the call
    // under test.
    LangTexts().Clear();
    const auto noFolder = dir_ / "gone" / "lang";
    // This call takes no table, and the checks below read the texts through LangText.
    const auto msg = LoadStartupLanguage(settings_, noFolder);
    // A missing lang folder adds a sentence naming that folder to the message.
    EXPECT_NE(msg.find(" Der Ordner " + noFolder.string() + " fehlt."), std::string::npos) << msg;
    const std::pair<int, const char*> wordings[] = {
        {1, "Merlux"},
        {82, "Bitte zuerst eine Programmierdatei laden!"},
        {632, "Initialisierung anfordern"},
        {747, "Drucken"},
        {1216, "Wärmemelder"},
        {884, "Relaispl. 1 "},  // trailing blank kept
    };
    for (const auto& [n, text] : wordings) EXPECT_EQ(LangText(n), text) << n;
}

TEST_F(Startup, LibraryWithoutTableIsNamedUnreadable) {
    // A file that exists but holds no table gives the "cannot be read" wording instead of "not
    // found", and the built-in German texts still fill the table.
    std::ofstream(dir_ / "lang" / "lang_german.dll") << "not a library";
    const auto msg = LoadStartupLanguage(settings_, dir_ / "lang", table_);
    EXPECT_EQ(msg, "Sprachdatei " + (dir_ / "lang" / "lang_german.dll").string() +
                       " kann nicht gelesen werden! Merlux zeigt die eingebauten deutschen Texte.");
    EXPECT_EQ(table_[747], "Drucken");
}

TEST_F(Startup, LanguageListShowsOnlyMerluxLibraries) {
    WriteLibrary("lang_german.dll", {u"Deutsch", u"Merlux", u"Version 4", u"Volmar"});
    WriteLibrary("Lang_english.DLL", {u"English", u"Merlux", u"V4", u"Volmar"});
    WriteLibrary("lang_other.dll", {u"Other", u"Something else", u"", u""});
    WriteLibrary("german.dll", {u"x", u"Merlux"});       // name lacks "lang"
    WriteLibrary("lang_german.txt", {u"x", u"Merlux"});  // not a .dll
    // Listed are only .dll files, in either case, whose names carry lang and whose text 1 is
    // Merlux. The rows come in name order: "Lang_english.DLL" sorts before "lang_german.dll" both
    // byte-wise and case-blind.
    auto rows = ListLanguageLibraries(dir_ / "lang");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].fileName, "Lang_english.DLL");
    EXPECT_EQ(rows[1].fileName, "lang_german.dll");
    EXPECT_EQ(rows[1].text0, "Deutsch");
    EXPECT_EQ(rows[1].text2, "Version 4");
    EXPECT_EQ(rows[1].text3, "Volmar");
}

TEST(StartupPaths, LangFolderBesideTheProgramComesFirst) {
    const auto root = std::filesystem::temp_directory_path() / "merlux_langfolder";
    // Removing the folder first clears anything an earlier run left behind, so the first lookup
    // sees only share/lang.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "share" / "lang");
    std::filesystem::create_directories(root / "bin");
    EXPECT_EQ(FindLangFolder(root / "bin", root / "share"), root / "share" / "lang");
    std::filesystem::create_directories(root / "bin" / "lang");
    EXPECT_EQ(FindLangFolder(root / "bin", root / "share"), root / "bin" / "lang");
    std::filesystem::remove_all(root);
}

// The program's desktop/ folder as the build lays it out, copied into the user's data folder
// over what an older version registered there.
TEST(FileAssociation, TheProgramsDesktopFilesGoToTheUsersDataFolder) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps runs that overlap apart.
    const auto root = fs::temp_directory_path() / ("merlux_assoc_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto source = root / "bin" / "desktop", data = root / "data";
    auto put = [](const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    // The icon bytes are built with an explicit length of 10, so the two embedded zero bytes stay
    // in the string and the copy is checked byte for byte.
    const std::string png("\x89PNG\r\n\x1a\n\0\0", 10);
    put(source / "applications/de.volmar.Merlux.desktop",
        "[Desktop Entry]\nName=Merlux\nExec=merlux %f\nMimeType=application/x-merlux-big;\n");
    put(source / "mime/packages/merlux-big.xml", "<mime-info/>\n");
    put(source / "icons/hicolor/16x16/apps/de.volmar.Merlux.png", png);
    put(source / "metainfo/de.volmar.Merlux.metainfo.xml", "<component/>\n");

    // Each source file is mapped to a path under the data folder with its wanted content. The Exec
    // line is rewritten to the quoted program path, because that path holds a blank, and the
    // metainfo file gets no entry.
    const auto files = MakeFileAssociation(source, "/opt/Mer lux/merlux", data);
    std::map<fs::path, std::string> byPath(files.files.begin(), files.files.end());
    ASSERT_EQ(byPath.size(), 3u) << "the AppStream description stays with the package";
    EXPECT_EQ(byPath[data / "applications/de.volmar.Merlux.desktop"],
              "[Desktop Entry]\nName=Merlux\nExec=\"/opt/Mer lux/merlux\" %f\n"
              "MimeType=application/x-merlux-big;\n");
    EXPECT_EQ(byPath[data / "mime/packages/merlux-big.xml"], "<mime-info/>\n");
    EXPECT_EQ(byPath[data / "icons/hicolor/16x16/apps/de.volmar.Merlux.png"], png);
    EXPECT_FALSE(FileAssociationOutdated(files)) << "nothing registered yet";

    // An older version's registration: its own desktop entry, a type that claimed *.bak.
    put(data / "applications/merlux.desktop",
        "[Desktop Entry]\nName=Merlux\nMimeType=application/x-merlux-big;\n");
    put(data / "mime/packages/merlux-big.xml", "<glob pattern=\"*.bak\"/>\n");
    // With an older desktop entry present and the MIME file's text differing from the wanted one,
    // the association counts as outdated.
    EXPECT_TRUE(FileAssociationOutdated(files));
    // An empty string means the write succeeded. It removes the older desktop entry, which
    // declares the same MIME type, and afterwards the association is current.
    ASSERT_EQ(WriteFileAssociation(files), "");
    EXPECT_FALSE(fs::exists(data / "applications/merlux.desktop"));
    EXPECT_FALSE(FileAssociationOutdated(files));
    for (const auto& [path, text] : files.files) {
        // Every file is read back, so the icon's binary content is compared as well.
        const auto bytes = ReadWholeFile(path);
        ASSERT_TRUE(bytes) << path;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text) << path;
    }

    // Another program's merlux.desktop is not ours to remove.
    put(data / "applications/merlux.desktop", "[Desktop Entry]\nName=Merlux Mail\n");
    // This entry differs from the older one (another name, no MimeType line), and it is neither a
    // reason to rewrite nor removed by the write.
    EXPECT_FALSE(FileAssociationOutdated(files));
    ASSERT_EQ(WriteFileAssociation(files), "");
    EXPECT_TRUE(fs::exists(data / "applications/merlux.desktop"));

    // A source folder that does not exist gives an empty file list instead of an error.
    EXPECT_TRUE(MakeFileAssociation(root / "none", "/opt/merlux", data).files.empty());
    fs::remove_all(root);
}

}  // namespace
}  // namespace merlux
