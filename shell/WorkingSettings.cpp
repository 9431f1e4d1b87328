/*
 * Copies the stored settings into the values the program works with at load, and on the options
 * window's OK writes the entered values back to both the settings and that working copy. An empty
 * COM port becomes "1" in either direction.
 */
#include "shell/WorkingSettings.h"

namespace merlux::shell {

WorkingSettings WorkingSettings::FromSettings(const AppSettings& settings) {
    WorkingSettings s;
    s.standardPath = settings.StandardPfad();
    s.logoPath = settings.LogoPath();
    const std::string port = settings.ComportSetting();
    s.comPort = port.empty() ? "1" : port;
    s.lastFile = settings.LastFile();
    return s;
}

int ApplyOptions(const OptionsInput& input, AppSettings& settings, WorkingSettings& working) {
    settings.SetStandardPfad(input.standardPath);
    settings.SetStandardPrinter(input.printerIndex);
    settings.SetLogoPath(working.logoPath);
    int message = 0;
    if (input.languageFile) {
        settings.SetLanguageFile(*input.languageFile);
        // Only a real change of language reports 188; checking the same file again returns 0.
        if (*input.languageFile != input.languageAtOpening) message = 188;
    }
    const std::string port = input.comPort.empty() ? "1" : input.comPort;
    settings.SetComportDevice(port);
    working.comPort = port;
    working.standardPath = input.standardPath;
    return message;
}

}  // namespace merlux::shell
