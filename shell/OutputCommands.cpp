/*
 * Turns a ticked output's shown number into an activate or switch telegram. An alarm device always
 * uses the alarm-device kind, while a control takes its kind from its type.
 */
#include "shell/OutputCommands.h"

namespace merlux::shell {

std::optional<link::CommandTelegram> OutputButtonCommand(const link::Installation& facts,
                                                         bool alarmDevice, long shownNumber,
                                                         bool activate, bool on) {
    // The shown number is narrowed to int before it is converted to an index with the
    // installation's base.
    const int shown = static_cast<int>(shownNumber);
    link::ObjectKind kind = link::ObjectKind::AlarmDevice;
    int index = 0;
    if (alarmDevice) {
        // Alarm devices keep the AlarmDevice kind and need no type lookup.
        index = link::AlarmIndexFromShown(shown, facts.AlarmBase());
    } else {
        index = link::ControlIndexFromShown(shown, facts.ControlBase());
        // The control's type is read at the converted index; when ControlKindForType reports no
        // kind, no telegram is built.
        if (!link::ControlKindForType(facts.ControlType(index), kind)) return std::nullopt;
    }
    return activate ? link::ActivateOutput(on, kind, index) : link::SwitchOutput(on, kind, index);
}

}  // namespace merlux::shell
