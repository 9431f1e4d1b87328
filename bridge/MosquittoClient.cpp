/*
 * Runs an MQTT 5 client on libmosquitto with one thread of its own and hands what it hears to the
 * owner's thread. Start configures the handle and starts Run, which connects, drives
 * mosquitto_loop and reconnects with a doubling delay. The library callbacks run on that thread
 * and only queue Heard entries under mutex_, then call wake_. Dispatch, on the owner's thread,
 * drains the queue into BrokerEvents calls and the onFatal/onRetry texts, and it sets connected_
 * true. fatal_ ends the retries, stop_ plus cv_ cut a wait short, and Publish or Subscribe work
 * only after a dispatched Connect.
 */
#include "bridge/MosquittoClient.h"

#include <arpa/inet.h>
#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/LangText.h"

namespace merlux::bridge {

namespace {
// Makes mosquitto_lib_init run once per process, however many clients are started.
std::once_flag libInit;

// An unknown code still gives a text, for example 300 gives "reason 300".
std::string Reason(int code) {
    const char* s = mosquitto_reason_string(code);
    return s ? s : "reason " + std::to_string(code);
}
}  // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "ip6-localhost") return true;
    in_addr a4{};
    if (inet_pton(AF_INET, host.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
    in6_addr a6{};
    if (inet_pton(AF_INET6, host.c_str(), &a6) == 1) return IN6_IS_ADDR_LOOPBACK(&a6);
    return false;
}

// Static callbacks handed to libmosquitto. obj is the `this` given to mosquitto_new, and they run
// on the client thread inside mosquitto_loop, so they touch only the atomic fatal_ and Push.
struct MosquittoCallbacks {
    static MosquittoClient& Self(void* obj) { return *static_cast<MosquittoClient*>(obj); }
    // rc is the CONNACK reason code, and Dispatch turns a refusal into text with Reason.
    static void Connect(mosquitto*, void* obj, int rc, int, const mosquitto_property*) {
        using H = MosquittoClient::Heard;
        if (rc == 0) {
            Self(obj).Push({H::Connect, 0, {}, {}, false});
        } else {
            // The broker refused the login: a retry would be refused again.
            Self(obj).fatal_ = true;
            Self(obj).Push({H::Refused, rc, {}, {}, false});
        }
    }
    // Called both when the broker ends the link and after our own mosquitto_disconnect.
    static void Disconnect(mosquitto*, void* obj, int rc, const mosquitto_property*) {
        // Another client of the same id has the session: taking it back would push that
        // one off in turn, for ever.
        if (rc == MQTT_RC_SESSION_TAKEN_OVER) Self(obj).fatal_ = true;
        Self(obj).Push({MosquittoClient::Heard::Disconnect, rc, {}, {}, false});
    }
    static void Publish(mosquitto*, void* obj, int mid, int, const mosquitto_property*) {
        Self(obj).Push({MosquittoClient::Heard::Ack, mid, {}, {}, false});
    }
    // Topic and payload are copied into the Heard because Dispatch reads them later, after the
    // callback has returned.
    static void Message(mosquitto*, void* obj, const mosquitto_message* m,
                        const mosquitto_property*) {
        Self(obj).Push(
            {MosquittoClient::Heard::Message, 0, m->topic ? m->topic : "",
             std::string(static_cast<const char*>(m->payload), static_cast<size_t>(m->payloadlen)),
             m->retain});
    }
};

MosquittoClient::MosquittoClient(BrokerSettings settings) : settings_(std::move(settings)) {}

// Stop joins the thread first, so no callback can run on a destroyed handle.
MosquittoClient::~MosquittoClient() {
    Stop();
    if (mosq_) mosquitto_destroy(mosq_);
}

// wake_ is called after the lock is released, so the wake call never runs while the queue is held.
void MosquittoClient::Push(Heard h) {
    {
        std::lock_guard lock(mutex_);
        heard_.push_back(std::move(h));
    }
    if (wake_) wake_();
}

// Meant to be called once per object. On failure no thread is running, Stop does nothing, and the
// destructor frees any handle already made.
bool MosquittoClient::Start(std::string& why) {
    std::call_once(libInit, [] { mosquitto_lib_init(); });
    // A clean start: what the broker missed comes from the journal, not from a session
    // the broker kept.
    mosq_ = mosquitto_new(settings_.clientId.c_str(), true, this);
    if (!mosq_) {
        // mosquitto_new reports its failure through errno.
        why = std::strerror(errno);
        return false;
    }
    // MQTT 5 is needed for the v5 callbacks, the reason codes and the subscribe options used
    // below.
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // Publish and Subscribe run on the owner's thread while mosquitto_loop runs on the client
    // thread.
    mosquitto_threaded_set(mosq_, true);
    mosquitto_connect_v5_callback_set(mosq_, &MosquittoCallbacks::Connect);
    mosquitto_disconnect_v5_callback_set(mosq_, &MosquittoCallbacks::Disconnect);
    mosquitto_publish_v5_callback_set(mosq_, &MosquittoCallbacks::Publish);
    mosquitto_message_v5_callback_set(mosq_, &MosquittoCallbacks::Message);
    if (!settings_.username.empty() &&
        mosquitto_username_pw_set(
            mosq_, settings_.username.c_str(),
            settings_.password.empty() ? nullptr : settings_.password.c_str()) !=
            MOSQ_ERR_SUCCESS) {
        why = "username";
        return false;
    }
    if (!settings_.willTopic.empty() &&
        mosquitto_will_set(mosq_, settings_.willTopic.c_str(),
                           static_cast<int>(settings_.willPayload.size()),
                           settings_.willPayload.data(), 1, true) != MOSQ_ERR_SUCCESS) {
        why = "will";
        return false;
    }
    if (settings_.tls) {
        // An empty path is passed as null, meaning the file or folder is not given.
        auto opt = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
        const int rc = mosquitto_tls_set(mosq_, opt(settings_.cafile), opt(settings_.capath),
                                         opt(settings_.certfile), opt(settings_.keyfile), nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            // For MOSQ_ERR_ERRNO the system error is appended in parentheses.
            why = "TLS: " + std::string(mosquitto_strerror(rc)) +
                  (rc == MOSQ_ERR_ERRNO ? std::string(" (") + std::strerror(errno) + ")" : "");
            return false;
        }
    }
    // The thread starts last, so every early return leaves nothing running.
    thread_ = std::thread([this] { Run(); });
    return true;
}

void MosquittoClient::Run() {
    // With the defaults the waits are 1, 2, 4, 8, 16, 30, 30, ... seconds.
    int delay = settings_.retryMinSeconds;
    bool first = true;
    while (!stop_ && !fatal_) {
        // Later attempts use mosquitto_reconnect, which reuses the host, port and keep-alive of
        // the first call.
        int rc = first ? mosquitto_connect(mosq_, settings_.host.c_str(), settings_.port,
                                           settings_.keepAliveSeconds)
                       : mosquitto_reconnect(mosq_);
        // errno is saved at once, before any other call can change it, for the MOSQ_ERR_ERRNO text
        // below.
        const int err = errno;
        first = false;
        if (rc == MOSQ_ERR_SUCCESS) {
            // After a success the back-off starts over, so after a drop the first reconnect waits
            // retryMinSeconds.
            delay = settings_.retryMinSeconds;
            // After Stop() the loop runs on until the DISCONNECT queued behind the last
            // messages has gone out (the library then closes the socket), two seconds at most.
            std::chrono::steady_clock::time_point deadline{};
            while (rc == MOSQ_ERR_SUCCESS) {
                if (stop_) {
                    const auto now = std::chrono::steady_clock::now();
                    if (deadline == std::chrono::steady_clock::time_point{}) {
                        deadline = now + std::chrono::seconds(2);
                    } else if (now > deadline) {
                        break;
                    }
                }
                // The 100 ms timeout lets stop_ be checked about ten times a second. A non-success
                // return (link lost, or closed after the DISCONNECT) ends the inner loop.
                rc = mosquitto_loop(mosq_, 100, 1);
            }
            // A plain drop falls through to the wait and reconnects, with no Retry pushed, because
            // the Disconnect callback has already reported it.
            if (stop_ || fatal_) break;
        } else if (rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_EAI) {
            fatal_ = true;
            const std::string why =
                rc == MOSQ_ERR_TLS ? LangTextOr(1550,
                                                "Die TLS-Verbindung zum Broker wurde abgelehnt "
                                                "(Zertifikat oder Schlüssel)")
                                   : LangTextOr(1551, "Der Name des Brokers ist unbekannt") + ": " +
                                         settings_.host;
            Push({Heard::Fatal, rc, {}, why, false});
            break;
        } else {
            const std::string cause =
                rc == MOSQ_ERR_ERRNO ? std::strerror(err) : mosquitto_strerror(rc);
            // The Retry entry carries the coming wait in seconds as its code.
            Push({Heard::Retry, delay, {}, cause, false});
        }
        std::unique_lock lock(mutex_);
        // The predicate lets Stop's notify end the wait early. Otherwise the wait ends on its
        // timeout.
        cv_.wait_for(lock, std::chrono::seconds(delay), [this] { return stop_.load(); });
        delay = std::min(delay * 2, settings_.retryMaxSeconds);
    }
}

// The queue is swapped out under the lock and handled without it, so the core's handlers can call
// Publish or Subscribe.
void MosquittoClient::Dispatch() {
    std::deque<Heard> heard;
    {
        std::lock_guard lock(mutex_);
        heard.swap(heard_);
    }
    for (Heard& h : heard) {
        switch (h.kind) {
            case Heard::Connect:
                // connected_ becomes true only here, so Publish and Subscribe refuse until the
                // core has heard the Connect.
                connected_ = true;
                if (events_) events_->BrokerConnected();
                break;
            case Heard::Refused:
                connected_ = false;
                if (onFatal) {
                    onFatal(LangTextOr(1549, "Der Broker hat die Anmeldung abgelehnt") + ": " +
                            Reason(h.code));
                }
                break;
            case Heard::Disconnect:
                if (!connected_) break;  // the end of a refused login, said already
                connected_ = false;
                if (events_) {
                    // For the takeover code and MQTT reason codes (0x80 and above) the text comes
                    // from Reason, and for library errors it comes from mosquitto_strerror, for
                    // example 7, the lost connection. The flag is true only for a takeover.
                    events_->BrokerDisconnected(h.code == MQTT_RC_SESSION_TAKEN_OVER
                                                    ? Reason(h.code)
                                                : h.code >= 0x80 ? Reason(h.code)
                                                                 : mosquitto_strerror(h.code),
                                                h.code == MQTT_RC_SESSION_TAKEN_OVER);
                }
                break;
            case Heard::Ack:
                // The code is the message id that Publish returned.
                if (events_) events_->BrokerAcknowledged(h.code);
                break;
            case Heard::Message:
                if (events_) events_->BrokerMessage(h.topic, h.payload, h.retained);
                break;
            case Heard::Retry:
                if (onRetry) {
                    // For example, host broker, port 1883 and code 4 give "Broker nicht erreichbar
                    // (broker:1883: cause), neuer Versuch in Sekunden: 4".
                    onRetry(LangTextOr(1552, "Broker nicht erreichbar") + " (" + settings_.host +
                            ":" + std::to_string(settings_.port) + ": " + h.payload + "), " +
                            LangTextOr(1553, "neuer Versuch in Sekunden") + ": " +
                            std::to_string(h.code));
                }
                break;
            case Heard::Fatal:
                if (onFatal) onFatal(h.payload);
                break;
        }
    }
}

// Does nothing when the thread was never started or has already been joined, so a second call is
// harmless. If Run has already ended on a fatal error, the join returns at once.
void MosquittoClient::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    cv_.notify_all();
    // DISCONNECT goes after what is queued, so the last retained states arrive.
    mosquitto_disconnect(mosq_);
    thread_.join();
    // A Disconnect still queued after this is skipped by Dispatch because connected_ is false.
    connected_ = false;
}

int MosquittoClient::Publish(const std::string& topic, const std::string& payload, int qos,
                             bool retain) {
    if (!connected_ || !mosq_) return 0;
    int mid = 0;
    const int rc = mosquitto_publish(mosq_, &mid, topic.c_str(), static_cast<int>(payload.size()),
                                     payload.data(), qos, retain);
    // 0 means failure, so a success is reported as at least 1.
    return rc == MOSQ_ERR_SUCCESS ? (mid > 0 ? mid : 1) : 0;
}

// The filter is not recorded, and because the session starts clean it is gone after a reconnect,
// so it must be subscribed again after each Connect.
bool MosquittoClient::Subscribe(const std::string& topicFilter, int qos) {
    if (!connected_ || !mosq_) return false;
    // Retain as published: a retained message keeps its flag for a subscriber that is
    // already there, so that a retained command is known as one and refused.
    return mosquitto_subscribe_v5(mosq_, nullptr, topicFilter.c_str(), qos,
                                  MQTT_SUB_OPT_RETAIN_AS_PUBLISHED, nullptr) == MOSQ_ERR_SUCCESS;
}

}  // namespace merlux::bridge
