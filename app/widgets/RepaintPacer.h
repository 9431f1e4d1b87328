// Paces a repaint asked for more often than the eye can follow: the link's activity
// indicator at every poll (200 times a second), the state overview at every live event of
// a storm. The first request shows at once; requests within the interval after a repaint
// wait for its end and are shown together then, in one repaint.
#pragma once

#include <QTimer>
#include <functional>

namespace merlux {

class RepaintPacer {
  public:
    using Show = std::function<void()>;
    explicit RepaintPacer(Show show, int intervalMs = 100);

    void Request();
    // Forgets a waiting request (the link closed).
    void Reset();
    // The interval's end (what its timer runs): shows what was requested meanwhile, if any.
    void Tick();
    bool IntervalRunning() const { return running_; }
    // A request waits for the interval's end.
    bool Waiting() const { return pending_; }
    int IntervalMs() const { return timer_.interval(); }
    // From now on the interval ends only when the caller calls Tick(), IntervalMs() after
    // IntervalRunning() turned true (a benchmark's virtual clock); the timer stays idle.
    void TickByHand();

  private:
    void StartInterval();

    Show show_;
    QTimer timer_;
    bool byHand_ = false;
    bool running_ = false;
    bool pending_ = false;
};

}  // namespace merlux
