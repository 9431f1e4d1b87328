/*
 * Request shows at once when no interval is running and starts a single-shot interval; requests
 * that come while it runs only set pending_. At the interval's end Tick shows once and starts
 * another interval, or, after a quiet interval, ends the run. After TickByHand, StartInterval
 * leaves the timer idle.
 */
#include "app/widgets/RepaintPacer.h"

namespace merlux {

RepaintPacer::RepaintPacer(Show show, int intervalMs) : show_(std::move(show)) {
    timer_.setSingleShot(true);
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void RepaintPacer::Request() {
    if (running_) {
        pending_ = true;
        return;
    }
    show_();
    StartInterval();
}

void RepaintPacer::Tick() {
    if (!pending_) {  // quiet since the last repaint: the next request shows at once
        running_ = false;
        timer_.stop();
        return;
    }
    pending_ = false;
    show_();
    StartInterval();
}

void RepaintPacer::Reset() {
    pending_ = false;
    running_ = false;
    timer_.stop();
}

void RepaintPacer::TickByHand() {
    byHand_ = true;
    timer_.stop();
}

void RepaintPacer::StartInterval() {
    running_ = true;
    if (!byHand_) timer_.start();
}

}  // namespace merlux
