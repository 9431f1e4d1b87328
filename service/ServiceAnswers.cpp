/*
 * Turns raw service telegrams into the answer structs of ServiceAnswers.h. Each decoder except
 * DecodeQuiescent first uses Holds to check byte 7 and the telegram's length, and returns nullopt
 * on a mismatch. The variable parts (fill runs and text codes) are read only as far as the
 * telegram reaches, so the last byte, the checksum, is never taken as data.
 * ServiceLink::ServiceTelegramArrived calls these decoders and drops a nullopt.
 */
#include "service/ServiceAnswers.h"

#include "link/Telegram.h"

namespace merlux::service {
namespace {

using link::ByteAt;

// The telegram carries the code and is long enough for its fixed fields up to `lastByte`
// (the checksum follows them).
bool Holds(std::span<const uint8_t> t, uint8_t code, size_t lastByte) {
    // Example: the 0xF8 decoder passes lastByte 11, so a telegram of 11 bytes or fewer is
    // rejected, as is any other code at byte 7.
    return t.size() > lastByte && ByteAt(t, 7) == code;
}

}  // namespace

const char* AnswerKindName(AnswerKind k) {
    switch (k) {
        case AnswerKind::QuiescentValue:
            return "quiescent-value";
        case AnswerKind::LineReadoutProgress:
            return "line-readout-progress";
        case AnswerKind::LineReadoutElement:
            return "line-readout-element";
        case AnswerKind::DisplayFill:
            return "display-fill";
        case AnswerKind::DisplayText:
            return "display-text";
        case AnswerKind::Leds:
            return "leds";
        case AnswerKind::AccessReply:
            return "access-reply";
        case AnswerKind::CustomerText:
            return "customer-text";
        case AnswerKind::AlarmCounter:
            return "alarm-counter";
        case AnswerKind::EventMemory:
            return "event-memory";
    }
    // Reached only for a value outside the enumerators, which then gets an empty name instead of
    // null.
    return "";
}

QuiescentAnswer DecodeQuiescent(std::span<const uint8_t> t) {
    // There is no Holds check here, so an answer is always built from bytes 8 to 11.
    return {ByteAt(t, 8), ByteAt(t, 9), ByteAt(t, 10), ByteAt(t, 11)};
}

std::optional<LineReadoutProgressAnswer> DecodeLineReadoutProgress(std::span<const uint8_t> t) {
    if (!Holds(t, 0x14, 10)) return std::nullopt;
    const uint8_t code = ByteAt(t, 10);
    // Any code other than 0x01 or 0xFF maps to Other, and the raw byte is kept in every case.
    const ReadoutPhase phase = code == 0x01   ? ReadoutPhase::Started
                               : code == 0xFF ? ReadoutPhase::Finished
                                              : ReadoutPhase::Other;
    return LineReadoutProgressAnswer{phase, code};
}

std::optional<LineReadoutElementAnswer> DecodeLineReadoutElement(std::span<const uint8_t> t) {
    if (!Holds(t, 0x2A, 11)) return std::nullopt;
    return LineReadoutElementAnswer{ByteAt(t, 10), ByteAt(t, 11)};
}

std::optional<DisplayFillAnswer> DecodeDisplayFill(std::span<const uint8_t> t) {
    if (!Holds(t, 0xF7, 10)) return std::nullopt;
    DisplayFillAnswer a;
    a.access = ByteAt(t, 2);
    a.code = ByteAt(t, 8);
    a.inverse = (ByteAt(t, 9) & 0x20) != 0;
    a.kind = ByteAt(t, 10);
    // Runs start at bytes 11, 14 and so on up to 29, which allows at most seven. A run is taken
    // only when its third byte exists and another byte follows it. Example: a 20-byte telegram
    // yields runs at 11, 14 and 17, then stops at 20.
    for (size_t first = 11; first <= 29 && first + 2 < t.size(); first += 3) {
        a.runs.push_back({ByteAt(t, first), ByteAt(t, first + 1), ByteAt(t, first + 2)});
    }
    return a;
}

std::optional<DisplayTextAnswer> DecodeDisplayText(std::span<const uint8_t> t) {
    if (!Holds(t, 0xF8, 11)) return std::nullopt;
    DisplayTextAnswer a;
    a.access = ByteAt(t, 2);
    a.column = ByteAt(t, 8);
    a.row = ByteAt(t, 9);
    a.kind = ByteAt(t, 10);
    const uint8_t format = ByteAt(t, 11);
    a.doubleSize = (format & 0x80) != 0;
    a.inverse = (format & 0x40) != 0;
    // The count has five bits, so it is 0..31. Example: format 0xC5 gives double size, inverse and
    // a count of 5.
    a.count = format & 0x1F;
    // The codes stand from byte 12 up to the byte before the checksum.
    for (size_t n = 12; n < t.size() && static_cast<int>(a.codes.size()) < a.count; ++n) {
        a.codes.push_back(ByteAt(t, n));
    }
    return a;
}

std::optional<LedAnswer> DecodeLedTelegram(std::span<const uint8_t> t) {
    if (!Holds(t, 0x69, 9)) return std::nullopt;
    return LedAnswer{ByteAt(t, 8), ByteAt(t, 9)};
}

std::optional<AccessReplyAnswer> DecodeAccessReply(std::span<const uint8_t> t) {
    if (!Holds(t, 0xB9, 11)) return std::nullopt;
    return AccessReplyAnswer{ByteAt(t, 10), ByteAt(t, 11)};
}

}  // namespace merlux::service
