// The typing rule of the search fields ("MG:", "Melder:").
#pragma once

#include <string>

namespace merlux::shell {

// Whether a typed character may join a search field: digits only, at most three, and no
// leading "0" ("10" can be typed, "0" alone cannot).
bool SearchFieldAccepts(const std::string& current, char typed);

}  // namespace merlux::shell
