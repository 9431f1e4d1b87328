// The command bar at the top of the main window: an application menu with the exit
// command and the five tabs of command groups, built from the shell's command table.
#pragma once

#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <map>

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

  private:
    QTabWidget* tabs_;
    QToolButton* appButton_;
    std::map<int, QToolButton*> buttons_;
    std::map<int, QMenu*> groupMenus_;
    std::vector<std::pair<QWidget*, int>> groupFrames_;  // frame label, caption text
    QString lastFile_;
};

}  // namespace merlux
