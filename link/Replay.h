// Replaying a capture offline: the recorded line bytes from the panel go through the link
// engine, the dispatcher and the live state again, on a virtual clock that fires the
// engine's timers (inter-byte time-out, watchdog) when the recorded times pass them. What
// the engine writes is counted, not sent anywhere. A capture holding telegrams only (the
// traffic monitor's) has its received telegrams dispatched one by one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "link/CaptureFile.h"
#include "link/PanelLink.h"

namespace merlux::link {

struct ReplayStats {
    size_t records = 0;  // records used
    size_t bytesFromPanel = 0;
    size_t telegramsDispatched = 0;   // received telegrams handed to the dispatcher
    size_t bytesWritten = 0;          // what the engine wrote in reply during the replay
    size_t bytesWrittenRecorded = 0;  // what the recorded session wrote
    int64_t firstMicroseconds = 0, lastMicroseconds = 0;
    bool lineBytes = false;  // replayed through the receive routine (else telegrams)
};

class Replayer {
  public:
    explicit Replayer(const Installation& installation);
    ~Replayer();

    // Observers see the replay as they would see the session (subscribe before Run).
    PanelLink& Link();
    // Replays the records in time order: connects at the first one, ends after the last.
    ReplayStats Run(const std::vector<CaptureRecord>& records);

  private:
    class VirtualHost;
    std::unique_ptr<VirtualHost> host_;
    std::unique_ptr<PanelLink> link_;
};

}  // namespace merlux::link
