/*
 * Builds the frame every data window shares: a toolbar whose close action closes the window, a
 * body layout the subclass fills, and a button row that AddButton appends to after a leading
 * stretch, so the buttons sit right-aligned. ShowMessage emits messageShown before the box is
 * shown. The print button asks for the print selection only when something is connected to
 * printRequested.
 */
#include "app/data/DataWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QToolBar>

#include "app/MessageSink.h"
#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"

namespace merlux {

DataWindow::DataWindow(const QString& objectName, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(objectName);
    // Closing does not delete the window by itself; WindowRegistry::Open turns deletion on for
    // each window it builds.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName("commandBar");
    QAction* close = bar->addAction(TextOr(200, "Schließen"));
    close->setObjectName("closeCommand");
    connect(close, &QAction::triggered, this, &QWidget::close);
    outer->addWidget(bar);
    body_ = new QVBoxLayout;
    outer->addLayout(body_, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    outer->addLayout(buttons_);
}

// The qualified name reaches the free function; unqualified, the call would find this static
// member again.
QString DataWindow::TextOr(int n, const QString& fallback) { return merlux::TextOr(n, fallback); }

void DataWindow::SetCaption(int n, const QString& fallback) { setWindowTitle(TextOr(n, fallback)); }

QPushButton* DataWindow::AddButton(int n, const QString& fallback) {
    auto* b = new QPushButton(TextOr(n, fallback), this);
    buttons_->addWidget(b);
    return b;
}

QPushButton* DataWindow::AddLaterButton(int n, const QString& fallback) {
    QPushButton* b = AddButton(n, fallback);
    connect(b, &QPushButton::clicked, this, [this, b] { NotAvailableYet(b->text()); });
    return b;
}

QPushButton* DataWindow::AddPrintButton(int n, const QString& fallback, shell::PrintPreset preset) {
    QPushButton* b = AddButton(n, fallback);
    connect(b, &QPushButton::clicked, this, [this, b, preset] {
        // With no receiver, for example a window built outside DataWindows::Make, the button
        // reports the function as missing instead of emitting a signal nobody hears.
        if (!isSignalConnected(QMetaMethod::fromSignal(&DataWindow::printRequested))) {
            return NotAvailableYet(b->text());
        }
        emit printRequested(preset);
    });
    return b;
}

void DataWindow::ShowMessage(const QString& text) {
    emit messageShown(text);
    Messages().Show(this, text);
}

void DataWindow::NotAvailableYet(const QString& what) {
    ShowMessage(what + QString::fromUtf8(": Diese Funktion steht in dieser Version noch nicht zur "
                                         "Verfügung."));
}

void DataWindow::keyPressEvent(QKeyEvent* event) {
    // With no topic set, F1 falls through to QWidget like any other key.
    if (event->key() == Qt::Key_F1 && !helpTopic_.isEmpty()) {
        ShowHelpTopic(helpTopic_, this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace merlux
