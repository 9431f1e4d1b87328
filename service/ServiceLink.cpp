/*
 * Connects service clients to one PanelLink at a time. It hears the link as its observer and
 * service telegram sink, decodes each service telegram, and hands each answer only to clients
 * whose subscription mask holds that kind. Subscriptions survive Attach. UpdateWantedFlags runs
 * after every change to the subscriptions or to the attached link, and keeps the link's
 * quiescent-value and read-out flags equal to the union of all masks. Requests go the other way,
 * through Send and RequestCustomerText, and only while the port is open.
 */
#include "service/ServiceLink.h"

#include <algorithm>

#include "link/Commands.h"
#include "link/PanelLink.h"

namespace merlux::service {
namespace {

// One bit per AnswerKind in declaration order; the ten kinds fit in an unsigned mask.
unsigned Bit(AnswerKind k) { return 1u << static_cast<unsigned>(k); }

}  // namespace

// Detaching removes this object from the link's observers and sink, and clears both wanted flags
// before the object is gone.
ServiceLink::~ServiceLink() { Attach(nullptr); }

void ServiceLink::Attach(link::PanelLink* link, link::LinkEvents* events) {
    // The old link is released first, so it stops calling in here and drops the flags these
    // subscriptions had set on it.
    if (link_) {
        events_->Unsubscribe(this);
        events_->SetServiceSink(nullptr);
        link_->SetQuiescentValuesWanted(false);
        link_->SetLineReadoutRunning(false);
    }
    link_ = link;
    // Without a separate events source, the link itself is listened to. With a null link, nothing
    // is registered and the flags are left alone.
    events_ = events ? events : link;
    if (link_) {
        events_->Subscribe(this);
        events_->SetServiceSink(this);
        UpdateWantedFlags();
    }
}

void ServiceLink::Subscribe(ServiceClient* client, std::initializer_list<AnswerKind> kinds) {
    if (!client) return;
    unsigned bits = 0;
    // An empty list gives mask 0: the client stays registered and still hears LinkStateChanged,
    // but gets no answers.
    for (AnswerKind k : kinds) bits |= Bit(k);
    auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                           [client](const Subscription& s) { return s.client == client; });
    // A client joins clients_ only once; subscribing again only replaces its mask.
    if (it == subscriptions_.end()) {
        subscriptions_.push_back({client, bits});
        clients_.Add(client);
    } else {
        it->kinds = bits;
    }
    UpdateWantedFlags();
}

void ServiceLink::Unsubscribe(ServiceClient* client) {
    std::erase_if(subscriptions_, [client](const Subscription& s) { return s.client == client; });
    clients_.Remove(client);
    UpdateWantedFlags();
}

bool ServiceLink::Wants(const ServiceClient* client, AnswerKind kind) const {
    for (const Subscription& s : subscriptions_) {
        if (s.client == client) return (s.kinds & Bit(kind)) != 0;
    }
    return false;
}

void ServiceLink::UpdateWantedFlags() {
    if (!link_) return;
    unsigned any = 0;
    // Example: if one client drops QuiescentValue while another still holds it, the link keeps
    // taking quiescent values.
    for (const Subscription& s : subscriptions_) any |= s.kinds;
    link_->SetQuiescentValuesWanted((any & Bit(AnswerKind::QuiescentValue)) != 0);
    link_->SetLineReadoutRunning((any & Bit(AnswerKind::LineReadoutProgress)) != 0);
}

bool ServiceLink::PortOpen() const { return link_ && link_->PortOpen(); }
bool ServiceLink::PanelOnline() const { return link_ && link_->PanelOnline(); }

bool ServiceLink::Send(const link::CommandTelegram& command) {
    // A closed port or a missing link returns false without touching the link, so nothing is
    // queued.
    if (!PortOpen()) return false;
    link_->Send(command);
    return true;
}

bool ServiceLink::RequestCustomerText(int number, int byte9) {
    if (!PortOpen()) return false;
    link_->RequestCustomerText(number, byte9);
    return true;
}

template <typename Answer, typename Call>
void ServiceLink::Deliver(AnswerKind kind, const Answer& a, Call call) {
    clients_.Notify([&](ServiceClient& c) {
        // Wants is checked at the moment of each call, so a client unsubscribed by an earlier
        // callback in the same round gets nothing.
        if (Wants(&c, kind)) call(c, a);
    });
}

void ServiceLink::LinkStateChanged(link::LinkState s) {
    // Link state reaches every client, whatever kinds it subscribed to.
    clients_.Notify([s](ServiceClient& c) { c.LinkStateChanged(s); });
}

void ServiceLink::GroupAlarmCount(int groupIndex, long count) {
    Deliver(AnswerKind::AlarmCounter, AlarmCounterAnswer{groupIndex, count},
            [](ServiceClient& c, const AlarmCounterAnswer& a) { c.AlarmCounter(a); });
}

void ServiceLink::CustomerTextRead(const std::string& part1, const std::string& part2) {
    CustomerTextAnswer a;
    // The number and byte 9 are read from the link when the text arrives; with no link, both are
    // 0.
    a.number = link_ ? link_->CustomerTextNumber() : 0;
    a.byte9 = link_ ? link_->CustomerTextByte9() : 0;
    a.part1 = part1;
    a.part2 = part2;
    Deliver(AnswerKind::CustomerText, a,
            [](ServiceClient& c, const CustomerTextAnswer& x) { c.CustomerText(x); });
}

void ServiceLink::EventMemoryStart(long events) {
    EventMemoryAnswer a;
    // A Start answer carries only the event count; its text stays empty and its progress stays -1.
    a.phase = EventMemoryAnswer::Phase::Start;
    a.events = events;
    Deliver(AnswerKind::EventMemory, a,
            [](ServiceClient& c, const EventMemoryAnswer& x) { c.EventMemory(x); });
}

void ServiceLink::EventMemoryText(const std::string& append, long progress) {
    EventMemoryAnswer a;
    a.phase = EventMemoryAnswer::Phase::Text;
    a.text = append;
    a.progress = progress;
    Deliver(AnswerKind::EventMemory, a,
            [](ServiceClient& c, const EventMemoryAnswer& x) { c.EventMemory(x); });
}

void ServiceLink::EventMemoryEnd(const std::string& append) {
    EventMemoryAnswer a;
    // End carries the final text; its progress keeps the default -1.
    a.phase = EventMemoryAnswer::Phase::End;
    a.text = append;
    Deliver(AnswerKind::EventMemory, a,
            [](ServiceClient& c, const EventMemoryAnswer& x) { c.EventMemory(x); });
}

void ServiceLink::ServiceTelegramArrived(link::ServiceTelegram kind, std::span<const uint8_t> t) {
    using link::ServiceTelegram;
    switch (kind) {
        case ServiceTelegram::QuiescentValue:
            Deliver(AnswerKind::QuiescentValue, DecodeQuiescent(t),
                    [](ServiceClient& c, const auto& x) { c.QuiescentValue(x); });
            break;
        case ServiceTelegram::LineReadoutProgress:
            // A nullopt (wrong code at byte 7, or a telegram too short) drops the telegram without
            // notifying anyone.
            if (auto a = DecodeLineReadoutProgress(t)) {
                Deliver(AnswerKind::LineReadoutProgress, *a,
                        [](ServiceClient& c, const auto& x) { c.LineReadoutProgress(x); });
            }
            break;
        case ServiceTelegram::LineReadoutElement:
            if (auto a = DecodeLineReadoutElement(t)) {
                Deliver(AnswerKind::LineReadoutElement, *a,
                        [](ServiceClient& c, const auto& x) { c.LineReadoutElement(x); });
            }
            break;
        case ServiceTelegram::DisplayFill:
            if (auto a = DecodeDisplayFill(t)) {
                Deliver(AnswerKind::DisplayFill, *a,
                        [](ServiceClient& c, const auto& x) { c.DisplayFill(x); });
            }
            break;
        case ServiceTelegram::DisplayText:
            if (auto a = DecodeDisplayText(t)) {
                Deliver(AnswerKind::DisplayText, *a,
                        [](ServiceClient& c, const auto& x) { c.DisplayText(x); });
            }
            break;
        case ServiceTelegram::GroupStateLeds:
            if (auto a = DecodeLedTelegram(t)) {
                Deliver(AnswerKind::Leds, *a, [](ServiceClient& c, const auto& x) { c.Leds(x); });
            }
            break;
        case ServiceTelegram::AccessReply:
            if (auto a = DecodeAccessReply(t)) {
                Deliver(AnswerKind::AccessReply, *a,
                        [](ServiceClient& c, const auto& x) { c.AccessReply(x); });
            }
            break;
    }
}

}  // namespace merlux::service
