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

// The polling of one element while the trend window is open.
class QuiescentPoll {
  public:
    using CommandSink = std::function<void(const link::CommandTelegram&)>;
    // `wanted` tells the link whether quiescent answers are to be delivered.
    QuiescentPoll(CommandSink send, std::function<void(bool)> wanted);

    // Opens for an element (group index and element number): start request, mode 01.
    void Open(int groupIndex, int element);
    // One answer while open: asks again for the kept element whatever the kind.
    QuiescentAnswer Answer(const QuiescentAnswer& a);
    QuiescentAnswer Answer(std::span<const uint8_t> telegram) {
        return Answer(DecodeQuiescent(telegram));
    }
    // Exactly one stop request; a second close does nothing.
    void Close();
    bool IsOpen() const { return open_; }
    int GroupIndex() const { return group_; }
    int Element() const { return element_; }

  private:
    CommandSink send_;
    std::function<void(bool)> wanted_;
    bool open_ = false;
    int group_ = 0;
    int element_ = 0;
};

}  // namespace merlux::service
