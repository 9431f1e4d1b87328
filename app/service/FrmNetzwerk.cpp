/*
 * Logs raw text arriving on a serial port into a read-only, fixed-pitch view. Start opens the port
 * at 9600 baud and only then starts a 10 ms timer. Each Poll reads whatever bytes arrived and
 * hands them, with the read result, to the NetworkLog, which returns the piece to show. That piece
 * is appended at the end of the view. Save writes the log's accumulated text as RTF. Closing stops
 * the timer and closes the port, and the destructor closes it once more.
 */
#include "app/service/FrmNetzwerk.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/platform/QtBytePort.h"
#include "app/service/RecordPrompts.h"
#include "app/widgets/LangQt.h"
#include "base/Text.h"

namespace merlux {

FrmNetzwerk::FrmNetzwerk(const std::string& device, std::unique_ptr<service::BytePort> port,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), device_(device), port_(std::move(port)) {
    // With no port given, a QtBytePort is used, so port_ is never null afterwards; Poll,
    // closeEvent and the destructor all depend on that.
    if (!port_) port_ = std::make_unique<QtBytePort>();
    setWindowTitle(Text(1187));
    auto* v = new QVBoxLayout(this);
    auto* instruction = new QLabel(Text(1188), this);
    instruction->setWordWrap(true);
    v->addWidget(instruction);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Text(1198), this));
    auto* portField = new QLineEdit(QString::fromStdString(device_), this);
    portField->setReadOnly(true);
    row->addWidget(portField);
    row->addWidget(new QLabel("Änderungen bitte in den Optionen vornehmen", this));
    row->addStretch();
    v->addLayout(row);
    state_ = new QLabel(Text(1189), this);
    v->addWidget(state_);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    v->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(Text(1194), this);
    auto* save = new QPushButton(Text(1196), this);
    auto* cancel = new QPushButton(Text(1197), this);
    buttons->addStretch();
    for (QPushButton* b : {start_, save, cancel}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(640, 480);

    // The timer is only configured here; it first runs after Start opens the port.
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, &FrmNetzwerk::Poll);
    connect(start_, &QPushButton::clicked, this, &FrmNetzwerk::Start);
    connect(save, &QPushButton::clicked, this, &FrmNetzwerk::Save);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

FrmNetzwerk::~FrmNetzwerk() { port_->Close(); }

void FrmNetzwerk::Start() {
    std::string error;
    // If opening fails, the start button stays enabled so the user can try again, and the message
    // adds the port's error text to Text(1121).
    if (!port_->Open(device_, 9600, error)) {
        RecordPrompts::message(this, Text(1121) + "\n" + QString::fromStdString(error));
        return;
    }
    start_->setEnabled(false);
    state_->setText("Protokollierung läuft");
    poll_.start();
}

void FrmNetzwerk::Poll() {
    // Timer ticks that come after the port was closed do nothing.
    if (!port_->IsOpen()) return;
    std::string bytes;
    const bool ok = port_->ReadAll(bytes);
    const std::string piece = log_.Poll(bytes, ok);
    // An empty piece means nothing new to show.
    if (piece.empty()) return;
    QString shown = QString::fromStdString(piece);
    // Carriage returns are dropped, so CR LF endings give one line break in the view.
    shown.remove('\r');
    QTextCursor c = text_->textCursor();
    // Inserting at the end keeps a line that arrives over several polls on one line;
    // appendPlainText would start a new paragraph for each piece.
    c.movePosition(QTextCursor::End);
    c.insertText(shown);
    text_->setTextCursor(c);
    text_->ensureCursorVisible();
}

void FrmNetzwerk::Save() {
    // With an empty log there is nothing to save, and no dialog appears.
    if (log_.Text().empty()) return;
    RecordSave how;
    how.title = Text(1196);
    how.offerPdf = false;
    how.monospace = true;
    // Proposed name: window title, today's date text and ".rtf", in the standard record folder.
    how.proposed = QDir(RecordStandardFolder())
                       .filePath(Text(1187) + " " + QString::fromStdString(TodayText()) + ".rtf");
    SaveRecordText(this, how, log_.Text(), log_.Text());
}

void FrmNetzwerk::closeEvent(QCloseEvent* e) {
    // The timer stops before the port closes, so no poll starts in between.
    poll_.stop();
    port_->Close();
    QWidget::closeEvent(e);
}

}  // namespace merlux
