// The windows that show a drawn page: the symbol legend (`FrmLegende`), the panel
// build-up (`FrmZentrale`) and the line overview (`FrmLinie`). Each draws the same doc/
// function the print run prints, on a scrolled 12000 x 15500 twip surface, and saves it
// as a picture.
#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "app/doc/DrawingView.h"
#include "app/doc/SavePicture.h"
#include "doc/PrintContext.h"

namespace merlux {

constexpr draw::Size kDrawnPage{12000, 15500};

class DrawnWindow : public QDialog {
    Q_OBJECT
  public:
    DrawnWindow(doc::PrintContext context, const char* helpTopic, QWidget* parent);

    void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }
    void SetAskOverwrite(AskOverwrite ask) { ask_ = std::move(ask); }
    DrawingView* View() const { return view_; }
    // The page as a picture at the screen's resolution.
    QImage Picture() const;
    const doc::PrintContext& Context() const { return context_; }

  signals:
    void printRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void ShowMessage(const QString& text);
    QPushButton* AddButton(int text, const char* name);
    void SetDrawing(Drawing drawing);
    // A save dialog starting at the standard folder with a suggested name; empty = cancel.
    QString AskFileName(const QString& suggested, const QString& filter, QString* chosenFilter);

    doc::PrintContext context_;
    AskOverwrite ask_;
    QHBoxLayout* buttons_;

  private:
    QString helpTopic_;
    DrawingView* view_;
    Drawing drawing_;
    std::function<void(const QString&)> message_;
};

// The element-symbol legend; "Speichern" as JPEG (quality 100) or Windows bitmap.
class FrmLegende : public DrawnWindow {
    Q_OBJECT
  public:
    FrmLegende(doc::PrintContext context, QWidget* parent = nullptr);
    // Saving as the dialog's filter 1 (JPEG) or 2 (bitmap) does.
    SaveResult SaveAs(const QString& fileName, int filter);
};

// The panel build-up diagram; "Speichern" as PNG or JPEG, "Drucken" opens the print selection.
class FrmZentrale : public DrawnWindow {
    Q_OBJECT
  public:
    FrmZentrale(doc::PrintContext context, QWidget* parent = nullptr);
    SaveResult SaveAs(const QString& fileName);
};

// The line overview: one line's plan at a time, previous and next.
class FrmLinie : public DrawnWindow {
    Q_OBJECT
  public:
    FrmLinie(doc::PrintContext context, int line, QWidget* parent = nullptr);
    int Line() const { return line_; }
    void Next();
    void Previous();
    SaveResult SaveAs(const QString& fileName);

  private:
    void ShowLine(int line);

    int line_ = 0;
    QLabel* lineLabel_;
};

}  // namespace merlux
