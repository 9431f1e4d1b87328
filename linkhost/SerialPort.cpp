/*
 * Owns one POSIX descriptor for the serial link. Open refuses a second open and opens
 * non-blocking, in raw mode at 9600 baud, 8 data bits, even parity, one stop bit, without flow
 * control. Reads never wait there. Close() closes the descriptor, while Release() hands it over
 * unclosed. Read maps "nothing now" to 0 and failures to -1. Write loops until every byte is sent,
 * waiting at most a second each time the driver is full.
 */
#include "linkhost/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace merlux::linkhost {

bool SerialPort::Open(const std::string& device, std::string& error) {
    if (fd_ >= 0) {
        error = "the port is already open";
        return false;
    }
    // O_NOCTTY keeps the device from becoming the controlling terminal; O_NONBLOCK keeps open and
    // later reads from waiting.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = device + ": " + std::strerror(errno);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B9600);
    ::cfsetospeed(&tio, B9600);
    // Clears size, two stop bits, odd parity and hardware flow control. It then sets 8 bits with
    // parity on, which without PARODD is even. CLOCAL ignores modem lines and CREAD enables the
    // receiver.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARODD | CRTSCTS);
    tio.c_cflag |= CS8 | PARENB | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // Reads never wait: poll() says when bytes are there.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        error = device + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

// The caller owns the returned descriptor; afterwards IsOpen() is false and the destructor leaves
// it alone.
int SerialPort::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void SerialPort::FlushInput() {
    if (fd_ < 0) return;
    ::tcflush(fd_, TCIFLUSH);
    // A pseudo-terminal keeps what its line discipline already took: read it away.
    uint8_t sink[256];
    while (::read(fd_, sink, sizeof sink) > 0) {
    }
}

bool SerialPort::Write(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The driver's buffer is full: a second is far more than 9600 baud needs.
            pollfd p{fd_, POLLOUT, 0};
            // A timeout or poll error ends the write with false, possibly after part of the bytes
            // were sent.
            if (::poll(&p, 1, 1000) <= 0) return false;
            continue;
        }
        return false;
    }
    return done == bytes.size();
}

ssize_t SerialPort::Read(uint8_t* buffer, size_t size) {
    if (fd_ < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n > 0) return n;
        // End of file is reported like EAGAIN, as nothing to read now.
        if (n == 0) return 0;
        if (errno == EINTR) continue;
        if (errno == EAGAIN) return 0;
        return -1;
    }
}

}  // namespace merlux::linkhost
