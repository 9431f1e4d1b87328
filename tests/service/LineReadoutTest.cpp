// The line read-out: request bytes, names and icons by identifier, the count and the record.
#include <gtest/gtest.h>

#include "DisplayTelegrams.h"
#include "base/LangText.h"
#include "service/LineReadout.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::service::test {
namespace {

// Drives a LineReadoutSession through a fixture that records every command telegram it sends and
// every running flag it reports, with the language texts it looks up preset by number. Start sends
// the request and returns the header line. Progress telegrams, code 14h, report start or finish
// through byte 9. Element telegrams, code 2Ah, name one element each from its identifier in byte 9
// and its number in byte 10, adding a line to Record and raising the count shown by FoundText.
class Readout : public merlux::testing::LangTextsTest {
  protected:
    Readout()
        : session([this](const link::CommandTelegram& c) { sent.push_back(c); },
                  [this](bool on) { running.push_back(on); }) {
        LangTexts().Set(1026, "Linienrechner ");
        LangTexts().Set(1027, "Anschluß ");
        LangTexts().Set(913, "Kennung: ");
        LangTexts().Set(916, "Wärmemelder");
        LangTexts().Set(915, "Multisensor");
        LangTexts().Set(909, "Gefunden");
        LangTexts().Set(1025, "Gefunden: 0");
    }

    std::vector<link::CommandTelegram> sent;
    std::vector<bool> running;
    LineReadoutSession session;
};

TEST_F(Readout, RequestAddressesTheLineComputer) {
    // The header joins texts 1026 and 1027 with the two numbers. The request goes to destination
    // 12 (0Ch) with code 2Ah and the connection number in byte 7.
    EXPECT_EQ(session.Start(12, 4), "Linienrechner 12 Anschluß 4");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[1], 0x0C);
    EXPECT_EQ(sent[0].bytes[6], 0x2A);
    EXPECT_EQ(sent[0].bytes[7], 4);
    EXPECT_TRUE(session.Active());
    EXPECT_TRUE(session.Waiting());
    EXPECT_EQ(session.FoundText(), "Gefunden: 0");
}

TEST_F(Readout, ElementsAreNamedByIdentifier) {
    session.Start(1, 1);
    EXPECT_EQ(session.Progress(Telegram(0x10, 0x14, {0, 0, 0x01}, 0x0F)), ReadoutProgress::Started);
    const ReadoutElement a = session.Element(Telegram(0x10, 0x2A, {0, 0, 0x02, 7}, 0x0F));
    EXPECT_EQ(a.text, "Wärmemelder 7");
    EXPECT_EQ(a.icon, 1);
    EXPECT_EQ(a.childText, "Kennung: 02");
    const ReadoutElement b = session.Element(Telegram(0x10, 0x2A, {0, 0, 0x11, 12}, 0x0F));
    EXPECT_EQ(b.text, "11 12") << "an identifier without a row is named by its hex digits";
    EXPECT_EQ(b.icon, 1) << "and keeps the icon of the element before it";
    // FoundText is text 909, a colon and the element count; before any element it is text 1025.
    EXPECT_EQ(session.FoundText(), "Gefunden:2");
    EXPECT_EQ(session.Record(),
              "Linienrechner 1 Anschluß 1\nWärmemelder 7\tKennung: 02\n11 12\tKennung: 11\n");
    EXPECT_EQ(session.Progress(Telegram(0x10, 0x14, {0, 0, 0xFF}, 0x0F)),
              ReadoutProgress::Finished);
    EXPECT_FALSE(session.Active());
    EXPECT_FALSE(session.Waiting());
    // By the end the running callback has been called three times: on, on, then off at Finished.
    EXPECT_EQ(running, (std::vector<bool>{true, true, false}));
}

TEST_F(Readout, ProgressIsIgnoredWhenNoReadoutRuns) {
    // Before any Start, even a finish telegram yields None.
    EXPECT_EQ(session.Progress(Telegram(0x10, 0x14, {0, 0, 0xFF}, 0x0F)), ReadoutProgress::None);
    session.Start(2, 3);
    session.Close();
    EXPECT_FALSE(session.Active());
    EXPECT_EQ(session.Progress(Telegram(0x10, 0x14, {0, 0, 0x01}, 0x0F)), ReadoutProgress::None);
    const ReadoutElement late = session.Element(Telegram(0x10, 0x2A, {0, 0, 0x01, 3}, 0x0F));
    EXPECT_EQ(late.icon, 24) << "a late element is still named";
}

}  // namespace
}  // namespace merlux::service::test
