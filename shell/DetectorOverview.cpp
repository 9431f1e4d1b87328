/*
 * Builds the detector overview from one installation in two forms: a rich document made by walking
 * the detector rows, and a grid built from the detector table with fixed screen widths. It also
 * builds the window caption. The walk stops at the first row whose group is 0. It writes a group
 * heading only when the heading text differs from the previous one.
 */
#include "shell/DetectorOverview.h"

#include "base/LangText.h"
#include "base/Text.h"
#include "model/Tables.h"

namespace merlux::shell {

RichDocument DetectorListDocument(const Installation& m, bool withGroups) {
    RichDocument doc;
    doc.paragraphs.push_back({{LangText(610) + m.header.installationName, true, 14}});
    doc.paragraphs.push_back({});
    const std::vector<std::string> types = DetectorTypeTexts(m);
    std::string lastHeading;
    for (size_t i = 0; i < m.detectorList.size(); ++i) {
        const DetectorRow& d = m.detectorList[i];
        // Rows after the first group-0 row are never listed, so a list that starts with one yields
        // only the title and the blank paragraph.
        if (d.group == 0) break;  // an empty list's first row
        const std::string group = Pad3(m.header.GroupNumber(d.group));
        if (withGroups) {
            // The group row is looked up only for numbers 1 to kGroupCount; any other number gives
            // a heading that ends with the blank and no group text.
            const GroupRow* g =
                d.group >= 1 && d.group <= kGroupCount ? &m.Group(d.group) : nullptr;
            std::string heading = LangText(612) + group + " " + (g ? g->rawText : std::string());
            // Consecutive detectors of one group share a heading, but a group that appears again
            // after another group gets a second heading.
            if (heading != lastHeading) {
                doc.paragraphs.push_back({{heading, true, 12}});
                lastHeading = std::move(heading);
            }
        }
        std::string line = "\t" + group + " / " + Pad3(d.element) + "  ";
        // The type is taken by the row's own index i, so the type texts must pair with
        // detectorList row for row.
        if (withGroups) line += types[i];
        line += "\t" + d.text;
        doc.paragraphs.push_back({{std::move(line), false, 12}});
    }
    return doc;
}

GridData DetectorTableGrid(const Installation& m) {
    // Six column widths in twips; the last column takes the widget's default width (0).
    return TableGrid(DetectorTable(m), {{500}, {500}, {600}, {800}, {6000}, {0}});
}

std::string DetectorOverviewCaption(const Installation& m) {
    return LangText(1144) + "  " + m.path.filename().string();
}

}  // namespace merlux::shell
