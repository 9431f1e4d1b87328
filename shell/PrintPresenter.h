// The rules of the print-selection window ("Druckauswahl"): the line list and its filter,
// the "complete" and "all lines" options, the presets other windows' print buttons set,
// the printer list with the system's default marked, and the plan the print run carries
// out.
#pragma once

#include <string>
#include <vector>

#include "doc/PrintPlan.h"
#include "model/Installation.h"

namespace merlux::shell {

struct PrintLineEntry {
    int line = 0;  // the line number the entry stands for
    std::string text;
    bool selected = false;
};

// What opened the window: the print buttons of the table windows tick their section.
enum class PrintPreset { None, GroupTable, ControlLinks, StartValues, Outputs };

struct PrinterList {
    std::vector<std::string>
        entries;                     // the system printers, the default marked, then the PDF choice
    std::vector<std::string> names;  // the plain names behind the entries ("" for the PDF choice)
    int selected = -1;               // -1: no valid selection
    std::string editText;            // the default printer's plain name
    int pdfEntry = -1;               // index of "print to PDF files"
};

class PrintPresenter {
  public:
    explicit PrintPresenter(const Installation& m, PrintPreset preset = PrintPreset::None);

    const doc::PrintSelection& Selection() const { return selection_; }
    doc::PrintSelection& Selection() { return selection_; }
    const std::vector<PrintLineEntry>& Lines() const { return lines_; }
    bool AllLines() const { return allLines_; }
    bool Complete() const { return complete_; }

    // "Komplette Dokumentation drucken": every section option and "all lines" follow it.
    void SetComplete(bool on);
    // "Alle Linien auswählen": the list is rebuilt, every entry selected or none.
    void SetAllLines(bool on);
    void SelectLine(size_t index, bool selected);

    // The selection with the lines of the selected entries, ready for the plan.
    doc::PrintSelection CurrentSelection() const;
    std::vector<doc::PrintJob> Plan() const;

    // The printer list: `printers` in the system's order, `defaultPrinter` the system's
    // current printer, `storedSetting` the setting `StandardPrinter` (an entry number).
    static PrinterList BuildPrinterList(const std::vector<std::string>& printers,
                                        const std::string& defaultPrinter,
                                        const std::string& storedSetting);

    // Whether a line appears in the list: it has elements and is not the second half of a
    // line on two connections.
    static bool Listed(const Line& line);

  private:
    void FillLines(bool rebuilt, bool selected);

    const Installation& model_;
    doc::PrintSelection selection_;
    std::vector<PrintLineEntry> lines_;
    bool allLines_ = false;
    bool complete_ = false;
};

}  // namespace merlux::shell
