/*
 * Sends every message box through one place. Each call emits shown first. With recording on, the
 * message is kept instead of shown. Show waits in a modal box, Notify leaves a non-modal box that
 * deletes itself on close, and Ask returns the stored answer while recording.
 */
#include "app/MessageSink.h"

#include <QMessageBox>

namespace merlux {

void MessageSink::Show(QWidget* parent, const QString& text, Kind kind, const QString& caption) {
    const QString title = caption.isEmpty() ? QStringLiteral("Merlux") : caption;
    emit shown(text);
    if (recording_) {
        // Records the title with the "Merlux" default applied, whereas Notify and Ask record the
        // caption exactly as given.
        recorded_.push_back({kind, title, text});
        qInfo("%s", qPrintable(text));
        return;
    }
    if (kind == Kind::Warning) {
        QMessageBox::warning(parent, title, text);
    } else {
        QMessageBox::information(parent, title, text);
    }
}

void MessageSink::Notify(QWidget* parent, const QString& text, Kind kind, const QString& caption,
                         const QString& objectName) {
    emit shown(text);
    if (recording_) {
        recorded_.push_back({kind, caption, text});
        return;
    }
    auto* box =
        new QMessageBox(kind == Kind::Warning ? QMessageBox::Warning : QMessageBox::Information,
                        caption, text, QMessageBox::Ok, parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

bool MessageSink::Ask(QWidget* parent, const QString& caption, const QString& text) {
    emit shown(text);
    if (recording_) {
        recorded_.push_back({Kind::Question, caption, text});
        return answer_;
    }
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void MessageSink::SetRecording(bool on, bool answer) {
    recording_ = on;
    answer_ = answer;
}

// Empties the record, so two calls in a row give the second one nothing already taken.
QStringList MessageSink::TakeTexts() {
    QStringList texts;
    for (const Message& m : recorded_) texts << m.text;
    recorded_.clear();
    return texts;
}

MessageSink& Messages() {
    static MessageSink sink;
    return sink;
}

}  // namespace merlux
