/*
 * Turns one quiescent value into chart and label texts, keeps the chart's rolling buffer, reads an
 * element from a tree key, and paces the polling of one element by the panel's answers.
 * QuiescentPoll sends through the CommandSink it is given. Open switches delivery on and sends the
 * first request, each Take decides from the answer's kind whether the turn is complete and asks
 * again, and Close sends one stop request and switches delivery off. The polled group and element
 * filter the answers. The pair flag and the last-answer-was-temperature flag together carry the
 * multi-sensor state from one answer to the next.
 */
#include "service/QuiescentTrend.h"

#include "link/Telegram.h"

namespace merlux::service {

using link::ByteAt;

std::string SignedValueText(int v) {
    // 200 reads "-56".
    return v <= 100 ? std::to_string(v) : "-" + std::to_string(256 - v);
}

std::string UnsignedValueText(int v) { return std::to_string(v); }

TrendTexts TrendTextsFor(int v, int kind, const std::string& caption) {
    TrendTexts r;
    r.chartValue = v;
    const std::string s = caption + SignedValueText(v), u = caption + UnsignedValueText(v);
    switch (kind) {
        case kKindTemperature:
            // Temperature shows the unsigned value in the tooltip and the signed value in the
            // label, each with " C". Kinds 10h to 12h do the same without the unit. An unknown
            // kind returns `known` false, the value and empty texts.
            r = {true, v, u + " C", s + " C"};
            break;
        case kKindSigned:
            r = {true, v, s, s};
            break;
        case kKindUnsigned:
            r = {true, v, u, u};
            break;
        case 0x10:
        case 0x11:
        case 0x12:
            r = {true, v, u, s};
            break;
        default:
            break;
    }
    return r;
}

TrendBuffer::TrendBuffer(double innerWidth, double stepUnits, double minValue, double maxValue)
    : width_(innerWidth), step_(stepUnits), min_(minValue), max_(maxValue) {}

bool TrendBuffer::SetValue(double y) {
    if (y < min_ || y > max_) return false;
    const double highest = static_cast<double>(values_.size() - 1);
    // The highest index is size - 1. With the window's constants, 5321.643 / 30 is about 177.4, so
    // the buffer grows to 179 values and then holds that size. A step of 0 or less never drops a
    // value.
    if (step_ > 0 && highest >= width_ / step_) values_.erase(values_.begin());
    values_.push_back(static_cast<float>(y));
    return true;
}

bool ElementFromKey(const std::string& key, int groupBase, int& groupIndex, int& element) {
    auto digits = [&](size_t at, int& out) {
        // Reads exactly three decimal digits starting at `at`; a short key or a non-digit fails.
        if (key.size() < at + 3) return false;
        out = 0;
        for (size_t i = at; i < at + 3; ++i) {
            if (key[i] < '0' || key[i] > '9') return false;
            out = out * 10 + (key[i] - '0');
        }
        return true;
    };
    int shown = 0, e = 0;
    // The separator at position 3 is not checked, and characters after position 6 are ignored.
    // "005/012" with group base 2 gives group index 4 and element 12.
    if (!digits(0, shown) || !digits(4, e)) return false;
    groupIndex = shown - (groupBase - 1);
    element = e;
    return true;
}

QuiescentPoll::QuiescentPoll(CommandSink send, std::function<void(bool)> wanted)
    : send_(std::move(send)), wanted_(std::move(wanted)) {}

void QuiescentPoll::Open(int groupIndex, int element, bool pair) {
    open_ = true;
    group_ = groupIndex;
    element_ = element;
    pair_ = pair;
    // Resets the temperature tracking but takes `pair` as given.
    lastWasTemperature_ = false;
    if (wanted_) wanted_(true);
    Ask();
}

void QuiescentPoll::Ask() { send_(link::QuiescentValue(true, group_, element_)); }

std::optional<QuiescentAnswer> QuiescentPoll::Take(const QuiescentAnswer& a) {
    // Without the pair flag, a first temperature answer still asks again (last branch). That
    // request is the one still outstanding when the second answer of a multi-sensor arrives.
    if (!open_ || a.groupIndex != group_ || a.element != element_) return std::nullopt;
    const bool temperature = a.kind == kKindTemperature;
    if (pair_) {
        if (!temperature) Ask();  // after a temperature the smoke value follows
    } else if (lastWasTemperature_ && !temperature) {
        // A multi-sensor's second answer: the request sent after its temperature is still
        // outstanding, so nothing more is asked now.
        pair_ = true;
    } else {
        Ask();
    }
    lastWasTemperature_ = temperature;
    return a;
}

void QuiescentPoll::Close() {
    if (!open_) return;
    send_(link::QuiescentValue(false, group_, element_));
    open_ = false;
    // Only the group is reset; the element number is kept.
    group_ = 0;
    if (wanted_) wanted_(false);
}

}  // namespace merlux::service
