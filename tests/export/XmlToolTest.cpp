// Every XML document the export writes must be well-formed for xmllint, whatever the
// installation's texts hold.
#include <gtest/gtest.h>

#include <fstream>

#include "ToolRun.h"
#include "base/CodePage.h"
#include "export/XmlExport.h"
#include "tools/langtool/PeStringLibrary.h"

namespace merlux {
namespace {

// Writes two exports, one with every section filled and one with zones, outputs and loop computers
// switched off and no elements, and requires xmllint to accept each one silently.
TEST(ExportXmlTool, XmllintAcceptsEveryDocument) {
    const auto dir = testing::FreshDir("xmltool");
    std::map<int, std::u16string> strings;
    // Every label id the export reads gets the same text, and its part before the '%' holds XML
    // markup characters, so whichever label the export uses must come out escaped.
    for (int k : {8, 207, 209, 214, 215, 216, 217, 218, 228, 229}) strings[k] = u"L<&>\"%1:x%";
    const auto lib = langtool::BuildStringLibrary(strings, langtool::kLanguageGerman).bytes;
    std::ofstream(dir / "Lang_1031.dll", std::ios::binary)
        .write(reinterpret_cast<const char*>(lib.data()), static_cast<long>(lib.size()));

    XmlExportInput full;
    full.placeType = {1, 3, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    // Holds the five XML specials, a C0 control byte, DEL, non-ASCII letters, the euro sign and
    // the CDATA end marker, and it fills every name field below.
    const std::string nasty = "A & B <C> \"D\" 'E' \x01\x7F äöüß€ ]]>";
    full.alarmDevices = {{1, nasty, "1"}};
    full.controls = {{1, nasty, "2"}, {2, nasty, "6"}, {3, nasty, "10"}};
    full.manualAlarms = {{1, nasty}};
    // The empty names beside the filled ones cover the empty case of groups and detectors.
    full.groups = {{1, nasty}, {2, ""}};
    full.detectors = {{1, 1, nasty}, {2, 1, ""}};
    full.elementCount = 2;
    full.network = "<&";
    full.deviceCode = [](const std::string&, const std::string&) { return "02"; };
    // The second input is a copy with three sections off and no elements, so the export's shorter
    // branches also meet xmllint.
    XmlExportInput off = full;
    off.zones = off.outputs = off.loopComputers = false;
    off.elementCount = 0;

    for (const auto& [name, input] : {std::pair{"full.xml", full}, std::pair{"off.xml", off}}) {
        const auto r = WriteXmlExport(input, dir / "Lang_1031.dll", dir / name);
        ASSERT_TRUE(r.Ok()) << r.error;
        // With --noout, xmllint prints nothing for a well-formed document, so any output or a
        // nonzero exit names the fault.
        const auto lint = testing::RunShell("xmllint --noout " + testing::Quoted(dir / name));
        EXPECT_EQ(lint.exitCode, 0) << name << "\n" << lint.Output();
        EXPECT_EQ(lint.Output(), "") << name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace merlux
