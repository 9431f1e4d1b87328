// The second serial port of the expert capture and the network logging: open a device at a
// baud rate, be told when bytes wait, read them all at once, close. app/ puts a
// QSerialPort behind it; tests and merlux-cli use what suits them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace merlux::service {

class BytePort {
  public:
    virtual ~BytePort() = default;
    // Opens `device` ("/dev/ttyS0", a USB adapter, a pseudo-terminal) at `baud`, 8N1. On
    // failure returns false with a readable reason in `error`.
    virtual bool Open(const std::string& device, int baud, std::string& error) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Every byte that waits, appended to `bytes`; false when the read failed.
    virtual bool ReadAll(std::string& bytes) = 0;

    // Called when bytes wait (set by the one who reads).
    std::function<void()> onReadyRead;
};

// The port list of the capture windows: "COM1" to "COM16", and the baud list as the panel's
// printer interface offers it.
std::vector<std::string> CapturePortNames();
const std::vector<std::string>& CaptureBaudTexts();
// The device a port choice names: "COMn" (or a bare n) is the n-th serial port, anything
// else a device path typed by the user.
std::string CaptureDevice(const std::string& choice);
// The baud rate of a list entry; 0 for a text that is no rate.
int CaptureBaud(const std::string& text);

}  // namespace merlux::service
