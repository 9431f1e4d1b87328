// The programming-data window's rules.
#include "service/PanelInfo.h"

#include "base/LangText.h"
#include "base/Text.h"

namespace merlux::service {
namespace {

// Builds the decimal strings from `from` to `to` inclusive, padding numbers below 10 with a zero
// when `twoDigits` is set. Index i therefore stands for `from` + i: Numbers(0, 23, true) gives
// "00" to "23", so the hour index equals the hour.
std::vector<std::string> Numbers(int from, int to, bool twoDigits) {
    std::vector<std::string> v;
    for (int n = from; n <= to; ++n) {
        std::string s = std::to_string(n);
        if (twoDigits && n < 10) s = "0" + s;
        v.push_back(s);
    }
    return v;
}

// A whole decimal number, as the lists take it; nothing for "9:" and the like.
void Select(ClockSelection& s, ClockList list, std::optional<int> index) {
    // Only an index inside the list's entries is stored. Nothing, a negative value or one too
    // large leaves the current selection alone: month 13 becomes index 12, which is not below 12,
    // so the month stays as it was.
    if (index && *index >= 0 && *index < static_cast<int>(ClockEntries(list).size())) {
        s[list] = *index;
    }
}

// Turns a 1-based day, month or year into a list index and passes "nothing" through unchanged, so
// a failed parse still leaves its list alone.
std::optional<int> Minus1(std::optional<int> v) {
    if (v) return *v - 1;
    return std::nullopt;
}

}  // namespace

// The lists are built once, on the first call. Day index 0 reads "1" and year index 0 reads "01".
// Any value other than the first five, kMinute included, returns the minute list.
const std::vector<std::string>& ClockEntries(ClockList list) {
    static const std::vector<std::string> day = Numbers(1, 31, false);
    static const std::vector<std::string> month = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                                   "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    static const std::vector<std::string> year = Numbers(1, 99, true);
    static const std::vector<std::string> weekday = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    static const std::vector<std::string> hour = Numbers(0, 23, true);
    static const std::vector<std::string> minute = Numbers(0, 59, true);
    switch (list) {
        case kDay:
            return day;
        case kMonth:
            return month;
        case kYear:
            return year;
        case kWeekday:
            return weekday;
        case kHour:
            return hour;
        default:
            return minute;
    }
}

int ClockCaption(ClockList list) {
    // Caption text numbers in enum order, kDay to kMinute; `list` must be below kClockListCount.
    static constexpr int captions[kClockListCount] = {977, 978, 979, 980, 981, 982};
    return captions[list];
}

ClockSelection SelectionFromPanel(const link::PanelClockValue& c, ClockSelection s) {
    // Year, month, day and weekday are 1-based on the panel, so year 24 becomes index 23, which
    // reads "24". Hour and minute are used as they are because their lists start at 0.
    if (c.year > 0) {
        Select(s, kYear, c.year - 1);
        Select(s, kMonth, c.month - 1);
        Select(s, kDay, c.day - 1);
        Select(s, kWeekday, c.weekday - 1);
    }
    Select(s, kHour, c.hour);
    Select(s, kMinute, c.minute);
    return s;
}

ClockSelection SelectionFromPc(const std::string& date, const std::string& time, int weekday,
                               ClockSelection s) {
    // `dot2` stays npos when the first dot is missing, so a date without two dots changes none of
    // the date lists.
    const size_t dot1 = date.find('.');
    const size_t dot2 = dot1 == std::string::npos ? dot1 : date.find('.', dot1 + 1);
    if (dot2 != std::string::npos) {
        const std::string_view d(date);
        Select(s, kDay, Minus1(WholeNumber(d.substr(0, dot1))));
        Select(s, kMonth, Minus1(WholeNumber(d.substr(dot1 + 1, dot2 - dot1 - 1))));
        const std::string_view year = d.substr(dot2 + 1);
        // Only the two digits after the century are used: "15.03.2024" gives "24" and so index 23,
        // with day index 14 and month index 2.
        if (year.size() >= 4) Select(s, kYear, Minus1(WholeNumber(year.substr(2, 2))));
    }
    const std::string_view t(time);
    if (t.size() >= 2) Select(s, kHour, WholeNumber(t.substr(0, 2)));
    // The minute starts at offset 3 after "HH:". "08:30:00" gives hour index 8 and minute index
    // 30.
    if (t.size() >= 5) Select(s, kMinute, WholeNumber(t.substr(3, 2)));
    if (weekday >= 1 && weekday <= 7) s[kWeekday] = weekday - 1;
    return s;
}

std::vector<link::CommandTelegram> ClockCommands(const ClockSelection& s) {
    // Any list still at -1 means no command is sent at all.
    for (int v : s) {
        if (v < 0) return {};
    }
    // The lists hold 0-based indexes, so year, month and day get 1 added back. The weekday index
    // is passed without adding 1. The trailing DateRequest reads the date back from the panel.
    return {link::SetTime(s[kHour], s[kMinute]),
            link::SetDate(s[kYear] + 1, s[kMonth] + 1, s[kDay] + 1, s[kWeekday]),
            link::DateRequest()};
}

std::vector<link::CommandTelegram> OpeningRequests(const std::string& cpu) {
    std::vector<link::CommandTelegram> out;
    // The front version request is added only while the CPU version text is empty or "0.0".
    if (cpu.empty() || cpu == "0.0") out.push_back(link::VersionRequestFront());
    out.push_back(link::AlarmCounter(0, false));
    out.push_back(link::VersionRequest());
    out.push_back(link::Command38());
    out.push_back(link::ProgrammingDateRequest());
    out.push_back(link::DateRequest());
    out.push_back(link::TimeRequest());
    return out;
}

std::vector<link::CommandTelegram> EventMemoryDeleteCommands() {
    return {link::Command15(true), link::Command13(true), link::Command10()};
}

link::CommandTelegram AlarmCounterResetCommand() { return link::AlarmCounter(0, true); }

PanelInfoFields FieldsFrom(const link::PanelValues& v) {
    PanelInfoFields f;
    f.cpuVersion = v.cpuVersionText;
    if (v.panelAlarmCount)
        f.alarmCount = *v.panelAlarmCount == 0 ? "00" : std::to_string(*v.panelAlarmCount);
    f.progVersion = v.progVersionText;
    f.progDate = v.progDateText;
    f.progTime = v.progTimeText;
    // An empty panel file name stays empty and gets no ".big".
    if (!v.panelFileName.empty()) f.fileName = v.panelFileName + ".big";
    return f;
}

std::string EventMemoryDeleteQuestion() {
    return LangText(992) + std::string(28, ' ') + "\n" + LangText(993);
}

}  // namespace merlux::service
