// pcapng writing and reading for link captures: a section header, one interface of link
// type 147, and one enhanced packet block a record. The reader walks the blocks by their
// lengths and checks every one against the data before it looks inside.
#include "link/CaptureFile.h"

#include <chrono>
#include <cmath>

namespace merlux::link {
namespace {

// The bytes of this value read the same in either byte order, which lets the reader find a section
// before it knows that section's order.
constexpr uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr uint32_t kInterfaceDescription = 1;
constexpr uint32_t kEnhancedPacket = 6;
constexpr uint32_t kByteOrderMagic = 0x1A2B3C4D;
// Longer blocks are refused as malformed instead of being read.
constexpr uint32_t kMaxBlock = 16 * 1024 * 1024;  // far beyond any telegram or read

// Fields are written little-endian, and the section header's byte-order magic tells readers so.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Pad(std::string& out) {
    while (out.size() % 4) out.push_back('\0');
}
// A value of n bytes takes 4 + n rounded up to four. Code 0 with an empty value ends an option
// list.
void Option(std::string& out, uint16_t code, std::string_view value) {
    Put16(out, code);
    Put16(out, static_cast<uint16_t>(value.size()));
    out.append(value);
    Pad(out);
}
// A block: type, total length, body (padded), total length again.
std::string Block(uint32_t type, std::string body) {
    // The total length counts the type, both length fields and the padded body: a 20-byte body
    // gives 32.
    Pad(body);
    std::string b;
    const uint32_t length = static_cast<uint32_t>(body.size() + 12);
    Put32(b, type);
    Put32(b, length);
    b += body;
    Put32(b, length);
    return b;
}

// Reads 16- and 32-bit values in one byte order. It checks no bounds, so callers must know the
// bytes exist.
class Reader {
  public:
    Reader(std::span<const uint8_t> d, bool big) : d_(d), big_(big) {}
    uint16_t U16(size_t at) const {
        return big_ ? static_cast<uint16_t>(d_[at] << 8 | d_[at + 1])
                    : static_cast<uint16_t>(d_[at + 1] << 8 | d_[at]);
    }
    uint32_t U32(size_t at) const {
        return big_ ? (uint32_t(U16(at)) << 16 | U16(at + 2))
                    : (uint32_t(U16(at + 2)) << 16 | U16(at));
    }

  private:
    std::span<const uint8_t> d_;
    bool big_;
};

// Ticks per second of an if_tsresol value; 0 when it cannot be used.
double TicksPerSecond(uint8_t v) {
    // The high bit selects a power of two, otherwise a power of ten: 6 gives 1e6 and 0x8A gives
    // 1024. Exponents past the limits give 0, which makes that interface's packets count as
    // skipped.
    const int exponent = v & 0x7F;
    if (v & 0x80) return exponent < 63 ? std::ldexp(1.0, exponent) : 0;
    return exponent <= 18 ? std::pow(10.0, exponent) : 0;
}

}  // namespace

CaptureWriter::CaptureWriter(Sink sink, const std::string& application,
                             std::optional<long> groupBase)
    : sink_(std::move(sink)) {
    std::string shb;
    Put32(shb, kByteOrderMagic);
    Put16(shb, 1);
    Put16(shb, 0);
    // The two words form the 64-bit value -1, meaning the section length is unknown.
    Put32(shb, 0xFFFFFFFF);  // section length not given
    Put32(shb, 0xFFFFFFFF);
    Option(shb, 4, application);  // shb_userappl
    Option(shb, 0, "");
    std::string idb;
    Put16(idb, kCaptureLinkType);
    Put16(idb, 0);
    Put32(idb, 0);                        // no snapshot limit
    Option(idb, 2, "Volmar panel link");  // if_name
    std::string description =
        "9600,E,8,1; data: direction (0 from panel, 1 to panel), kind (0 line bytes, 1 "
        "telegram), bytes";
    if (groupBase) description += "; group base " + std::to_string(*groupBase);
    Option(idb, 3, description);             // if_description
    Option(idb, 9, std::string(1, '\x06'));  // if_tsresol: microseconds
    Option(idb, 0, "");
    sink_(Block(kSectionHeader, shb) + Block(kInterfaceDescription, idb));
}

void CaptureWriter::Write(const CaptureRecord& r) {
    std::string epb;
    const uint64_t t = static_cast<uint64_t>(r.microseconds);
    // The payload carries the direction and kind bytes before the data. A 5-byte telegram
    // therefore gives captured and original lengths of 7, padded to 8.
    const uint32_t length = static_cast<uint32_t>(r.bytes.size() + 2);
    Put32(epb, 0);  // interface 0
    // The 64-bit timestamp is stored as the high word, then the low word.
    Put32(epb, static_cast<uint32_t>(t >> 32));
    Put32(epb, static_cast<uint32_t>(t & 0xFFFFFFFF));
    Put32(epb, length);
    Put32(epb, length);
    epb.push_back(static_cast<char>(r.direction));
    epb.push_back(static_cast<char>(r.kind));
    epb.append(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size());
    Pad(epb);
    std::string flags;
    Put32(flags, r.direction == CaptureDirection::FromPanel ? 1 : 2);  // inbound, outbound
    Option(epb, 2, flags);                                             // epb_flags
    Option(epb, 0, "");
    sink_(Block(kEnhancedPacket, epb));
}

CaptureReadResult ReadCapture(std::span<const uint8_t> data) {
    CaptureReadResult result;
    // The section header value is symmetric, so a little-endian read suffices before the byte
    // order is known.
    if (data.size() < 12 || Reader(data, false).U32(0) != kSectionHeader) {
        result.error = "no pcapng capture (the file does not begin with a section header)";
        return result;
    }
    bool big = false;
    // Per section: the interfaces' link types and timestamp resolutions.
    struct Interface {
        uint16_t linkType;
        double ticksPerSecond;
    };
    std::vector<Interface> interfaces;
    size_t at = 0;
    while (at < data.size()) {
        // Fewer than 12 bytes cannot hold a block's header and trailer. The records read so far
        // are kept and marked truncated.
        if (data.size() - at < 12) {
            result.truncated = true;
            break;
        }
        uint32_t type = Reader(data, big).U32(at);
        if (type == kSectionHeader) {
            // The byte order is the section's own.
            const uint32_t magic = Reader(data, false).U32(at + 8);
            if (magic == kByteOrderMagic) {
                big = false;
            } else if (Reader(data, true).U32(at + 8) == kByteOrderMagic) {
                big = true;
            } else {
                result.error =
                    "section header at offset " + std::to_string(at) + " has no byte-order magic";
                return result;
            }
            // Interface numbers restart in each section, so packets cannot refer to an earlier
            // section's interfaces.
            interfaces.clear();
        }
        const Reader r(data, big);
        const uint32_t length = r.U32(at + 4);
        // A malformed length ends reading with an error. A block that merely runs past the data
        // only marks truncation, as a cut-off file would.
        if (length < 12 || length % 4 != 0 || length > kMaxBlock) {
            result.error = "block at offset " + std::to_string(at) + " has the length " +
                           std::to_string(length);
            return result;
        }
        if (length > data.size() - at) {
            result.truncated = true;
            break;
        }
        // The trailing length is read only after the block is known to fit inside the data.
        if (r.U32(at + length - 4) != length) {
            result.error = "block at offset " + std::to_string(at) + " ends with another length";
            return result;
        }
        const size_t body = at + 8, bodyEnd = at + length - 4;
        // A shorter interface block pushes no entry, so packets naming that index, and every later
        // index, are skipped.
        if (type == kInterfaceDescription && bodyEnd - body >= 8) {
            Interface itf{r.U16(body), 1e6};
            // Options: code, length, value padded to four bytes.
            for (size_t o = body + 8; o + 4 <= bodyEnd;) {
                const uint16_t code = r.U16(o), len = r.U16(o + 2);
                // Stops at the end marker or at an option whose value would run past the body. The
                // step rounds the value length up to four.
                if (code == 0 || o + 4 + len > bodyEnd) break;
                if (code == 9 && len >= 1) itf.ticksPerSecond = TicksPerSecond(data[o + 4]);
                o += 4 + ((len + 3u) & ~3u);
            }
            interfaces.push_back(itf);
        } else if (type == kEnhancedPacket && bodyEnd - body >= 20) {
            const uint32_t itf = r.U32(body);
            const uint64_t ticks = uint64_t(r.U32(body + 4)) << 32 | r.U32(body + 8);
            const uint32_t captured = r.U32(body + 12);
            const size_t payload = body + 20;
            const bool ours = itf < interfaces.size() &&
                              interfaces[itf].linkType == kCaptureLinkType &&
                              interfaces[itf].ticksPerSecond > 0;
            // The conditions run in order, so the direction and kind bytes are read only once
            // captured is at least 2 and fits the body. Because the body holds at least 20 bytes,
            // bodyEnd - payload cannot underflow.
            if (!ours || captured < 2 || captured > bodyEnd - payload || data[payload] > 1 ||
                data[payload + 1] > 1) {
                ++result.skipped;
            } else {
                CaptureRecord rec;
                // Times far beyond any clock are held where sums on them cannot overflow.
                const double us = double(ticks) * 1e6 / interfaces[itf].ticksPerSecond;
                rec.microseconds =
                    us < 4e18 ? static_cast<int64_t>(std::llround(us)) : int64_t(4e18);
                rec.direction = static_cast<CaptureDirection>(data[payload]);
                rec.kind = static_cast<CaptureKind>(data[payload + 1]);
                rec.bytes.assign(data.begin() + static_cast<long>(payload) + 2,
                                 data.begin() + static_cast<long>(payload + captured));
                result.records.push_back(std::move(rec));
            }
        }
        at += length;
    }
    return result;
}

void CaptureBuffer::Add(CaptureRecord r) {
    // A limit of zero keeps nothing and counts nothing as dropped.
    if (limit_ == 0) return;
    // When the buffer is full, the oldest record makes room and is counted in dropped_, so the
    // buffer never exceeds limit_.
    if (records_.size() == limit_) {
        records_.pop_front();
        ++dropped_;
    }
    records_.push_back(std::move(r));
}

std::string CaptureBuffer::Pcapng(const std::string& application,
                                  std::optional<long> groupBase) const {
    std::string out;
    // Writes the section and interface headers, then every buffered record oldest first, into one
    // string.
    CaptureWriter writer([&out](std::string_view b) { out.append(b); }, application, groupBase);
    for (const CaptureRecord& r : records_) writer.Write(r);
    return out;
}

CaptureRecorder::CaptureRecorder(CaptureWriter& writer, Clock clock)
    : sink_([&writer](CaptureRecord r) { writer.Write(r); }), clock_(std::move(clock)) {}

CaptureRecorder::CaptureRecorder(CaptureBuffer& buffer, Clock clock)
    : sink_([&buffer](CaptureRecord r) { buffer.Add(std::move(r)); }), clock_(std::move(clock)) {}

void CaptureRecorder::Record(CaptureDirection d, CaptureKind k, std::span<const uint8_t> bytes) {
    // Each record is stamped by the clock when it is recorded. records_ counts every call,
    // whatever the sink keeps or drops.
    sink_({clock_(), d, k, Bytes(bytes.begin(), bytes.end())});
    ++records_;
}

void CaptureRecorder::Received(std::span<const uint8_t> b) {
    Record(CaptureDirection::FromPanel, CaptureKind::LineBytes, b);
}
void CaptureRecorder::Written(std::span<const uint8_t> b) {
    Record(CaptureDirection::ToPanel, CaptureKind::LineBytes, b);
}
void CaptureRecorder::TelegramSent(std::span<const uint8_t> t) {
    Record(CaptureDirection::ToPanel, CaptureKind::Telegram, t);
}
void CaptureRecorder::TelegramReceived(std::span<const uint8_t> t) {
    Record(CaptureDirection::FromPanel, CaptureKind::Telegram, t);
}

// Returns wall-clock microseconds since the epoch, the unit CaptureWriter declares through
// if_tsresol.
int64_t SystemMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace merlux::link
