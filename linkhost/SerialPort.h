// A serial port through plain POSIX calls: raw, 9600 baud, 8 data bits, even parity, one
// stop bit, no flow control, non-blocking (the link thread waits for it in poll()).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace merlux::linkhost {

class SerialPort {
  public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort() { Close(); }

    // Opens and configures the device; false with the reason in `error`.
    bool Open(const std::string& device, std::string& error);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Hands the descriptor over (the port is closed afterwards without closing it).
    int Release();

    // Drops what was received and not yet read.
    void FlushInput();
    // Writes all of `bytes`, waiting for the driver's buffer where it is full; false when the
    // port failed.
    bool Write(std::span<const uint8_t> bytes);
    // What is there to read (0: nothing now), or -1 when the port is gone (a hang-up).
    ssize_t Read(uint8_t* buffer, size_t size);

  private:
    int fd_ = -1;
};

}  // namespace merlux::linkhost
