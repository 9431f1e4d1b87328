// merlux-cli xml: a programming file written as the XML project description, with the
// second-language labels of the language library chosen by country.
#include <iostream>
#include <optional>

#include "Command.h"
#include "base/Text.h"
#include "export/InstallationSources.h"
#include "export/XmlExport.h"
#include "model/ProgrammingFile.h"
#include "model/StartValues.h"

namespace merlux::cli {
namespace {

// The usage line goes both into the command's registration, for help, and into every usage error
// below.
constexpr const char* kUsage =
    "xml FILE.big -o OUT.xml [--panel NN] [--net NNN] [--country N] [--lang-library FILE.dll]";

int Usage(const std::string& why) { return UsageError("xml", kUsage, why); }

int Refused(const std::string& why) { return RefusedError("xml", why); }

// Allows at most three decimal digits and no sign, within [low, high]. With 1..99, "07" gives 7,
// "100" is out of range and "0012" is too long, so all three checks go through this one helper.
std::optional<int> Number(const std::string& text, int low, int high) {
    const auto v = ParseDecimal(text, low, high, 3);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// The order is: parse the arguments, check each option, open the file, then fill the export input
// from the installation. Options override what the file gives. The library path follows from the
// chosen language, and any failure ends with a refusal (exit 2).
int RunXml(const std::vector<std::string>& args) {
    const ParsedArgs parsed =
        ParseArgs(args, {"-o", "--panel", "--net", "--country", "--lang-library"});
    if (!parsed.error.empty()) return Usage(parsed.error);
    // ParseArgs sets an error whenever no file was given, so file is set past the check above and
    // *file below is valid.
    const std::optional<std::string> file = parsed.file, out = parsed.Value("-o"),
                                     panel = parsed.Value("--panel"), net = parsed.Value("--net"),
                                     country = parsed.Value("--country"),
                                     library = parsed.Value("--lang-library");
    if (!out || out->empty()) return Usage("-o OUT.xml is missing");
    if (panel && !Number(*panel, 1, 99)) return Refused("--panel takes a number from 1 to 99");
    // --net is only checked for length; without it the network becomes "000".
    if (net && net->size() > 3) return Refused("--net takes at most 3 characters");
    // The valid country range follows the table: with N entries it is 0 to N-1.
    const int lastCountry = static_cast<int>(kXmlCountryLanguageCodes.size()) - 1;
    if (country && !Number(*country, 0, lastCountry)) {
        return Refused("--country takes an entry of the country list, 0 to " +
                       std::to_string(lastCountry));
    }

    const LoadResult load = OpenForCommand(*file);
    if (!load.Ok()) {
        const std::string text = load.failure->Message();
        // Falls back to the raw reason when the numbered message text comes out empty.
        return Refused(*file + ": " + (text.empty() ? load.failure->reason : text));
    }
    const Installation& m = *load.installation;
    XmlExportInput input = XmlInputFromInstallation(m);
    // A --panel value was already range-checked, so the test below only catches a panel number
    // read from the image bytes.
    int panelNumber = panel ? *Number(*panel, 1, 99) : PanelNumber(m.image->Bytes());
    if (panelNumber < 1 || panelNumber > 99) {
        return Refused("the file gives no panel number from 1 to 99; choose one with --panel");
    }
    input.panel = Pad2(panelNumber);
    input.network = net.value_or("000");
    // With no --country, the header's language index is mapped to a table entry by
    // XmlCountryIndex.
    const int countryIndex =
        country ? *Number(*country, 0, lastCountry) : XmlCountryIndex(m.header.xmlLanguageIndex);
    // The language code is the decimal text of the table entry, and it also names the default
    // library file below.
    input.languageCode =
        std::to_string(kXmlCountryLanguageCodes[static_cast<size_t>(countryIndex)]);
    // --lang-library replaces the file looked up in the lang folder by language code.
    const std::filesystem::path libraryPath =
        library ? std::filesystem::path(*library)
                : CliLangFolder() / ExportLanguageFileName(input.languageCode);
    const XmlExportResult r = WriteXmlExport(input, libraryPath, *out);
    if (!r.Ok()) return Refused(r.error);
    // On success the chosen panel, network and language code go to stdout, in German like the
    // other file reports.
    std::cout << *out << ": Zentrale " << input.panel << ", Netzwerk " << input.network
              << ", Sprache " << input.languageCode << "\n";
    return kExitOk;
}

// A static object, so "xml" is added to Commands() during static initialisation, before main runs.
Register reg{{"xml", kUsage, RunXml}};

}  // namespace
}  // namespace merlux::cli
