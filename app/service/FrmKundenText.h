// The customer-text dialogs: element ("Kundentext Element"), detector group, control and
// alarm device. Each reads the text of its object when it opens, shows it when the second
// half arrives, counts the characters left of 40 and writes the text back on demand.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "service/CustomerTexts.h"

namespace merlux {

class FrmKundenText : public QDialog {
    Q_OBJECT
  public:
    // `label`: what the dialog is for (element: the node's text, a line feed and its first
    // child's text; group: text 1006 and the group number; control, alarm device: the number).
    FrmKundenText(link::PanelLink& link, const service::CustomerTextAddress& address,
                  const QString& label, QWidget* parent = nullptr);
    ~FrmKundenText() override;

    QLineEdit* TextField() const { return text_; }
    QLabel* RemainingLabel() const { return remaining_; }
    QPushButton* WriteButton() const { return write_; }
    void Write();

    // The group dialog gives the group tree node its new text.
    std::function<void(const QString& nodeText)> onGroupNodeText;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<service::CustomerTextSession> session_;
    QLineEdit* text_;
    QLabel* remaining_;
    QPushButton* write_;
};

// The four dialogs by the names the commands know them by.
class FrmKundentextMG : public FrmKundenText {
    Q_OBJECT
  public:
    using FrmKundenText::FrmKundenText;
};
class FrmKTextS : public FrmKundenText {
    Q_OBJECT
  public:
    using FrmKundenText::FrmKundenText;
};
class FrmKTextA : public FrmKundenText {
    Q_OBJECT
  public:
    using FrmKundenText::FrmKundenText;
};

}  // namespace merlux
