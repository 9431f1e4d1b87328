/*
 * Implements the bounded send queue. Each entry gets a fresh id from a counter that is never
 * reset, WriteHead records the id it hands out, and AcknowledgeWritten removes by that id rather
 * than by position. ClearQueue also forgets the recorded id, so the next acknowledgement falls
 * back to removing the head.
 */
#include "link/SendQueue.h"

#include <algorithm>

namespace merlux::link {

bool SendQueue::QueueTelegram(Bytes telegram) {
    if (entries_.size() >= kSendQueueLimit) return false;
    entries_.push_back({nextId_++, std::move(telegram)});
    return true;
}

bool SendQueue::QueueTelegramFront(Bytes telegram) {
    if (entries_.size() >= kSendQueueLimit) return false;
    entries_.push_front({nextId_++, std::move(telegram)});
    return true;
}

void SendQueue::RemoveHead() {
    if (!entries_.empty()) entries_.pop_front();
}

void SendQueue::PurgeAckTelegrams() {
    std::erase_if(entries_, [](const Entry& e) { return e.bytes.size() == kShortLength; });
}

void SendQueue::ClearQueue() {
    entries_.clear();
    written_.reset();
}

const Bytes* SendQueue::WriteHead() {
    if (entries_.empty()) return nullptr;
    written_ = entries_.front().id;
    return &entries_.front().bytes;
}

void SendQueue::AcknowledgeWritten() {
    if (!written_) {
        RemoveHead();
        return;
    }
    const uint64_t id = *written_;
    // The id is cleared before searching, so a second 0x01 with no write in between takes the
    // head-removal path above.
    written_.reset();
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it != entries_.end()) entries_.erase(it);
}

}  // namespace merlux::link
