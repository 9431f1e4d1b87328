// The port and baud lists of the capture windows.
#include "service/BytePort.h"

#include <optional>

#include "base/Settings.h"
#include "base/Text.h"

namespace merlux::service {

std::vector<std::string> CapturePortNames() {
    std::vector<std::string> v;
    for (int n = 1; n <= 16; ++n) v.push_back("COM" + std::to_string(n));
    return v;
}

const std::vector<std::string>& CaptureBaudTexts() {
    static const std::vector<std::string> v = {"4800", "9600", "19200", "38400", "57600", "115600"};
    return v;
}

std::string CaptureDevice(const std::string& choice) {
    if (choice.size() > 3 && choice.compare(0, 3, "COM") == 0) {
        return ComPortDeviceName(choice.substr(3));
    }
    return ComPortDeviceName(choice);
}

int CaptureBaud(const std::string& text) {
    const std::optional<int> v = WholeNumber(text);
    if (!v || *v <= 0) return 0;
    // The list's last entry has always read "115600"; the interface runs at 115200.
    if (*v == 115600) return 115200;
    return *v;
}

}  // namespace merlux::service
