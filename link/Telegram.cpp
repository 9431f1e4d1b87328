/*
 * Builds and checks the telegram frame. The checksum is the low byte of the sum of every byte but
 * the last. A telegram is good only when its first byte equals its size and its last byte is that
 * checksum. The acknowledgement is assembled from the received telegram's bytes, and then its
 * checksum is filled in. Two formatters render bytes as hex for logs and the traffic monitor.
 */
#include "link/Telegram.h"

#include "base/Hex.h"

namespace merlux::link {

uint8_t Checksum(std::span<const uint8_t> telegram) {
    unsigned sum = 0;
    // The i + 1 < size test skips the checksum byte itself, and on an empty span it runs zero
    // times instead of wrapping size() - 1.
    for (size_t i = 0; i + 1 < telegram.size(); ++i) sum += telegram[i];
    return static_cast<uint8_t>(sum & 0xFF);
}

bool ChecksumGood(std::span<const uint8_t> telegram) {
    return !telegram.empty() && telegram[0] == telegram.size() &&
           telegram.back() == Checksum(telegram);
}

void SetChecksum(Bytes& telegram) {
    if (!telegram.empty()) telegram.back() = Checksum(telegram);
}

bool NeedsAckTelegram(std::span<const uint8_t> received) {
    return received.size() == kMidLength && received[0] == kMidLength &&
           received[1] == kToPcConfirm;
}

Bytes AckTelegramFor(std::span<const uint8_t> received) {
    // Bytes 3 and 2 of the received telegram trade places, and byte 5 carries its sequence number;
    // ByteAt gives 0 for any of them past the end. The trailing 0x00 is only a placeholder that
    // SetChecksum overwrites.
    Bytes ack{kShortLength, ByteAt(received, 3), ByteAt(received, 2),
              0x00,         ByteAt(received, 5), 0x00,
              0x00};
    SetChecksum(ack);
    return ack;
}

std::string HexList(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += '-';
        out += ByteToHex(bytes[i]);
    }
    return out;
}

std::string MonitorLine(const std::string& timeText, std::span<const uint8_t> bytes) {
    std::string out = timeText + "->>>-";
    for (uint8_t b : bytes) out += ByteToHex(b) + "-";
    out += '\n';
    return out;
}

}  // namespace merlux::link
