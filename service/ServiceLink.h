// The service layer's door to the panel link. A service object (one per family: operating
// panel, trend, line read-out, customer texts, alarm counters, event memory, ...) derives
// from ServiceClient, subscribes here for the answers it wants, queues its requests with
// the builders of link/Commands.h through Send(), and gets each answer decoded:
//
//     class Trend : public service::ServiceClient {
//         void QuiescentValue(const service::QuiescentAnswer& a) override { ... }
//     };
//     services.Subscribe(&trend, {service::AnswerKind::QuiescentValue});
//     services.Send(link::QuiescentValue(true, groupIndex, element));
//     ...
//     services.Unsubscribe(&trend);  // also from inside a callback
//
// The families built so far plug in so: OperatingPanel is a ServiceClient itself (display,
// LEDs, access reply); a window holding a LineReadoutSession or a QuiescentPoll subscribes
// and hands the answers to its core (Progress/Element, Answer), subscribing to
// LineReadoutProgress or QuiescentValue only while the read-out runs or the poll is open;
// AlarmCounterList, CustomerTextSession, EventLog and EventMemoryReader observe the link
// for what the link decodes itself.
//
// ServiceLink outlives the PanelLink it serves: the program attaches each new link (a new
// file builds a new one) and the subscriptions stay. No Qt.
#pragma once

#include <initializer_list>
#include <vector>

#include "link/LinkObserver.h"
#include "link/Observers.h"
#include "service/ServiceAnswers.h"

namespace merlux::link {
class PanelLink;
struct CommandTelegram;
}  // namespace merlux::link

namespace merlux::service {

// What a service object hears. Each method is called only for a kind the client subscribed
// to; LinkStateChanged reaches every client (an online-only family ends its work when the
// link closes).
class ServiceClient {
  public:
    virtual ~ServiceClient() = default;
    virtual void LinkStateChanged(link::LinkState) {}
    virtual void QuiescentValue(const QuiescentAnswer&) {}
    virtual void LineReadoutProgress(const LineReadoutProgressAnswer&) {}
    virtual void LineReadoutElement(const LineReadoutElementAnswer&) {}
    virtual void DisplayFill(const DisplayFillAnswer&) {}
    virtual void DisplayText(const DisplayTextAnswer&) {}
    virtual void Leds(const LedAnswer&) {}
    virtual void AccessReply(const AccessReplyAnswer&) {}
    virtual void CustomerText(const CustomerTextAnswer&) {}
    virtual void AlarmCounter(const AlarmCounterAnswer&) {}
    virtual void EventMemory(const EventMemoryAnswer&) {}
};

class ServiceLink : private link::LinkObserver, private link::ServiceTelegramSink {
  public:
    ServiceLink() = default;
    ~ServiceLink() override;
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    // Serves this link from now on (nullptr: none). The link's wanted flags follow the
    // subscriptions. It hears the link through `events` (nullptr: the link itself), so
    // that a link on a thread of its own is heard on this object's thread.
    void Attach(link::PanelLink* link, link::LinkEvents* events = nullptr);
    link::PanelLink* Link() const { return link_; }

    // Subscribes a client for these kinds, replacing what it had asked for before.
    // Subscribing to QuiescentValue makes the link take quiescent values; to
    // LineReadoutProgress, marks a line read-out as running (both end when the last client
    // interested leaves or drops the kind).
    void Subscribe(ServiceClient* client, std::initializer_list<AnswerKind> kinds);
    void Unsubscribe(ServiceClient* client);
    bool Wants(const ServiceClient* client, AnswerKind kind) const;

    // Queues a request built by link/Commands.h; false (nothing queued) while the port is
    // closed.
    bool Send(const link::CommandTelegram& command);
    // Asks for both halves of a customer text (see link::PanelLink::RequestCustomerText);
    // false while the port is closed.
    bool RequestCustomerText(int number, int byte9);
    bool PortOpen() const;
    bool PanelOnline() const;

  private:
    struct Subscription {
        ServiceClient* client;
        unsigned kinds;
    };
    template <typename Answer, typename Call>
    void Deliver(AnswerKind kind, const Answer& a, Call call);
    void UpdateWantedFlags();

    // link::LinkObserver
    void LinkStateChanged(link::LinkState s) override;
    void GroupAlarmCount(int groupIndex, long count) override;
    void CustomerTextRead(const std::string& part1, const std::string& part2) override;
    void EventMemoryStart(long events) override;
    void EventMemoryText(const std::string& append, long progress) override;
    void EventMemoryEnd(const std::string& append) override;
    // link::ServiceTelegramSink
    void ServiceTelegramArrived(link::ServiceTelegram kind, std::span<const uint8_t> t) override;

    link::PanelLink* link_ = nullptr;
    link::LinkEvents* events_ = nullptr;  // where it listens: the link or a host's batch
    link::ObserverList<ServiceClient> clients_;
    std::vector<Subscription> subscriptions_;
};

}  // namespace merlux::service
