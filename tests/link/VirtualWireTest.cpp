// The link engine against the simulated panel on a virtual wire and a virtual clock: the
// whole session from connect to online, events both ways, and each named fault.
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "base/LangText.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "service/ServiceLink.h"
#include "tools/panelsim/VirtualLine.h"

namespace merlux::link::test {
namespace {

using panelsim::VirtualLine;

// Runs the PC's link engine against the simulated panel through a VirtualLine, where time moves
// only inside Run and RunUntil. The fixture fills an empty installation and a FixedInstallation
// holding the PC's file path, builds the line and subscribes the Recorder. A test that needs other
// settings builds a new VirtualLine and subscribes the Recorder to its PanelLink again.
class LinkVirtualWire : public ::testing::Test {
  protected:
    // The model's path and the facts' path differ in folder and case but share the base name
    // ANLAGE1. The first test expects this pair to give panelFileName "ANLAGE1" and no mismatch.
    LinkVirtualWire() : model(merlux::Installation::Empty()) {
        model.path = "/data/anlage1.big";
        model.header.groupBase = 1;
        facts.filePath = "/home/tech/ANLAGE1.BIG";
        // Built only after model and facts are filled in. The mismatch test changes facts.filePath
        // after this construction and still expects a mismatch, so the changed path reaches the
        // link.
        line = std::make_unique<VirtualLine>(model, facts);
        line->Pc().Subscribe(&rec);
    }
    PanelLink& pc() { return line->Pc(); }
    // Brings the link to where the tests start. The connect button must report Connected at once.
    // The panel must come online within 10000 ms of virtual time, and the init window must then
    // close within 2000 ms more.
    void Online() {
        ASSERT_EQ(pc().ConnectButton(), ConnectOutcome::Connected);
        ASSERT_TRUE(line->RunUntil([&] { return pc().PanelOnline(); }, 10000));
        ASSERT_TRUE(line->RunUntil([&] { return !pc().InitWindow().open; }, 2000));
    }
    // True while the live state tree holds the key under that category.
    bool Has(const char* category, const std::string& key) {
        return pc().Live().Tree().Contains(category, key);
    }
    // A fire goes in and out of the state tree.
    void FireRoundTrip(int element) {
        // Pads the element to three digits under group 12: element 5 gives "FE012/005" and element
        // 12 gives "FE012/012". The padding covers elements below 100.
        const std::string key =
            "FE012/" + std::string(element < 10 ? "00" : "0") + std::to_string(element);
        // An empty reply means the panel accepted the command, as the command-check test at the
        // end of this file shows. Each wait gives the link 5000 ms to add or remove the entry, and
        // prints the key on failure.
        ASSERT_EQ(line->PanelCommand("fire 12 " + std::to_string(element)), "");
        ASSERT_TRUE(line->RunUntil([&] { return Has("FeuerE", key); }, 5000)) << key;
        ASSERT_EQ(line->PanelCommand("fire-reset 12 " + std::to_string(element)), "");
        ASSERT_TRUE(line->RunUntil([&] { return !Has("FeuerE", key); }, 5000)) << key;
    }

    merlux::Installation model;
    FixedInstallation facts;
    std::unique_ptr<VirtualLine> line;
    Recorder rec;
};

TEST_F(LinkVirtualWire, ConnectToOnlineThenEventsBothWaysThenDisconnect) {
    Online();
    // Both values come from the handshake. The panel's file name is the upper-case base name of
    // the PC's file, so no mismatch is recorded.
    EXPECT_EQ(pc().Values().cpuVersionText, "4.2");
    EXPECT_EQ(pc().Values().panelFileName, "ANLAGE1");
    EXPECT_TRUE(rec.mismatches.empty());
    // The alarm count is not part of going online: it is empty right after Online() and must
    // arrive within the next 3000 ms.
    EXPECT_EQ(pc().Values().panelAlarmCount, std::nullopt);
    ASSERT_TRUE(line->RunUntil([&] { return pc().Values().panelAlarmCount.has_value(); }, 3000));
    EXPECT_EQ(*pc().Values().panelAlarmCount, 12);

    FireRoundTrip(5);

    // Switches shown group 12 off, converted with group base 1, the value the fixture put into the
    // model header. The panel reports the disable as AM012 and holds group 12 off in its own
    // state, and the group tree colours MG12 blue.
    pc().Send(GroupSwitch(GroupIndexFromShown(12, 1), false));
    ASSERT_TRUE(line->RunUntil([&] { return Has("Abschaltungen", "AM012"); }, 5000));
    EXPECT_TRUE(line->Panel().GroupOff(12));
    EXPECT_EQ(pc().Live().ColourOf(TreeKind::Groups, "MG12"), Highlight::Blue);

    // Still online after a while: the cyclic version exchange keeps the line busy.
    line->Run(30000);
    EXPECT_EQ(pc().State(), LinkState::Online);
    // The count stays below 10, so 30000 ms of cyclic traffic does not pile up in the send queue.
    EXPECT_LT(pc().QueueCount(), 10u);

    // Pressed while online, the connect button disconnects, and Closed must follow within 1000 ms.
    pc().ConnectButton();
    ASSERT_TRUE(line->RunUntil([&] { return pc().State() == LinkState::Closed; }, 1000));
    EXPECT_FALSE(pc().PanelOnline());
}

// With bad-checksum 3 set, the PC refuses the corrupted telegrams, the panel counts at least three
// rejections and resends, and the fire still comes and goes. BadTelegramCount stays 0 and the link
// stays online.
TEST_F(LinkVirtualWire, BadChecksumsAreRejectedAndResent) {
    Online();
    line->PanelCommand("fault bad-checksum 3");
    FireRoundTrip(7);
    EXPECT_GE(line->Panel().RejectionsReceived(), 3);
    EXPECT_EQ(pc().BadTelegramCount(), 0);
    EXPECT_EQ(pc().State(), LinkState::Online);
}

// Truncated telegrams also end in rejections, at least two for two truncated telegrams. The
// completed fire round trip shows the resent telegrams arrive whole.
TEST_F(LinkVirtualWire, TruncatedTelegramsTimeOutAndAreResent) {
    Online();
    line->PanelCommand("fault truncate 2");
    FireRoundTrip(8);
    EXPECT_GE(line->Panel().RejectionsReceived(), 2);
    EXPECT_EQ(pc().State(), LinkState::Online);
}

// The panel refuses the group's inspection command once: the PC sends the same telegram
// again, and the panel takes it exactly once.
TEST_F(LinkVirtualWire, RejectedCommandsAreSentAgain) {
    Online();
    // Waits for an empty send queue, so the single refusal hits the inspection telegram sent next
    // and not one left over from going online.
    ASSERT_TRUE(line->RunUntil([&] { return pc().QueueCount() == 0; }, 2000));
    line->PanelCommand("fault reject 1");
    pc().Send(GroupInspection(3, true));
    ASSERT_TRUE(line->RunUntil([&] { return Has("Inspektion", "IM003"); }, 5000));
    // Rejected() holds the refused telegrams as the panel received them: here exactly one, 35
    // bytes long.
    const auto& rejected = line->Panel().Rejected();
    ASSERT_EQ(rejected.size(), 1u);
    const Bytes& refused = rejected[0];
    ASSERT_EQ(refused.size(), 35u);
    EXPECT_EQ(refused[6], 0xB3);  // code
    EXPECT_EQ(refused[7], 3);     // group index
    EXPECT_EQ(refused[9], kSwitchOn);
    // A LastReceived equal to the refused bytes shows the resend is the same byte for byte. A
    // CommandsReceived of 1 shows the refused copy was not carried out.
    EXPECT_EQ(line->Panel().LastReceived(0xB3), refused) << "the same telegram, resent";
    EXPECT_EQ(line->Panel().CommandsReceived(0xB3), 1);
}

TEST_F(LinkVirtualWire, SilenceStallsTheLinkAfterTheWatchdog) {
    Online();
    // The silence of 30000 ms outlasts the 25000 ms wait, so the PC's watchdog must stall the link
    // while the panel is still silent. The Recorder must also have been given at least one
    // message.
    line->PanelCommand("fault silence 30000");
    ASSERT_TRUE(line->RunUntil([&] { return pc().State() == LinkState::Stalled; }, 25000));
    EXPECT_FALSE(pc().LinkAlive());
    EXPECT_FALSE(rec.messages.empty());
    // The connect button then runs the disconnect path.
    EXPECT_EQ(pc().ConnectButton(), ConnectOutcome::Disconnecting);
    ASSERT_TRUE(line->RunUntil([&] { return pc().State() == LinkState::Closed; }, 1000));
}

TEST_F(LinkVirtualWire, ReconnectRunsTheHandshakeAgain) {
    Online();
    pc().ConnectButton();
    ASSERT_TRUE(line->RunUntil([&] { return pc().State() == LinkState::Closed; }, 1000));
    line->Run(2000);  // the panel notices the PC is gone
    // The second Online() needs ConnectButton to return Connected again and the whole handshake to
    // run, and the fire afterwards shows that events flow on the new session.
    Online();
    FireRoundTrip(9);
}

TEST_F(LinkVirtualWire, ThePanelReportsItsStateAgainAfterAReconnect) {
    Online();
    // Four kinds of panel state are raised: a fire, an element fault, a disabled element and a
    // disabled group. Each gets 300 ms to reach the PC before the next.
    for (const char* event :
         {"fire 12 9", "fault 12 4 on", "disable element 12 3", "disable group 14"}) {
        ASSERT_EQ(line->PanelCommand(event), "") << event;
        line->Run(300);
    }
    // Flattens the tree into "category: key" strings, in the tree's own category and entry order.
    auto entries = [&] {
        std::vector<std::string> all;
        for (const auto& c : pc().Live().Tree().Categories()) {
            for (const auto& e : c.entries) all.push_back(c.key + ": " + e.key);
        }
        return all;
    };
    line->Run(3000);
    // Disconnects and reconnects. Afterwards the tree must again hold the four entries, which the
    // panel has to report on the new session.
    pc().ConnectButton();
    ASSERT_TRUE(line->RunUntil([&] { return pc().State() == LinkState::Closed; }, 1000));
    line->Run(2000);
    Online();
    line->Run(1000);
    // The order follows the tree's categories, not the order the events were raised, and the exact
    // match rules out duplicates after the reconnect. Disabled group 14 is AM014, disabled element
    // 12 3 is EA12003, fault 12 4 is SE012/004, and fire 12 9 is FE012/009.
    const std::vector<std::string> held = {"Abschaltungen: AM014", "AbschaltungenE: EA12003",
                                           "StörungenE: SE012/004", "FeuerE: FE012/009"};
    EXPECT_EQ(entries(), held) << "the state tree shows the panel's state again";
}

// Events the panel reports right after the PC went online reach the state tree even when
// the PC is busy for a moment then (its window drawing the new state) and reads them late.
TEST_F(LinkVirtualWire, EventsRightAfterGoingOnlineReachABusyPc) {
    Online();
    // The PC stays busy for 1500 ms while both events are raised. The 4000 ms run outlasts that,
    // and the link must stay online and still deliver both entries.
    line->BusyPc(1500);
    for (const char* event : {"fire 12 9", "disable group 14"}) {
        ASSERT_EQ(line->PanelCommand(event), "") << event;
    }
    line->Run(4000);
    EXPECT_TRUE(pc().PanelOnline());
    EXPECT_TRUE(Has("FeuerE", "FE012/009"));
    EXPECT_TRUE(Has("Abschaltungen", "AM014"));
}

TEST_F(LinkVirtualWire, PanelFileNameAgreesUnlessToldOtherwise) {
    // The base name has exactly eight letters: the PC's "demo3000" and the panel's "DEMO3000"
    // agree despite the case.
    facts.filePath = "/examples/demo3000.big";
    model.path = "/examples/demo3000.big";
    // A new line is needed because the fixture's line was built with the old paths, and the
    // Recorder must subscribe to the new PanelLink.
    line = std::make_unique<VirtualLine>(model, facts);
    line->Pc().Subscribe(&rec);
    Online();
    EXPECT_EQ(pc().Values().panelFileName, "DEMO3000");
    EXPECT_TRUE(rec.mismatches.empty()) << "an eight-letter name agrees with the panel's";

    // This line's panel gets a base name that differs from the PC's. The Recorder is not cleared
    // between the halves, so the one mismatch expected comes from this half, the first having
    // produced none.
    line = std::make_unique<VirtualLine>(model, facts);
    line->Panel().SetFileBaseName("training.big");
    line->Pc().Subscribe(&rec);
    Online();
    EXPECT_EQ(pc().Values().panelFileName, "TRAINING");
    EXPECT_EQ(rec.mismatches.size(), 1u);
}

TEST_F(LinkVirtualWire, MismatchedFileIsReportedAndTheLinkGoesOn) {
    // The PC's file is other.big while the panel keeps the fixture's ANLAGE1. The link still comes
    // online, and the details name the panel's file as ANLAGE1.big.
    facts.filePath = "/home/tech/other.big";
    Online();
    ASSERT_EQ(rec.mismatches.size(), 1u);
    EXPECT_NE(rec.mismatches[0].details.find("ANLAGE1.big"), std::string::npos);
}

}  // namespace
}  // namespace merlux::link::test

namespace merlux::link::test {
namespace {

// The service requests against the example installation: the panel answers from the file.
class LinkVirtualWireExample : public ::testing::Test,
                               public LinkObserver,
                               public service::ServiceClient {
  protected:
    // Loads the example programming file from the source tree, builds its overview trees and a
    // ModelInstallation over both, then connects and waits up to 10000 ms for the panel. The
    // ModelInstallation is given the model and trees members, which are declared before it. The
    // fixture is both the link observer and the service client.
    LinkVirtualWireExample() {
        LoadResult r =
            OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big");
        model = std::move(*r.installation);
        trees = BuildOverviewTrees(model);
        facts = std::make_unique<ModelInstallation>(model, trees);
        line = std::make_unique<VirtualLine>(model, *facts);
        line->Pc().Subscribe(this);
        services.Attach(&line->Pc());
        line->Pc().ConnectButton();
        EXPECT_TRUE(line->RunUntil([&] { return line->Pc().PanelOnline(); }, 10000));
    }
    // Each callback bumps the count for its answer kind, which the test polls. This one also keeps
    // the latest answer for its fields.
    void QuiescentValue(const service::QuiescentAnswer& a) override {
        ++answers[service::AnswerKind::QuiescentValue];
        quiescent = a;
    }
    void LineReadoutProgress(const service::LineReadoutProgressAnswer&) override {
        ++answers[service::AnswerKind::LineReadoutProgress];
    }
    void LineReadoutElement(const service::LineReadoutElementAnswer&) override {
        ++answers[service::AnswerKind::LineReadoutElement];
    }
    void DisplayFill(const service::DisplayFillAnswer&) override {
        ++answers[service::AnswerKind::DisplayFill];
    }
    void DisplayText(const service::DisplayTextAnswer&) override {
        ++answers[service::AnswerKind::DisplayText];
    }
    // Joins the two text parts and keeps number and byte9 as the owner pair. The test compares
    // that pair with the element's group index and number.
    void CustomerText(const service::CustomerTextAnswer& a) override {
        text = a.part1 + a.part2;
        textOwner = {a.number, a.byte9};
    }
    // Keeps only the Start phase's count. events starts at -1, so a count of 0 can be told apart
    // from no answer at all.
    void EventMemory(const service::EventMemoryAnswer& a) override {
        if (a.phase == service::EventMemoryAnswer::Phase::Start) events = a.events;
    }
    void ElementState(const std::string& e, const std::string& s) override {
        element = e;
        elementState = s;
    }
    // Every wait in the service test gets 10000 ms of virtual time.
    bool Run(const std::function<bool()>& done) { return line->RunUntil(done, 10000); }

    merlux::Installation model;
    OverviewTrees trees;
    std::unique_ptr<ModelInstallation> facts;
    std::unique_ptr<VirtualLine> line;
    service::ServiceLink services;
    std::map<service::AnswerKind, int> answers;
    service::QuiescentAnswer quiescent;
    std::pair<int, int> textOwner;
    std::string text, element, elementState;
    long events = -1;
};

TEST_F(LinkVirtualWireExample, ServiceRequestsAreAnsweredFromTheFile) {
    PanelLink& pc = line->Pc();
    const Element* e = nullptr;
    // Takes the first element with a nonzero group index, so the requests below address an element
    // that is really in the file.
    for (const Element& x : model.elements) {
        if (x.groupRaw != 0) {
            e = &x;
            break;
        }
    }
    ASSERT_NE(e, nullptr);

    using service::AnswerKind;
    // This first subscription leaves out QuiescentValue, DisplayFill and DisplayText.
    services.Subscribe(this, {AnswerKind::CustomerText, AnswerKind::LineReadoutProgress,
                              AnswerKind::LineReadoutElement, AnswerKind::EventMemory});
    ASSERT_TRUE(services.RequestCustomerText(e->groupRaw, e->number));
    ASSERT_TRUE(Run([&] { return !text.empty(); }));
    EXPECT_EQ(text, e->text);
    EXPECT_EQ(textOwner, std::make_pair(int{e->groupRaw}, int{e->number}));

    // Quiescent values reach a client only once one asked for them.
    services.Send(link::QuiescentValue(true, e->groupRaw, e->number));
    ASSERT_TRUE(services.Send(LineReadout(e->place, e->lineInPlace)));
    // Counts the file's elements on the same place and line as e, which is the number of element
    // answers the readout must produce.
    const int onLine = static_cast<int>(std::count_if(
        model.elements.begin(), model.elements.end(),
        [&](const Element& x) { return x.place == e->place && x.lineInPlace == e->lineInPlace; }));
    // The readout is done after two progress answers. By then every element of the line has been
    // answered, and the quiescent value requested earlier has not reached this client.
    ASSERT_TRUE(Run([&] { return answers[AnswerKind::LineReadoutProgress] == 2; }));
    EXPECT_EQ(answers[AnswerKind::LineReadoutElement], onLine);
    EXPECT_EQ(answers[AnswerKind::QuiescentValue], 0);

    services.Subscribe(this, {AnswerKind::QuiescentValue, AnswerKind::DisplayFill,
                              AnswerKind::DisplayText, AnswerKind::EventMemory});
    // Now that the client is subscribed to QuiescentValue, the same request gives exactly one
    // answer, carrying e's group index and element number.
    services.Send(link::QuiescentValue(true, e->groupRaw, e->number));
    ASSERT_TRUE(Run([&] { return answers[AnswerKind::QuiescentValue] == 1; }));
    EXPECT_EQ(quiescent.groupIndex, e->groupRaw);
    EXPECT_EQ(quiescent.element, e->number);

    services.Send(KeyPress(0x42));  // "Rückstellen": the panel shows its home page
    // The reset key redraws the panel's display: at least four text answers are awaited, and at
    // least one fill is checked.
    ASSERT_TRUE(Run([&] { return answers[AnswerKind::DisplayText] >= 4; }));
    EXPECT_GE(answers[AnswerKind::DisplayFill], 1);

    services.Send(EventMemoryRead());
    // The example file's event memory reports a count of 2 at the start.
    ASSERT_TRUE(Run([&] { return events == 2; }));

    // Texts 1031 to 1046 are set to their own numbers, so the state text returned names the text
    // number chosen. They are emptied again at the end of the test.
    for (int n = 1031; n <= 1046; ++n) LangTexts().Set(n, "[" + std::to_string(n) + "]");
    pc.Send(ElementStateRequest(e->groupRaw, e->number));
    ASSERT_TRUE(Run([&] { return !element.empty(); }));
    // The answer names the element by its address from the file.
    EXPECT_EQ(element, e->addr);
    EXPECT_EQ(elementState, "[1031]");  // Normal

    // "Zustand" answers what the panel holds for the element.
    const std::string address = std::to_string(e->groupNumber) + " " + std::to_string(e->number);
    struct Step {
        std::string command, state;
    };
    // The steps pile up on the same element without a reset, and each answer is expected to name
    // the state that step added.
    for (const Step& step : {Step{"disable element " + address, "[1035]"},  // Abgeschaltet
                             Step{"fault " + address + " on", "[1034]"},    // Störung
                             Step{"fire " + address, "[1032]"}}) {          // Feuer
        ASSERT_EQ(line->PanelCommand(step.command), "") << step.command;
        // Cleared so that the wait below sees only the answer to this request.
        element.clear();
        pc.Send(ElementStateRequest(e->groupRaw, e->number));
        ASSERT_TRUE(Run([&] { return !element.empty(); }));
        EXPECT_EQ(elementState, step.state) << step.command;
    }
    for (int n = 1031; n <= 1046; ++n) LangTexts().Set(n, "");
}

}  // namespace
}  // namespace merlux::link::test

namespace merlux::link::test {
namespace {

// Builds a SimPanel on an empty installation and captures its output. The panel is never ticked.
TEST(LinkSimPanel, EventCommandsAreCheckedBeforeAnythingIsSent) {
    merlux::Installation model = merlux::Installation::Empty();
    std::vector<uint8_t> out;
    panelsim::SimPanel panel(
        model, [&](std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
    for (const char* ok :
         {"fire 12 5", "fire-reset 12 5", "inspection-alarm 3 4 on", "activation control 1 on",
          "activation alarm 2 off", "disable group 2", "enable element 6 1",
          "inspection group 3 off", "fault 4 2 on", "mark 5 on", "group-state 5 11", "print Hallo",
          "telegram 93 01 BA 01", "fault bad-checksum 2", "fault silence 100", "# a comment", ""}) {
        // Every accepted command returns an empty string, including a comment line and an empty
        // line.
        EXPECT_EQ(panel.Command(ok, 0), "") << ok;
    }
    const size_t pending = panel.Pending();
    // Each of these must return a non-empty error text: a missing element, a non-numeric group,
    // unknown words, a telegram one byte shorter than the accepted one, a value 1FF beyond a byte,
    // a negative count, and an unknown command.
    for (const char* bad : {"fire 12", "fire x 5", "activation pump 1 on", "disable zone 2",
                            "inspection group 3 maybe", "telegram 93 01 BA", "telegram 93 1FF 0 0",
                            "fault reject -1", "explode"}) {
        EXPECT_NE(panel.Command(bad, 0), "") << bad;
    }
    EXPECT_EQ(panel.Pending(), pending) << "a refused command queues nothing";
    EXPECT_TRUE(out.empty()) << "events wait for the panel's turn";
}

}  // namespace
}  // namespace merlux::link::test
