// The in-memory copies of settings the program works with while it runs (standard path,
// logo, COM port, last file), and what the options window's OK writes back.
#pragma once

#include <optional>
#include <string>

#include "base/Settings.h"

namespace merlux::shell {

struct WorkingSettings {
    std::string standardPath;
    std::string logoPath;
    std::string comPort = "1";  // a port number "1".."16" or a device path
    std::string lastFile;
    std::string openFilePath;

    // Reads the values the main window reads at load.
    static WorkingSettings FromSettings(const AppSettings& settings);
};

// What the options window hands back on OK.
struct OptionsInput {
    std::string standardPath;
    int printerIndex = -1;                    // -1: nothing selected
    std::optional<std::string> languageFile;  // the checked row, if any
    std::string languageAtOpening;
    std::string comPort;  // "1".."16" or a device path
};

// Writes the settings in the order OK writes them and updates `working`. Returns the
// text to show afterwards: 188 when the language changed (it takes effect at the next
// start), else 0.
int ApplyOptions(const OptionsInput& input, AppSettings& settings, WorkingSettings& working);

}  // namespace merlux::shell
