// The programming-data window (FrmProg): the panel's version, total alarm counter, clock
// and programming identity as the dispatcher keeps them, the clock lists, setting the
// clock, resetting the counter and deleting the event memory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "link/PanelLink.h"

namespace merlux::service {

// The six clock lists; each shows one entry, -1 = none.
enum ClockList { kDay, kMonth, kYear, kWeekday, kHour, kMinute, kClockListCount };
using ClockSelection = std::array<int, kClockListCount>;
inline constexpr ClockSelection kNoClock = {-1, -1, -1, -1, -1, -1};

// Entries and caption text of each list.
const std::vector<std::string>& ClockEntries(ClockList list);
int ClockCaption(ClockList list);

// The held panel clock as list indexes: date only when the year is above 0; hour and
// minute always (when in range).
ClockSelection SelectionFromPanel(const link::PanelClockValue& clock, ClockSelection current);
// "PC-Zeit": day, month and year from a "DD.MM.YYYY" date, hour and minute from a
// "HH:MM:SS" time, each on its own (one that does not parse leaves its list as it was),
// and the weekday (1 = Monday .. 7 = Sunday; 0 leaves the list as it was).
ClockSelection SelectionFromPc(const std::string& dateText, const std::string& timeText,
                               int weekday, ClockSelection current);

// "Werte übernehmen": SetTime, SetDate, DateRequest; nothing while a list shows no entry.
std::vector<link::CommandTelegram> ClockCommands(const ClockSelection& s);
// Opening: VersionRequestFront while the version is unknown, then the six requests.
std::vector<link::CommandTelegram> OpeningRequests(const std::string& cpuVersionText);
// "Ereignisspeicher löschen" after Yes.
std::vector<link::CommandTelegram> EventMemoryDeleteCommands();
// "Zurücksetzen".
link::CommandTelegram AlarmCounterResetCommand();

// The fields as the window shows them.
struct PanelInfoFields {
    std::string cpuVersion;   // 973
    std::string alarmCount;   // 974: "00" while 0
    std::string progVersion;  // 986
    std::string progDate;     // 987
    std::string progTime;     // 988
    std::string fileName;     // 989: with ".big"
};
PanelInfoFields FieldsFrom(const link::PanelValues& v);
// The question of "Ereignisspeicher löschen": text 992, 28 spaces, a line feed, text 993.
std::string EventMemoryDeleteQuestion();

}  // namespace merlux::service
