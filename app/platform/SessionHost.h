// The host a LinkSession drives: the link engine's requests (port, timers, clock) plus the
// engine it feeds and the device it opens. QtSerialLink in the program; the widget tests
// use a fake that records the written telegrams and feeds the panel's answers.
#pragma once

#include <QString>

#include "link/PanelLink.h"

namespace merlux {

class SessionHost : public link::LinkHost {
  public:
    // The engine this host feeds (nullptr: none); it must outlive the host or be detached.
    virtual void SetEngine(link::PanelLink* engine) = 0;
    // The device to open at the next connect ("/dev/ttyS0", a pseudo-terminal, ...).
    virtual void SetDevice(const QString& device) = 0;
    virtual QString Device() const = 0;
};

}  // namespace merlux
