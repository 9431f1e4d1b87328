/*
 * Runs one customer-text dialog over a CustomerTextSession: it opens the session for an address,
 * shows the text that comes back through onTextRead, keeps a count of the characters still free,
 * and writes the field's text back when asked. The address kind picks the captions, the title and
 * whether F1 shows help.
 */
#include "app/service/FrmKundenText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"

namespace merlux {

FrmKundenText::FrmKundenText(link::PanelLink& link, const service::CustomerTextAddress& address,
                             const QString& label, QWidget* parent)
    : QDialog(parent), session_(std::make_unique<service::CustomerTextSession>(link)) {
    const service::CustomerTextCaptions c = service::CaptionsOf(address.kind);
    // Control and alarm devices count as outputs: their title starts with the address's shown
    // text, and the field takes focus once the text arrives.
    const bool output = address.kind == service::CustomerTextKind::Control ||
                        address.kind == service::CustomerTextKind::Alarm;
    setWindowTitle(output ? QString::fromStdString(address.shown) + " " + Text(c.caption)
                          : Text(c.caption));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(Text(c.caption), this));
    v->addWidget(new QLabel(label, this));
    auto* row = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setMaxLength(service::kCustomerTextLength);
    // Wide enough for 42 'M' characters, whatever the font.
    text_->setMinimumWidth(text_->fontMetrics().horizontalAdvance(QString(42, 'M')));
    // Starts at the full length, since the field is empty until the read answer arrives.
    remaining_ = new QLabel(QString::number(service::kCustomerTextLength), this);
    row->addWidget(text_, 1);
    row->addWidget(remaining_);
    v->addLayout(row);
    auto* buttons = new QHBoxLayout;
    write_ = new QPushButton(Text(c.write), this);
    auto* ok = new QPushButton(Text(c.ok), this);
    buttons->addStretch();
    buttons->addWidget(write_);
    buttons->addWidget(ok);
    v->addLayout(buttons);

    connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) {
        remaining_->setText(QString::number(service::CustomerTextRemaining(t.toStdString())));
    });
    connect(write_, &QPushButton::clicked, this, &FrmKundenText::Write);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The read text is fully selected so typing replaces it; for a group, the tree node text is
    // also handed to onGroupNodeText if one is set.
    session_->onTextRead = [this, output](const std::string& t) {
        text_->setText(QString::fromStdString(t));
        text_->selectAll();
        if (output) text_->setFocus();
        const service::CustomerTextAddress& a = session_->Address();
        if (a.kind == service::CustomerTextKind::Group && onGroupNodeText) {
            onGroupNodeText(QString::fromStdString(service::GroupNodeText(a.shownGroup, t)));
        }
    };
    // Opened only after onTextRead is in place, so the first answer finds its handler.
    session_->Open(address);
}

FrmKundenText::~FrmKundenText() = default;

void FrmKundenText::Write() { session_->Write(text_->text().toStdString()); }

void FrmKundenText::keyPressEvent(QKeyEvent* e) {
    const auto kind = session_->Address().kind;
    // F1 shows help only for element and group texts; for the other kinds, and for every other
    // key, the key goes to QDialog.
    if (e->key() == Qt::Key_F1 &&
        (kind == service::CustomerTextKind::Element || kind == service::CustomerTextKind::Group)) {
        ShowHelpTopic("Kundentexte.html", this);
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace merlux
