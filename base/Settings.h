// The per-user settings: every section and key the program keeps, with its default.
// The store behind them is an interface so that the core and the tests run without Qt;
// the programs use QSettings (organisation and application "Merlux").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace merlux {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored value, or nothing when the key does not exist.
    virtual std::optional<std::string> Value(const std::string& section,
                                             const std::string& key) const = 0;
    virtual void SetValue(const std::string& section, const std::string& key,
                          const std::string& value) = 0;

    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback = {}) const {
        auto v = Value(section, key);
        return v ? *v : fallback;
    }
};

// A store in memory, for tests and for the command-line tool.
class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> Value(const std::string& section,
                                     const std::string& key) const override;
    void SetValue(const std::string& section, const std::string& key,
                  const std::string& value) override;

  private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

// Sections and keys as the program has always stored them.
namespace keys {
inline constexpr const char* kLanguageSection = "LanguageFile";
inline constexpr const char* kLanguage = "Language";
inline constexpr const char* kStandardPfad = "StandardPfad";
inline constexpr const char* kStandardPrinter = "StandardPrinter";
inline constexpr const char* kLogoSection = "Logo";
inline constexpr const char* kLogoPath = "LogoPath";
inline constexpr const char* kComport = "Comport";
inline constexpr const char* kLastFile = "LastFile";
inline constexpr const char* kDisplaySection = "Displayfarbe";
inline constexpr const char* kFarbeHell = "FarbeHell";
inline constexpr const char* kFarbeDunkel = "FarbeDunkel";
inline constexpr const char* kColor = "Color";
inline constexpr const char* kSchrift = "Schrift";
inline constexpr const char* kAsso = "Asso";
}  // namespace keys

inline constexpr const char* kDefaultLanguageFile = "lang_german.dll";
inline constexpr uint32_t kDefaultFarbeHell = 16776960;    // 0x00BBGGRR of RGB 00FFFF
inline constexpr uint32_t kDefaultFarbeDunkel = 12632064;  // RGB 00C0C0
inline constexpr int kDefaultColorScheme = 1;
inline constexpr uint32_t kDefaultSchrift = 0;

// The display colours of the remote operating panel, stored and restored here.
struct DisplayColours {
    uint32_t farbeHell = kDefaultFarbeHell;
    uint32_t farbeDunkel = kDefaultFarbeDunkel;
    int16_t scheme = kDefaultColorScheme;
    uint32_t schrift = kDefaultSchrift;
};

// Typed access to every key, with the defaults of an empty or missing value.
class AppSettings {
  public:
    explicit AppSettings(SettingsStore& store) : store_(store) {}

    std::string LanguageFile() const;  // raw value; empty means "use the default"
    void SetLanguageFile(const std::string& fileName);
    std::string StandardPfad() const;
    void SetStandardPfad(const std::string& folder);
    int StandardPrinter() const;  // 0 when empty or not a number
    void SetStandardPrinter(int index);
    std::string LogoPath() const;
    void SetLogoPath(const std::string& path);
    int16_t Comport() const;  // 1 to 16; 1 when empty or not a number
    void SetComport(int16_t port);
    // The stored text as it is: a port number or a device path; "" when missing.
    std::string ComportSetting() const;
    // The device a stored Comport names: a number n is /dev/ttyS(n-1); a path stands as is.
    std::string ComportDevice() const;
    void SetComportDevice(const std::string& device);
    std::string LastFile() const;
    void SetLastFile(const std::string& path);
    DisplayColours Display() const;
    void SetDisplay(const DisplayColours& colours);
    bool AssociationRegistered() const;  // Asso == "1"
    void SetAssociationRegistered();

    SettingsStore& Store() { return store_; }

  private:
    SettingsStore& store_;
};

// "/dev/ttyS0" for port 1; a text that is not a number 1..16 is taken as a device path.
std::string ComPortDeviceName(const std::string& setting);

}  // namespace merlux
