// The project view: a successor-tool project file (".pjd") in the main window's project
// page, with its header, change history, panels, groups and device catalogue, and the
// windows of its users, process nodes, alarm-organisation areas, panels and build-up.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>

#include "app/data/DataWindow.h"
#include "export/ProjectFile.h"
#include "shell/ProjectView.h"

namespace merlux {

// A window with one read-only grid (users, areas, panels, process nodes).
class ProjectGridWindow : public DataWindow {
    Q_OBJECT
  public:
    ProjectGridWindow(const QString& objectName, const QString& caption,
                      const QStringList& headings, const std::vector<int>& twips,
                      const shell::ProjectRows& rows, QWidget* parent);
    QTableWidget* Grid() const { return grid_; }

  protected:
    QTableWidget* grid_;
};

// "Prozessknoten": the grid of the project's process nodes (number, name, type), a text
// box with the chosen node's name and the choice list "Auswahl" of the nodes.
class FrmProzessKnoten : public ProjectGridWindow {
    Q_OBJECT
  public:
    FrmProzessKnoten(const shell::ProjectRows& rows, QWidget* parent);
    QLineEdit* NameField() const { return name_; }
    QComboBox* Choice() const { return choice_; }

  private:
    void ShowRow(int row);

    QLineEdit* name_;
    QComboBox* choice_;
};

// "Expert Zentralenausbau": the slots of a panel with the boards they can hold.
class FrmExpertZentrale : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmExpertZentrale(QWidget* parent);
};

class TabExpert : public QWidget {
    Q_OBJECT
  public:
    explicit TabExpert(QWidget* parent = nullptr);

    // Reads the project file and shows it; false with `error` when it cannot be read.
    bool Load(const QString& path, QString& error);
    // Shows a project already read.
    void Show(ProjectModel model);
    // A click on a panel node: its groups and the chosen-panel label.
    void ChoosePanel(QTreeWidgetItem* item);

    enum class Window { Users, ProcessNodes, Areas, Panels, BuildUp };
    QWidget* Open(Window w);

    QTreeWidget* ProjectTree() const { return projectTree_; }
    QTreeWidget* GroupTree() const { return groupTree_; }
    QTreeWidget* CatalogueTree() const { return catalogueTree_; }
    QTableWidget* History() const { return history_; }
    QLabel* ChosenPanel() const { return chosen_; }
    const std::vector<QLabel*>& Labels() const { return labels_; }

  protected:
    // F1: the project view's help page.
    void keyPressEvent(QKeyEvent* event) override;

  signals:
    // "Anlage": back to the installation page.
    void installationWanted();

  private:
    ProjectModel model_;
    std::vector<QLabel*> labels_;
    QTreeWidget *projectTree_, *groupTree_, *catalogueTree_;
    QTableWidget* history_;
    QLabel* chosen_;
    std::map<Window, QPointer<QWidget>> open_;
};

}  // namespace merlux
