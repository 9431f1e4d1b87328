// Link captures: what crossed the serial line, with the time and direction of each piece,
// in a pcapng file (so general capture tools open it too) with the user link type 147.
//
// Every packet's data begins with two bytes, then the bytes themselves:
//   byte 0  direction: 0 from the panel to the PC, 1 from the PC to the panel
//   byte 1  kind: 0 line bytes (control bytes and telegrams, as read from or written to
//           the port in one go), 1 one whole telegram (a good received one or a sent one,
//           as the traffic monitor shows it)
// The direction is also given in each packet's epb_flags option (inbound / outbound).
// Times are microseconds since 1970 (UTC). A capture of line bytes is enough to replay a
// session through the link engine; telegram records make it readable at a glance.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/LinkObserver.h"
#include "link/Telegram.h"

namespace merlux::link {

inline constexpr uint16_t kCaptureLinkType = 147;  // LINKTYPE_USER0

enum class CaptureDirection : uint8_t { FromPanel = 0, ToPanel = 1 };
enum class CaptureKind : uint8_t { LineBytes = 0, Telegram = 1 };

struct CaptureRecord {
    int64_t microseconds = 0;  // since 1970-01-01 00:00 UTC
    CaptureDirection direction = CaptureDirection::FromPanel;
    CaptureKind kind = CaptureKind::LineBytes;
    Bytes bytes;
};

// Writes a capture as it goes: the file head at once, then each record, every piece handed
// to `sink` whole (a capture cut short by a crash keeps every record written before).
class CaptureWriter {
  public:
    using Sink = std::function<void(std::string_view)>;
    // `groupBase`, when known, is named in the interface description ("; group base N"), so
    // that a reader shows groups as the installation numbers them.
    CaptureWriter(Sink sink, const std::string& application,
                  std::optional<long> groupBase = std::nullopt);
    void Write(const CaptureRecord& r);

  private:
    Sink sink_;
};

struct CaptureReadResult {
    std::vector<CaptureRecord> records;  // in file order
    std::string error;                   // why the data is no capture; "" when it is one
    bool truncated = false;  // the data ended inside a block; the records before it count
    size_t skipped = 0;      // packets of other link types or of no known form
};

// Reads a pcapng capture (either byte order, any timestamp resolution). Never reads
// outside `data`.
CaptureReadResult ReadCapture(std::span<const uint8_t> data);

// A capture kept in memory (the traffic monitor's, saved on demand): at most `limit`
// records, the oldest dropped first, as a window's log drops its old lines.
class CaptureBuffer {
  public:
    explicit CaptureBuffer(size_t limit = 200000) : limit_(limit) {}
    void Add(CaptureRecord r);
    void Clear() { records_.clear(); }
    const std::deque<CaptureRecord>& Records() const { return records_; }
    size_t Dropped() const { return dropped_; }
    // The whole capture as a pcapng file.
    std::string Pcapng(const std::string& application,
                       std::optional<long> groupBase = std::nullopt) const;

  private:
    size_t limit_;
    size_t dropped_ = 0;
    std::deque<CaptureRecord> records_;
};

// Records a running link: line bytes through the engine's wire tap, telegrams through the
// observer calls the traffic monitor gets (the engine gives those while MonitorOpen).
class CaptureRecorder : public WireTap, public LinkObserver {
  public:
    using Clock = std::function<int64_t()>;  // microseconds since 1970
    CaptureRecorder(CaptureWriter& writer, Clock clock);
    CaptureRecorder(CaptureBuffer& buffer, Clock clock);

    void Received(std::span<const uint8_t> bytes) override;
    void Written(std::span<const uint8_t> bytes) override;
    void TelegramSent(std::span<const uint8_t> telegram) override;
    void TelegramReceived(std::span<const uint8_t> telegram) override;

    size_t Records() const { return records_; }

  private:
    void Record(CaptureDirection d, CaptureKind k, std::span<const uint8_t> bytes);
    std::function<void(CaptureRecord)> sink_;
    Clock clock_;
    size_t records_ = 0;
};

// The system clock in microseconds since 1970.
int64_t SystemMicroseconds();

}  // namespace merlux::link
