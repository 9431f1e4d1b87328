// The bridge's side of an MQTT broker: what the core asks of a client and what it is told
// back. The program's client is libmosquitto (MosquittoClient); the tests use
// FakeBrokerClient, which keeps what was published and lets a test connect, drop and
// acknowledge at will.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace merlux::bridge {

// What the client reports; called on the core's thread (a threaded client queues them).
class BrokerEvents {
  public:
    virtual ~BrokerEvents() = default;
    virtual void BrokerConnected() = 0;
    // The connection ended; `reason` says why in the broker's or the library's words.
    // `sessionTakenOver`: another client logged in with this client id.
    virtual void BrokerDisconnected(const std::string& reason, bool sessionTakenOver) = 0;
    // The broker acknowledged the QoS 1 message of this id.
    virtual void BrokerAcknowledged(int messageId) = 0;
    virtual void BrokerMessage(const std::string& topic, const std::string& payload,
                               bool retained) = 0;
};

class BrokerClient {
  public:
    virtual ~BrokerClient() = default;
    virtual void SetEvents(BrokerEvents* events) = 0;
    virtual bool Connected() const = 0;
    // Hands a message to the client; its id (> 0, for the acknowledgement of QoS 1), or 0
    // when it could not be handed over (not connected, too large).
    virtual int Publish(const std::string& topic, const std::string& payload, int qos,
                        bool retain) = 0;
    virtual bool Subscribe(const std::string& topicFilter, int qos) = 0;
};

// A broker in memory for the tests: every publish is recorded; the test says when the
// connection comes and goes and which messages the broker acknowledged.
class FakeBrokerClient : public BrokerClient {
  public:
    struct Sent {
        std::string topic;
        std::string payload;
        int qos = 0;
        bool retain = false;
        int id = 0;
    };

    void SetEvents(BrokerEvents* events) override { events_ = events; }
    bool Connected() const override { return connected_; }
    int Publish(const std::string& topic, const std::string& payload, int qos,
                bool retain) override {
        if (!connected_) return 0;
        sent.push_back({topic, payload, qos, retain, ++lastId_});
        if (qos > 0 && autoAck) pendingAcks_.push_back(lastId_);
        return lastId_;
    }
    bool Subscribe(const std::string& topicFilter, int) override {
        if (!connected_) return false;
        subscriptions.push_back(topicFilter);
        return true;
    }

    void Connect() {
        connected_ = true;
        if (events_) events_->BrokerConnected();
        FlushAcks();
    }
    void Drop(const std::string& reason = "connection lost", bool takenOver = false) {
        connected_ = false;
        pendingAcks_.clear();
        if (events_) events_->BrokerDisconnected(reason, takenOver);
    }
    // Acknowledges what was published since the last call (with autoAck).
    void FlushAcks() {
        std::vector<int> acks;
        acks.swap(pendingAcks_);
        for (int id : acks) {
            if (events_) events_->BrokerAcknowledged(id);
        }
    }
    void Deliver(const std::string& topic, const std::string& payload, bool retained = false) {
        if (events_) events_->BrokerMessage(topic, payload, retained);
    }

    // The last payload published to a topic, "" when none.
    std::string Last(const std::string& topic) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->topic == topic) return it->payload;
        }
        return {};
    }
    std::vector<Sent> On(const std::string& topic) const {
        std::vector<Sent> out;
        for (const Sent& s : sent) {
            if (s.topic == topic) out.push_back(s);
        }
        return out;
    }

    std::vector<Sent> sent;
    std::vector<std::string> subscriptions;
    bool autoAck = true;

  private:
    BrokerEvents* events_ = nullptr;
    bool connected_ = false;
    int lastId_ = 0;
    std::vector<int> pendingAcks_;
};

}  // namespace merlux::bridge
