// The start-value page at its fixed twip positions.
#include "doc/StartValuesPage.h"

#include <string>

#include "base/LangText.h"
#include "doc/ModulePictures.h"
#include "doc/PageParts.h"
#include "model/StartValues.h"
#include "model/SummerTime.h"

namespace merlux::doc {
namespace {

// Draws the page's repeated parts against the decoded fields. It holds references to the canvas
// and the field list, so it must not outlive them, and within PrintStartValues it does not.
class Page {
  public:
    Page(draw::Canvas& canvas, const std::vector<StartField>& fields)
        : canvas_(canvas), fields_(fields) {}

    // A caption with no field yields one shared, default-constructed StartField, so callers read
    // empty text and unset ticks without checking for null.
    const StartField& Field(int caption) const {
        static const StartField none;
        const StartField* f = FindStartField(fields_, caption);
        return f ? *f : none;
    }
    // A caption and its value: the caption ends in a colon, a blank, then the value.
    static std::string Labelled(const std::string& caption, const std::string& value) {
        // "Name" and "X" give "Name: X"; "Name:" gives the same; an empty caption gives ": X".
        std::string out = caption;
        if (out.empty() || out.back() != ':') out += ":";
        return out + " " + value;
    }
    // The underline runs 250 twips below the text's y and is `underline` twips long; 0 leaves it
    // out, as the channel heading does.
    void Heading(int x, int y, int text, int underline) {
        canvas_.Text({x, y}, LangText(text), Arial(12, true));
        if (underline > 0) canvas_.Line({x, y + 250}, {x + underline, y + 250}, DrawWidth(1));
    }
    void Row(int x, int y, const std::string& text, bool bold = false) {
        canvas_.Text({x, y}, text, Arial(10, bold));
    }
    void Value(int x, int y, int caption) {
        Row(x, y, Labelled(LangText(caption), Field(caption).text));
    }
    void Tick(int x, int y, bool ticked) { DrawTick(canvas_, ticked, {x, y}); }
    // Eight digits and ticks sit 400 twips apart, so the eighth is 2800 twips right of the first.
    // Ticks sit 200 twips below the digits and read boxes[0] to boxes[7].
    void Channels(int digitX, int y, int tickX, int caption) {
        const StartField& f = Field(caption);
        for (int n = 1; n <= 8; ++n) {
            Row(digitX + 400 * (n - 1), y, std::to_string(n), true);
            Tick(tickX + 400 * (n - 1), y + 200, f.boxes[static_cast<size_t>(n - 1)]);
        }
    }

  private:
    draw::Canvas& canvas_;
    const std::vector<StartField>& fields_;
};

}  // namespace

void PrintStartValues(draw::Canvas& canvas, const PrintContext& context) {
    const Installation& m = context.Model();
    // Without an image the bytes stay empty and no fields are decoded. Every Field lookup then
    // gives the default, the version text is empty and the summer table is skipped.
    const std::span<const uint8_t> bytes = m.image ? m.image->Bytes() : std::span<const uint8_t>();
    const std::vector<StartField> fields =
        bytes.empty() ? std::vector<StartField>{} : DecodeStartValues(bytes);
    Page page(canvas, fields);

    if (context.HasLogo()) canvas.Picture(context.logo, {7500, 200, 3000, 800});
    const draw::Pen pen = DrawWidth(1);
    // The frame spans 400 to 10800 across and 1200 to 15000 down. The lines at 8900 and 12800
    // split it into the settings, the manual alarms and the summer times, whose headings sit just
    // below them.
    canvas.Line({400, 1200}, {400, 15000}, pen);
    canvas.Line({400, 1200}, {10800, 1200}, pen);
    canvas.Line({10800, 1200}, {10800, 15000}, pen);
    canvas.Line({400, 15000}, {10800, 15000}, pen);
    canvas.Line({400, 8900}, {10800, 8900}, pen);
    canvas.Line({400, 12800}, {10800, 12800}, pen);

    canvas.Text({600, 600}, LangText(1022) + context.installationName, Arial(12, true));
    canvas.Text({600, 820},
                "Version: " + (bytes.empty() ? std::string() : ProjectVersionText(bytes)),
                Arial(12, true));
    canvas.Text({4600, 1300}, LangText(1094), Arial(16, true));

    // Left column.
    page.Heading(600, 1800, 1047, 2700);
    page.Value(600, 2100, 1048);
    page.Value(600, 2300, 1049);
    page.Row(600, 2500, LangText(1050));
    // Ticks are drawn 100 twips above their row's text (2400 against 2500), all at x 3700.
    page.Tick(3700, 2400, page.Field(1050).ticked);
    page.Row(600, 2800, LangText(1051));
    page.Tick(3700, 2700, page.Field(1051).ticked);

    page.Heading(600, 3000, 1052, 2200);
    page.Value(600, 3300, 1053);
    page.Value(600, 3500, 1054);
    page.Value(600, 3700, 1055);
    page.Value(600, 3900, 1056);

    page.Heading(600, 4200, 1057, 3200);
    page.Value(600, 4500, 1058);
    page.Value(600, 4700, 1059);

    page.Heading(600, 5000, 1060, 0);
    page.Row(600, 5500, LangText(1119), true);
    page.Channels(1300, 5500, 1200, 1060);

    page.Heading(600, 6100, 1089, 1000);
    page.Row(900, 6400, LangText(1090), true);
    page.Row(3600, 6400, LangText(1091), true);
    const StartField& buffer = page.Field(1090);
    const StartField& wait = page.Field(1091);
    // Four rows, A: to D:, run from 6600 in steps of 200. A list shorter than four leaves its rows
    // without a value, and entries past the fourth are not printed.
    for (int r = 0; r < 4; ++r) {
        const int y = 6600 + 200 * r;
        page.Row(600, y, std::string(1, static_cast<char>('A' + r)) + ":", true);
        if (static_cast<size_t>(r) < buffer.loops.size()) page.Row(1400, y, buffer.loops[r], true);
        if (static_cast<size_t>(r) < wait.loops.size()) page.Row(3800, y, wait.loops[r], true);
    }

    page.Heading(600, 7500, 1072, 5000);
    // Two columns: the captions sit at x 600 and 5100 with their ticks at 4000 and 8000, each tick
    // 100 twips above its caption.
    const struct {
        int x, y, caption, tickX;
    } keys[] = {{600, 7800, 1073, 4000},
                {5100, 7800, 1076, 8000},
                {600, 8200, 1074, 4000},
                {5100, 8200, 1075, 8000},
                {600, 8600, 1077, 4000}};
    for (const auto& k : keys) {
        page.Row(k.x, k.y, LangText(k.caption));
        page.Tick(k.tickX, k.y - 100, page.Field(k.caption).ticked);
    }

    // Right column.
    page.Heading(5600, 1800, 1061, 1200);
    page.Value(5600, 2100, 1062);
    page.Value(5600, 2300, 1063);
    page.Value(5600, 2500, 1064);
    page.Value(5600, 2700, 1065);

    page.Heading(5600, 3000, 1066, 2900);
    page.Value(5600, 3300, 1067);
    page.Value(5600, 3500, 1068);

    page.Heading(5600, 3800, 1069, 3150);
    page.Value(5600, 4100, 1070);
    page.Row(5600, 4300, LangText(1071), true);
    page.Row(5600, 4500, LangText(1119), true);
    page.Channels(6600, 4500, 6500, 1071);

    page.Heading(5600, 5100, 1078, 2600);
    page.Value(5600, 5400, 1079);

    page.Heading(5600, 5700, 1080, 2200);
    page.Value(5600, 6000, 1081);
    // This row's caption is fixed text, not a LangText entry; only its value comes from field
    // 1082.
    page.Row(5600, 6200, "Alarmanzeige: " + page.Field(1082).text);

    page.Heading(5600, 6500, 1086, 4300);
    page.Row(5600, 6800, LangText(1087));
    page.Tick(9300, 6700, page.Field(1087).ticked);
    page.Row(5600, 7100, LangText(1088));
    page.Tick(9300, 7000, page.Field(1088).ticked);

    // Manual alarms.
    canvas.Text({3600, 9000}, LangText(720), Arial(16, true));
    page.Row(1200, 9300, LangText(721));
    page.Row(3100, 9300, LangText(722));
    // One row per manual alarm, from 9500 in steps of 200; an unused alarm shows only its running
    // number.
    for (int n = 1; n <= kManualAlarmCount; ++n) {
        const int y = 9500 + 200 * (n - 1);
        const ManualAlarm& alarm = m.manualAlarms[static_cast<size_t>(n - 1)];
        page.Row(600, y, std::to_string(n) + ".");
        if (alarm.Used()) {
            page.Row(1400, y, std::to_string(alarm.number));
            page.Row(2000, y, alarm.text);
        }
    }

    // Summer time.
    canvas.Text({4100, 12900}, LangText(708), Arial(16, true));
    // The two column captions repeat over both halves of the summer table.
    for (int x : {2100, 6700}) page.Row(x, 13280, LangText(709));
    for (int x : {3800, 8300}) page.Row(x, 13280, LangText(710));
    if (!bytes.empty()) {
        const auto table = ReadSummerTable(bytes);
        // At most ten rows are drawn, fewer when the table is shorter. Rows 1 to 5 fill the left
        // half and rows 6 to 10 the right, both from y 13500; row 7 lands at x 5800, y 13700.
        for (int n = 1; n <= 10 && static_cast<size_t>(n) <= table.size(); ++n) {
            const bool left = n <= 5;
            const int y = 13500 + 200 * (left ? n - 1 : n - 6);
            const SummerRow& row = table[static_cast<size_t>(n - 1)];
            page.Row(left ? 1400 : 5800, y, std::to_string(n) + ".");
            page.Row(left ? 2000 : 6600, y, row.start);
            page.Row(left ? 3600 : 8200, y, row.end);
        }
    }
}

}  // namespace merlux::doc
