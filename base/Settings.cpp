/*
 * Gives typed access to the stored settings. AppSettings reads each key's text through the
 * SettingsStore interface and parses numbers with ParseInt. It keeps only values in range and
 * falls back to a default otherwise, and it writes values back as decimal text.
 * MemorySettingsStore keeps its values in a map keyed by section and key.
 */
#include "Settings.h"

#include <charconv>

namespace merlux {
namespace {

// Skips leading spaces only. The number must start there, but text after it is ignored, so "12abc"
// reads as 12 and "+3" as nothing.
std::optional<long long> ParseInt(const std::string& text) {
    long long v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && *b == ' ') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p == b) return std::nullopt;
    return v;
}

// A colour must lie in 0 to 0xFFFFFF; a negative, larger or unparsable value gives the fallback.
uint32_t ColourOr(const std::string& text, uint32_t fallback) {
    auto v = ParseInt(text);
    if (!v || *v < 0 || *v > 0xFFFFFF) return fallback;
    return static_cast<uint32_t>(*v);
}

}  // namespace

std::optional<std::string> MemorySettingsStore::Value(const std::string& section,
                                                      const std::string& key) const {
    auto it = values_.find({section, key});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::SetValue(const std::string& section, const std::string& key,
                                   const std::string& value) {
    // Overwrites any earlier value of the same section and key.
    values_[{section, key}] = value;
}

using namespace keys;

std::string AppSettings::LanguageFile() const { return store_.Get(kLanguageSection, kLanguage); }
void AppSettings::SetLanguageFile(const std::string& f) {
    store_.SetValue(kLanguageSection, kLanguage, f);
}
std::string AppSettings::StandardPfad() const { return store_.Get(kStandardPfad, kStandardPfad); }
void AppSettings::SetStandardPfad(const std::string& f) {
    store_.SetValue(kStandardPfad, kStandardPfad, f);
}
int AppSettings::StandardPrinter() const {
    auto v = ParseInt(store_.Get(kStandardPrinter, kStandardPrinter));
    // -1 to 9999 is kept; anything else, an empty value included, reads as 0.
    return v && *v >= -1 && *v < 10000 ? static_cast<int>(*v) : 0;
}
void AppSettings::SetStandardPrinter(int index) {
    store_.SetValue(kStandardPrinter, kStandardPrinter, std::to_string(index));
}
std::string AppSettings::LogoPath() const { return store_.Get(kLogoSection, kLogoPath); }
void AppSettings::SetLogoPath(const std::string& p) { store_.SetValue(kLogoSection, kLogoPath, p); }

int16_t AppSettings::Comport() const {
    auto v = ParseInt(store_.Get(kComport, kComport));
    // Shares its key with SetComportDevice; a stored device path does not parse and reads as port
    // 1.
    return v && *v >= 1 && *v <= 16 ? static_cast<int16_t>(*v) : 1;
}
void AppSettings::SetComport(int16_t port) {
    store_.SetValue(kComport, kComport, std::to_string(port));
}
std::string AppSettings::ComportSetting() const { return store_.Get(kComport, kComport); }
std::string AppSettings::ComportDevice() const { return ComPortDeviceName(ComportSetting()); }
void AppSettings::SetComportDevice(const std::string& device) {
    store_.SetValue(kComport, kComport, device);
}

std::string AppSettings::LastFile() const { return store_.Get(kLastFile, kLastFile); }
void AppSettings::SetLastFile(const std::string& p) { store_.SetValue(kLastFile, kLastFile, p); }

DisplayColours AppSettings::Display() const {
    DisplayColours d;
    d.farbeHell = ColourOr(store_.Get(kDisplaySection, kFarbeHell), kDefaultFarbeHell);
    d.farbeDunkel = ColourOr(store_.Get(kDisplaySection, kFarbeDunkel), kDefaultFarbeDunkel);
    d.schrift = ColourOr(store_.Get(kDisplaySection, kSchrift), kDefaultSchrift);
    auto scheme = ParseInt(store_.Get(kDisplaySection, kColor));
    // Schemes 1 to 5 are kept; any other value gives the default.
    d.scheme = scheme && *scheme >= 1 && *scheme <= 5 ? static_cast<int16_t>(*scheme)
                                                      : kDefaultColorScheme;
    return d;
}

void AppSettings::SetDisplay(const DisplayColours& d) {
    store_.SetValue(kDisplaySection, kFarbeHell, std::to_string(d.farbeHell));
    store_.SetValue(kDisplaySection, kFarbeDunkel, std::to_string(d.farbeDunkel));
    store_.SetValue(kDisplaySection, kColor, std::to_string(d.scheme));
    store_.SetValue(kDisplaySection, kSchrift, std::to_string(d.schrift));
}

// Only the exact text "1" counts; "01" or " 1" do not.
bool AppSettings::AssociationRegistered() const { return store_.Get(kAsso, kAsso) == "1"; }
void AppSettings::SetAssociationRegistered() { store_.SetValue(kAsso, kAsso, "1"); }

std::string ComPortDeviceName(const std::string& setting) {
    if (setting.empty()) return "/dev/ttyS0";
    auto v = ParseInt(setting);
    // A text counts as a number only when it is exactly that number's decimal form, so "03" or "
    // 3" stay paths. Example: "3" gives /dev/ttyS2, while "20" is out of range and gives
    // /dev/ttyS0.
    if (v && std::to_string(*v) == setting) {
        const long long n = *v >= 1 && *v <= 16 ? *v : 1;
        return "/dev/ttyS" + std::to_string(n - 1);
    }
    return setting;
}

}  // namespace merlux
