/*
 * Derives the main window's link controls from the link state: which buttons are enabled, the
 * button colours, and the status text number. The switch-all colour works both ways:
 * SwitchAllButtonColour sets it from the panel's answer, and SwitchAllTurnsOn reads it to choose
 * the next command.
 */
#include "shell/LinkView.h"

#include "base/Palette.h"
#include "shell/TreeRules.h"

namespace merlux::shell {

LinkButtons LinkButtonsFor(link::LinkState state, bool trafficConfirmed) {
    LinkButtons b;
    // A stalled link keeps its port but looks offline; the next press disconnects.
    b.live = state == link::LinkState::Open || state == link::LinkState::Online;
    // Refresh is the exact opposite of live, so Stalled, Closed and Closing enable it.
    b.refresh = !b.live;
    b.panelCommands = b.live;
    // Switch-all needs both a live link and confirmed traffic.
    b.switchAll = b.live && trafficConfirmed;
    return b;
}

uint32_t ConnectButtonColour(bool live) { return live ? kButtonLive : kButtonOffline; }

// Any colour other than kNodeBlue, light blue included, makes the next press send "off".
bool SwitchAllTurnsOn(uint32_t buttonColour) { return buttonColour == kNodeBlue; }

uint32_t SwitchAllAlarmsColourAfter(bool on) { return on ? kNodeFilterBlue : kNodeBlue; }

std::optional<uint32_t> SwitchAllButtonColour(uint8_t state) {
    // Any other answer byte gives nullopt, so the button keeps its colour.
    if (state == 0x01 || state == 0xFE) return kNodeBlue;
    if (state == 0x02) return kNodeFilterBlue;
    return std::nullopt;
}

int LinkStateText(link::LinkState state) {
    switch (state) {
        case link::LinkState::Open:
            return 1293;
        case link::LinkState::Online:
            return 1294;
        case link::LinkState::Stalled:
            return 1295;
        case link::LinkState::Closed:
            return 1296;
        case link::LinkState::Closing:
            return 1297;
    }
    // Reached only for a value outside the enumerators, which shows the same text as Closed.
    return 1296;
}

}  // namespace merlux::shell
