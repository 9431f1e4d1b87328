// Where the program's message boxes go. The program shows them; the widget tests switch
// the sink to recording, read what was shown and answer its questions, so that no window
// needs to know whether a person is looking.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

class QWidget;

namespace merlux {

class MessageSink : public QObject {
    Q_OBJECT
  public:
    enum class Kind { Information, Warning, Question };
    struct Message {
        Kind kind;
        QString caption;
        QString text;
    };

    // A box with one OK button ("Merlux" when no caption is given).
    void Show(QWidget* parent, const QString& text, Kind kind = Kind::Information,
              const QString& caption = QString());
    // The same without waiting for OK (for what the link reports while it runs); the box
    // gets `objectName`.
    void Notify(QWidget* parent, const QString& text, Kind kind, const QString& caption,
                const QString& objectName);
    // A Yes/No question; true for Yes.
    bool Ask(QWidget* parent, const QString& caption, const QString& text);

    // Recording: nothing is shown, every message is kept, questions get `answer`.
    void SetRecording(bool on, bool answer = false);
    bool Recording() const { return recording_; }
    const std::vector<Message>& Recorded() const { return recorded_; }
    // The texts recorded so far, and forgets them.
    QStringList TakeTexts();
    QString LastText() const { return recorded_.empty() ? QString() : recorded_.back().text; }

  signals:
    void shown(const QString& text);

  private:
    bool recording_ = false;
    bool answer_ = false;
    std::vector<Message> recorded_;
};

// The program's one sink.
MessageSink& Messages();

}  // namespace merlux
