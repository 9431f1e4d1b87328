// An observer that writes down everything the link announces, as short text lines.
#pragma once

#include <string>
#include <vector>

#include "link/LinkObserver.h"
#include "link/Telegram.h"

namespace merlux::link::test {

// Turns each observer callback into data for assertions: most calls append one line to lines,
// starting with a word for the callback, while messages, states, init windows and mismatch notices
// keep their values in lists of their own.
class Recorder : public LinkObserver {
  public:
    std::vector<std::string> lines;
    std::vector<std::string> messages;
    std::vector<LinkState> states;
    std::vector<InitWindowState> initWindows;
    std::vector<FileMismatchNotice> mismatches;

    void LinkStateChanged(LinkState s) override {
        states.push_back(s);
        // The state is kept twice: as the value in states and by name in lines, so both order
        // checks and text searches see it.
        lines.push_back(std::string("link ") + LinkStateName(s));
    }
    // Messages go only to messages, never to lines, so Has and CountPrefix cannot find them; the
    // same holds for init windows and mismatch notices.
    void Message(const std::string& text) override { messages.push_back(text); }
    void InitWindowChanged(const InitWindowState& w) override { initWindows.push_back(w); }
    void FileMismatch(const FileMismatchNotice& n) override { mismatches.push_back(n); }
    void ValueChanged(PanelValue v, int index) override {
        lines.push_back(std::string("value ") + PanelValueName(v) + " " + std::to_string(index));
    }
    void EntryAdded(const std::string& c, const std::string& k, const std::string& t,
                    int icon) override {
        // Text is quoted with single quotes so an empty or space-holding text stays visible, as in
        // add FeuerE FE012/005 '012/005' 0.
        lines.push_back("add " + c + " " + k + " '" + t + "' " + std::to_string(icon));
    }
    void EntryRemoved(const std::string& c, const std::string& k) override {
        lines.push_back("remove " + c + " " + k);
    }
    void CaptionChanged(const std::string& c, const std::string& t) override {
        lines.push_back("caption " + c + " '" + t + "'");
    }
    void ColourChanged(TreeKind t, const std::string& key, Highlight h) override {
        lines.push_back(std::string("colour ") + TreeKindName(t) + " " + key + " " +
                        HighlightName(h));
    }
    void EventLogLine(LogCategory, const std::string& line) override {
        // The log category is dropped; only the line text is recorded.
        lines.push_back("log " + line);
    }
    void TelegramSent(std::span<const uint8_t> b) override { lines.push_back("tx " + HexList(b)); }
    void TelegramReceived(std::span<const uint8_t> b) override {
        lines.push_back("rx " + HexList(b));
    }
    void PortOpenFailed(const std::string& reason) override {
        lines.push_back("port-open-failed " + reason);
    }
    void TrafficConfirmed() override { lines.push_back("traffic"); }
    void ElementState(const std::string& e, const std::string& s) override {
        lines.push_back("element " + e + " '" + s + "'");
    }
    void PrinterText(const std::string& t) override { lines.push_back("printer '" + t + "'"); }
    void PrinterStateChanged(bool on) override {
        lines.push_back(std::string("printer ") + (on ? "on" : "off"));
    }

    // Matches whole lines only; a line that merely begins with the argument does not count.
    bool Has(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
    size_t CountPrefix(const std::string& prefix) const {
        size_t n = 0;
        // rfind from position 0 is a starts-with test, and the bool adds 0 or 1; for example, the
        // prefix "tx " counts every telegram sent.
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

}  // namespace merlux::link::test
