// The line read-out: one line computer is asked for the elements it finds on one of its
// connections; the panel reports the start (0x14, byte 10 = 01), one telegram per element
// (0x2A: identifier, address) and the end (0x14, byte 10 = FF). The elements are listed
// as reported, never compared with the programming file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "link/Commands.h"
#include "service/ServiceAnswers.h"

namespace merlux::service {

struct ReadoutIdentifier {
    uint8_t id;
    int text;  // LangText of the name
    int icon;  // element symbol of the main window
};
const std::vector<ReadoutIdentifier>& ReadoutIdentifiers();
const ReadoutIdentifier* FindReadoutIdentifier(uint8_t id);

inline constexpr int kReadoutRootIcon = 31;
inline constexpr int kReadoutChildIcon = 36;

struct ReadoutElement {
    uint8_t identifier = 0;
    int address = 0;
    std::string text;       // name, a space, the address in decimal
    int icon = 0;           // 0: none
    std::string childText;  // text 913 and the identifier's two hex digits
};

enum class ReadoutProgress { None, Started, Finished };

class LineReadoutSession {
  public:
    using CommandSink = std::function<void(const link::CommandTelegram&)>;
    // `running` tells the link whether 0x14 answers are to be delivered.
    LineReadoutSession(CommandSink send, std::function<void(bool)> running);

    // Empties the list, sets the active flag, queues the request; returns the root text.
    std::string Start(int lineComputer, int connection);
    // The panel's answers as ServiceLink delivers them (LineReadoutProgress only while a
    // read-out runs, LineReadoutElement always).
    ReadoutProgress Progress(const LineReadoutProgressAnswer& a);
    ReadoutElement Element(const LineReadoutElementAnswer& a);
    // The same from a whole telegram, decoded first.
    ReadoutProgress Progress(std::span<const uint8_t> telegram);
    ReadoutElement Element(std::span<const uint8_t> telegram);
    // The window closes: the active flag is cleared.
    void Close();

    bool Active() const { return active_; }
    bool Waiting() const { return waiting_; }
    const std::vector<ReadoutElement>& Elements() const { return elements_; }
    // Text 909, ":" and the number found; text 1025 before the first element.
    std::string FoundText() const;
    // The text record: root line, then one line a element ("name addr<TAB>Kennung: XX").
    const std::string& Record() const { return record_; }
    std::string RootText() const { return root_; }

  private:
    void SetActive(bool on);

    CommandSink send_;
    std::function<void(bool)> running_;
    bool active_ = false;
    bool waiting_ = false;
    int lastIcon_ = 0;
    std::string root_;
    std::string record_;
    std::vector<ReadoutElement> elements_;
};

}  // namespace merlux::service
