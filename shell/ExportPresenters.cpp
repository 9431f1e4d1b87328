/*
 * Turns an installation and the XML export window's choices into the writer's input, and picks the
 * language library to read labels from. LineAssignment keeps three things in step: the exportable
 * lines, the assignments made from them, and the set of assigned source texts. Add fills the set
 * and Remove empties it. Assigned, Add and Remove all test by text, so lines that share a text
 * count as assigned together.
 */
#include "shell/ExportPresenters.h"

#include "base/Files.h"
#include "export/InstallationSources.h"
#include "model/StartValues.h"

namespace merlux::shell {

std::vector<std::string> XmlPanelChoices() {
    std::vector<std::string> panels;
    // Zero-padded to two digits, so index p-1 holds panel p's text, matching XmlPanelIndex.
    for (int p = 1; p <= 99; ++p) panels.push_back((p < 10 ? "0" : "") + std::to_string(p));
    return panels;
}

int XmlPanelIndex(int panelNumber) {
    // For example, 7 gives 6 ("07"), while 0 or 100 give -1.
    return panelNumber >= 1 && panelNumber <= 99 ? panelNumber - 1 : -1;
}

std::vector<std::string> XmlCountryChoices() {
    return {"Deutschland", "Österreich", "Schweiz",    "Niederlande", "England", "Italien",
            "Spanien",     "Belgien",    "Frankreich", "Tschechien",  "Polen",   "Export"};
}

XmlChoices XmlInitialChoices(const Installation& m) {
    XmlChoices c;
    // Without an image the panel list starts with no selection (-1) rather than the struct's
    // default of 0.
    c.panelIndex = m.image ? XmlPanelIndex(PanelNumber(m.image->Bytes())) : -1;
    c.countryIndex = XmlCountryIndex(m.header.xmlLanguageIndex);
    return c;
}

XmlExportInput XmlInputFromChoices(const Installation& m, const XmlChoices& c) {
    XmlExportInput in = XmlInputFromInstallation(m);
    in.zones = c.zones;
    in.outputs = c.outputs;
    in.loopComputers = c.loopComputers;
    // Clearing the element count turns element output off; the other installation data stay as
    // read.
    if (!c.elements) in.elementCount = 0;
    const auto panels = XmlPanelChoices();
    // An index out of range, such as -1 for no selection, leaves the panel as the installation
    // gives it.
    if (c.panelIndex >= 0 && c.panelIndex < static_cast<int>(panels.size()))
        in.panel = panels[static_cast<size_t>(c.panelIndex)];
    // Only the first three characters are kept; shorter text passes unchanged.
    in.network = c.network.substr(0, 3);
    // The chosen index goes through XmlCountryIndex before it indexes the code table, as the
    // stored index does in XmlInitialChoices.
    in.languageCode = std::to_string(
        kXmlCountryLanguageCodes[static_cast<size_t>(XmlCountryIndex(c.countryIndex))]);
    return in;
}

std::filesystem::path XmlLibraryToUse(const std::filesystem::path& langFolder,
                                      const std::filesystem::path& chosen,
                                      const std::string& languageCode) {
    // A library chosen earlier wins even without a check that it still exists; only the fallback
    // path is tested.
    if (!chosen.empty()) return chosen;
    const auto path = langFolder / ExportLanguageFileName(languageCode);
    return FileExists(path) ? path : std::filesystem::path();
}

bool LineAssignment::Assigned(size_t lineIndex) const {
    // An index beyond the list reports false instead of failing.
    return lineIndex < lines_.size() && assignedTexts_.count(lines_[lineIndex].text) > 0;
}

int LineAssignment::Add(const std::vector<size_t>& selected, const std::string& panel,
                        const std::string& loop) {
    // The check comes before the loop, so without a loop letter nothing selected is added.
    if (loop.empty()) return 209;
    for (size_t i : selected) {
        // Indices beyond the list and lines already assigned are skipped. Because the text is
        // inserted right after each append, an index given twice is added once.
        if (i >= lines_.size() || Assigned(i)) continue;
        const ExportableLine& l = lines_[i];
        // The line number and count are stored as decimal text.
        assignments_.push_back(
            {l.text, panel, loop, std::to_string(l.line), std::to_string(l.count)});
        assignedTexts_.insert(l.text);
    }
    return 0;
}

void LineAssignment::Remove(size_t row) {
    if (row >= assignments_.size()) return;
    // Erasing the text makes every line carrying that text unassigned again.
    assignedTexts_.erase(assignments_[row].sourceText);
    assignments_.erase(assignments_.begin() + static_cast<long>(row));
}

std::vector<std::string> LineAssignment::Loops(const std::string& panel) const {
    return AvailableLoopLetters(assignments_, panel);
}

}  // namespace merlux::shell
