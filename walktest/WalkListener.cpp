// The walk-test record's ear on the link.
#include "walktest/WalkListener.h"

#include <cstdlib>

#include "link/StateTree.h"

namespace merlux::walktest {

// With prefix 3, "IEA009/005" finds the slash at 6, reads group 9 up to it and element 5 to the
// end. "IEA/005" (no group), "IEA009/" (nothing after the slash), trailing text or an element
// outside 0..255 all give false.
bool ParseAddressKey(const std::string& key, size_t prefix, long& group, int& element) {
    const size_t slash = key.find('/', prefix);
    if (slash == std::string::npos || slash == prefix || slash + 1 >= key.size()) return false;
    char* end = nullptr;
    group = std::strtol(key.c_str() + prefix, &end, 10);
    if (end != key.c_str() + slash) return false;
    const long e = std::strtol(key.c_str() + slash + 1, &end, 10);
    if (*end != '\0' || e < 0 || e > 255) return false;
    element = static_cast<int>(e);
    return true;
}

WalkListener::WalkListener(WalkRecord& record, std::function<link::PanelClockValue()> panelClock)
    : record_(record), panelClock_(std::move(panelClock)) {
    // Reads the link's clock once at construction, so an offset is known before the panel's clock
    // first changes.
    ValueChanged(link::PanelValue::PanelClock, 0);
}

void WalkListener::EntryAdded(const std::string& category, const std::string& key,
                              const std::string&, int) {
    long group = 0;
    int element = 0;
    // The prefixes 3 and 2 skip "IEA" and "FE". Entries of other categories, or keys without an
    // address, are ignored.
    if (category == link::category::kInspectionAlarms) {
        if (ParseAddressKey(key, 3, group, element)) record_.InspectionAlarm(group, element);
    } else if (category == link::category::kFires) {
        if (ParseAddressKey(key, 2, group, element)) record_.Fire(group, element);
    }
}

void WalkListener::ValueChanged(link::PanelValue value, int) {
    if (value != link::PanelValue::PanelClock) return;
    if (!panelClock_) return;
    const link::PanelClockValue c = panelClock_();
    record_.PanelClock(c.hour, c.minute, c.day, c.month, c.year);
}

}  // namespace merlux::walktest
