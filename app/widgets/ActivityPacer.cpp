/*
 * Limits repaints of the activity indicator with one single-shot timer: Step shows at once when no
 * interval runs and starts one, otherwise it stores the values and marks them pending for Tick.
 */
#include "app/widgets/ActivityPacer.h"

namespace merlux {

ActivityPacer::ActivityPacer(Show show, int intervalMs) : show_(std::move(show)) {
    timer_.setSingleShot(true);
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void ActivityPacer::Step(int trayPicture, int activityBar) {
    tray_ = trayPicture;
    bar_ = activityBar;
    if (timer_.isActive()) {
        pending_ = true;
        return;
    }
    show_(tray_, bar_);
    timer_.start();
}

void ActivityPacer::Tick() {
    if (!pending_) {  // quiet since the last repaint: the next step shows at once
        timer_.stop();
        return;
    }
    // After a pending step is shown a new interval starts, so steady stepping repaints once per
    // interval.
    pending_ = false;
    show_(tray_, bar_);
    timer_.start();
}

void ActivityPacer::Reset() {
    pending_ = false;
    timer_.stop();
}

}  // namespace merlux
