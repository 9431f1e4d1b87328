// The command telegrams the PC sends to the panel, one builder per command. A builder is
// pure: it returns the telegram with every byte but the sequence number and the checksum,
// and where it goes in the queue. The link stamps TxSequence and the checksum when it
// queues it (PanelLink::Send), so the same builders serve the program, the simulated panel
// and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/Telegram.h"

namespace merlux::link {

enum class QueuePlace {
    End,             // QueueTelegram
    Head,            // QueueTelegramFront
    HeadAfterPurge,  // PurgeAckTelegrams() when more than 20 are queued, then the head
};

struct CommandTelegram {
    Bytes bytes;  // byte 5 (sequence) and the last byte (checksum) still 0
    QueuePlace place = QueuePlace::End;
};

// Parameter conventions.
inline constexpr uint8_t kSwitchOn = 2;      // switching and inspection: on
inline constexpr uint8_t kSwitchOff = 0xFE;  // switching and inspection: off
inline constexpr uint8_t kStart = 1;         // start, activate, on
inline constexpr uint8_t kStop = 0xFF;       // stop, reset, off
constexpr uint8_t SwitchState(bool on) { return on ? kSwitchOn : kSwitchOff; }
constexpr uint8_t StartStop(bool on) { return on ? kStart : kStop; }

// Object kinds of controls and alarm devices.
enum class ObjectKind : uint8_t {
    Control = 0xFE,  // control of type 2 or 9
    ControlType6 = 0xEF,
    ControlType10 = 0xEA,
    AlarmDevice = 0xFD,
    Printer = 0xBF,
};
// The kind of a control by its type; type 7 (and any unknown type) has none.
bool ControlKindForType(int controlType, ObjectKind& kind);

// Stored indexes from the numbers the user sees.
constexpr int GroupIndexFromShown(int shownGroup, int groupBase) {
    return shownGroup - groupBase + 1;
}
constexpr int ControlIndexFromShown(int shown, int controlBase) { return shown - controlBase; }
constexpr int AlarmIndexFromShown(int shown, int alarmBase) { return shown - alarmBase; }
constexpr int ShownGroup(int groupIndex, int groupBase) { return groupIndex + groupBase - 1; }

// What a customer text belongs to: byte 9 of the customer-text telegrams.
inline constexpr uint8_t kCustomerTextGroup = 0;
inline constexpr uint8_t kCustomerTextControl = 254;
inline constexpr uint8_t kCustomerTextAlarm = 253;

// Initialisation.
CommandTelegram InitRequest();
CommandTelegram InitPhase2A();
CommandTelegram InitPhase2B();
CommandTelegram InitPhase2C();
CommandTelegram InitPhase3A();
CommandTelegram InitPhase3B();
CommandTelegram InitPhase3C();
CommandTelegram InitComplete();
CommandTelegram VersionRequest();
CommandTelegram VersionRequestCyclic();
CommandTelegram VersionRequestFront();

// Panel information and event memory.
CommandTelegram Command38();
CommandTelegram ProgrammingDateRequest();
CommandTelegram TimeRequest();
CommandTelegram DateRequest();
CommandTelegram SetTime(int hour, int minute);
// year 1 = 2001; weekday 0 = Monday to 6 = Sunday.
CommandTelegram SetDate(int year, int month, int day, int weekday);
// group index, 0 for the whole panel.
CommandTelegram AlarmCounter(int groupIndex, bool reset);
CommandTelegram EventMemoryRead();
CommandTelegram Command10();
CommandTelegram Command13(bool on);
CommandTelegram Command15(bool on);

// Service commands.
CommandTelegram QuiescentValue(bool start, int groupIndex, int element);
// number: group index, control or alarm-device index; byte9: element number, 0 (group),
// 254 (control) or 253 (alarm device); part 1 or 2.
CommandTelegram CustomerTextRequest(int part, int number, int byte9);
// One half: `half` holds the OEM bytes of that half (at most 20, filled with spaces).
CommandTelegram CustomerTextWrite(int part, int number, int byte9, const std::string& oemHalf);
// Both halves of a UTF-8 text: characters 1 to 20 and 21 to 40, in OEM code page 850.
std::vector<CommandTelegram> CustomerTextWriteBoth(int number, int byte9,
                                                   const std::string& utf8Text);
CommandTelegram LineReadout(int lineComputer, int connection);
CommandTelegram ActivateOutput(bool on, ObjectKind kind, int number);
CommandTelegram SwitchOutput(bool on, ObjectKind kind, int number);
CommandTelegram BuzzerOff();
CommandTelegram KeyPress(int keyCode);
CommandTelegram AccessUnlock();
CommandTelegram AccessLock();

// Group and element commands (35 bytes).
CommandTelegram GroupSwitch(int groupIndex, bool on);
CommandTelegram ElementSwitch(int groupIndex, int element, bool on);
CommandTelegram GroupInspection(int groupIndex, bool on);
CommandTelegram ElementInspection(int groupIndex, int element, bool on);
CommandTelegram TestAlarm(int groupIndex, int element);
CommandTelegram ElementStateRequest(int groupIndex, int element);
// kind: ObjectKind::Control (all controls) or ObjectKind::AlarmDevice (all alarm devices).
CommandTelegram SwitchAll(ObjectKind kind, bool on);

// The finished telegram with a sequence number (checksum set), for tests and the panel.
Bytes Stamp(const CommandTelegram& c, uint8_t sequence);

}  // namespace merlux::link
