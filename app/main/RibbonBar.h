// The command bar at the top of the main window: an application menu with the exit
// command and the five tabs of command groups, built from the shell's command table. A
// group stacks its buttons in up to three rows when one row does not fit the width.
#pragma once

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <vector>

namespace merlux {

class RibbonBar : public QWidget {
    Q_OBJECT
  public:
    explicit RibbonBar(QWidget* parent = nullptr);

    // Captions from the language table (called again after a language change).
    void ApplyTexts();
    // Command 28 shows the last file's path and is offered only when one is remembered.
    void SetLastFile(const QString& path);
    // A drop-down menu with the commands of the group captioned by text n (14 or 15).
    QMenu* GroupMenu(int groupCaptionText);
    QToolButton* CommandButton(int id) const;

  signals:
    void commandTriggered(int id);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Lays each page's buttons out in the fewest rows (1 to 3) that fit `width`.
    void Arrange(int width);
    struct GroupButtons {
        QWidget* frame;
        std::vector<QToolButton*> buttons;
    };
    std::vector<std::vector<GroupButtons>> pages_;  // per tab, its groups
    int arrangedWidth_ = QWIDGETSIZE_MAX;
    QTabWidget* tabs_;
    QToolButton* appButton_;
    std::map<int, QToolButton*> buttons_;
    std::map<int, QMenu*> groupMenus_;
    std::vector<std::pair<QWidget*, int>> groupFrames_;  // frame label, caption text
    QString lastFile_;
};

}  // namespace merlux
