// The expert capture of the panel's printer output and the network logging: both read raw
// text from the second serial port. The capture keeps the received text unchanged and shows
// it as printed (view 1, two lines per event) or one line per event (view 0), counts the
// events, filters lines by a text and says where each found line stands in the view.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merlux::service {

// More text than this is not kept: a capture that runs for days stops growing.
inline constexpr size_t kCaptureLimitBytes = 64u << 20;

// View 1 as printed; a six-line head, then two lines per event.
std::string ArrangeOneLinePerEvent(const std::string& printed);
// Lines of a text for the event count: the line breaks plus one.
size_t ViewLineCount(std::string_view text);
// The event count shown after "Ereignisse:"; nothing below 8 lines.
std::optional<long> CaptureEventCount(size_t lines, int view);

struct FilterEntry {
    std::string text;  // "n." and the whole line
    size_t line = 0;   // line number in the view, from 0
    size_t start = 0;  // byte range of the line in the view (without its line break)
    size_t length = 0;
};
// Every line of `view` that holds `needle` (case not significant), once per line.
std::vector<FilterEntry> FilterLines(std::string_view view, std::string_view needle);

class ExpertCapture {
  public:
    // Bytes from the port (OEM), converted and appended.
    void Append(std::string_view oemBytes);
    void Clear();
    // 0: one line per event, 1: as printed.
    void SetView(int index);
    int View() const { return view_; }
    const std::string& ViewText() const;
    const std::string& Printed() const { return printed_; }
    std::optional<long> EventCount() const;
    bool Truncated() const { return truncated_; }

    // "Filtern": the found lines of the view and the hit count.
    void Filter(std::string_view needle);
    const std::vector<FilterEntry>& FilterResult() const { return filter_; }

  private:
    std::string printed_;
    mutable std::string arranged_;
    mutable bool arrangedStale_ = true;
    int view_ = 1;
    bool truncated_ = false;
    std::vector<FilterEntry> filter_;
};

// What is saved: the capture and the filter result, each with its head line.
struct SaveHead {
    std::string dateText;     // today
    std::string versionText;  // major.minor.revision
};
std::string CaptureSaveText(const ExpertCapture& c, const SaveHead& head);
std::string FilterSaveText(const ExpertCapture& c, const SaveHead& head);
// The filter result as plain lines (for the PDF).
std::string FilterPlainText(const ExpertCapture& c);

// A save name gets ".rtf" or ".pdf" unless it already ends in "rtf" / "pdf" (any case).
std::string WithSaveExtension(const std::string& path, bool pdf);

// One poll of the network logging: what the received bytes add to the log. A single C4h
// (the panel's line character) and a failed read are logged as "=".
std::string NetworkLogPiece(std::string_view oemBytes, bool readOk);

class NetworkLog {
  public:
    // One poll's bytes; returns what was appended.
    std::string Poll(std::string_view oemBytes, bool readOk);
    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

  private:
    std::string text_;
};

}  // namespace merlux::service
