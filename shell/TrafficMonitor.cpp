#include "shell/TrafficMonitor.h"

namespace merlux::shell {

bool MonitorArea::Append(const std::string& line) {
    text_ += line;
    // The limit counts characters; the log lines are ASCII, so bytes are characters.
    if (text_.size() > kMonitorAreaLimit) {
        text_.clear();
        return false;
    }
    return true;
}

}  // namespace merlux::shell
