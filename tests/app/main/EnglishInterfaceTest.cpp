// With the English language library the main window and the windows a technician opens
// most (options, traffic monitor, detector overview, control links, export) show no German
// caption: every label, button, frame, tab, header, menu entry, tooltip and window title is
// compared with the German table's wordings and a few German-only words.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <fstream>
#include <set>
#include <sstream>

#include "app/main/FrmMerlux.h"
#include "app/main/FrmOption.h"
#include "app/project/TabExpert.h"
#include "app/service/FrmTelegramm.h"
#include "base/CodePage.h"
#include "base/LangSource.h"
#include "base/LangText.h"
#include "shell/Ribbon.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

// Reads the source text of a language table from the source tree, parses it and expects no parse
// error. It returns each entry's number mapped to its text.
std::map<int, QString> SourceTexts(const std::string& name) {
    std::ifstream in(std::string(MERLUX_SOURCE_DIR) + "/lang/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto table = ParseLangSource(ss.str(), false);
    EXPECT_EQ(table.error, "") << name;
    std::map<int, QString> texts;
    for (const auto& [n, e] : table.entries) texts[n] = QString::fromStdU16String(e.text);
    return texts;
}

// A caption as the user reads it: no accelerator marks, no surrounding blanks or colon.
QString Plain(QString text) {
    // Removes every "&" not followed by another "&", so "&Schließen" becomes "Schließen" and "&&"
    // becomes "&". Trailing colons and dots are then chopped: "Telegrammspeicher:" becomes
    // "Telegrammspeicher".
    text.remove(QRegularExpression("&(?!&)"));
    text = text.trimmed();
    while (text.endsWith(':') || text.endsWith('.')) text.chop(1);
    return text.trimmed();
}

// Decides whether a caption is German.
class GermanCaptions {
  public:
    // Collects every plain English wording. A German wording is kept only if it has at least four
    // characters, differs from the English entry with the same number, and is no English wording
    // anywhere. Wordings shared by both tables therefore never count as German.
    GermanCaptions() {
        const auto german = SourceTexts("lang_german.txt");
        const auto english = SourceTexts("lang_english.txt");
        for (const auto& [n, en] : english) english_.insert(Plain(en));
        for (const auto& [n, de] : german) {
            const QString p = Plain(de);
            const auto en = english.find(n);
            if (p.size() < 4 || (en != english.end() && Plain(en->second) == p)) continue;
            if (!english_.contains(p)) wordings_.insert(p);
        }
    }
    // Why `caption` reads German ("" when it does not).
    QString Why(const QString& caption) const {
        // The checks run in order: empty, English or allowed captions pass first, then table
        // wordings, umlauts and German words are tried. The first hit gives the reason.
        const QString p = Plain(caption);
        if (p.isEmpty() || english_.contains(p) || kAllowed.contains(p)) return {};
        if (wordings_.contains(p)) return "German table wording";
        static const QRegularExpression umlaut(QString::fromUtf8("[äöüÄÖÜß]"));
        QString words = p;
        // The element type names are removed first, so their Ü does not count as an umlaut.
        for (const QString& name : kNames) words.replace(name, "");
        if (umlaut.match(words).hasMatch()) return "umlaut";
        // Whole words only, and case-sensitive; "Merlux 4.0.4" passes because it contains none of
        // these words.
        static const QRegularExpression word(
            "\\b(und|oder|nicht|der|die|das|des|mit|von|bitte|keine|alle|frei|gesamt|"
            "Datei|Zentrale|Gruppe|Gruppen|Melder|Meldergruppe|Speichern|Drucken|Anzeigen|"
            "Verbindung|Steuerung|Steuerungen|Linie|Linien|Ausgang|Seite|Zeit|Wert|Werte|"
            "Auswahl|Einstellungen|Sprache|Optionen|Datenverkehr|Telegrammspeicher|Abbrechen|"
            "Beenden|Hilfe|Suche|Suchen|Ende|Anzahl|Kundentext|Texte|Uhrzeit|Datum|Zustand|"
            "Schnittstelle|Elemente|Elementen|Ansicht|Kopieren|Vergleich|Starten|Anlage|Benutzer|"
            "Prozessknoten|Steckplatz|Kennung|Typ|Bezeichnung|Eingang)\\b");
        const auto m = word.match(words);
        if (m.hasMatch()) return "German word \"" + m.captured(1) + "\"";
        return {};
    }

  private:
    // Captions that read the same in either language.
    inline static const QSet<QString> kAllowed = {"Merlux", "Volmar", "OK"};
    // The panel's own names of element types, kept in every language.
    inline static const QStringList kNames = {QString::fromUtf8("EANÜ"), QString::fromUtf8("EAÜ")};
    // english_ holds every plain English wording; wordings_ holds the German-only plain wordings.
    QSet<QString> english_, wordings_;
};

// Every caption of a window and its children, with where it stands.
void Collect(QWidget* window, std::vector<std::pair<QString, QString>>& out) {
    // Blank texts are skipped. Each caption is recorded with the class name, the object name and
    // the kind of text, so a failure points to the widget.
    auto add = [&out](const QObject* o, const QString& what, const QString& text) {
        if (!text.trimmed().isEmpty()) {
            out.emplace_back(
                o->metaObject()->className() + QString(" ") + o->objectName() + " " + what, text);
        }
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // The window itself is included so its own title and actions are checked.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // Only top-level widgets show a title, so only theirs is read.
        if (w->isWindow()) add(w, "title", w->windowTitle());
        add(w, "tooltip", w->toolTip());
        for (QAction* a : w->actions()) add(a, "action", a->text());
        if (auto* l = qobject_cast<QLabel*>(w)) add(l, "label", l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(b, "button", b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(g, "frame", g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) add(e, "placeholder", e->placeholderText());
        if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) add(t, "tab", t->tabText(i));
        }
        if (auto* m = qobject_cast<QMenu*>(w)) add(m, "menu", m->title());
        // Tree widgets take their headers from the header item; other views take them from their
        // model. The else-if keeps a tree's headers from being added twice.
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int c = 0; c < tree->columnCount(); ++c)
                add(tree, "header", tree->headerItem()->text(c));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            for (int c = 0; c < v->model()->columnCount(); ++c)
                add(v, "header", v->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
}

class EnglishInterface : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        // Checking text 0 confirms that the English library, and not another one, was loaded. The
        // example file is opened so the data windows have content to show.
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_english.dll"));
        ASSERT_EQ(LangText(0), "English");
        window_ = std::make_unique<FrmMerlux>(settings_);
        ASSERT_TRUE(window_->OpenFile(MERLUX_SOURCE_DIR "/examples/volmar3000.big"));
    }
    // Fails with every German caption of the window and where it stands.
    void ExpectEnglish(QWidget* window, const std::string& name) {
        ASSERT_TRUE(window) << name;
        std::vector<std::pair<QString, QString>> captions;
        Collect(window, captions);
        // A window with no captions at all would pass unchecked, so finding none is a failure.
        EXPECT_FALSE(captions.empty()) << name;
        std::string found;
        for (const auto& [where, text] : captions) {
            const QString why = german_.Why(text);
            if (!why.isEmpty())
                found += (where + ": \"" + text + "\" (" + why + ")\n").toStdString();
        }
        EXPECT_TRUE(found.empty()) << name << " shows German captions:\n" << found;
    }

    MemorySettingsStore store_;
    AppSettings settings_{store_};
    std::unique_ptr<FrmMerlux> window_;
    GermanCaptions german_;
};

TEST_F(EnglishInterface, TheDetectorTellsGermanFromEnglish) {
    // The detector must flag each German caption and pass each English or neutral one.
    for (const char* de : {"Datenverkehr", "Steuerverknüpfungen frei:", "Telegrammspeicher:",
                           "&Schließen", "Meldergruppe abschalten", "Gruppen"})
        EXPECT_NE(german_.Why(QString::fromUtf8(de)), "") << de;
    for (const char* en : {"Data traffic", "Save", "&Close", "Merlux 4.0.4", "001/002", "OK"})
        EXPECT_EQ(german_.Why(en), "") << en;
}

TEST_F(EnglishInterface, MainWindow) { ExpectEnglish(window_.get(), "main window"); }

TEST_F(EnglishInterface, OptionsWindow) {
    // The options window is built directly, with the main window as its parent.
    FrmOption options(settings_, window_->Paths(), 0, window_.get());
    ExpectEnglish(&options, "options");
}

TEST_F(EnglishInterface, TrafficMonitor) {
    // The traffic monitor is opened by its command and fetched back from the main window's
    // registry.
    window_->RunCommand(win::kTrafficMonitor);
    ExpectEnglish(window_->Windows().Window(win::kTrafficMonitor), "traffic monitor");
}

TEST_F(EnglishInterface, DataAndExportWindows) {
    for (int id : {win::kDetectorOverview, shell::cmd::kControlLinks, shell::cmd::kOutputs,
                   shell::cmd::kStartValues, shell::cmd::kExport}) {
        // Each data and export window is opened by its id and checked separately.
        ExpectEnglish(window_->OpenWindow(id), "window " + std::to_string(id));
    }
}

TEST_F(EnglishInterface, ProjectWindows) {
    using W = TabExpert::Window;
    for (W w : {W::Users, W::ProcessNodes, W::Areas, W::Panels, W::BuildUp})
        ExpectEnglish(window_->Project()->Open(w), "project window " + std::to_string(int(w)));
}

}  // namespace
}  // namespace merlux
