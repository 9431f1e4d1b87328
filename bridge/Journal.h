// The bridge's event journal: every event is written here before it is published, and
// marked when the broker has acknowledged it, so that a broker that was away (or a bridge
// that was killed) gets what it missed, in order. One SQLite file per site
// (store::Database); its rows are bounded, the oldest go first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/Database.h"

namespace merlux::bridge {

struct JournalEvent {
    int64_t seq = 0;
    std::string time;  // ISO 8601, UTC
    std::string kind;
    std::string body;  // the event's JSON object without its sequence number
    bool published = false;
    // The JSON object published: {"seq":N, ...body}.
    std::string Payload() const;
};

inline constexpr int64_t kDefaultJournalMaxEvents = 100000;

class Journal {
  public:
    // Opens or creates the journal of `site`; nothing and the reason when the file is
    // refused (another site's journal, another bridge holds it, not a database, ...).
    // `exclusive`: the bridge's own open, one bridge a file.
    static std::unique_ptr<Journal> Open(const std::string& path, const std::string& site,
                                         bool exclusive, int64_t maxEvents, store::Error& error);
    // Read-only, for listing; any site.
    static std::unique_ptr<Journal> OpenForListing(const std::string& path, store::Error& error);

    // Writes an event (committed on return); its sequence number, or nothing on a failure
    // (LastError() says why).
    std::optional<int64_t> Append(const std::string& time, const std::string& kind,
                                  const std::string& body);
    bool MarkPublished(int64_t seq);
    // Events not yet acknowledged, oldest first, after `afterSeq`, at most `limit`.
    std::vector<JournalEvent> Unpublished(int64_t afterSeq, size_t limit);
    // Events at or after `sinceTime` (ISO text compared as text; "" = all), oldest first.
    std::vector<JournalEvent> List(const std::string& sinceTime);
    int64_t Count();
    // Events dropped unpublished to keep the bound, since the journal was opened.
    int64_t DroppedUnpublished() const { return droppedUnpublished_; }
    const std::string& Site() const;
    const store::Error& LastError() const { return db_->LastError(); }

  private:
    explicit Journal(std::unique_ptr<store::Database> db, int64_t maxEvents);
    void Bound();

    std::unique_ptr<store::Database> db_;
    int64_t maxEvents_;
    int64_t appendsSinceBound_ = 0;
    int64_t droppedUnpublished_ = 0;
    store::Statement insert_, mark_;
};

}  // namespace merlux::bridge
