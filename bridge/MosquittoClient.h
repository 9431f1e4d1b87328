// The bridge's broker client on libmosquitto (MQTT 5): one thread of its own connects,
// reads and reconnects with back-off; what it hears is queued and handed to the core on
// the core's thread by Dispatch(), which the owner runs whenever the wake call says so.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "bridge/BrokerClient.h"

struct mosquitto;

namespace merlux::bridge {

struct BrokerSettings {
    std::string host = "localhost";
    int port = 1883;
    std::string clientId;
    std::string username;
    std::string password;
    bool tls = false;
    std::string cafile, capath, certfile, keyfile;
    std::string willTopic, willPayload;  // retained, QoS 1
    int keepAliveSeconds = 30;
    int retryMinSeconds = 1;
    int retryMaxSeconds = 30;
};

// The host names and addresses a plain connection may go to without --insecure.
bool IsLoopbackHost(const std::string& host);

class MosquittoClient : public BrokerClient {
  public:
    explicit MosquittoClient(BrokerSettings settings);
    ~MosquittoClient() override;

    // Called from the client's thread when something waits for Dispatch().
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // A failure no retry mends: the broker refused the login, the certificate was not
    // accepted, the host has no address. German text; the client has stopped trying.
    std::function<void(const std::string&)> onFatal;
    // A connection attempt failed and another follows (German text with the wait).
    std::function<void(const std::string&)> onRetry;

    // Sets the client up and starts its thread; false and why when the settings cannot
    // be used (a certificate file missing, ...).
    bool Start(std::string& why);
    // Hands what the thread heard to the core.
    void Dispatch();
    // Sends what is queued, says goodbye and ends the thread.
    void Stop();

    void SetEvents(BrokerEvents* events) override { events_ = events; }
    bool Connected() const override { return connected_; }
    int Publish(const std::string& topic, const std::string& payload, int qos,
                bool retain) override;
    bool Subscribe(const std::string& topicFilter, int qos) override;

  private:
    struct Heard {
        enum Kind { Connect, Refused, Disconnect, Ack, Message, Retry, Fatal } kind;
        int code = 0;
        std::string topic, payload;
        bool retained = false;
    };
    void Push(Heard h);
    void Run();
    friend struct MosquittoCallbacks;

    BrokerSettings settings_;
    mosquitto* mosq_ = nullptr;
    BrokerEvents* events_ = nullptr;
    bool connected_ = false;  // as the core last heard it
    std::function<void()> wake_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Heard> heard_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> fatal_{false};
    std::thread thread_;
};

}  // namespace merlux::bridge
