// The telegrams the controls view's "Auslösung" and "Schalten" buttons send for one ticked
// control or alarm device, from the number the tree shows.
#pragma once

#include <optional>

#include "link/Commands.h"
#include "link/Installation.h"

namespace merlux::shell {

// `activate`: "Auslösung" (ActivateOutput), else "Schalten" (SwitchOutput); `on`: "Ein".
// Nothing for a control whose type has no object kind (type 7).
std::optional<link::CommandTelegram> OutputButtonCommand(const link::Installation& facts,
                                                         bool alarmDevice, long shownNumber,
                                                         bool activate, bool on);

}  // namespace merlux::shell
