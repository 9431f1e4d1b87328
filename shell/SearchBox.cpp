/*
 * Decides, for each keystroke, whether a search field takes a digit, allowing no leading zero and
 * at most three digits.
 */
#include "shell/SearchBox.h"

namespace merlux::shell {

bool SearchFieldAccepts(const std::string& current, char typed) {
    if (typed < '0' || typed > '9') return false;
    if (typed == '0' && current.empty()) return false;
    return current.size() < 3;
}

}  // namespace merlux::shell
