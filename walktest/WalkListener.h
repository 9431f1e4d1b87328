// Feeds the walk-test record from the live panel: each alarm during inspection the state
// tree gains is a test, a fire is only noted (never a test), and the panel's clock is held
// against the PC's. The owner subscribes it to the link (or to the program's session).
#pragma once

#include <functional>

#include "link/LinkObserver.h"
#include "link/PanelLink.h"
#include "walktest/WalkRecord.h"

namespace merlux::walktest {

class WalkListener : public link::LinkObserver {
  public:
    // `panelClock` reads the clock the link keeps (PanelLink::Values().panelClock).
    WalkListener(WalkRecord& record, std::function<link::PanelClockValue()> panelClock);

    void EntryAdded(const std::string& category, const std::string& key, const std::string& text,
                    int icon) override;
    void ValueChanged(link::PanelValue value, int index) override;

  private:
    WalkRecord& record_;
    std::function<link::PanelClockValue()> panelClock_;
};

// "IEA009/005" or "FE009/005" after its prefix: the shown group and the element; false when
// the key holds no address.
bool ParseAddressKey(const std::string& key, size_t prefix, long& group, int& element);

}  // namespace merlux::walktest
