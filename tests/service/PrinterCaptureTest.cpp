// The expert capture (views, event count, filter, save texts) and the network logging.
#include <gtest/gtest.h>

#include "service/BytePort.h"
#include "service/PrinterCapture.h"

namespace merlux::service {
namespace {

// A printout as the panel's printer interface sends it: six head lines, two per event.
std::string Printout(int events) {
    // Builds six head lines, then two lines per event, each ending in CRLF. Printout(2) therefore
    // has 10 lines. The event number is e % 10, so the tenth event prints as 001/000.
    std::string s;
    for (int i = 1; i <= 6; ++i) s += "Kopf " + std::to_string(i) + "\r\n";
    for (int e = 1; e <= events; ++e) {
        s += "Feuer 001/00" + std::to_string(e % 10) + "\r\n";
        s += "      14:03 12.12.26\r\n";
    }
    return s;
}

// Seven lines give no count in either view. Eight lines give 0 in view 1 but 1 in view 0, so the
// two views turn the same line total into different event counts.
TEST(CaptureTest, ViewsAndEventCount) {
    struct Row {
        const char* what;
        std::string text;
        std::optional<long> view1, view0;
    } rows[] = {
        {"7 lines: no count", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7", std::nullopt, std::nullopt},
        {"8 lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", 0, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CaptureEventCount(ViewLineCount(r.text), 1), r.view1) << r.what;
        EXPECT_EQ(CaptureEventCount(ViewLineCount(r.text), 0),
                  r.view0 ? std::optional<long>(*r.view0) : std::nullopt)
            << r.what;
    }
    // Real printouts must count the same before and after switching to view 0, because the
    // rearranged text still holds each event once. The case of 10 events includes the event
    // numbered 000.
    for (int events : {1, 3, 10}) {
        ExpertCapture c;
        c.Append(Printout(events));
        EXPECT_EQ(c.EventCount(), events) << "as printed";
        c.SetView(0);
        EXPECT_EQ(c.EventCount(), events) << c.ViewText();
    }
    // Six head lines and no event yield nullopt rather than 0.
    ExpertCapture head;
    head.Append(Printout(0));
    EXPECT_EQ(head.EventCount(), std::nullopt) << "the head alone";
}

TEST(CaptureTest, ViewZeroPutsAnEventOnOneLine) {
    // Text of fewer than 7 lines is returned unchanged.
    EXPECT_EQ(ArrangeOneLinePerEvent("a\r\nb\r\nc"), "a\r\nb\r\nc") << "fewer than 7 lines stay";
    // The six head lines stay as they are. Each event's two lines are joined into one line that
    // starts with a space, and the time line's leading spaces shrink to one. The result ends with
    // a lone space after the last CRLF.
    const std::string arranged = ArrangeOneLinePerEvent(Printout(2));
    EXPECT_EQ(arranged,
              "Kopf 1\r\nKopf 2\r\nKopf 3\r\nKopf 4\r\nKopf 5\r\nKopf 6\r\n"
              " Feuer 001/001 14:03 12.12.26\r\n Feuer 001/002 14:03 12.12.26\r\n ");

    ExpertCapture c;
    c.Append(Printout(1));
    // In view 0, bytes appended later must be arranged too, not only the text present at the
    // switch.
    c.SetView(0);
    c.Append("Feuer 001/009\r\n      14:05 12.12.26\r\n");
    EXPECT_NE(c.ViewText().find(" Feuer 001/009 14:05"), std::string::npos)
        << "bytes that arrive in view 0 are arranged as well";
    // View 1 keeps the raw bytes, so switching back returns exactly what was appended, across both
    // Append calls.
    c.SetView(1);
    EXPECT_EQ(c.ViewText(), Printout(1) + "Feuer 001/009\r\n      14:05 12.12.26\r\n")
        << "view 1 gives back every byte as it came";
}

TEST(CaptureTest, ConvertsOemOnArrival) {
    // Append converts the incoming bytes before storing them; ViewText already returns the
    // converted text.
    ExpertCapture c;
    c.Append("St\x94rung \x8E");
    EXPECT_EQ(c.ViewText(), "Störung Ä");
}

// Matching ignores case, umlauts included. A line with two matches appears once. The text is
// numbered from 1 with an "N." prefix, while line is the zero-based index (1 and 3 here). start
// and length mark the line inside the view. An empty needle returns no hits.
TEST(CaptureTest, FilterFindsEachLineOnceWithoutRegardToCase) {
    const std::string view = "Kopf\r\nFEUER feuer 001/001\r\nStörung\r\nFeuer 002/001";
    const std::vector<FilterEntry> hits = FilterLines(view, "feuer");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].text, "1.FEUER feuer 001/001");
    EXPECT_EQ(hits[0].line, 1u);
    EXPECT_EQ(view.substr(hits[0].start, hits[0].length), "FEUER feuer 001/001");
    EXPECT_EQ(hits[1].text, "2.Feuer 002/001");
    EXPECT_EQ(hits[1].line, 3u);
    EXPECT_EQ(FilterLines(view, "STÖRUNG").size(), 1u) << "Ö and ö are the same letter";
    EXPECT_TRUE(FilterLines(view, "").empty());
    EXPECT_TRUE(FilterLines(view, "Alarm").empty());
}

TEST(CaptureTest, SaveTextsAndNames) {
    ExpertCapture c;
    c.Append(Printout(1));
    c.Filter("feuer");
    // Both save texts begin with a head line " date Merlux version" followed by CRLF and LF. The
    // filter text adds one more CRLF before its numbered hits.
    const SaveHead head{"12.12.2026", "4.0.4"};
    EXPECT_NE(CaptureSaveText(c, head).find(" 12.12.2026 Merlux 4.0.4\r\n\nKopf 1"),
              std::string::npos);
    const std::string f = FilterSaveText(c, head);
    EXPECT_NE(f.find("Merlux 4.0.4\r\n\n\r\n1.Feuer 001/001"), std::string::npos);

    struct Row {
        const char* in;
        bool pdf;
        const char* out;
    } rows[] = {
        {"/tmp/filter", false, "/tmp/filter.rtf"},
        {"/tmp/filter.RTF", false, "/tmp/filter.RTF"},
        {"/tmp/filter.rtf", true, "/tmp/filter.rtf.pdf"},
        {"/tmp/x.pdf", true, "/tmp/x.pdf"},
    };
    // A missing extension gets .rtf, and an existing .RTF is kept whatever its case. For PDF, .pdf
    // is appended even after .rtf, and an existing .pdf is kept.
    for (const Row& r : rows) EXPECT_EQ(WithSaveExtension(r.in, r.pdf), r.out) << r.in;
}

// A read of exactly one 0xC4 byte yields "=", while two such bytes are converted as text. An empty
// successful read adds nothing, but a failed read adds "=". Text() gathers every result in order.
TEST(NetworkLogTest, LineCharacterAlone) {
    NetworkLog log;
    EXPECT_EQ(log.Poll("\xC4", true), "=");
    EXPECT_EQ(log.Poll("\xC4\xC4", true), "──") << "two are text and stay";
    EXPECT_EQ(log.Poll("", true), "");
    EXPECT_EQ(log.Poll("", false), "=") << "a failed read";
    EXPECT_EQ(log.Text(), "=──=");
}

TEST(BytePortTest, PortAndBaudChoices) {
    // COMn maps to /dev/ttyS with n − 1, so COM3 becomes ttyS2. Device paths pass through
    // unchanged. "115600" is taken as 115200, and text that is not a number gives 0.
    EXPECT_EQ(CapturePortNames().size(), 16u);
    EXPECT_EQ(CaptureDevice("COM3"), "/dev/ttyS2");
    EXPECT_EQ(CaptureDevice("/dev/pts/7"), "/dev/pts/7");
    EXPECT_EQ(CaptureBaud("9600"), 9600);
    EXPECT_EQ(CaptureBaud("115600"), 115200);
    EXPECT_EQ(CaptureBaud("96oo"), 0);
}

}  // namespace
}  // namespace merlux::service
