// The telegram frame shared by both directions: lengths, checksum, the acknowledgement
// telegram the PC owes for a confirmed panel telegram, and the traffic-monitor line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace merlux::link {

using Bytes = std::vector<uint8_t>;

// Control bytes of the single-byte turn-taking protocol.
inline constexpr uint8_t kAck = 0x01;
inline constexpr uint8_t kNak = 0x02;
inline constexpr uint8_t kDateHandled = 0x04;
inline constexpr uint8_t kPoll = 0x08;      // panel: may the PC send? PC: nothing to send
inline constexpr uint8_t kWantLine = 0x09;  // either side: I have a telegram
inline constexpr uint8_t kGrant = 0x0A;     // either side: send it now

// Telegram lengths; the first byte of a telegram is its length and its only start mark.
inline constexpr uint8_t kShortLength = 0x07;
inline constexpr uint8_t kMidLength = 0x0F;
inline constexpr uint8_t kLongLength = 0x23;

// Addresses the PC and the panel use.
inline constexpr uint8_t kPanelCpu = 0x50;
inline constexpr uint8_t kToPcConfirm = 0x10;

constexpr bool IsTelegramStart(uint8_t b) {
    return b == kShortLength || b == kMidLength || b == kLongLength;
}

// Low 8 bits of the sum of every byte but the last.
uint8_t Checksum(std::span<const uint8_t> telegram);
// True when the telegram's length byte matches its size and its last byte is its checksum.
bool ChecksumGood(std::span<const uint8_t> telegram);
// Writes the checksum into the last byte.
void SetChecksum(Bytes& telegram);

// The 7-byte acknowledgement of a good 15-byte panel telegram addressed to the PC with
// confirmation (byte 2 = 0x10): addresses swapped, the panel's own sequence number.
Bytes AckTelegramFor(std::span<const uint8_t> received);
// True for a telegram that answers the PC's acknowledgement duty (15 bytes, byte 2 0x10).
bool NeedsAckTelegram(std::span<const uint8_t> received);

// "0F-10-50-..." (bytes joined by '-').
std::string HexList(std::span<const uint8_t> bytes);
// The traffic monitor's line: time of day, "->>>-", each byte as two hex digits and '-',
// a line feed ("14:03:07->>>-07-50-10-00-2A-00-91-\n").
std::string MonitorLine(const std::string& timeText, std::span<const uint8_t> bytes);

// Byte n (counted from 1, as the protocol documents count) or 0 beyond the end.
inline uint8_t ByteAt(std::span<const uint8_t> t, size_t n) {
    return n >= 1 && n <= t.size() ? t[n - 1] : 0;
}

}  // namespace merlux::link
