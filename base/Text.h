// Small text helpers every layer shares: the one number padding, the one parser of a
// number typed or stored as text, FilterChars, JSON strings and dates.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace merlux {

// The padding of every shown group, element, control and alarm-device number:
// below 10 "00" in front, 10 to 99 "0" in front, otherwise as it is ("007", "042", "123").
std::string Pad3(long number);

// A number the user typed, padded as Pad3 when it is all digits (at most nine); any other
// text, the empty one included, stays as it is ("7" -> "007", "7a" -> "7a").
std::string Pad3Text(std::string_view typed);

// A text that is a decimal number as a whole ("12", "-3"); nothing for an empty text, other
// characters around the digits ("12a", " 1") or a value beyond int.
std::optional<int> WholeNumber(std::string_view text);

// Two digits for times and dates and the loop computers' numbers: below 10 "0" in front
// ("07", "12"); other values as they are.
std::string Pad2(long number);

// Address text of an element: "GGG/EEE" ("000/000" = in no group).
std::string AddressText(long group, long element);

enum class CompareMode { Binary, Text };

// Returns, in their order, the characters of `text` that occur in `set` (keep = true) or
// those that do not (keep = false). CompareMode::Text matches without regard to case.
std::string FilterChars(std::string_view text, std::string_view set, bool keep,
                        CompareMode mode = CompareMode::Binary);

// A UTF-8 text as a JSON string literal with its quotes; control characters escaped, a
// malformed sequence as U+FFFD.
std::string JsonString(std::string_view utf8);

// The local time now in a strftime format; `TodayText()` is today as "dd.mm.yyyy", the
// date the documents and spreadsheets print.
std::string LocalTimeText(const char* strftimeFormat);
std::string TodayText();

// Upper-cases a UTF-8 text as the German user expects: ASCII and Latin-1 letters
// (ß stays ß); everything else unchanged.
std::string ToUpperLatin1(std::string_view utf8);

}  // namespace merlux
