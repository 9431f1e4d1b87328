// The detector overview's batch reading of quiescent values: one request at a time, row
// after row of the detector list, each answer stored as its row's text. A multi-sensor
// answers twice (temperature, then smoke); the temperature waits as a pending text that the
// second answer completes ("22 C/-6"). Ends after the last row, on Stop, or when the link
// closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "link/Commands.h"
#include "model/Installation.h"
#include "service/ServiceLink.h"

namespace merlux::service {

class DetectorBatch : public ServiceClient {
  public:
    // Queues a request; false when it could not be queued (the port is closed).
    using CommandSink = std::function<bool(const link::CommandTelegram&)>;
    struct Events {
        // Row r (0-based) of the detector list got `text`.
        std::function<void(size_t row, const std::string& text)> stored;
        // After each stored answer: answered rows of the total, and the element answered.
        std::function<void(int answered, int total, long group, int element)> progress;
        // The reading ended (last row, Stop or the link closed).
        std::function<void()> finished;
    };

    // `model`: the installation whose detector list is read (kept by reference: the caller
    // owns it for the batch's lifetime).
    DetectorBatch(const Installation& model, CommandSink send, Events events = {});

    // Empties every row's text and asks for the first row; false (nothing started) when the
    // list is empty or the request could not be queued.
    bool Start();
    void Stop();
    bool Running() const { return running_; }
    // The texts of the rows (empty until answered), in detector-list order.
    const std::vector<std::string>& Texts() const { return texts_; }
    int Answered() const { return answered_; }

    // ServiceClient: the answers while running; a closed link ends the reading.
    void QuiescentValue(const QuiescentAnswer& a) override;
    void LinkStateChanged(link::LinkState s) override;

  private:
    void AskCurrent();
    void Finish();

    const Installation& model_;
    CommandSink send_;
    Events events_;
    std::vector<std::string> texts_;
    size_t rows_ = 0;     // detector rows (the list up to its first row without a group)
    size_t current_ = 0;  // 0-based row asked for
    int answered_ = 0;
    std::string pending_;  // a multi-sensor's temperature waiting for its second answer
    bool running_ = false;
};

}  // namespace merlux::service
