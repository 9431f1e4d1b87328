/*
 * Watches link traffic for as long as the dialog exists. The constructor subscribes to the
 * LinkSession, turns the monitor on and installs the capture recorder as the wire tap; the
 * destructor undoes these in reverse order. Each sent or received telegram is recorded into the
 * capture and formatted with the host's time as a monitor line. Each line goes through a
 * MonitorArea, whose Append result decides whether the view gets the line or is cleared.
 * SaveCapture writes the capture as pcapng.
 */
#include "app/service/FrmTelegramm.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/LinkSession.h"
#include "app/MessageSink.h"
#include "app/widgets/LangQt.h"
#include "base/Files.h"
#include "base/LangText.h"
#include "base/Startup.h"

namespace merlux {

FrmTelegramm::FrmTelegramm(LinkSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("FrmTelegramm");
    setWindowTitle(TextOr(1401, "Datenverkehr"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);
    auto* v = new QVBoxLayout(this);
    // The TypeWriter hint lets Qt fall back to a fixed-pitch font when no family of that name
    // exists.
    QFont mono("Monospace");
    mono.setStyleHint(QFont::TypeWriter);
    v->addWidget(new QLabel(TextOr(1402, "Receive"), this));
    receive_ = new QPlainTextEdit(this);
    receive_->setReadOnly(true);
    receive_->setFont(mono);
    v->addWidget(receive_, 1);
    v->addWidget(new QLabel(TextOr(1403, "Transmitt"), this));
    transmit_ = new QPlainTextEdit(this);
    transmit_->setReadOnly(true);
    transmit_->setFont(mono);
    v->addWidget(transmit_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(TextOr(1404, "Telegrammspeicher:"), this));
    queueCount_ = new QLabel(this);
    queueCount_->setObjectName("QueueCount");
    row->addWidget(queueCount_);
    row->addStretch(1);
    auto* save = new QPushButton(Text(216), this);
    save->setObjectName("SaveCapture");
    connect(save, &QPushButton::clicked, this, &FrmTelegramm::ChooseCaptureFile);
    row->addWidget(save);
    auto* close = new QPushButton(Text(200), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addWidget(close);
    v->addLayout(row);
    // The session is held by reference and used again in the destructor, so it must outlive the
    // dialog.
    session_.Subscribe(this);
    session_.SetMonitorOpen(true);
    session_.SetWireTap(&recorder_);
}

FrmTelegramm::~FrmTelegramm() {
    // The tap is removed first, so the session no longer reaches recorder_, a member that is about
    // to be destroyed.
    session_.SetWireTap(nullptr);
    session_.Unsubscribe(this);
    session_.SetMonitorOpen(false);
}

void FrmTelegramm::TelegramSent(std::span<const uint8_t> bytes) {
    recorder_.TelegramSent(bytes);
    LogSent(link::MonitorLine(session_.Host().Now().time, bytes));
}

void FrmTelegramm::TelegramReceived(std::span<const uint8_t> bytes) {
    recorder_.TelegramReceived(bytes);
    LogReceived(link::MonitorLine(session_.Host().Now().time, bytes));
}

void FrmTelegramm::ChooseCaptureFile() {
    const QString path = QFileDialog::getSaveFileName(
        this, windowTitle(), QDir::home().filePath(windowTitle() + ".pcapng"), "pcapng (*.pcapng)");
    if (!path.isEmpty()) SaveCapture(path);
}

// An empty error text means the write succeeded. Otherwise a warning shows Text(1240), the path
// and the error.
bool FrmTelegramm::SaveCapture(const QString& path) {
    const std::string error =
        WriteFileAtomically(path.toStdString(), capture_.Pcapng("Merlux " + VersionText()));
    if (error.empty()) return true;
    Messages().Show(this, Text(1240) + "\n" + path + "\n" + QString::fromStdString(error),
                    MessageSink::Kind::Warning);
    return false;
}

void FrmTelegramm::QueueCountShown(size_t count) { ShowQueueCount(count); }

void FrmTelegramm::Show(QPlainTextEdit* view, bool kept, const std::string& line) {
    // A false Append result clears the view rather than adding the line.
    if (!kept) {
        view->clear();
    } else {
        // Lines end in a line feed; the view adds its own block break.
        view->appendPlainText(QString::fromStdString(line).chopped(line.empty() ? 0 : 1));
    }
    // After each change the view scrolls to the newest line.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}

void FrmTelegramm::LogReceived(const std::string& line) {
    Show(receive_, receiveText_.Append(line), line);
}

void FrmTelegramm::LogSent(const std::string& line) {
    Show(transmit_, transmitText_.Append(line), line);
}

void FrmTelegramm::ShowQueueCount(size_t count) { queueCount_->setText(QString::number(count)); }

}  // namespace merlux
