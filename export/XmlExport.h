// The XML export: the installation as one project document for the panel-network
// configuration tool (one network node with its points and zones), with English labels
// and second-language labels from a language library read as data.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace merlux {

// Namespace of the export schema written in the root's "xmlns".
inline constexpr const char* kXmlExportNamespace = "urn:volmar:linkra:project:1.0";

// Language code of each entry of the window's country list, in its order (Deutschland,
// Österreich, Schweiz, Niederlande, England, Italien, Spanien, Belgien, Frankreich,
// Tschechien, Polen, Export).
inline constexpr std::array<int, 12> kXmlCountryLanguageCodes = {
    1031, 3079, 2055, 1043, 2057, 1040, 1034, 2067, 1036, 1029, 1045, 1033};
// The country entry the window preselects for a file's country code.
int XmlCountryIndex(int countryCode);

// The strings of one language library; ExportLangText splits them.
class ExportLanguage {
  public:
    // Reads the library at `path` (a file holding a string table; never loaded as code).
    // Nothing when it cannot be read or holds no string table.
    static std::optional<ExportLanguage> Load(const std::filesystem::path& path);
    explicit ExportLanguage(std::map<int, std::string> strings) : strings_(std::move(strings)) {}
    // String k as a 255-character buffer holds it (at most 254 characters); "" if missing.
    std::string String(int k) const;

  private:
    std::map<int, std::string> strings_;
};

enum class LangPart { First, Second };

// The first part of a string runs up to its first "%"; the "%" and the three characters
// after it are skipped ("Melder%1s|-Melder" gives "Melder" and "-Melder"), and the second
// part runs from there to the next "%" or the end. No "%": the whole string is the first
// part and the second is empty.
std::string SplitLangText(const std::string& text, LangPart part);
// ExportLangText: string k of the library `language` (none loaded: empty), split.
std::string ExportLangText(int k, LangPart part, const ExportLanguage* language);
// "Lang_" + code + ".dll"
std::string ExportLanguageFileName(const std::string& languageCode);

struct XmlTableRow {
    long number = 0;   // column 1
    std::string text;  // column 2
    std::string kind;  // column 3 ("" when no output names the row)
};
struct XmlManualAlarm {
    long number = 0;  // 0 = unused
    std::string text;
};
struct XmlGroupRow {
    long index = 0;    // GroupRaw column 1, 0 = no group
    std::string text;  // column 10
};
struct XmlDetector {
    long group = 0;    // stored group index, 0 = none
    long element = 0;  // element number within the group
    std::string text;
};

struct XmlExportInput {
    bool zones = true;
    long elementCount = 0;  // device points to write from the detector list; 0 = none
    bool outputs = true;
    bool loopComputers = true;
    std::string panel = "01";     // P, two digits
    std::string network = "000";  // N as typed (up to 3 characters)
    std::string panelId;          // T; empty = XmlPanelIdentifier(P)
    std::string languageCode = "1031";
    std::string created;  // empty = now, local time, yyyy-mm-ddThh:mm:ss

    std::array<int, 12> placeType{};
    std::vector<XmlTableRow> alarmDevices;  // rows 1 to 255 in order
    std::vector<XmlTableRow> controls;      // rows 1 to 255 in order
    long controlBase = 0, alarmBase = 0, groupBase = 1;
    std::vector<XmlManualAlarm> manualAlarms;  // 16 entries
    std::vector<XmlGroupRow> groups;           // rows 1 to 255
    std::vector<XmlDetector> detectors;        // the detector list in its order
    // Two-digit device code of the element at the padded address G/E ("" if none).
    std::function<std::string(const std::string& group, const std::string& element)> deviceCode;
    // Progress (270, 280, 290, 300 of 300).
    std::function<void(int)> progress;
    // Lets pending events run after each device point.
    std::function<void()> pumpEvents;
};

// T as this program forms it: the panel number with three digits ("01" -> "001").
std::string XmlPanelIdentifier(const std::string& panel);

// The whole document (UTF-8). `language` may be null: the labels then lack their
// second-language parts.
std::string BuildXmlExport(const XmlExportInput& input, const ExportLanguage* language);

struct XmlExportResult {
    std::string error;  // empty on success
    bool Ok() const { return error.empty(); }
};

// WriteXmlExport: loads the language library at `libraryPath` (the window resolves it:
// "Lang_" + code + ".dll" in the program folder, or the file the user chose). When it
// cannot be read the result carries text 172 + file name + text 173 and nothing is
// written; otherwise the document goes to `target` in one go.
XmlExportResult WriteXmlExport(const XmlExportInput& input,
                               const std::filesystem::path& libraryPath,
                               const std::filesystem::path& target);

}  // namespace merlux
