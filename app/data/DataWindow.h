// What every data window shares: a window of its own with the command bar's close (text
// 200), captions from the language table each set on its own (a German default only where
// the window has one), a button row, F1 to its help topic, Escape to close, and messages
// that tests can read.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "shell/PrintPresenter.h"

namespace merlux {

class DataWindow : public QWidget {
    Q_OBJECT
  public:
    DataWindow(const QString& objectName, QWidget* parent);

    // Text n of the language table, or `fallback` when the table has none (n = 0: the
    // window's own fixed text).
    static QString TextOr(int n, const QString& fallback = {});

    // Shows a message box (tests read messageShown).
    void Report(const QString& text) { ShowMessage(text); }

  signals:
    // Every message box the window shows, with its text.
    void messageShown(const QString& text);
    // The print selection is wanted, with `preset`'s section ticked.
    void printRequested(shell::PrintPreset preset);

  protected:
    void SetCaption(int n, const QString& fallback = {});
    // A button captioned with text n, added to the button row.
    QPushButton* AddButton(int n, const QString& fallback = {});
    void ShowMessage(const QString& text);
    // Print and export of these windows arrive with the print selection and the spreadsheet
    // export windows; until then they say so.
    void NotAvailableYet(const QString& what);
    // A button whose function arrives later (export): it says so when pressed.
    QPushButton* AddLaterButton(int n, const QString& fallback);
    // "Drucken": asks for the print selection with that section ticked (printRequested);
    // says the function is not there yet while nobody listens.
    QPushButton* AddPrintButton(int n, const QString& fallback, shell::PrintPreset preset);
    void SetHelpTopic(const QString& topic) { helpTopic_ = topic; }

    QVBoxLayout* body_;
    QHBoxLayout* buttons_;

    void keyPressEvent(class QKeyEvent* event) override;

  private:
    QString helpTopic_;
};

}  // namespace merlux
