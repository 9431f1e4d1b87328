// Paces the link's activity indicator (activity bar, tray picture): the link steps it at
// every poll, 200 times a second, but a repaint more often than the eye can follow only
// costs CPU. The first step shows at once; steps within the interval after a repaint wait
// for its end, and only the latest of them is shown.
#pragma once

#include <QTimer>
#include <functional>

namespace merlux {

class ActivityPacer {
  public:
    using Show = std::function<void(int trayPicture, int activityBar)>;
    explicit ActivityPacer(Show show, int intervalMs = 100);

    void Step(int trayPicture, int activityBar);
    // Forgets a waiting step (the link closed).
    void Reset();
    // The interval's end (what its timer runs): shows the waiting step, if any.
    void Tick();
    bool IntervalRunning() const { return timer_.isActive(); }

  private:
    Show show_;
    QTimer timer_;
    bool pending_ = false;
    int tray_ = 0, bar_ = 0;
};

}  // namespace merlux
