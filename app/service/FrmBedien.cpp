/*
 * Builds the remote operating panel window on a service::OperatingPanel and keeps it in step with
 * the panel. The constructor lays out the front (LED field, display, keys, printer box) and the
 * hidden lower part, subscribes to the panel, and then reads the panel's current access state,
 * status line, LEDs and printer capture once. After that, the panel's view callbacks update the
 * LEDs, status line, key switch and both text boxes. Clicks on keys, the key switch, the colour
 * options and the capture box go back to the panel. FrmBedienHost supplies the processor version,
 * the save prompt and the owner used for "always in front".
 */
#include "app/service/FrmBedien.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/service/PanelParts.h"
#include "app/widgets/DisplayWidget.h"
#include "app/widgets/LangQt.h"
#include "base/Files.h"
#include "base/Rtf.h"
#include "service/DisplayRenderer.h"

namespace merlux {
namespace {

using service::AccessState;

// Unpacks a 0xRRGGBB value. For example, 0xC43028 gives red 196, green 48 and blue 40.
QColor Colour(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Key face colours: grey for the message keys and keypad, dark for the soft keys, yellow and red
// for the panel's own keys on the right.
const QColor kKeyGrey(214, 214, 208);
const QColor kKeyDark(96, 100, 108);
const QColor kKeyRed(196, 48, 40);
const QColor kKeyYellow(236, 200, 60);

// The housing of the front: a warm grey plate with a darker rim.
class FrontPlate : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Paints a top-to-bottom gradient inside a 2-pixel rim. The rectangle is inset by one pixel so
    // the pen is not clipped at the widget's edge.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(226, 224, 218));
        g.setColorAt(1, QColor(196, 194, 188));
        p.setBrush(g);
        p.setPen(QPen(QColor(120, 118, 112), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
};

// A read-only box that takes no typing and no paste, whatever the platform's editor does.
class ReadOnlyBox : public QPlainTextEdit {
  public:
    // Mouse and keyboard selection stay on so the text can still be selected and copied.
    explicit ReadOnlyBox(QWidget* parent) : QPlainTextEdit(parent) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }

  protected:
    // Only key presses matching Copy or Select All reach the editor. Every other key is dropped,
    // including typing, deletion and cut.
    void keyPressEvent(QKeyEvent* e) override {
        // Copying and moving the caret stay possible; nothing that would edit.
        if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
            QPlainTextEdit::keyPressEvent(e);
        }
    }
    // Left empty so that pasting or dropping inserts nothing.
    void insertFromMimeData(const QMimeData*) override {}
};

// Inserts at the end whatever the user's caret or selection was, then moves the caret there and
// scrolls so the newest text stays in view.
void Append(QPlainTextEdit* box, const QString& text) {
    QTextCursor c = box->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    box->setTextCursor(c);
    box->ensureCursorVisible();
}

}  // namespace

FrmBedien::FrmBedien(service::OperatingPanel& panel, FrmBedienHost host)
    : QWidget(nullptr, Qt::Window), panel_(panel), host_(std::move(host)) {
    setObjectName("FrmBedien");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Text(267));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->addWidget(BuildFront());
    lower_ = BuildLower();
    // The lower part starts hidden. "Edit" shows and hides it through ToggleEdit.
    lower_->hide();
    v->addWidget(lower_);
    // With a fixed-size constraint the window takes its layout's size hint, so showing or hiding
    // the lower part grows or shrinks the window.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // After subscribing, the current states are read once here so the window shows them without
    // waiting for the first change callbacks.
    panel_.Subscribe(this);
    display_->RenderNow();
    AccessChanged(panel_.Access());
    ShowStatus(panel_.StatusLineAtOpen());
    LedsChanged(panel_.Leds());
    CpuVersionChanged();
    // A version request is sent only when the host can report the version and can request it, and
    // the reported version is unknown. The label changes when the host later calls
    // CpuVersionChanged.
    if (host_.cpuVersion && service::VersionUnknown(host_.cpuVersion()) && host_.requestVersion) {
        host_.requestVersion();
    }
    // The printer box starts with the panel's captured printer output. The caret is put at the end
    // so later output follows on.
    printerBox_->setPlainText(QString::fromStdString(panel_.PrinterCapture()));
    printerBox_->moveCursor(QTextCursor::End);
}

// Unsubscribing stops the panel from calling back into a window that is being destroyed.
FrmBedien::~FrmBedien() { panel_.Unsubscribe(this); }

// Each dot is stored in leds_ at index number−1, so the table's numbers must run from 1 to
// kLedCount. Fire LEDs go in pairs into a horizontal layout in column 0, with the pair's caption
// in column 1. Each other LED sits right-aligned in column 0 or 2, with its caption in the next
// column.
QWidget* FrmBedien::BuildLedField() {
    auto* field = new QWidget(this);
    auto* g = new QGridLayout(field);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(6);
    // Caption text 0 gives an empty label. Captions are one point smaller and wrap within a fixed
    // 78-pixel width so the columns line up.
    auto caption = [&](int text) {
        auto* l = new QLabel(text ? Text(text) : QString(), field);
        l->setWordWrap(true);
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() - 1);
        l->setFont(f);
        l->setFixedWidth(78);
        return l;
    };
    for (const service::LedInfo& info : service::LedTable()) {
        const QColor c = Colour(static_cast<uint32_t>(info.colour));
        const bool fire = info.number <= 4;
        auto* dot = new LedDot(c, fire, field);
        dot->setObjectName(QString("Led%1").arg(info.number));
        leds_[static_cast<size_t>(info.number - 1)] = dot;
        int row = 0, col = 0;
        if (fire) {
            // LED 1 goes to row 0 column 0, LED 2 to row 0 column 1, LED 3 to row 1 column 0 and
            // LED 4 to row 1 column 1.
            row = info.number <= 2 ? 0 : 1;
            col = (info.number % 2 == 1) ? 0 : 1;
        } else {
            row = 2 + (info.number - 5) / 2;
            // Odd numbers go left and even numbers right. For example, LED 5 goes to row 2 column
            // 0 and LED 6 to row 2 column 2.
            col = (info.number % 2 == 1) ? 0 : 2;
        }
        if (fire) {
            // The first fire LED of a row creates that row's pair layout in column 0. The second
            // finds the layout again through itemAtPosition.
            auto* pair = g->itemAtPosition(row, 0) ? nullptr : new QHBoxLayout;
            if (pair) {
                pair->setSpacing(3);
                g->addLayout(pair, row, 0);
            } else {
                pair = static_cast<QHBoxLayout*>(g->itemAtPosition(row, 0)->layout());
            }
            pair->addWidget(dot);
            // The even LED completes the pair: a stretch pushes both dots left and its caption
            // goes to column 1. The odd fire LED's caption text is therefore never shown.
            if (col == 1) {
                pair->addStretch(1);
                g->addWidget(caption(info.captionText), row, 1);
            }
        } else {
            g->addWidget(dot, row, col, Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(caption(info.captionText), row, col + 1);
        }
    }
    return field;
}

QWidget* FrmBedien::BuildFront() {
    auto* front = new FrontPlate(this);
    front->setObjectName("Front");
    auto* h = new QHBoxLayout(front);
    h->setContentsMargins(14, 14, 14, 14);
    h->setSpacing(16);

    // Names the key "Key" plus its code as two hex digits, then upper-cases the whole name: 0x4B
    // gives "KEY4B". The key is recorded in keys_ under its code, and each click sends that code
    // to the panel.
    auto key = [&](uint8_t code, int text, QColor face, QWidget* parent) {
        auto* k = new PanelKey(text ? Text(text) : QString(), face, parent);
        k->setObjectName(QString("Key%1").arg(code, 2, 16, QChar('0')).toUpper());
        keys_[code] = k;
        connect(k, &QAbstractButton::clicked, this, [this, code] { panel_.PressKey(code); });
        return k;
    };

    // Left: the LED field.
    h->addWidget(BuildLedField(), 0, Qt::AlignTop);

    // Centre: display with its status line, soft keys, version, message keys, printer box.
    auto* centre = new QVBoxLayout;
    auto* bezel = new QWidget(front);
    bezel->setStyleSheet("background: rgb(40,40,44); border-radius: 6px;");
    auto* bz = new QVBoxLayout(bezel);
    bz->setContentsMargins(8, 8, 8, 8);
    display_ = new DisplayWidget(panel_, 2.0, bezel);
    display_->setObjectName("Display");
    // Each side is the unit count divided by 15 and then scaled by 3/2, with integer division at
    // each step. A height of 2565 units would give 171 and then 256 pixels.
    display_->setFixedSize(service::kDisplayWidth / 15 * 3 / 2,
                           service::kDisplayHeight / 15 * 3 / 2);
    // The filter lets eventFilter place the status line again whenever the display is resized.
    display_->installEventFilter(this);
    bz->addWidget(display_);
    // The status line is a child label lying over the display. It stays hidden until ShowStatus
    // gets a visible line.
    status_ = new QLabel(display_);
    status_->setObjectName("StatusLine");
    status_->hide();
    centre->addWidget(bezel, 0, Qt::AlignHCenter);
    auto* soft = new QHBoxLayout;
    // Five soft keys without captions, codes 0x43 to 0x47, from left to right.
    for (uint8_t code = 0x43; code <= 0x47; ++code) {
        PanelKey* k = key(code, 0, kKeyDark, front);
        k->setFixedSize(62, 24);
        soft->addWidget(k);
    }
    centre->addLayout(soft);
    version_ = new QLabel(front);
    version_->setObjectName("Version");
    centre->addWidget(version_);
    auto* messages = new QHBoxLayout;
    // The message keys appear left to right in the order 0x4B, 0x4A, 0x4D.
    for (auto [code, text] : {std::pair<uint8_t, int>{0x4B, 278}, {0x4A, 279}, {0x4D, 280}}) {
        PanelKey* k = key(code, text, kKeyGrey, front);
        k->setFixedSize(96, 40);
        messages->addWidget(k);
    }
    messages->addStretch(1);
    centre->addLayout(messages);
    printerBox_ = new ReadOnlyBox(front);
    printerBox_->setObjectName("PrinterBox");
    QFont mono(service::kDisplayFace);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(8);
    printerBox_->setFont(mono);
    printerBox_->setFixedHeight(90);
    centre->addWidget(printerBox_);
    h->addLayout(centre);

    // Right: the panel's own keys, the key switch, the keypad, the window keys.
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    // The four right-hand keys are created first. They are then sized and laid out from keys_ in
    // the order 0x40, 0x41, 0x4C, 0x42.
    key(0x40, 281, kKeyYellow, front);
    key(0x41, 282, kKeyYellow, front);
    key(0x4C, 0, kKeyGrey, front);
    key(0x42, 283, kKeyRed, front);
    for (uint8_t code : {0x40, 0x41, 0x4C, 0x42}) {
        keys_[code]->setFixedSize(120, 38);
        right->addWidget(keys_[code]);
    }
    auto* sw = new QHBoxLayout;
    switch_ = new KeySwitch(front);
    switch_->setObjectName("KeySwitch");
    // A click only asks the panel to toggle. The switch picture and its label change when the
    // panel reports the new state through AccessChanged.
    connect(switch_, &QAbstractButton::clicked, this, [this] { panel_.ToggleKeySwitch(); });
    switchLabel_ = new QLabel(front);
    switchLabel_->setObjectName("SwitchLabel");
    sw->addWidget(switch_);
    sw->addWidget(switchLabel_);
    right->addLayout(sw);
    auto* pad = new QGridLayout;
    pad->setSpacing(4);
    // Digits 1 to 9 use their ASCII codes 0x31 to 0x39 and fill a 3×3 grid; for example, 5 goes to
    // row 1 column 1. Row 3 holds 0 (0x30), 0x49 and 0x48.
    for (int d = 1; d <= 9; ++d) {
        PanelKey* k = key(static_cast<uint8_t>('0' + d), 0, kKeyGrey, front);
        k->setText(QString::number(d));
        k->setFixedSize(36, 30);
        pad->addWidget(k, (d - 1) / 3, (d - 1) % 3);
    }
    // Zero is created before the loop, and the loop reuses it. This avoids a second key with code
    // 0x30, which would replace the first in keys_.
    PanelKey* zero = key(0x30, 0, kKeyGrey, front);
    zero->setText("0");
    for (auto [code, col] : {std::pair<uint8_t, int>{0x30, 0}, {0x49, 1}, {0x48, 2}}) {
        PanelKey* k = code == 0x30 ? zero : key(code, 0, kKeyGrey, front);
        k->setFixedSize(36, 30);
        pad->addWidget(k, 3, col);
    }
    right->addLayout(pad);
    right->addStretch(1);
    auto window = [&](int text, const char* name) {
        auto* b = new QPushButton(Text(text), front);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        right->addWidget(b);
        return b;
    };
    connect(window(286, "Edit"), &QPushButton::clicked, this, &FrmBedien::ToggleEdit);
    // Because of WA_DeleteOnClose, closing deletes the window, and the destructor then
    // unsubscribes it.
    connect(window(287, "Schliessen"), &QPushButton::clicked, this, &QWidget::close);
    connect(window(288, "DruckerSpeichern"), &QPushButton::clicked, this,
            [this] { SavePrinterOutput(); });
    h->addLayout(right);
    return front;
}

// The error-listing group on the left takes the spare width (stretch 1). The scheme, text-colour
// and "always in front" options stack on the right.
QWidget* FrmBedien::BuildLower() {
    auto* lower = new QWidget(this);
    lower->setObjectName("Lower");
    auto* h = new QHBoxLayout(lower);
    h->setContentsMargins(0, 6, 0, 0);

    auto* errors = new QGroupBox(Text(290), lower);
    auto* ev = new QVBoxLayout(errors);
    auto* note = new QLabel(Text(289), errors);
    note->setWordWrap(true);
    ev->addWidget(note);
    errorBox_ = new ReadOnlyBox(errors);
    errorBox_->setObjectName("ErrorListingBox");
    QFont mono(service::kDisplayFace);
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPointSize(8);
    errorBox_->setFont(mono);
    errorBox_->setMinimumSize(360, 180);
    ev->addWidget(errorBox_);
    auto* row = new QHBoxLayout;
    capture_ = new QCheckBox(Text(291), errors);
    capture_->setObjectName("CaptureErrorListing");
    // Starts from the panel's setting. Each toggle tells the panel whether to capture the error
    // listing.
    capture_->setChecked(panel_.CaptureErrorListing());
    connect(capture_, &QCheckBox::toggled, this,
            [this](bool on) { panel_.SetCaptureErrorListing(on); });
    row->addWidget(capture_);
    row->addStretch(1);
    auto* save = new QPushButton(Text(302), errors);
    save->setObjectName("SpeichernUnter");
    connect(save, &QPushButton::clicked, this, [this] { SaveErrorListing(); });
    auto* clear = new QPushButton(Text(303), errors);
    clear->setObjectName("Loeschen");
    // Clear only empties the box. The panel is not told.
    connect(clear, &QPushButton::clicked, errorBox_, &QPlainTextEdit::clear);
    row->addWidget(save);
    row->addWidget(clear);
    ev->addLayout(row);
    h->addWidget(errors, 1);

    auto* options = new QVBoxLayout;
    auto* schemeBox = new QGroupBox(Text(292), lower);
    auto* sv = new QVBoxLayout(schemeBox);
    // schemes_ has five slots indexed by number−1, so scheme numbers must run from 1 to 5. The
    // button matching the panel's current scheme starts checked.
    for (const service::ColourScheme& s : service::ColourSchemes()) {
        auto* r = new QRadioButton(Text(s.captionText), schemeBox);
        r->setObjectName(QString("Scheme%1").arg(s.number));
        r->setChecked(panel_.Colours().scheme == s.number);
        schemes_[static_cast<size_t>(s.number - 1)] = r;
        // The choice goes to the panel first. The host then gets the colours the panel now holds,
        // not the raw scheme number.
        connect(r, &QRadioButton::clicked, this, [this, n = s.number] {
            panel_.ChooseScheme(n);
            if (host_.coloursChosen) host_.coloursChosen(panel_.Colours());
        });
        sv->addWidget(r);
    }
    options->addWidget(schemeBox);
    auto* textBox = new QGroupBox(Text(298), lower);
    auto* tv = new QVBoxLayout(textBox);
    black_ = new QRadioButton(Text(299), textBox);
    white_ = new QRadioButton(Text(300), textBox);
    black_->setObjectName("TextBlack");
    white_->setObjectName("TextWhite");
    (panel_.Colours().text == 0xFFFFFF ? white_ : black_)->setChecked(true);
    for (QRadioButton* r : {black_, white_}) {
        connect(r, &QRadioButton::clicked, this, [this, r] {
            // true selects white text and false selects black.
            panel_.ChooseTextColour(r == white_);
            if (host_.coloursChosen) host_.coloursChosen(panel_.Colours());
        });
        tv->addWidget(r);
    }
    options->addWidget(textBox);
    inFront_ = new QCheckBox(Text(301), lower);
    inFront_->setObjectName("AlwaysInFront");
    connect(inFront_, &QCheckBox::toggled, this, &FrmBedien::SetAlwaysInFront);
    options->addWidget(inFront_);
    options->addStretch(1);
    h->addLayout(options);
    return lower;
}

// Returns null for a code that has no key.
PanelKey* FrmBedien::Key(uint8_t code) const {
    auto it = keys_.find(code);
    return it == keys_.end() ? nullptr : it->second;
}

bool FrmBedien::Expanded() const { return lower_->isVisible(); }

// adjustSize makes the fixed-size window take the new height at once.
void FrmBedien::ToggleEdit() {
    lower_->setVisible(!lower_->isVisible());
    adjustSize();
}

// The label shows the caption alone when the host gives no cpuVersion callback.
void FrmBedien::CpuVersionChanged() {
    version_->setText(Text(614) +
                      QString::fromStdString(host_.cpuVersion ? host_.cpuVersion() : ""));
}

// Every event is passed on; the filter never consumes one.
bool FrmBedien::eventFilter(QObject* watched, QEvent* event) {
    if (watched == display_ && event->type() == QEvent::Resize) PlaceStatusLine();
    return QWidget::eventFilter(watched, event);
}

// The status line covers the bottom 300 units of kDisplayHeight, scaled to the widget's pixel
// height. For a 256-pixel display that is 256*300/2565 = 29 pixels, after integer division.
void FrmBedien::PlaceStatusLine() {
    // The last 300 of the display's 2565 units.
    const int h = display_->height() * 300 / service::kDisplayHeight;
    status_->setGeometry(0, display_->height() - h, display_->width(), h);
}

// A hidden line leaves the old text and style in place. A visible line gets its background from
// the panel's text colour and its text colour from the line's own colour.
void FrmBedien::ShowStatus(const service::StatusLine& s) {
    status_->setVisible(s.visible);
    if (!s.visible) return;
    status_->setText(QString::fromStdString(s.text));
    QFont f(service::kDisplayFace);
    f.setPointSize(8);
    status_->setFont(f);
    const QColor bg = Colour(panel_.Colours().text), fg = Colour(s.colour);
    status_->setStyleSheet(
        QString("background: %1; color: %2; padding-left: 4px;").arg(bg.name(), fg.name()));
    PlaceStatusLine();
}

// State index i drives LED number i+1, matching how leds_ was filled.
void FrmBedien::LedsChanged(const service::LedStates& s) {
    for (int i = 0; i < service::kLedCount; ++i) leds_[static_cast<size_t>(i)]->SetLit(s[i]);
}

void FrmBedien::StatusLineChanged(const service::StatusLine& s) { ShowStatus(s); }

// Any state other than Unlocked shows as locked.
void FrmBedien::AccessChanged(AccessState a) {
    const bool unlocked = a == AccessState::Unlocked;
    switch_->SetUnlocked(unlocked);
    switchLabel_->setText(Text(unlocked ? 284 : 285));
}

void FrmBedien::ErrorListingAppended(const std::string& lines) {
    Append(errorBox_, QString::fromStdString(lines));
}

void FrmBedien::PrinterTextAppended(const std::string& text) {
    Append(printerBox_, QString::fromStdString(text));
}

// Re-parenting hides a widget, so the window is moved back to its old position and shown again.
void FrmBedien::SetAlwaysInFront(bool on) {
    // Owned by the main window it stays in front of it; unowned it is a window of its own.
    const QPoint at = pos();
    setParent(on ? host_.owner : nullptr, Qt::Window);
    move(at);
    show();
}

// The host's askSaveFile replaces the file dialog when one is set. An empty path means the user
// cancelled, and nothing is written. Success means WriteFileAtomically returned an empty string.
bool FrmBedien::SaveBox(QPlainTextEdit* box, const QString& title, const QString& proposed) {
    auto ask =
        host_.askSaveFile ? host_.askSaveFile : [this](const QString& t, const QString& name) {
            return QFileDialog::getSaveFileName(this, t, name, "RTF-Text(*.RTF) (*.rtf)");
        };
    const QString path = ask(title, proposed);
    if (path.isEmpty()) return false;
    const std::string rtf = RtfDocument(box->toPlainText().toStdString(), {"Courier New", 20});
    return WriteFileAtomically(path.toStdString(), rtf).empty();
}

bool FrmBedien::SaveErrorListing() {
    // The system's short date format may contain slashes, which are replaced by dots in the
    // proposed name.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    QString name = Text(305) + " vom " + date + ".rtf";
    name.replace('/', '.');  // a date with slashes would name a folder
    return SaveBox(errorBox_, Text(304), name);
}

bool FrmBedien::SavePrinterOutput() { return SaveBox(printerBox_, Text(288), "Drucker.rtf"); }

}  // namespace merlux
