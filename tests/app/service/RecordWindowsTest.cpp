// The record windows on the offscreen platform, each over a link engine with a fake host:
// event memory, expert capture with its save, programming data, customer text, alarm
// counters, event log and network logging.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <deque>

#include "FakeHost.h"
#include "app/service/FrmEreignis.h"
#include "app/service/FrmEreignisspeicherExpert.h"
#include "app/service/FrmInspektion.h"
#include "app/service/FrmKundenText.h"
#include "app/service/FrmMGAlarm.h"
#include "app/service/FrmNetzwerk.h"
#include "app/service/FrmProg.h"
#include "app/service/RecordPrompts.h"
#include "base/LangText.h"
#include "shell/Ribbon.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

using link::Bytes;
using link::test::FakeHost;
using link::test::PanelTelegram;

// A second serial port whose bytes the test hands in.
class FakeBytePort : public service::BytePort {
  public:
    // Open records the device and baud so tests can compare them with the window's choices;
    // waiting holds chunks in arrival order until ReadAll drains them.
    std::string device;
    int baud = 0;
    bool open = false;
    std::deque<std::string> waiting;
    bool failRead = false;

    // Opening always succeeds and leaves the error text untouched.
    bool Open(const std::string& d, int b, std::string&) override {
        device = d;
        baud = b;
        open = true;
        return true;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    // Every waiting chunk is appended to bytes in order and removed. With failRead set, the read
    // returns false and leaves both bytes and the queue as they were.
    bool ReadAll(std::string& bytes) override {
        if (failRead) return false;
        while (!waiting.empty()) {
            bytes += waiting.front();
            waiting.pop_front();
        }
        return true;
    }
    // Queues a chunk and calls onReadyRead if one is set, as incoming data would. Without that
    // callback, the chunk waits until the next ReadAll, as in the Poll-driven network test.
    void Arrive(const std::string& b) {
        waiting.push_back(b);
        if (onReadyRead) onReadyRead();
    }
};

class RecordWindows : public merlux::testing::LangTextsTest {
  protected:
    // inst and host are declared before link, so both exist when link is built from them.
    RecordWindows() : link(host, inst) {}
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        ASSERT_TRUE(dir.isValid());
        // The prompt hooks are replaced so that no dialog opens. Messages and questions are
        // recorded, every question returns answer, and the save dialog returns savePath.
        RecordPrompts::message = [this](QWidget*, const QString& t) { messages << t; };
        RecordPrompts::question = [this](QWidget*, const QString&, const QString& t) {
            questions << t;
            return answer;
        };
        // The save hook also reports saveFilter as the selected filter, so the filter decides the
        // output format when the name has no extension.
        RecordPrompts::saveFileName = [this](QWidget*, const QString&, const QString&,
                                             const QString&, QString* selected) {
            if (selected) *selected = saveFilter;
            return savePath;
        };
        inst.groupBase = 1;
        inst.filePath = "/tmp/anlage1.big";
        // Bringing the link online needs the connect press followed by answers with codes 0x79,
        // 0x10, 0x13 and 0x15. Clearing the queue afterwards means each test sees only the
        // requests it causes.
        link.ConnectButton();
        Feed(0x79, {26, 12, 12, 6});
        Feed(0x10, {0, 0, 1});
        Feed(0x13, {0, 0, 1});
        Feed(0x15, {0, 0, 0xFF});
        ASSERT_TRUE(link.PanelOnline());
        link.ClearQueue();
    }
    // Every fed telegram carries 0x50, and by default the length 0x0F; text telegrams pass 0x23
    // instead.
    void Feed(uint8_t code, std::vector<uint8_t> params = {}, uint8_t length = 0x0F) {
        link.BytesReceived(PanelTelegram(length, 0x50, code, std::move(params)));
    }
    // The head is padded to 4 bytes, then the text follows, padded with spaces to 20 characters.
    // Text longer than 20 characters is cut by the final resize to 24.
    void FeedText(uint8_t code, std::vector<uint8_t> head, const std::string& oem20) {
        head.resize(4, 0);
        for (char c : oem20) head.push_back(static_cast<uint8_t>(c));
        head.resize(24, ' ');
        Feed(code, head, 0x23);
    }
    // Lists byte 6, the code, of each queued telegram in queue order.
    std::vector<int> QueuedCodes() const {
        std::vector<int> c;
        for (size_t i = 0; i < link.QueueCount(); ++i) c.push_back(link.Queue().At(i)[6]);
        return c;
    }
    // A file that cannot be opened yields an empty array, so the checks that follow fail instead
    // of crashing.
    QByteArray ReadFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    link::FixedInstallation inst;
    FakeHost host;
    link::PanelLink link;
    QTemporaryDir dir;
    QStringList messages, questions;
    bool answer = false;
    QString savePath;
    QString saveFilter = "RTF-Text (*.rtf)";
};

TEST_F(RecordWindows, EventMemoryIsReadShownAndSaved) {
    FrmEreignis w(link);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Ereignisspeicher");
    // Without a project name, Start only shows a message and queues nothing.
    w.Start();
    EXPECT_EQ(messages, QStringList{"Bitte eine Projektbezeichnung eingeben!"});
    EXPECT_TRUE(QueuedCodes().empty());

    w.ProjectField()->setText("Musterhaus");
    w.Start();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{0xF5});
    // This answer sets the progress maximum to 200; the final answer with 0xFF fills the bar and
    // removes the wait cursor.
    Feed(0xF5, {0, 2, 0x01});
    EXPECT_EQ(w.Progress()->maximum(), 200);
    FeedText(0xF5, {0, 0, 0x70, 0x00}, "Feuer 001/005");
    FeedText(0xF5, {0, 0, 0x70, 0x05}, "14:03 12.12.26");
    // The OEM byte in this text shows as ö in the view and is written as the RTF escape \'f6, as
    // the checks on the view and the file show.
    FeedText(0xF5, {0, 0, 0x70, 0x00}, "St\x94rung 002/001");
    FeedText(0xF5, {0, 0, 0x70, 0x05}, "14:05 12.12.26");
    Feed(0xF5, {0, 0, 0xFF});
    EXPECT_EQ(w.Progress()->value(), 200);
    EXPECT_TRUE(w.TextView()->toPlainText().contains("Störung 002/001"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A save path without an extension gets ".rtf" from the RTF filter; with the PDF filter, the
    // path given already ends in .pdf.
    savePath = dir.filePath("speicher");
    w.Save();
    const QByteArray rtf = ReadFile(savePath + ".rtf");
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << "the name gets its .rtf";
    EXPECT_TRUE(rtf.contains("St\\'f6rung 002/001"));
    saveFilter = "PDF (*.pdf)";
    savePath = dir.filePath("speicher.pdf");
    w.Save();
    EXPECT_TRUE(ReadFile(savePath).startsWith("%PDF-1.3"));

    // Closing offers saving once: No closes.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(questions.size(), 1);
}

TEST_F(RecordWindows, EventMemoryCloseWithYesKeepsTheWindowAndSaves) {
    FrmEreignis w(link);
    w.show();
    w.ProjectField()->setText("Musterhaus");
    w.Start();
    Feed(0xF5, {0, 1, 0x01});
    answer = true;
    savePath = dir.filePath("beim-schliessen.rtf");
    // With answer set to true, close saves to savePath and keeps the window open. The second close
    // does not ask again.
    EXPECT_FALSE(w.close()) << "Yes keeps the window";
    EXPECT_TRUE(QFile::exists(savePath));
    EXPECT_TRUE(w.close()) << "asked once";
    EXPECT_EQ(questions.size(), 1);
}

// Six header lines, then two lines per event, each ending in CR LF. Printout(3) gives 12 lines,
// and the trailing CR LF leaves an empty 13th block in the view.
std::string Printout(int events) {
    std::string s;
    for (int i = 1; i <= 6; ++i) s += "Kopf " + std::to_string(i) + "\r\n";
    for (int e = 1; e <= events; ++e) {
        s += "Feuer 001/00" + std::to_string(e) + "\r\n      14:03 12.12.26\r\n";
    }
    return s;
}

TEST_F(RecordWindows, ExpertCaptureCountsFiltersJumpsAndSaves) {
    auto port = std::make_unique<FakeBytePort>();
    // p stays usable after the move because the window owns the port and outlives every use of p
    // in this test.
    FakeBytePort* p = port.get();
    FrmEreignisspeicherExpert w(std::move(port));
    w.show();
    EXPECT_FALSE(w.ViewChoice()->isEnabled());
    w.PortChoice()->setCurrentText("/dev/pts/77");
    w.BaudChoice()->setCurrentText("19200");
    w.Start();
    EXPECT_EQ(p->device, "/dev/pts/77");
    EXPECT_EQ(p->baud, 19200);
    EXPECT_TRUE(w.ViewChoice()->isEnabled());

    const std::string printed = Printout(3);
    // The printout arrives in two chunks split at byte 40, so the capture has to join partial
    // input.
    p->Arrive(printed.substr(0, 40));
    p->Arrive(printed.substr(40));
    EXPECT_EQ(w.EventCountLabel()->text(), "3");
    EXPECT_EQ(w.TextView()->document()->blockCount(), 13) << "CR LF is one line break";
    // View 0 shows each event on a single line with a leading space, and the event count stays at
    // 3.
    w.ViewChoice()->setCurrentIndex(0);
    EXPECT_EQ(w.EventCountLabel()->text(), "3");
    EXPECT_TRUE(w.TextView()->toPlainText().contains(" Feuer 001/002 14:03 12.12.26"));

    w.SearchField()->setText("001/002");
    w.Filter();
    ASSERT_EQ(w.FilterList()->count(), 1);
    EXPECT_EQ(w.FoundLabel()->text(), "1");
    // The jump selects exactly the matching line in the text view.
    w.JumpToEntry();
    EXPECT_EQ(w.TextView()->textCursor().selectedText(), " Feuer 001/002 14:03 12.12.26");

    savePath = dir.filePath("filter");
    // The filter file numbers its entries, giving "1. Feuer 001/002".
    EXPECT_TRUE(w.SaveFilter());
    const QByteArray rtf = ReadFile(savePath + ".rtf");
    EXPECT_TRUE(rtf.contains("1. Feuer 001/002")) << rtf.toStdString();
    saveFilter = "PDF (*.pdf)";
    savePath = dir.filePath("erfassung");
    EXPECT_TRUE(w.SaveCapture());
    EXPECT_TRUE(ReadFile(savePath + ".pdf").startsWith("%PDF"));
    w.close();
    EXPECT_FALSE(p->open) << "closing closes the port";
}

TEST_F(RecordWindows, ProgrammingDataShowsSetsAndDeletes) {
    FrmProg w(link);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Programmierdaten Zentrale");
    // Opening the window queues seven requests on its own, with 0x70 sent twice.
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{0x70, 0x73, 0x70, 0x38, 0x39, 0x79, 0x78}));
    link.ClearQueue();
    Feed(0x73, {0, 0, 0});
    EXPECT_EQ(w.AlarmCountField()->text(), "00");
    Feed(0x70, {4, 2});
    EXPECT_EQ(w.CpuVersionField()->text(), "4.2");
    Feed(0x79, {26, 3, 13, 5});
    EXPECT_EQ(w.ClockList(service::kMonth)->currentText(), "Mär");
    EXPECT_EQ(w.ClockList(service::kWeekday)->currentText(), "Fr");
    link.ClearQueue();
    w.ApplyClock();
    // Applying the clock queues nothing while hour and minute are unknown; the 0x78 answer
    // supplies them.
    EXPECT_TRUE(QueuedCodes().empty()) << "hour and minute not known yet";
    Feed(0x78, {7, 45});
    link.ClearQueue();
    w.ApplyClock();
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{0xC8, 0xC9, 0x79}));
    // The weekday is read back as 5 and shown as "Fr", but is sent as 4, in byte 10 of the second
    // queued telegram.
    EXPECT_EQ(link.Queue().At(1)[10], 4) << "Friday is weekday 4 when setting";

    w.TakePcTime();
    // Qt's dayOfWeek runs from 1 to 7, and the list is 0-based, hence the minus one.
    EXPECT_EQ(w.ClockList(service::kWeekday)->currentIndex(), QDate::currentDate().dayOfWeek() - 1);
    link.ClearQueue();
    w.DeleteEventMemory();
    EXPECT_TRUE(QueuedCodes().empty()) << "No sends nothing";
    EXPECT_TRUE(questions.back().contains("\n"));
    answer = true;
    w.DeleteEventMemory();
    // Deleting the event memory queues three requests, in the order 0x15, 0x13, 0x10.
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{0x15, 0x13, 0x10}));
}

TEST_F(RecordWindows, CustomerTextReadCountedAndWritten) {
    FrmKundentextMG w(link, *service::GroupTextAddress("MG4", 1), "Meldergruppe 004");
    QString node;
    w.onGroupNodeText = [&](const QString& t) { node = t; };
    w.show();
    // Opening the window queues two 0x77 requests.
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{0x77, 0x77}));
    link.ClearQueue();
    // The text arrives in two parts; the second is empty. The field holds 40 characters: "Lager
    // Süd" is 9, padded with 31 spaces. The group node text prefixes "004" and two spaces.
    FeedText(0xF0, {4, 0, 3, 1},
             "Lager S\x81"
             "d");
    FeedText(0xF0, {4, 0, 3, 2}, "");
    EXPECT_EQ(w.TextField()->text(), "Lager Süd" + QString(31, ' '));
    EXPECT_EQ(w.TextField()->selectedText(), w.TextField()->text());
    EXPECT_EQ(node, "004  Lager Süd" + QString(31, ' '));
    w.TextField()->setText("Lager Süd, Rampe für LKW!");
    // "Lager Süd, Rampe für LKW!" is 25 characters, and 40 - 25 leaves 15.
    EXPECT_EQ(w.RemainingLabel()->text(), "15");
    w.Write();
    // Writing queues two 0xF0 telegrams.
    EXPECT_EQ(QueuedCodes(), (std::vector<int>{0xF0, 0xF0}));
    EXPECT_EQ(link.Queue().At(0)[18], 0x81) << "ü in OEM";
}

TEST_F(RecordWindows, AlarmCountersTickInvertRefresh) {
    Installation model = Installation::Empty();
    for (int g : {1, 2, 3}) {
        model.groups[g - 1].index = g;
        model.groups[g - 1].columns = {std::to_string(g), "8", "", "", "", "", "", "", "", "Halle"};
    }
    FrmMGAlarm w(link, model);
    w.show();
    ASSERT_EQ(w.List()->topLevelItemCount(), 3);
    EXPECT_EQ(w.List()->headerItem()->text(3), "Alarme");
    w.List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    w.List()->topLevelItem(2)->setCheckState(0, Qt::Checked);
    // Inverting flips every tick: rows 0 and 2 were ticked, so afterwards only row 1 is.
    w.InvertTicks();
    EXPECT_EQ(w.List()->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(w.List()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    w.Refresh();
    EXPECT_EQ(QueuedCodes(), std::vector<int>{0x73});
    Feed(0x73, {2, 5, 3});
    EXPECT_EQ(w.List()->topLevelItem(1)->text(3), "8");
    // The dialog's file type decides the format when the name has no extension; after the
    // export question 1174 offers to open the file (answered No here).
    const struct {
        QString type, name, written;
        QByteArray begins;
    } cases[] = {
        {"Excel 97-2003 (*.xls)", "zaehler", "zaehler.xls", QByteArray("\x09\x00", 2)},
        {"Excel (*.xlsx)", "zaehler", "zaehler.xlsx", "PK"},
        {"Excel 97-2003 (*.xls)", "liste.xlsx", "liste.xlsx", "PK"},
    };
    // Each case clears questions first, so exactly one open-file question is expected per export.
    // The third case shows that a ".xlsx" name wins over the .xls filter.
    for (const auto& c : cases) {
        saveFilter = c.type;
        savePath = dir.filePath(c.name);
        questions.clear();
        w.Export();
        const QByteArray file = ReadFile(dir.filePath(c.written));
        EXPECT_TRUE(file.startsWith(c.begins)) << c.written.toStdString();
        EXPECT_EQ(questions,
                  QStringList{"Der Export ist fertig. Soll die Datei jetzt geöffnet werden?"})
            << c.written.toStdString();
    }
    // The label column, "Halle", reaches the .xls file.
    EXPECT_TRUE(ReadFile(dir.filePath("zaehler.xls")).contains("Halle"));
    // An empty save path counts as a cancelled dialog.
    savePath.clear();
    questions.clear();
    w.Export();
    EXPECT_TRUE(questions.isEmpty()) << "a cancelled dialog writes nothing and asks nothing";
}

TEST_F(RecordWindows, EventLogLinesWhileRunning) {
    FrmInspektion w(link);
    w.show();
    w.CategoryBox(link::LogCategory::Feueralarm)->setChecked(true);
    w.CategoryBox(link::LogCategory::Inspektionsalarm)->setChecked(true);
    // A telegram fed before Start leaves the log empty; only telegrams fed after the start button
    // are logged.
    Feed(0x80, {1, 5, 0x01});
    EXPECT_TRUE(w.LogView()->toPlainText().isEmpty());
    w.StartButton()->click();
    Feed(0x80, {1, 5, 0x01});
    Feed(0x82, {1, 6, 0x01});
    EXPECT_TRUE(w.LogView()->toPlainText().contains("14:03:07  12.12.2026"));
    EXPECT_TRUE(w.AlarmLabel()->text().endsWith(" 1"));
    savePath = dir.filePath("protokoll");
    w.Save();
    EXPECT_TRUE(QFile::exists(savePath + ".rtf"));
}

TEST_F(RecordWindows, NetworkLogTurnsTheLineCharacterIntoEquals) {
    auto port = std::make_unique<FakeBytePort>();
    FakeBytePort* p = port.get();
    // The device name is given at construction, and Start opens the port with it.
    FrmNetzwerk w("/dev/pts/78", std::move(port));
    w.show();
    w.Start();
    EXPECT_EQ(p->device, "/dev/pts/78");
    p->waiting.push_back("\xC4");
    w.Poll();
    p->waiting.push_back("\xC4\xC4");
    w.Poll();
    // The third Poll reads with failRead set, so it adds nothing; the expected text is what the
    // first two polls produced.
    p->failRead = true;
    w.Poll();
    EXPECT_EQ(w.LogView()->toPlainText(), "=──=");
}

}  // namespace
}  // namespace merlux
