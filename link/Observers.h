// The observers of one link (and of the service layer), notified in the order they
// subscribed.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "link/LinkObserver.h"

namespace merlux::link {

template <typename T>
class ObserverList {
  public:
    void Add(T* o) {
        if (o && std::find(list_.begin(), list_.end(), o) == list_.end()) list_.push_back(o);
    }
    // An observer may leave while it (or another) is being notified, even the window that
    // closes itself on LinkState::Closed: its place is blanked, so the ones behind it keep
    // their index and get the call, and the blanks go once the outermost notification ends.
    void Remove(T* o) {
        auto it = std::find(list_.begin(), list_.end(), o);
        if (it == list_.end()) return;
        if (depth_ > 0) {
            *it = nullptr;
            blanks_ = true;
        } else {
            list_.erase(it);
        }
    }
    // Observers that subscribe during a notification hear from the next one on.
    template <typename F>
    void Notify(F&& f) {
        ++depth_;
        const size_t count = list_.size();
        for (size_t i = 0; i < count; ++i) {
            if (T* o = list_[i]) f(*o);
        }
        if (--depth_ == 0 && blanks_) {
            std::erase(list_, nullptr);
            blanks_ = false;
        }
    }

  private:
    std::vector<T*> list_;
    int depth_ = 0;
    bool blanks_ = false;
};

using Observers = ObserverList<LinkObserver>;

// Time of day and date as the logs show them ("14:03:07", "12.12.2026").
struct ClockText {
    std::string time;
    std::string date;
};

}  // namespace merlux::link
