// The expert capture, its views, count and filter, and the network logging.
#include "service/PrinterCapture.h"

#include <cmath>

#include "base/CodePage.h"
#include "base/LangText.h"

namespace merlux::service {
namespace {

// The number of printout head lines that are copied unchanged before the event lines.
constexpr size_t kHeadLines = 6;

// Splits at CR LF only, so a lone LF stays inside its line. There is always at least one piece:
// "a\r\nb\r\n" gives "a", "b" and a trailing empty piece.
std::vector<std::string_view> SplitCrLf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string_view::npos; from = at + 2) {
        lines.push_back(text.substr(from, at - from));
    }
    lines.push_back(text.substr(from));
    return lines;
}

// Case folding that keeps every byte where it is: ASCII letters and the Latin-1 capitals
// (UTF-8 C3 80 to C3 9E, but for the multiplication sign) become small letters.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const unsigned char d = static_cast<unsigned char>(out[i + 1]);
            // Byte positions never shift because each change stays one byte wide, so offsets in
            // the folded text apply to the original. `++i` skips the second byte of the pair.
            if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string ArrangeOneLinePerEvent(const std::string& printed) {
    const std::vector<std::string_view> lines = SplitCrLf(printed);
    // Fewer than seven pieces means there is no event line after the head, and the text is
    // returned unchanged.
    if (lines.size() < 7) return printed;
    std::string out;
    out.reserve(printed.size() + printed.size() / 16);
    for (size_t i = 0; i < kHeadLines; ++i) {
        out.append(lines[i]);
        out += "\r\n";
    }
    for (size_t i = kHeadLines; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Event lines pair up after the head. Each line gets a leading space; the second line of a
        // pair loses its own leading spaces and ends the row. Head plus "A", "   B" gives " A
        // B\r\n". An odd last piece, such as the empty one after a final CR LF, adds a row with no
        // line break.
        const bool second = (i - kHeadLines) % 2 == 1;
        if (second) {
            const size_t first = line.find_first_not_of(' ');
            line = first == std::string_view::npos ? std::string_view() : line.substr(first);
        }
        out += ' ';
        out.append(line);
        if (second) out += "\r\n";
    }
    return out;
}

size_t ViewLineCount(std::string_view text) {
    size_t n = 1;
    // Only LF counts, so CR LF counts once and an empty text counts as one line.
    for (char c : text) n += c == '\n';
    return n;
}

std::optional<long> CaptureEventCount(size_t lines, int view) {
    if (lines < 8) return std::nullopt;
    const long l = static_cast<long>(lines);
    // In view 0 the head and the last line are taken off: 10 lines give 3 events. In view 1, 15
    // lines give floor(3.5 + 0.5) = 4, and so do 16.
    if (view == 0) return l - 7;
    // L / 2 - 4 shown without decimals: an odd line count (the printout's last line break
    // leaves an empty line) rounds up to the whole events.
    return static_cast<long>(std::floor(l / 2.0 - 4.0 + 0.5));
}

std::vector<FilterEntry> FilterLines(std::string_view view, std::string_view needle) {
    std::vector<FilterEntry> hits;
    if (needle.empty()) return hits;
    const std::string hay = Fold(view);
    const std::string key = Fold(needle);
    size_t from = 0, line = 0, counted = 0;
    for (;;) {
        const size_t at = hay.find(key, from);
        if (at == std::string::npos) break;
        // The check `at == 0` keeps `at - 1` from wrapping. Otherwise the line starts after the
        // last LF before the hit.
        const size_t before = at == 0 ? std::string::npos : hay.rfind('\n', at - 1);
        const size_t start = before == std::string::npos ? 0 : before + 1;
        // Only the LFs between the previous hit's line start and this one are counted, so the line
        // number grows without rescanning from the top.
        for (size_t i = counted; i < start; ++i) line += hay[i] == '\n';
        counted = start;
        size_t end = hay.find('\n', at);
        if (end == std::string::npos) end = hay.size();
        size_t shown = end;
        // A CR before the LF is left out of the shown range. This reads `view`, which holds the
        // same bytes at the same positions as `hay`.
        if (shown > start && view[shown - 1] == '\r') --shown;
        FilterEntry e;
        e.line = line;
        e.start = start;
        e.length = shown - start;
        e.text = std::to_string(hits.size() + 1) + "." + std::string(view.substr(start, e.length));
        hits.push_back(std::move(e));
        // The rest of a found line is not searched again: one hit a line.
        if (end >= hay.size()) break;
        from = end + 1;
    }
    return hits;
}

void ExpertCapture::Append(std::string_view oemBytes) {
    // Once a chunk would pass the limit, `truncated_` stays set until Clear, so later chunks of
    // any size are dropped as well. The kept text never has gaps.
    if (oemBytes.empty() || truncated_) return;
    std::string text = OemToUtf8(oemBytes);
    if (printed_.size() + text.size() > kCaptureLimitBytes) {
        truncated_ = true;
        return;
    }
    printed_ += text;
    arrangedStale_ = true;
}

// The chosen view is kept.
void ExpertCapture::Clear() {
    printed_.clear();
    arranged_.clear();
    arrangedStale_ = true;
    truncated_ = false;
    filter_.clear();
}

// Any index other than 0 selects the text as printed.
void ExpertCapture::SetView(int index) { view_ = index == 0 ? 0 : 1; }

// The one-line-per-event text is rebuilt only after an Append or Clear. The members are mutable so
// that const callers can refresh the cache.
const std::string& ExpertCapture::ViewText() const {
    if (view_ == 1) return printed_;
    if (arrangedStale_) {
        arranged_ = ArrangeOneLinePerEvent(printed_);
        arrangedStale_ = false;
    }
    return arranged_;
}

std::optional<long> ExpertCapture::EventCount() const {
    return CaptureEventCount(ViewLineCount(ViewText()), view_);
}

// The result reflects the view at the time of the call. A later Append or SetView does not refresh
// it, so its start and length may then point into a different text.
void ExpertCapture::Filter(std::string_view needle) { filter_ = FilterLines(ViewText(), needle); }

namespace {
std::string HeadLine(const std::string& title, const SaveHead& head) {
    // Title, date, the program name and the version, then CR LF and a further LF.
    return title + " " + head.dateText + " Merlux " + head.versionText + "\r\n\n";
}
}  // namespace

std::string CaptureSaveText(const ExpertCapture& c, const SaveHead& head) {
    return HeadLine(LangText(1199), head) + c.ViewText();
}

std::string FilterSaveText(const ExpertCapture& c, const SaveHead& head) {
    std::string out = HeadLine(LangText(1202) + " " + LangText(1199), head);
    // Each entry is preceded by CR LF, so the text ends without a line break.
    for (const FilterEntry& e : c.FilterResult()) out += "\r\n" + e.text;
    return out;
}

std::string FilterPlainText(const ExpertCapture& c) {
    std::string out;
    for (const FilterEntry& e : c.FilterResult()) out += e.text + "\n";
    return out;
}

std::string WithSaveExtension(const std::string& path, bool pdf) {
    const char* ext = pdf ? "pdf" : "rtf";
    if (path.size() >= 3) {
        // Only the last three characters are compared after folding: "a.PDF" and "xpdf" are kept
        // as they are, "report" becomes "report.pdf", and a name shorter than three characters
        // always gets the extension.
        const std::string tail = Fold(path.substr(path.size() - 3));
        if (tail == ext) return path;
    }
    return path + "." + ext;
}

std::string NetworkLogPiece(std::string_view oemBytes, bool readOk) {
    if (!readOk) return "=";
    // Only a chunk that is exactly one C4h byte becomes "="; a C4h among other bytes is converted
    // like any other byte.
    if (oemBytes == "\xC4") return "=";
    return OemToUtf8(oemBytes);
}

std::string NetworkLog::Poll(std::string_view oemBytes, bool readOk) {
    // A successful read with no bytes adds nothing, while a failed read adds "=". A piece that
    // would pass the limit is dropped, but a later, smaller piece can still be appended.
    if (readOk && oemBytes.empty()) return {};
    std::string piece = NetworkLogPiece(oemBytes, readOk);
    if (text_.size() + piece.size() > kCaptureLimitBytes) return {};
    text_ += piece;
    return piece;
}

}  // namespace merlux::service
