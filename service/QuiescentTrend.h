// The quiescent value of one element followed live: the value texts, the trend buffer of
// the chart and the polling that the panel's answers pace (one request outstanding, no
// timer). The detector overview's batch reading uses the same value texts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/Commands.h"
#include "service/ServiceAnswers.h"

namespace merlux::service {

// 0..100 as the number, 101..255 as "-" and 256 - v (255 reads -1, 101 reads -155).
std::string SignedValueText(int v);
std::string UnsignedValueText(int v);

// Answer kinds.
inline constexpr uint8_t kKindSigned = 0x00;
inline constexpr uint8_t kKindUnsigned = 0x01;
inline constexpr uint8_t kKindTemperature = 0x02;

// What the trend window shows of one answer; `known` is false for a kind it does not know
// (chart and labels stay as they are).
struct TrendTexts {
    bool known = false;
    int chartValue = 0;
    std::string tooltip;
    std::string label;
};
// `caption` is text 1126 ("Ruhewert: ").
TrendTexts TrendTextsFor(int value, int kind, const std::string& caption);

// The chart's value buffer: it starts with one 0 and grows by one per accepted value until
// its highest index reaches innerWidth / step; from then on a new value drops the oldest.
class TrendBuffer {
  public:
    TrendBuffer(double innerWidth, double stepUnits, double minValue = 0, double maxValue = 100);
    // False (and nothing changes) outside the value range.
    bool SetValue(double y);
    const std::vector<float>& Values() const { return values_; }
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    void Reset() { values_.assign(1, 0.0f); }

  private:
    double width_, step_, min_, max_;
    std::vector<float> values_{0.0f};
};

// The trend window's chart: inner 5321.643 x 1856.894 units, step 2 pixels of 15 units.
inline constexpr double kTrendInnerWidth = 5321.643;
inline constexpr double kTrendInnerHeight = 1856.894;
inline constexpr double kTrendStepUnits = 30.0;

// The element of an installation-tree address key ("GGG/EEE": characters 1..3 the group as
// shown, 5..7 the element): the group index is the shown number - (group base - 1).
bool ElementFromKey(const std::string& key, int groupBase, int& groupIndex, int& element);

// The polling of one element while the trend window is open. One request is outstanding at a
// time: the next goes out when the element's turn is complete, that is after its answer, or
// after the second answer of a multi-sensor (temperature, then smoke value). An answer for
// another element (a late one for an element polled before) is neither drawn nor answered.
class QuiescentPoll {
  public:
    using CommandSink = std::function<void(const link::CommandTelegram&)>;
    // `wanted` tells the link whether quiescent answers are to be delivered.
    QuiescentPoll(CommandSink send, std::function<void(bool)> wanted);

    // Opens for an element (group index and element number): start request, mode 01.
    // `pair`: the element is known to answer twice a request. A caller that does not know
    // leaves it false: a temperature followed by another kind shows it, and from then on
    // the pair is one turn.
    void Open(int groupIndex, int element, bool pair = false);
    // One answer while open: the answer to draw, or nothing when the window is closed or
    // the answer is another element's. Asks again when the turn is complete, whatever
    // the kind.
    std::optional<QuiescentAnswer> Take(const QuiescentAnswer& a);
    std::optional<QuiescentAnswer> Take(std::span<const uint8_t> telegram) {
        return Take(DecodeQuiescent(telegram));
    }
    // The pacing of Take for a caller that draws every answer.
    QuiescentAnswer Answer(const QuiescentAnswer& a) {
        Take(a);
        return a;
    }
    // Exactly one stop request; a second close does nothing.
    void Close();
    bool IsOpen() const { return open_; }
    int GroupIndex() const { return group_; }
    int Element() const { return element_; }
    bool Pair() const { return pair_; }

  private:
    void Ask();

    CommandSink send_;
    std::function<void(bool)> wanted_;
    bool open_ = false;
    bool pair_ = false;
    bool lastWasTemperature_ = false;
    int group_ = 0;
    int element_ = 0;
};

}  // namespace merlux::service
