// merlux-cli capture --port DEVICE [--baud N] [--idle MS] [-o FILE]: records what the
// panel's printer interface sends on a second serial port, as the expert window captures
// it. Ends MS milliseconds (default 2000) after the last byte once something arrived, or
// at end of input on stdin. FILE.rtf and FILE.pdf are saved as the window saves; any other
// name (or stdout) gets the text as UTF-8. The event count goes to stderr.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>

#include "app/platform/QtBytePort.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "cli/Command.h"
#include "export/ByteSink.h"
#include "service/PrinterCapture.h"
#include "service/RecordFiles.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = QtCommandUsage("capture");

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() &&
           std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

int RunCapture(const std::vector<std::string>& args) {
    std::map<std::string, std::string> values;
    if (const std::string e = OptionValues(args, {"--port", "--baud", "--idle", "-o"}, values);
        !e.empty()) {
        return UsageError("capture", kUsage, e);
    }
    auto value = [&](const char* k) -> std::optional<std::string> {
        auto it = values.find(k);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    const auto port = value("--port");
    if (!port) return UsageError("capture", kUsage, "--port DEVICE is needed");
    long baud = 9600, idle = 2000;
    if (const auto b = value("--baud")) {
        const auto v = ParseDecimal(*b, 300, 921600);
        if (!v) return UsageError("capture", kUsage, "--baud takes a rate, not " + *b);
        baud = service::CaptureBaud(std::to_string(*v));
    }
    if (const auto i = value("--idle")) {
        const auto v = ParseDecimal(*i, 1, 3600000);
        if (!v) return UsageError("capture", kUsage, "--idle takes milliseconds, not " + *i);
        idle = *v;
    }

    QtBytePort serial;
    std::string error;
    if (!serial.Open(service::CaptureDevice(*port), static_cast<int>(baud), error)) {
        return RefusedError("capture", error);
    }
    service::ExpertCapture capture;
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    serial.onReadyRead = [&] {
        std::string bytes;
        if (!serial.ReadAll(bytes) || bytes.empty()) return;
        capture.Append(bytes);
        quiet.start(static_cast<int>(idle));
    };
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[256];
        if (read(0, buf, sizeof buf) <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
        }
    });
    QCoreApplication::exec();
    serial.onReadyRead = nullptr;
    serial.Close();

    const auto count = capture.EventCount();
    std::fprintf(stderr, "merlux-cli capture: %s Ereignisse\n",
                 count ? std::to_string(*count).c_str() : "keine");
    const std::string out = value("-o").value_or("");
    if (out.empty()) {
        std::fwrite(capture.ViewText().data(), 1, capture.ViewText().size(), stdout);
        return kExitOk;
    }
    std::string failure;
    if (EndsWith(out, ".rtf")) {
        failure = service::SaveRecordRtf(
            out, service::CaptureSaveText(capture, {TodayText(), VersionText()}), true);
    } else if (EndsWith(out, ".pdf")) {
        service::RecordPdfOptions o{VersionText(), TodayText(), {}, true};
        failure = service::SaveRecordPdf(out, capture.ViewText(), o);
    } else {
        failure = CommitFile(out, capture.ViewText());
    }
    if (!failure.empty()) return RefusedError("capture", failure);
    return kExitOk;
}

Register reg{{"capture", kUsage, RunCapture}};

}  // namespace
}  // namespace merlux::cli
