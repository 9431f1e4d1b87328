/*
 * Steps through the detector list one request at a time. Start resets the texts and counters and
 * asks for row 0. Each accepted answer in QuiescentValue stores the current row's text, advances
 * current_ and asks for the next row. AskCurrent sends every request and ends the run when the
 * send fails, and Finish is the only path that clears running_ and fires finished. running_ gates
 * the answers, and pending_ carries a multi-sensor's first value into the next answer.
 */
#include "service/DetectorBatch.h"

#include "base/Text.h"
#include "service/QuiescentTrend.h"

namespace merlux::service {

DetectorBatch::DetectorBatch(const Installation& model, CommandSink send, Events events)
    : model_(model), send_(std::move(send)), events_(std::move(events)) {
    // Counting stops at the first detector with group 0, so rows after it are never read even if
    // they hold groups.
    for (const auto& d : model_.detectorList) {
        if (d.group == 0) break;
        ++rows_;
    }
    texts_.assign(rows_, std::string());
}

bool DetectorBatch::Start() {
    texts_.assign(rows_, std::string());
    current_ = 0;
    answered_ = 0;
    pending_.clear();
    if (rows_ == 0) return false;
    running_ = true;
    AskCurrent();
    // AskCurrent may already have called Finish on a failed send, so running_ decides the result,
    // and finished has fired by then.
    return running_;
}

void DetectorBatch::Stop() {
    if (running_) Finish();
}

void DetectorBatch::AskCurrent() {
    const DetectorRow& d = model_.detectorList[current_];
    // A missing sink counts as a failed send.
    if (!send_ || !send_(link::QuiescentValue(true, d.group, d.element))) Finish();
}

void DetectorBatch::Finish() {
    running_ = false;
    pending_.clear();
    if (events_.finished) events_.finished();
}

void DetectorBatch::LinkStateChanged(link::LinkState s) {
    if (s == link::LinkState::Closed) Stop();
}

void DetectorBatch::QuiescentValue(const QuiescentAnswer& a) {
    if (!running_) return;
    const long group = model_.header.GroupNumber(a.groupIndex);
    std::string text;
    switch (a.kind) {
        case kKindTemperature:
            if (IsMultisensor(model_, Pad3(group), Pad3(a.element))) {
                // The panel's next answer (the smoke value) completes the text.
                pending_ = UnsignedValueText(a.value) + " C";
                return;
            }
            text = UnsignedValueText(a.value) + " C";
            break;
        case kKindSigned:
        case kKindUnsigned: {
            const std::string v =
                a.kind == kKindSigned ? SignedValueText(a.value) : UnsignedValueText(a.value);
            text = pending_.empty() ? v : pending_ + "/" + v;
            pending_.clear();
            break;
        }
        default:
            // The same row is asked again, and pending_ stays as it is.
            AskCurrent();  // an answer of another kind: the current row again
            return;
    }
    // An element that already has its text is not stored twice (a late second answer).
    bool known = false;
    // Scans every row for this group and element. If one already has text, the answer is dropped
    // and the current row is asked for again below without advancing.
    for (size_t r = 0; r < rows_ && !known; ++r) {
        const DetectorRow& d = model_.detectorList[r];
        known = d.group == a.groupIndex && d.element == a.element && !texts_[r].empty();
    }
    if (!known) {
        texts_[current_] = text;
        if (events_.stored) events_.stored(current_, text);
        ++current_;
        ++answered_;
        if (events_.progress) {
            events_.progress(answered_, static_cast<int>(rows_), group, a.element);
        }
    }
    // Finish runs once the last row is stored, so no request goes past the list.
    if (current_ >= rows_) return Finish();
    AskCurrent();
}

}  // namespace merlux::service
