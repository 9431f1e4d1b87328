// The data-traffic monitor's text areas: lines appended at the end; an area whose text
// grows beyond 50000 characters is emptied whole, the new line with it.
#pragma once

#include <cstddef>
#include <string>

namespace merlux::shell {

inline constexpr size_t kMonitorAreaLimit = 50000;

class MonitorArea {
  public:
    // Appends one log line (with its line feed). Returns false when the area was emptied.
    bool Append(const std::string& line);
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace merlux::shell
