// The queue of complete telegrams waiting for the panel's grant (at most 600). The head is
// written at a grant and stays queued until the panel's 0x01; the queue remembers which
// entry was written, so a telegram put at the head in the meantime is never mistaken for
// the one the panel acknowledges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "link/Telegram.h"

namespace merlux::link {

inline constexpr size_t kSendQueueLimit = 600;

class SendQueue {
  public:
    // Appends at the end; a full queue discards the newcomer. Returns false when discarded.
    bool QueueTelegram(Bytes telegram);
    // Puts the telegram first, before all queued ones, which keep their order. A full
    // queue discards the newcomer too: no queued telegram is ever pushed out or altered.
    bool QueueTelegramFront(Bytes telegram);
    // Removes the first entry (nothing when empty).
    void RemoveHead();
    // Removes every 7-byte telegram (the acknowledgement telegrams), keeping the order of
    // the rest.
    void PurgeAckTelegrams();
    void ClearQueue();
    size_t QueueCount() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // The telegram to write at the next grant (nullptr when empty); marks it as written.
    const Bytes* WriteHead();
    // The panel's 0x01: removes the telegram that was written last, wherever it now stands.
    // When it is gone already (purged, dropped) nothing is removed; when nothing was written
    // since the last acknowledgement or clearing, the head is removed, as the line always did.
    void AcknowledgeWritten();
    // Whether a written telegram still waits for the panel's answer.
    bool AwaitingAck() const { return written_.has_value(); }

    const Bytes& At(size_t i) const { return entries_[i].bytes; }

  private:
    struct Entry {
        uint64_t id;
        Bytes bytes;
    };
    std::deque<Entry> entries_;
    uint64_t nextId_ = 1;
    std::optional<uint64_t> written_;
};

}  // namespace merlux::link
