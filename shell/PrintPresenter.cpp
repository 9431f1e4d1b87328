// Print selection rules.
#include "shell/PrintPresenter.h"

#include <optional>

#include "base/LangText.h"
#include "base/Text.h"
#include "doc/LoopPlan.h"

namespace merlux::shell {

// A preset ticks at most one section. The list then starts with the first-list count label and
// every entry unselected.
PrintPresenter::PrintPresenter(const Installation& m, PrintPreset preset) : model_(m) {
    switch (preset) {
        case PrintPreset::GroupTable:
            selection_.groupTable = true;
            break;
        case PrintPreset::ControlLinks:
            selection_.controlLinks = true;
            break;
        case PrintPreset::StartValues:
            selection_.startValues = true;
            break;
        case PrintPreset::Outputs:
            selection_.outputs = true;
            break;
        case PrintPreset::None:
            break;
    }
    FillLines(false, false);
}

// Lines with no elements, and lines of kind 2, are left out.
bool PrintPresenter::Listed(const Line& line) { return line.count != 0 && line.kind != 2; }

void PrintPresenter::FillLines(bool rebuilt, bool selected) {
    // Each fill discards the earlier per-entry selections; every entry takes `selected`.
    lines_.clear();
    // The rebuilt list says "Elemente: " where the first one takes text 1142.
    const std::string countLabel = rebuilt ? "Elemente: " : LangText(1142) + " ";
    // entry.line keeps the model's line number, so list indices and line numbers drift apart once
    // any line is skipped.
    for (int i = 1; i <= kLineCount; ++i) {
        const Line& line = model_.LineAt(i);
        if (!Listed(line)) continue;
        PrintLineEntry entry;
        entry.line = i;
        entry.text = doc::SlotText(line) + " - AS: " + doc::ConnectionText(line) + " - " +
                     line.kindName + " - " + countLabel + std::to_string(line.count);
        entry.selected = selected;
        lines_.push_back(std::move(entry));
    }
}

void PrintPresenter::SetComplete(bool on) {
    complete_ = on;
    auto& s = selection_;
    // Turning "complete" off clears all ten section flags too, and then deselects every line.
    s.cover = s.buildUp = s.startValues = s.detectors = s.withGroupText = on;
    s.groupTable = s.controlLinks = s.outputs = s.texts = s.legend = on;
    SetAllLines(on);
}

void PrintPresenter::SetAllLines(bool on) {
    // Even turning the option off rebuilds the list, with the "Elemente: " label and no entry
    // selected.
    allLines_ = on;
    FillLines(true, on);
}

void PrintPresenter::SelectLine(size_t index, bool selected) {
    // An index beyond the list is ignored.
    if (index < lines_.size()) lines_[index].selected = selected;
}

doc::PrintSelection PrintPresenter::CurrentSelection() const {
    doc::PrintSelection s = selection_;
    // Any lines already in selection_ are replaced by the selected entries' line numbers, in list
    // order.
    s.lines.clear();
    for (const PrintLineEntry& e : lines_) {
        if (e.selected) s.lines.push_back(e.line);
    }
    return s;
}

std::vector<doc::PrintJob> PrintPresenter::Plan() const {
    // Each call builds the plan from a fresh snapshot of the selection.
    return doc::BuildPrintPlan(CurrentSelection(), model_);
}

PrinterList PrintPresenter::BuildPrinterList(const std::vector<std::string>& printers,
                                             const std::string& defaultPrinter,
                                             const std::string& storedSetting) {
    PrinterList list;
    for (const std::string& name : printers) {
        // An empty default printer marks no entry. If several names equal the default, each is
        // marked and editText keeps the last one.
        const bool isDefault = !defaultPrinter.empty() && name == defaultPrinter;
        list.entries.push_back(isDefault ? name + " (" + LangText(1141) + ")" : name);
        list.names.push_back(name);
        if (isDefault) list.editText = name;
    }
    if (storedSetting.empty()) {
        // Without a stored setting the first printer is chosen, or -1 when there are no printers.
        list.selected = printers.empty() ? -1 : 0;
    } else {
        // The setting is read as an entry number: "2" with three printers selects 2, while "3" or
        // non-numeric text gives -1, so a stored number can never select the PDF entry.
        const std::optional<int> number = WholeNumber(storedSetting);
        list.selected =
            number && *number >= 0 && *number < static_cast<int>(printers.size()) ? *number : -1;
    }
    // The PDF entry always comes last, at an index equal to the printer count. names gets an empty
    // string so both vectors stay the same length.
    list.pdfEntry = static_cast<int>(list.entries.size());
    list.entries.push_back(LangText(1234));
    list.names.emplace_back();
    return list;
}

}  // namespace merlux::shell
