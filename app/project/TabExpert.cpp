/*
 * Shows a project file. Load reads it into a ProjectModel, and Show fills the four header labels,
 * the project and catalogue trees, and the history grid from shell:: functions. Clicking a panel
 * node in the project tree fills the group tree in the middle. The buttons open read-only grid
 * windows built from the model. open_ keeps one window per kind through a QPointer, and a window
 * is reused until it is closed. Show closes them all because their rows came from the previous
 * model.
 */
#include "app/project/TabExpert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"

namespace merlux {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Sets the row count to the number of rows. Entries past the grid's column count are dropped, and
// a short row leaves its remaining cells untouched by this call. Every item made here is
// read-only.
void Fill(QTableWidget* grid, const shell::ProjectRows& rows) {
    grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < grid->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(Q(rows[r][c]));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
}

QTableWidget* MakeGrid(const QStringList& headings, const std::vector<int>& twips,
                       QWidget* parent) {
    // The column count follows the headings. Columns beyond the twips list keep Qt's default
    // width; the Areas window, for example, has 5 headings but 2 widths.
    auto* grid = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths in twips, 15 a pixel.
    for (size_t c = 0; c < twips.size(); ++c)
        grid->setColumnWidth(static_cast<int>(c), twips[c] / 15);
    return grid;
}

void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree,
              const std::vector<shell::ProjectNode>& nodes) {
    for (const shell::ProjectNode& n : nodes) {
        // Top-level nodes hang on the tree and children under their parent item; the key in
        // UserRole is what ChoosePanel looks up.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, Q(n.text));
        item->setData(0, Qt::UserRole, Q(n.key));
        AddNodes(item, tree, n.children);
    }
}

void ShowTree(QTreeWidget* tree, const std::vector<shell::ProjectNode>& nodes) {
    // Hidden while filled: a panel brings 500 address nodes.
    tree->setUpdatesEnabled(false);
    tree->clear();
    AddNodes(nullptr, tree, nodes);
    tree->setUpdatesEnabled(true);
}

QTreeWidget* Tree(const QString& name, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(name);
    // A single unlabelled column that holds only the node texts.
    tree->setHeaderHidden(true);
    return tree;
}

}  // namespace

// A window with a read-only table: the grid and a close button go into DataWindow's body_, with
// the help topic of the project view.
ProjectGridWindow::ProjectGridWindow(const QString& objectName, const QString& caption,
                                     const QStringList& headings, const std::vector<int>& twips,
                                     const shell::ProjectRows& rows, QWidget* parent)
    : DataWindow(objectName, parent) {
    setWindowTitle(caption);
    SetHelpTopic("projektansicht.html");
    grid_ = MakeGrid(headings, twips, this);
    Fill(grid_, rows);
    body_->addWidget(grid_);
    connect(AddButton(200, "Schließen"), &QPushButton::clicked, this, &QWidget::close);
    resize(520, 420);
}

// Adds a name field and a choice box over the grid. The box lists "Nr Bezeichnung" per row, so
// each row needs at least two entries. The box and the grid's selection follow each other.
FrmProzessKnoten::FrmProzessKnoten(const shell::ProjectRows& rows, QWidget* parent)
    : ProjectGridWindow("FrmProzessKnoten", TextOr(1440, "Prozessknoten"),
                        {TextOr(1413, "Nr"), TextOr(198, "Bezeichnung"), TextOr(1442, "Typ")},
                        {500, 2500, 1500}, rows, parent) {
    auto* row = new QHBoxLayout;
    name_ = new QLineEdit(this);
    name_->setReadOnly(true);
    row->addWidget(name_, 1);
    choice_ = new QComboBox(this);
    choice_->setObjectName("Auswahl");
    choice_->setPlaceholderText(TextOr(1444, "Auswahl"));
    for (const auto& r : rows) choice_->addItem(Q(r[0] + " " + r[1]));
    // Index -1 leaves nothing chosen, so the placeholder shows.
    choice_->setCurrentIndex(-1);
    row->addWidget(choice_);
    body_->addLayout(row);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(choice_, &QComboBox::currentIndexChanged, this, &FrmProzessKnoten::ShowRow);
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int r) { choice_->setCurrentIndex(r); });
}

// An index of -1 or one out of range clears the name. Otherwise the grid row is selected, if it is
// not already current, and column 1's text is shown, or empty when that cell has no item.
void FrmProzessKnoten::ShowRow(int row) {
    if (row < 0 || row >= grid_->rowCount()) return name_->clear();
    if (grid_->currentRow() != row) grid_->selectRow(row);
    name_->setText(grid_->item(row, 1) ? grid_->item(row, 1)->text() : QString());
}

// Eight slot boxes in two bands of four columns, each label above its box: slot s has its label at
// row s/4·2 and its box one row lower, in column s%4. For example, s = 5 gives label row 2, box
// row 3, column 1.
FrmExpertZentrale::FrmExpertZentrale(QWidget* parent) : DataWindow("FrmExpertZentrale", parent) {
    setWindowTitle(TextOr(1412, "Expert Zentralenausbau"));
    SetHelpTopic("projektansicht.html");
    auto* slotGrid = new QGridLayout;
    for (int s = 0; s < 8; ++s) {
        slotGrid->addWidget(new QLabel(TextOr(1441, "Steckplatz ") + QString::number(s + 1), this),
                            s / 4 * 2, s % 4);
        auto* slot = new QComboBox(this);
        slot->addItems(
            {"QDM 800", "QCM 800", "QAN 840", "QAN 880", "QCO 820", "Drucker", "Blindplatte"});
        slot->setCurrentIndex(-1);
        slotGrid->addWidget(slot, s / 4 * 2 + 1, s % 4);
    }
    body_->addLayout(slotGrid);
    connect(AddButton(200, "Schließen"), &QPushButton::clicked, this, &QWidget::close);
}

// Four header labels sit in a 2×2 grid, in the order Show fills them. A button row follows, then a
// splitter of project tree | chosen-panel label over group tree | catalogue tree, then the history
// grid.
TabExpert::TabExpert(QWidget* parent) : QWidget(parent) {
    setObjectName("TabExpert");
    auto* outer = new QVBoxLayout(this);
    auto* header = new QGroupBox(this);
    auto* headerRows = new QGridLayout(header);
    for (int i = 0; i < 4; ++i) {
        labels_.push_back(new QLabel(header));
        headerRows->addWidget(labels_.back(), i / 2, i % 2);
    }
    outer->addWidget(header);

    auto* buttons = new QHBoxLayout;
    // Captures the local layout by reference; the helper is used only while the constructor runs.
    auto button = [&](const QString& text, const std::function<void()>& run) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, run);
        buttons->addWidget(b);
    };
    // This button emits a signal instead of opening a window here.
    button(TextOr(1438, "Anlage"), [this] { emit installationWanted(); });
    button(TextOr(1439, "Benutzer"), [this] { Open(Window::Users); });
    button(TextOr(1440, "Prozessknoten"), [this] { Open(Window::ProcessNodes); });
    button(DataWindow::TextOr(197, "Alarmorganisationsbereiche"), [this] { Open(Window::Areas); });
    button(TextOr(1410, QString::fromUtf8("Zentralenübersicht")), [this] { Open(Window::Panels); });
    button(TextOr(1411, "Zentralenausbau"), [this] { Open(Window::BuildUp); });
    buttons->addStretch(1);
    outer->addLayout(buttons);

    auto* split = new QSplitter(Qt::Horizontal, this);
    projectTree_ = Tree("projectTree", split);
    auto* middle = new QWidget(split);
    auto* middleRows = new QVBoxLayout(middle);
    middleRows->setContentsMargins(0, 0, 0, 0);
    chosen_ = new QLabel(middle);
    chosen_->setObjectName("chosenPanel");
    middleRows->addWidget(chosen_);
    groupTree_ = Tree("groupTree", middle);
    middleRows->addWidget(groupTree_);
    catalogueTree_ = Tree("catalogueTree", split);
    outer->addWidget(split, 1);
    connect(projectTree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ChoosePanel(item); });

    history_ = MakeGrid({TextOr(1413, "Nr"), TextOr(1414, "Beschreibung"), TextOr(1415, "Autor"),
                         TextOr(1416, "Zeit"), "Version"},
                        {400, 4400, 1400, 1800}, this);
    history_->setObjectName("history");
    outer->addWidget(history_, 1);
}

// On a read failure, error gets the reader's reason and the view keeps what it showed before.
bool TabExpert::Load(const QString& path, QString& error) {
    ProjectFileResult r = ReadProjectFile(std::filesystem::path(path.toStdString()));
    if (!r.model) {
        error = Q(r.error);
        return false;
    }
    Show(std::move(*r.model));
    return true;
}

void TabExpert::Show(ProjectModel model) {
    model_ = std::move(model);
    // Open windows are closed; they delete themselves on close, so their QPointers in open_ become
    // null.
    for (auto& [kind, w] : open_)
        if (w) w->close();
    const auto labels = shell::ProjectLabels(model_);
    // Assumes ProjectLabels gives at least as many texts as there are header labels (four).
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(Q(labels[i]));
    ShowTree(projectTree_, shell::ProjectTree(model_));
    ShowTree(catalogueTree_, shell::CatalogueTree());
    // The group tree and chosen label stay empty until a panel node is clicked again.
    groupTree_->clear();
    chosen_->clear();
    Fill(history_, shell::HistoryRows(model_));
}

void TabExpert::ChoosePanel(QTreeWidgetItem* item) {
    if (!item) return;
    const int panel =
        shell::PanelOfKey(model_, item->data(0, Qt::UserRole).toString().toStdString());
    // A node that is not a panel gives a negative index and leaves the group tree as it was.
    if (panel < 0) return;
    ShowTree(groupTree_, shell::PanelGroupTree(model_, static_cast<size_t>(panel)));
    chosen_->setText(Q(shell::ChosenPanelText(item->text(0).toStdString())));
}

void TabExpert::keyPressEvent(QKeyEvent* event) {
    // F1 opens the project view's help; every other key goes on to QWidget.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic("projektansicht.html", this);
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* TabExpert::Open(Window kind) {
    // A reference into the map, so the assignment below stores the new window.
    QPointer<QWidget>& slot = open_[kind];
    // Null on the first call and after the window closed and was deleted; only then is a window
    // built, from the current model.
    if (!slot) {
        DataWindow* w = nullptr;
        switch (kind) {
            case Window::Users:
                w = new ProjectGridWindow("FrmBenutzer", TextOr(1439, "Benutzer"),
                                          {TextOr(1413, "Nr"), "Name", TextOr(1443, "Kennung")},
                                          {500, 1500, 1500}, shell::UserRows(model_), this);
                break;
            case Window::ProcessNodes:
                w = new FrmProzessKnoten(shell::ProcessNodeRows(model_), this);
                break;
            case Window::Areas:
                w = new ProjectGridWindow("FrmAOBsE",
                                          DataWindow::TextOr(197, "Alarmorganisationsbereiche"),
                                          {DataWindow::TextOr(199, "Nr."),
                                           DataWindow::TextOr(198, "Bezeichnung"), "1", "2", "3"},
                                          {500, 3200}, shell::AreaRows(model_), this);
                break;
            case Window::Panels:
                w = new ProjectGridWindow(
                    "FrmZentralen", TextOr(1410, QString::fromUtf8("Zentralenübersicht")),
                    {TextOr(1413, "Nr"), TextOr(1414, "Beschreibung"),
                     TextOr(1417, "Meldergruppen"), "3", "4", "5", ""},
                    {400, 2500, 2500}, shell::PanelOverviewRows(model_), this);
                break;
            case Window::BuildUp:
                w = new FrmExpertZentrale(this);
                break;
        }
        // Deleted on close, which nulls the QPointer, so the next Open builds a fresh window.
        w->setAttribute(Qt::WA_DeleteOnClose);
        slot = w;
    }
    // A window that is already open is shown and brought to the front instead of being built
    // again.
    slot->show();
    slot->raise();
    return slot;
}

}  // namespace merlux
