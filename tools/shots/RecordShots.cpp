// merlux-recordshots OUTDIR EXAMPLESDIR: saves a picture of every record window (docs/
// records-*.png), each filled by the simulated panel on a virtual wire as a real panel
// would fill it; scripts/screenshots runs it under Xvfb for the README.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <deque>
#include <functional>
#include <memory>

#include "app/MessageSink.h"
#include "app/platform/ProgramPaths.h"
#include "app/service/FrmEreignis.h"
#include "app/service/FrmEreignisspeicherExpert.h"
#include "app/service/FrmInspektion.h"
#include "app/service/FrmKundenText.h"
#include "app/service/FrmMGAlarm.h"
#include "app/service/FrmNetzwerk.h"
#include "app/service/FrmProg.h"
#include "app/service/RecordPrompts.h"
#include "app/widgets/LangQt.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "link/ModelInstallation.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "tools/panelsim/VirtualLine.h"
#include "tools/shots/ShotSupport.h"

namespace {

using namespace merlux;

// The printer line of the simulated panel as the windows' second port.
class ShotPort : public service::BytePort {
  public:
    // Chunks handed in by Arrive, or pushed here directly, wait in arrival order until the window
    // reads them.
    std::deque<std::string> waiting;
    bool open = false;
    // Ignores its arguments and always succeeds; it returns the new open state.
    bool Open(const std::string&, int, std::string&) override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool ReadAll(std::string& bytes) override {
        // Appends every waiting chunk in arrival order and empties the queue. It always reports
        // success, also when nothing is waiting.
        for (; !waiting.empty(); waiting.pop_front()) bytes += waiting.front();
        return true;
    }
    // Queues a chunk and then calls onReadyRead if one is set, so a listening window is told at
    // once. Pushing onto waiting directly skips this notice, and the window then needs an explicit
    // Poll.
    void Arrive(std::string b) {
        waiting.push_back(std::move(b));
        if (onReadyRead) onReadyRead();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Pictures are taken unattended: message boxes are kept, not shown.
    merlux::Messages().SetRecording(true);
    if (argc < 3) {
        qWarning("usage: merlux-recordshots OUTDIR EXAMPLESDIR");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString examples = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    // Nobody answers here: closing the event memory does not offer saving.
    RecordPrompts::question = [](QWidget*, const QString&, const QString&) { return false; };
    LoadLanguageFile(ProgramLangFolder(), kDefaultLanguageFile);
    LoadResult r = OpenProgrammingFile((examples + "/volmar3000.big").toStdString());
    if (!r.Ok()) qFatal("volmar3000.big: %s", r.failure->reason.c_str());
    const Installation model = std::move(*r.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const link::ModelInstallation facts(model, trees);
    panelsim::VirtualLine line(model, facts);
    // The PC end of the virtual line; every record window except the last two talks to the panel
    // through it.
    link::PanelLink& pc = line.Pc();
    pc.ConnectButton();
    // Runs the simulation until the panel reports online, with a limit of 20000. If the limit is
    // reached, the program ends.
    if (!line.RunUntil([&] { return pc.PanelOnline(); }, 20000))
        qFatal("the panel did not come online");
    line.Run(1500);
    // The simulator is given this command before the event memory window starts reading.
    line.PanelCommand("events 24");

    FrmEreignis memory(pc);
    // Resizes the window, fills in the project field and starts reading. It then runs the line
    // until at least one event is read and reading has stopped, with a limit of 60000. The result
    // of RunUntil is not checked, so the picture is taken even after a timeout. Moving the cursor
    // to the start makes the text show from its top.
    Shoot(&memory, out + "/records-event-memory.png", [&] {
        memory.resize(760, 560);
        memory.ProjectField()->setText("Klinikum Nord");
        memory.Start();
        line.RunUntil([&] { return memory.Reader().Events() > 0 && !memory.Reader().Reading(); },
                      60000);
        memory.TextView()->moveCursor(QTextCursor::Start);
    });

    // The window takes ownership of the port. printer keeps a raw pointer to feed it, which stays
    // valid as long as expert lives.
    auto port = std::make_unique<ShotPort>();
    ShotPort* printer = port.get();
    FrmEreignisspeicherExpert expert(std::move(port));
    Shoot(&expert, out + "/records-expert-capture.png", [&] {
        expert.resize(820, 720);
        expert.StartButton()->click();
        // After Start, the panel's whole event-memory printout arrives as one chunk through
        // Arrive, which notifies the window.
        printer->Arrive(line.Panel().EventMemoryPrintout());
        expert.ViewChoice()->setCurrentIndex(0);
        // Searches for "Störung", filters, picks the second hit and jumps to it. The printout must
        // therefore give at least two hits.
        expert.SearchField()->setText("Störung");
        expert.Filter();
        expert.FilterList()->setCurrentRow(1);
        expert.JumpToEntry();
    });

    FrmProg prog(pc);
    // The programming-data window gets 3000 of simulated running to receive its replies before the
    // grab.
    Shoot(&prog, out + "/records-programming-data.png", [&] { line.Run(3000); });

    // Four fires on group 12, elements 1 to 4, and an inspection alarm on element 5 are sent
    // before the counter window opens.
    for (int e = 1; e <= 4; ++e) line.PanelCommand("fire 12 " + std::to_string(e));
    line.PanelCommand("inspection-alarm 12 5 on");
    FrmMGAlarm counters(pc, model);
    Shoot(&counters, out + "/records-alarm-counters.png", [&] {
        counters.InvertTicks();
        counters.Refresh();
        // Waits until the last row of the counter table has a count, with a limit of 30000.
        line.RunUntil([&] { return !counters.Counters().Rows().back().count.empty(); }, 30000);
    });

    // The example must give an address for "MG12" under the file's group base, because the result
    // is dereferenced at once. The title is Text(1006) followed by the shown group number.
    const auto group = service::GroupTextAddress("MG12", model.header.groupBase);
    FrmKundentextMG text(pc, *group, Text(1006) + " " + QString::number(group->shownGroup));
    Shoot(&text, out + "/records-customer-text.png", [&] { line.Run(1500); });

    FrmInspektion log(pc);
    Shoot(&log, out + "/records-event-log.png", [&] {
        // Every category is ticked before logging starts.
        for (const auto& c : service::kEventLogCategories)
            log.CategoryBox(c.category)->setChecked(true);
        log.StartButton()->click();
        // The events are raised after Start, so the log records them. The wait ends once the log
        // text holds "Abschalt", with a limit of 30000.
        line.PanelCommand("fire 7 2");
        line.PanelCommand("fault 4 2 on");
        line.PanelCommand("disable group 3");
        line.RunUntil([&] { return log.Log().Text().find("Abschalt") != std::string::npos; },
                      30000);
    });

    auto netPort = std::make_unique<ShotPort>();
    ShotPort* net = netPort.get();
    FrmNetzwerk network("/dev/ttyS0", std::move(netPort));
    // Chunks are pushed straight into waiting without Arrive, so each Poll picks up only what was
    // queued before it. The second chunk is a single byte with no line end, and the third chunk
    // begins with the line end that follows it.
    Shoot(&network, out + "/records-network-log.png", [&] {
        network.Start();
        net->waiting.push_back("Zentrale 02: Feuer MG 012/001\r\n");
        network.Poll();
        net->waiting.push_back("\xC4");
        network.Poll();
        net->waiting.push_back("\r\nZentrale 03: St\x94rung 004/002\r\n");
        network.Poll();
    });
    return 0;
}
