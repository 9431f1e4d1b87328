/*
 * Builds the export document and writes it to a file. BuildXmlExport walks an XmlExportInput once
 * and emits a project root holding one network node. The node's points come from loop computers,
 * alarm devices, controls, manual alarms and detectors, and a zones list follows. Everything goes
 * through one XmlWriter, whose Finish closes whatever is still open. Second-language labels come
 * from an ExportLanguage, and each library string is cut into two parts by SplitLangText.
 * WriteXmlExport loads the library first and builds nothing when that fails.
 */
#include "export/XmlExport.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/Files.h"
#include "base/LangText.h"
#include "base/PeStrings.h"
#include "base/Text.h"
#include "export/ByteSink.h"
#include "export/XmlWriter.h"

namespace merlux {

namespace {

constexpr size_t kMaxDevicePoints = 3000;
constexpr size_t kLangBufferChars = 254;  // a 255-character buffer with its terminator

// description2 is always empty. devtype appears only when a pointer is passed, so an empty string
// still gives devtype="".
void Point(XmlWriter& w, const std::string& objid, const std::string& lang1,
           const std::string& lang2, const std::string& description,
           const std::string* devtype = nullptr) {
    w.Start("point");
    w.Attribute("objid", objid);
    w.Attribute("lang1", lang1);
    w.Attribute("lang2", lang2);
    if (devtype) w.Attribute("devtype", *devtype);
    w.TextElement("description1", description);
    w.TextElement("description2", "");
    w.End();
}

// Rows whose kind equals `kind` get an objid number of base plus the row number, the English
// `label`, and library string `langString` as the second-language label.
struct ControlKind {
    const char* kind;
    long base;
    const char* label;
    int langString;
};
constexpr ControlKind kControlKinds[] = {
    {"2", 256, "Control ", 215},
    {"6", 1145, "Exting.Con ", 209},
    {"10", 1400, "Door Ctrl. ", 218},
};

}  // namespace

// Any code outside the 12 positions falls back to the first entry: 5 gives 5, while 12 or -1 gives
// 0.
int XmlCountryIndex(int countryCode) {
    return countryCode >= 0 && countryCode < static_cast<int>(kXmlCountryLanguageCodes.size())
               ? countryCode
               : 0;
}

std::optional<ExportLanguage> ExportLanguage::Load(const std::filesystem::path& path) {
    if (!FileExists(path)) return std::nullopt;
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    auto strings = ReadPeStringTable(*bytes);
    if (!strings) return std::nullopt;
    return ExportLanguage(std::move(*strings));
}

// Truncation counts decoded characters, not bytes, so a 300-character string comes back with 254
// characters and no multibyte sequence is cut.
std::string ExportLanguage::String(int k) const {
    const auto it = strings_.find(k);
    if (it == strings_.end()) return {};
    std::u32string chars = DecodeUtf8(it->second);
    if (chars.size() > kLangBufferChars) chars.resize(kLangBufferChars);
    return EncodeUtf8(chars);
}

// Example: "Zone%1s|X%2" has its "%" at 4, so the second part starts at 8 and ends before the "%"
// at 9, giving "X". "ab%1s" gives an empty second part because position 6 lies past the end.
std::string SplitLangText(const std::string& text, LangPart part) {
    const std::u32string chars = DecodeUtf8(text);
    const size_t percent = chars.find(U'%');
    if (percent == std::u32string::npos) return part == LangPart::First ? text : std::string();
    if (part == LangPart::First) return EncodeUtf8(chars.substr(0, percent));
    // The "%" and the three characters after it ("%1s|") separate the parts.
    const size_t from = percent + 4;
    if (from >= chars.size()) return {};
    const size_t next = chars.find(U'%', from);
    return EncodeUtf8(chars.substr(from, next == std::u32string::npos ? next : next - from));
}

std::string ExportLangText(int k, LangPart part, const ExportLanguage* language) {
    if (!language) return {};
    return SplitLangText(language->String(k), part);
}

std::string ExportLanguageFileName(const std::string& languageCode) {
    return "Lang_" + languageCode + ".dll";
}

std::string XmlPanelIdentifier(const std::string& panel) {
    long number = 0;
    for (char c : panel) {
        // Any non-digit keeps the text as it is. The limit is checked before the next digit is
        // added, so at most five digits are converted ("123456" stays unchanged) and the number
        // cannot overflow.
        if (c < '0' || c > '9' || number > 9999) return panel;
        number = number * 10 + (c - '0');
    }
    return panel.empty() ? panel : Pad3(number);
}

std::string BuildXmlExport(const XmlExportInput& in, const ExportLanguage* language) {
    // X and Y give the parts before and after the separator of library string k. Both are empty
    // when no language is loaded.
    auto X = [language](int k) { return ExportLangText(k, LangPart::First, language); };
    auto Y = [language](int k) { return ExportLangText(k, LangPart::Second, language); };
    auto progress = [&in](int v) {
        if (in.progress) in.progress(v);
    };
    const std::string& P = in.panel;
    const std::string& N = in.network;
    // T replaces P in point and zone identifiers, while head and the node keep the panel text as
    // typed.
    const std::string T = in.panelId.empty() ? XmlPanelIdentifier(P) : in.panelId;
    const std::string head = "1-" + N + "-" + P + "-";

    XmlWriter w;
    w.Start("project");
    w.Attribute("xmlns", kXmlExportNamespace);
    w.Attribute("pgmtool", "XLSLinkra");
    w.Attribute("version", "1.0.0");
    w.Attribute("name", "TXG");
    w.Attribute("created", in.created.empty() ? LocalTimeText("%Y-%m-%dT%H:%M:%S") : in.created);
    w.Attribute("revision", "0");
    w.Attribute("deflang1", "en-US");
    w.Attribute("deflang2", "de-DE");
    w.TextElement("projecttype", "LINKRA");
    w.Start("netnodes");
    w.Start("node");
    w.Attribute("objid", "S-" + N + "-" + P);
    const std::string nodeLabel = X(228) + "-1-" + N + "-" + P + "-" + "System " + P;
    w.Attribute("lang1", nodeLabel);
    w.Attribute("lang2", nodeLabel);
    w.TextElement("description1", "VOLMAR-1-" + N + "-" + P + "-" + "System " + P);
    w.TextElement("description2", "");

    w.Start("points");
    Point(w, "I-" + N + "-" + T + "-000-42200", "", "", "");
    if (in.loopComputers) {
        // Places 1 to 12 each read placeType[i-1], and only types 1 and 3 give a point. Place 12
        // yields an objid ending "-000-425012".
        for (int i = 1; i <= 12; ++i) {
            const int type = in.placeType[static_cast<size_t>(i - 1)];
            if (type != 1 && type != 3) continue;
            Point(w, "I-" + N + "-" + T + "-000-4250" + std::to_string(i),
                  head + "Loop Computer " + Pad2(i), head + X(229) + " " + Pad2(i),
                  "1-" + X(229) + " " + Pad2(i));
        }
    }
    progress(270);
    if (in.outputs) {
        // Rows without a kind are skipped, and at most 255 rows are read. With number 5 and
        // alarmBase 1, k is "005".
        for (size_t a = 0; a < in.alarmDevices.size() && a < 255; ++a) {
            const auto& row = in.alarmDevices[a];
            if (row.kind.empty()) continue;
            const std::string k = Pad3(row.number + in.alarmBase - 1);
            Point(w, "O-" + N + "-" + T + "-000-00" + k, head + "Alarm Dev " + " " + k,
                  head + X(216) + " " + k, row.text);
        }
        for (size_t c = 0; c < in.controls.size() && c < 255; ++c) {
            const auto& row = in.controls[c];
            for (const auto& kind : kControlKinds) {
                if (row.kind != kind.kind) continue;
                const std::string k = Pad3(row.number + in.controlBase - 1);
                // The objid number uses kind.base plus the raw row number, while the labels use
                // the base-shifted k. Kind "6", row 3 gives an objid ending "-000-001148". The
                // kind strings differ, so a row matches at most one entry.
                Point(w, "O-" + N + "-" + T + "-000-00" + std::to_string(kind.base + row.number),
                      head + kind.label + " " + k, head + X(kind.langString) + " " + k, row.text);
            }
        }
        progress(280);
        // Entries numbered 0 are unused. The others get objid number 256 plus their number.
        for (size_t i = 0; i < in.manualAlarms.size() && i < 16; ++i) {
            const auto& m = in.manualAlarms[i];
            if (m.number == 0) continue;
            Point(w, "O-" + N + "-" + T + "-000-00" + std::to_string(256 + m.number),
                  head + "Man. Activation " + " " + Pad3(m.number),
                  head + X(207) + " " + Pad3(m.number), m.text);
        }
    }
    if (in.elementCount > 0) {
        // n is the smallest of elementCount, kMaxDevicePoints and the list length, so a large
        // elementCount cannot read past the list.
        const size_t n =
            std::min({static_cast<size_t>(in.elementCount), kMaxDevicePoints, in.detectors.size()});
        for (size_t i = 0; i < n; ++i) {
            const auto& d = in.detectors[i];
            if (d.group == 0) continue;
            // Group addresses shift by groupBase: with base 1, group 2 becomes "002".
            const std::string G = Pad3(in.groupBase + d.group - 1);
            const std::string E = Pad3(d.element);
            const std::string code = in.deviceCode ? in.deviceCode(G, E) : std::string();
            // Detector points always pass a devtype, which is empty when no deviceCode callback is
            // set.
            Point(w, "I-" + N + "-" + T + "-" + G + "-" + E, "Zone-" + G + "-Dev " + E,
                  X(214) + "-" + G + Y(217) + " " + E, d.text, &code);
            if (in.pumpEvents) in.pumpEvents();
        }
    }
    progress(290);
    // Zones, node, netnodes and project are left open here and closed by Finish.
    w.End();  // points

    w.Start("zones");
    if (in.zones) {
        for (size_t g = 0; g < in.groups.size() && g < 255; ++g) {
            const auto& row = in.groups[g];
            // Index 0 means no group. Z uses the same groupBase shift as the detector addresses,
            // so zone and point numbers agree.
            if (row.index == 0) continue;
            const std::string Z = Pad3(in.groupBase + row.index - 1);
            w.Start("zone");
            w.Attribute("objid", "Z-" + N + "-" + T + "-" + Z);
            w.Attribute("lang1", "Zone-" + N + "-" + T + "-Zone " + Z);
            w.Attribute("lang2", X(8) + "-" + N + "-" + T + "-" + X(8) + Z);
            w.TextElement("description1", row.text);
            w.TextElement("description2", "");
            w.End();
        }
    }
    progress(300);
    return w.Finish();
}

XmlExportResult WriteXmlExport(const XmlExportInput& input,
                               const std::filesystem::path& libraryPath,
                               const std::filesystem::path& target) {
    XmlExportResult result;
    const auto language = ExportLanguage::Load(libraryPath);
    if (!language) {
        const std::string name = ExportLanguageFileName(input.languageCode);
        // When both texts are empty, a fixed German sentence is used instead, so the error is
        // never empty and Ok() stays false.
        result.error = LangText(172).empty() && LangText(173).empty()
                           ? "Die Sprachdatei " + name + " konnte nicht geladen werden."
                           : LangText(172) + name + LangText(173);
        return result;
    }
    // CommitFile's returned text becomes the error, so an empty one reports success.
    result.error = CommitFile(target, BuildXmlExport(input, &*language));
    return result;
}

}  // namespace merlux
