// The observers of one link, notified in the order they subscribed.
#pragma once

#include <algorithm>
#include <vector>

#include "link/LinkObserver.h"

namespace merlux::link {

class Observers {
  public:
    void Add(LinkObserver* o) {
        if (o && std::find(list_.begin(), list_.end(), o) == list_.end()) list_.push_back(o);
    }
    void Remove(LinkObserver* o) { std::erase(list_, o); }
    // By index: an observer may unsubscribe while it is being notified.
    template <typename F>
    void Notify(F&& f) const {
        for (size_t i = 0; i < list_.size(); ++i) f(*list_[i]);
    }

  private:
    std::vector<LinkObserver*> list_;
};

// Time of day and date as the logs show them ("14:03:07", "12.12.2026").
struct ClockText {
    std::string time;
    std::string date;
};

}  // namespace merlux::link
