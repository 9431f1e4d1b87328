// The print selection's rules: which lines the list offers, "complete" on and off, the
// presets of the table windows, the printer list, and the plan built from it all.
#include <gtest/gtest.h>

#include "base/LangText.h"
#include "model/ProgrammingFile.h"
#include "shell/PrintPresenter.h"
#include "tests/support/LangTextsGuard.h"
#include "tools/mkbig/BigBuilder.h"

namespace merlux::shell {
namespace {

using nlohmann::json;

// Fixture: SetUp sets each language text n to "[n]", so the expected strings show which text
// number is used without loading a language file; the installation is built in memory from the
// JSON description and loaded as an image.
class PrintPresenterTest : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        for (int n = 0; n < kLangTextCount; ++n) LangTexts().Set(n, "[" + std::to_string(n) + "]");
        // Place 1: a stub line of 3, an empty line, a ring on lines 3 and 4 (kind 1 and 2).
        // Place 3: a stub line of 1 (line 9).
        const json d = {{"version", 1},
                        {"panelType", 1},
                        {"places",
                         {{{"place", 1},
                           {"type", 1},
                           {"lines",
                            {{{"kind", 0}, {"count", 3}},
                             {{"kind", 0}},
                             {{"kind", 1}, {"count", 5}},
                             {{"kind", 2}, {"count", 5}}}}},
                          {{"place", 3}, {"type", 1}, {"lines", {{{"kind", 0}, {"count", 1}}}}}}}};
        LoadResult r = OpenProgrammingImage(bigbuilder::BuildImage(d));
        ASSERT_TRUE(r.Ok());
        // The fixture's ASSERT ends SetUp only, so tests run on an empty model if the image fails
        // to load.
        model_ = std::move(*r.installation);
    }

    Installation model_;

  private:
};

TEST_F(PrintPresenterTest, LineListLeavesOutEmptyLinesAndSecondHalves) {
    PrintPresenter p(model_);
    ASSERT_EQ(p.Lines().size(), 3u);
    EXPECT_EQ(p.Lines()[0].line, 1);
    EXPECT_EQ(p.Lines()[1].line, 3);
    EXPECT_EQ(p.Lines()[2].line, 9);
    EXPECT_EQ(p.Lines()[0].text, "Platz 1 - AS: 1 - [317] - [1142] 3");
    // A stub line uses text 317 and a ring text 318; a ring names both its lines ("3-4"), and the
    // element count follows text 1142.
    EXPECT_EQ(p.Lines()[1].text, "Platz 1 - AS: 3-4 - [318] - [1142] 5");
    for (const auto& e : p.Lines()) EXPECT_FALSE(e.selected);
}

TEST_F(PrintPresenterTest, CompleteOnThenOffClearsEverything) {
    PrintPresenter p(model_);
    // Complete on sets all ten section flags and selects every listed line.
    p.SetComplete(true);
    const doc::PrintSelection on = p.CurrentSelection();
    EXPECT_TRUE(on.cover && on.buildUp && on.startValues && on.detectors && on.withGroupText &&
                on.groupTable && on.controlLinks && on.outputs && on.texts && on.legend);
    EXPECT_EQ(on.lines, (std::vector<int>{1, 3, 9}));
    EXPECT_TRUE(p.AllLines());
    // The rebuilt list says "Elemente: ".
    EXPECT_EQ(p.Lines()[2].text, "Platz 3 - AS: 1 - [317] - Elemente: 1");
    // The plan has one entry for each of the ten sections plus one for each of the 3 lines: 13.
    EXPECT_EQ(p.Plan().size(), 10u + 3u);

    // Switching complete off clears every flag and every line; it does not restore the selection
    // from before.
    p.SetComplete(false);
    const doc::PrintSelection off = p.CurrentSelection();
    EXPECT_FALSE(off.cover || off.buildUp || off.startValues || off.detectors ||
                 off.withGroupText || off.groupTable || off.controlLinks || off.outputs ||
                 off.texts || off.legend);
    EXPECT_TRUE(off.lines.empty());
    EXPECT_FALSE(p.AllLines());
    EXPECT_TRUE(p.Plan().empty());
}

TEST_F(PrintPresenterTest, PresetsAndSingleLines) {
    struct Case {
        PrintPreset preset;
        bool doc::PrintSelection::*flag;
    };
    // Each preset is paired with a pointer to the flag it must set, and the preset alone yields a
    // one-entry plan.
    for (const Case& c : {Case{PrintPreset::GroupTable, &doc::PrintSelection::groupTable},
                          Case{PrintPreset::ControlLinks, &doc::PrintSelection::controlLinks},
                          Case{PrintPreset::StartValues, &doc::PrintSelection::startValues},
                          Case{PrintPreset::Outputs, &doc::PrintSelection::outputs}}) {
        PrintPresenter p(model_, c.preset);
        EXPECT_TRUE(p.Selection().*c.flag);
        EXPECT_EQ(p.Plan().size(), 1u);
    }
    PrintPresenter p(model_);
    p.SelectLine(1, true);
    // Index 7 is past the 3 entries and is ignored, not an error.
    p.SelectLine(7, true);  // beyond the list: nothing
    const auto plan = p.Plan();
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].title, "3_[248]");
}

TEST_F(PrintPresenterTest, PrinterList) {
    const std::vector<std::string> printers{"Buero", "Keller", "Labor"};
    // The default printer is marked with text 1141, and a PDF entry (text 1234) is always added
    // last, so pdfEntry is the number of printers.
    PrinterList list = PrintPresenter::BuildPrinterList(printers, "Keller", "");
    EXPECT_EQ(list.entries,
              (std::vector<std::string>{"Buero", "Keller ([1141])", "Labor", "[1234]"}));
    EXPECT_EQ(list.editText, "Keller");
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(list.pdfEntry, 3);
    // names keeps the bare printer name without the default marker, so the marked entry text is
    // never used as a printer name.
    EXPECT_EQ(list.names[1], "Keller");

    EXPECT_EQ(PrintPresenter::BuildPrinterList(printers, "Keller", "2").selected, 2);
    // A stored number beyond the list, or no number at all, leaves no selection.
    EXPECT_EQ(PrintPresenter::BuildPrinterList(printers, "Keller", "3").selected, -1);
    EXPECT_EQ(PrintPresenter::BuildPrinterList(printers, "Keller", "x").selected, -1);
    // No printers: only the PDF choice, nothing selected.
    PrinterList none = PrintPresenter::BuildPrinterList({}, "", "");
    EXPECT_EQ(none.selected, -1);
    EXPECT_EQ(none.entries, std::vector<std::string>{"[1234]"});
}

}  // namespace
}  // namespace merlux::shell
