/*
 * Captures what the panel prints to a second serial port, shows it in one of two views, counts
 * events, filters lines and saves either the capture or the filter result. Start opens the port,
 * and the port's ready-read callback then drives ReadPort, which appends the bytes to capture_ and
 * refreshes the text box and the event count. Filter fills the list from capture_'s filter result,
 * and JumpToEntry maps a list row back to a selection in the text box. OpenSave runs FrmSaveEvent,
 * whose buttons call SaveCapture or SaveFilter.
 */
#include "app/service/FrmEreignisspeicherExpert.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/platform/QtBytePort.h"
#include "app/platform/QtSettingsStore.h"
#include "app/service/RecordPrompts.h"
#include "app/widgets/LangQt.h"
#include "base/Settings.h"
#include "base/Startup.h"
#include "base/Text.h"

namespace merlux {
namespace {

// The port the settings name, as the list shows it ("COMn", or the device path).
QString PresetPort() {
    // The stored setting is either a port number or a device path; "3" becomes "COM3", while "17",
    // "/dev/ttyUSB0" or any non-number is shown unchanged, and an empty setting gives "COM1".
    QtSettingsStore store;
    const std::string setting = AppSettings(store).ComportSetting();
    if (setting.empty()) return "COM1";
    const QString s = QString::fromStdString(setting);
    bool number = false;
    const int n = s.toInt(&number);
    return number && n >= 1 && n <= 16 ? "COM" + QString::number(n) : s;
}

// The text box ends a line at a LF; the CR before it would make a second line break.
QString Shown(std::string_view utf8) {
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    s.remove('\r');
    return s;
}

QFont CourierFont(int points) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(points);
    return f;
}

}  // namespace

FrmEreignisspeicherExpert::FrmEreignisspeicherExpert(std::unique_ptr<service::BytePort> p,
                                                     QWidget* parent)
    : QWidget(parent, Qt::Window), port(std::move(p)) {
    // Without an injected port, the Qt serial port is used, so every later call can dereference
    // port.
    if (!port) port = std::make_unique<QtBytePort>();
    setWindowTitle(Text(1199));
    auto* v = new QVBoxLayout(this);
    auto* instruction = new QLabel(Text(1205), this);
    instruction->setWordWrap(true);
    v->addWidget(instruction);

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(Text(1198), this));
    port_ = new QComboBox(this);
    for (const std::string& n : service::CapturePortNames())
        port_->addItem(QString::fromStdString(n));
    // A USB adapter or a pseudo-terminal is typed as its device path.
    port_->setEditable(true);
    port_->setCurrentText(PresetPort());
    settings->addWidget(port_);
    settings->addWidget(new QLabel(Text(1209), this));
    baud_ = new QComboBox(this);
    for (const std::string& b : service::CaptureBaudTexts())
        baud_->addItem(QString::fromStdString(b));
    baud_->setCurrentText("9600");
    settings->addWidget(baud_);
    start_ = new QPushButton(Text(1194), this);
    settings->addWidget(start_);
    settings->addStretch();
    settings->addWidget(new QLabel(Text(1204), this));
    view_ = new QComboBox(this);
    view_->addItems({Text(1200), Text(1201)});
    // Index 1 is preselected; the view choice stays disabled until Start has opened the port.
    view_->setCurrentIndex(1);
    view_->setEnabled(false);  // until a capture has been started
    settings->addWidget(view_);
    v->addLayout(settings);

    auto* memory = new QGroupBox(Text(1206), this);
    auto* mv = new QVBoxLayout(memory);
    text_ = new QPlainTextEdit(memory);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(CourierFont(9));
    mv->addWidget(text_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(Text(1207), memory));
    events_ = new QLabel(memory);
    countRow->addWidget(events_);
    countRow->addStretch();
    mv->addLayout(countRow);
    v->addWidget(memory, 3);

    auto* filter = new QGroupBox(Text(1202), this);
    auto* fg = new QGridLayout(filter);
    fg->addWidget(new QLabel(Text(1203), filter), 0, 0);
    search_ = new QLineEdit(filter);
    fg->addWidget(search_, 0, 1);
    auto* filterButton = new QPushButton("Filtern", filter);
    fg->addWidget(filterButton, 0, 2);
    filterList_ = new QListWidget(filter);
    filterList_->setFont(CourierFont(8));
    fg->addWidget(filterList_, 1, 0, 1, 3);
    fg->addWidget(new QLabel(Text(1208), filter), 2, 0);
    found_ = new QLabel(filter);
    fg->addWidget(found_, 2, 1);
    v->addWidget(filter, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(Text(1196), this);
    auto* cancel = new QPushButton(Text(1197), this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    resize(760, 640);

    connect(start_, &QPushButton::clicked, this, &FrmEreignisspeicherExpert::Start);
    // Switching the view rebuilds the whole text from capture_ and puts the caret at the start,
    // not the end.
    connect(view_, &QComboBox::currentIndexChanged, this, [this](int index) {
        capture_.SetView(index);
        ShowView(false);
    });
    connect(filterButton, &QPushButton::clicked, this, &FrmEreignisspeicherExpert::Filter);
    connect(search_, &QLineEdit::returnPressed, this, &FrmEreignisspeicherExpert::Filter);
    connect(filterList_, &QListWidget::itemClicked, this, &FrmEreignisspeicherExpert::JumpToEntry);
    connect(save, &QPushButton::clicked, this, &FrmEreignisspeicherExpert::OpenSave);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Wired last, after every widget ReadPort touches exists.
    port->onReadyRead = [this] { ReadPort(); };
}

FrmEreignisspeicherExpert::~FrmEreignisspeicherExpert() {
    // The callback captures this, so it is cleared before the port is closed and no read reaches a
    // window being destroyed.
    port->onReadyRead = nullptr;
    port->Close();
}

// A failed open shows the port's error text and leaves port, baud and start enabled for another
// try; a successful open locks them for the rest of the window's life and only enables the view
// choice.
void FrmEreignisspeicherExpert::Start() {
    std::string error;
    const std::string device = service::CaptureDevice(port_->currentText().trimmed().toStdString());
    if (!port->Open(device, service::CaptureBaud(baud_->currentText().toStdString()), error)) {
        RecordPrompts::message(this, Text(1121) + "\n" + QString::fromStdString(error));
        return;
    }
    start_->setEnabled(false);
    port_->setEnabled(false);
    baud_->setEnabled(false);
    view_->setEnabled(true);
}

void FrmEreignisspeicherExpert::ReadPort() {
    std::string bytes;
    // A failed read or an empty read changes nothing.
    if (!port->ReadAll(bytes) || bytes.empty()) return;
    // The old length of the view text, in bytes, marks where the new part begins.
    const size_t before = capture_.ViewText().size();
    capture_.Append(bytes);
    // In view 1, if the view text did not get shorter, only the tail past the old length is
    // inserted, e.g. 100 bytes before and 120 after inserts bytes 100 to 119; otherwise, or in the
    // other view, the whole text is replaced.
    if (capture_.View() == 1 && capture_.ViewText().size() >= before) {
        QTextCursor c = text_->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(Shown(std::string_view(capture_.ViewText()).substr(before)));
        text_->setTextCursor(c);
    } else {
        text_->setPlainText(Shown(capture_.ViewText()));
    }
    text_->moveCursor(QTextCursor::End);
    const auto n = capture_.EventCount();
    // No count known yet shows an empty label instead of 0.
    events_->setText(n ? QString::number(*n) : QString());
}

void FrmEreignisspeicherExpert::ShowView(bool caretToEnd) {
    text_->setPlainText(Shown(capture_.ViewText()));
    text_->moveCursor(caretToEnd ? QTextCursor::End : QTextCursor::Start);
    const auto n = capture_.EventCount();
    events_->setText(n ? QString::number(*n) : QString());
}

// The list rows are in the same order as FilterResult, which JumpToEntry relies on to pick the hit
// by row.
void FrmEreignisspeicherExpert::Filter() {
    capture_.Filter(search_->text().toStdString());
    filterList_->clear();
    for (const service::FilterEntry& e : capture_.FilterResult()) {
        filterList_->addItem(QString::fromStdString(e.text));
    }
    found_->setText(QString::number(capture_.FilterResult().size()));
}

void FrmEreignisspeicherExpert::JumpToEntry() {
    const auto& hits = capture_.FilterResult();
    if (hits.empty()) return;
    int row = filterList_->currentRow();
    // No current row, or one outside the hits, falls back to the first hit.
    if (row < 0 || row >= static_cast<int>(hits.size())) row = 0;
    const service::FilterEntry& e = hits[static_cast<size_t>(row)];
    // The view holds the text as QString without CRs: positions count in UTF-16 units.
    const std::string& utf8 = capture_.ViewText();
    // e.start is a byte offset into the UTF-8 view text; decoding that prefix gives UTF-16 units,
    // and each CR that Shown removed is subtracted. Example: prefix "Ä\r\nB" is 5 bytes, decodes
    // to 4 units, minus 1 CR gives position 3.
    const QString before = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(e.start));
    const int start = static_cast<int>(before.size() - before.count('\r'));
    const int length = static_cast<int>(
        QString::fromUtf8(utf8.data() + e.start, static_cast<qsizetype>(e.length)).size());
    // A selection that would run past the document leaves the text box unchanged.
    if (start + length > text_->document()->characterCount()) return;
    QTextCursor c(text_->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    text_->setTextCursor(c);
    text_->setFocus();
}

void FrmEreignisspeicherExpert::OpenSave() {
    // exec blocks until the dialog closes, so the window reference it holds stays valid.
    FrmSaveEvent dialog(*this, this);
    dialog.exec();
}

namespace {
// Shared by both saves: a fixed-width font, the text split at line feeds, and the standard record
// folder as the proposal.
RecordSave CaptureSave() {
    RecordSave how;
    how.title = Text(620);
    how.proposed = RecordStandardFolder();
    how.monospace = true;
    how.splitAtLineFeeds = true;
    return how;
}
// The saved head carries today's date text and the version text.
service::SaveHead Head() { return {TodayText(), VersionText()}; }
}  // namespace

bool FrmEreignisspeicherExpert::SaveCapture() {
    // SaveRecordText gets the text built with the head and the plain view text.
    return SaveRecordText(this, CaptureSave(), service::CaptureSaveText(capture_, Head()),
                          capture_.ViewText());
}

bool FrmEreignisspeicherExpert::SaveFilter() {
    // With no filter hits nothing is saved; the false result keeps the save dialog open.
    if (capture_.FilterResult().empty()) return false;
    return SaveRecordText(this, CaptureSave(), service::FilterSaveText(capture_, Head()),
                          service::FilterPlainText(capture_));
}

void FrmEreignisspeicherExpert::closeEvent(QCloseEvent* e) {
    // Closing the window stops the capture; the destructor closes the port again.
    port->Close();
    QWidget::closeEvent(e);
}

FrmSaveEvent::FrmSaveEvent(FrmEreignisspeicherExpert& window, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(1196));
    auto* h = new QHBoxLayout(this);
    capture_ = new QPushButton(Text(1206), this);
    filter_ = new QPushButton(Text(1202), this);
    auto* cancel = new QPushButton(Text(1197), this);
    for (QPushButton* b : {capture_, filter_, cancel}) h->addWidget(b);
    // The dialog closes only when the save reports success; a cancelled or failed save leaves it
    // open for another choice.
    connect(capture_, &QPushButton::clicked, this, [this, &window] {
        if (window.SaveCapture()) accept();
    });
    connect(filter_, &QPushButton::clicked, this, [this, &window] {
        if (window.SaveFilter()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace merlux
