// The rules of the export windows that tests reach without a display: the XML export's
// choices (panel and country lists, the library to read labels from, the inputs handed to
// the writer) and the successor export's line assignment.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "export/SuccessorExport.h"
#include "export/XmlExport.h"
#include "model/Installation.h"

namespace merlux::shell {

// "01" to "99".
std::vector<std::string> XmlPanelChoices();
// The panel list's entry for the file's panel number; -1 (no selection) for 0 or beyond 99.
int XmlPanelIndex(int panelNumber);
// "Deutschland" to "Export", in the order of kXmlCountryLanguageCodes.
std::vector<std::string> XmlCountryChoices();

struct XmlChoices {
    bool elements = true, zones = true, loopComputers = true, outputs = true;
    int panelIndex = 0;  // into XmlPanelChoices
    std::string network = "000";
    int countryIndex = 0;  // into XmlCountryChoices
};
// The window's first choices for an installation: every option on, the file's panel and
// its country.
XmlChoices XmlInitialChoices(const Installation& m);
// The writer's inputs: the installation's data with the window's switches, P, N and the
// language code of the chosen country.
XmlExportInput XmlInputFromChoices(const Installation& m, const XmlChoices& choices);
// The language library to read: the one the user chose earlier in this run when there is
// one, else "Lang_" + code + ".dll" in `langFolder`; empty when neither exists (the
// window then asks for one).
std::filesystem::path XmlLibraryToUse(const std::filesystem::path& langFolder,
                                      const std::filesystem::path& chosen,
                                      const std::string& languageCode);

// The export window's two lists: the exportable lines on the left (green once assigned)
// and the assignments on the right.
class LineAssignment {
  public:
    explicit LineAssignment(std::vector<ExportableLine> lines) : lines_(std::move(lines)) {}

    const std::vector<ExportableLine>& Lines() const { return lines_; }
    const std::vector<ExportAssignment>& Assignments() const { return assignments_; }
    bool Assigned(size_t lineIndex) const;

    // Appends every selected left entry not yet assigned with the panel and loop letter.
    // Returns 209 (the message text) when no loop letter is chosen, else 0.
    int Add(const std::vector<size_t>& selected, const std::string& panel, const std::string& loop);
    // Removes assignment `row`; its line can be assigned again.
    void Remove(size_t row);
    // The loop letters still free for `panel`.
    std::vector<std::string> Loops(const std::string& panel) const;

  private:
    std::vector<ExportableLine> lines_;
    std::vector<ExportAssignment> assignments_;
    std::set<std::string> assignedTexts_;
};

}  // namespace merlux::shell
