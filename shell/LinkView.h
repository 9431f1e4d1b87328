// What the main window shows of the link: which of its buttons the link's state enables,
// and the colours of the connect button and of "Alle Steuerungen abschalten".
#pragma once

#include <cstdint>
#include <optional>

#include "link/LinkObserver.h"

namespace merlux::shell {

struct LinkButtons {
    bool live = false;           // the connected appearance: port open and not stalled
    bool refresh = false;        // "Refresh" (re-reading the file) only without a link
    bool panelCommands = false;  // the tree menus' panel commands, "Aktivieren", "Schalten"
    bool switchAll = false;      // "Alle Steuerungen/Alarmierungen abschalten"
};
// The switch-all buttons wait until the watchdog has seen the panel talking.
LinkButtons LinkButtonsFor(link::LinkState state, bool trafficConfirmed);

// The connect button: green while live, orange otherwise.
uint32_t ConnectButtonColour(bool live);
// "Alle Steuerungen abschalten" after the panel's answer to SwitchAll: blue when all are
// switched off (0x01, 0xFE), light blue when switched on again (0x02); nothing otherwise.
std::optional<uint32_t> SwitchAllButtonColour(uint8_t state);
// A switch-all button sends "on" while it shows the switched-off colour (blue), else "off".
bool SwitchAllTurnsOn(uint32_t buttonColour);
// "Alle Alarmierungen abschalten" colours itself after sending: light blue after on, blue
// after off (the panel gives no answer for the alarm devices).
uint32_t SwitchAllAlarmsColourAfter(bool on);

// The status line's words for the link's state: a text number (1293 to 1297).
int LinkStateText(link::LinkState state);

}  // namespace merlux::shell
