/*
 * Shows a shell::GridData table in a read-only QTableView. GridModel holds the grid and a list of
 * cell marks, and data() derives each cell's text, tooltip, picture, alignment and colours from
 * them, with marks taking precedence over the row background. DataGrid loads a grid into the model
 * and sets column widths, row heights and band spans from its twip sizes. It copies the selection
 * as tab-separated text on the Copy key or from its context menu. Loading a grid drops all marks.
 */
#include "app/widgets/DataGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <map>

#include "base/Palette.h"

namespace merlux {
namespace {

QString Shown(const std::string& text) {
    // A fixed text field's 0 padding shows as nothing.
    QString s = QString::fromStdString(text);
    // Every NUL is removed, not only trailing ones, so AB followed by two NULs shows as AB.
    s.remove(QChar(0));
    return s;
}

// Left, and any value outside the listed cases, falls through to left alignment, vertically
// centred.
Qt::Alignment AlignmentOf(shell::Align a) {
    switch (a) {
        case shell::Align::Center:
            return Qt::AlignCenter;
        case shell::Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case shell::Align::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Reads 0xRRGGBB from the low 24 bits and ignores the top byte, e.g. 0x00FF8000 gives red 255,
// green 128, blue 0.
QColor ColourOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

void GridModel::SetGrid(shell::GridData grid) {
    beginResetModel();
    grid_ = std::move(grid);
    // Marks name cell positions of the old grid, so they go with it.
    marks_.clear();
    endResetModel();
}

void GridModel::MarkCells(int row, int first, int last, uint32_t colour) {
    // Marks are appended, never replaced; when several cover a cell, the newest wins because
    // Background searches from the end.
    marks_.emplace_back(row, first, last, colour);
    emit dataChanged(index(row, first), index(row, last), {Qt::BackgroundRole});
}

void GridModel::ClearMarks() {
    // With no marks nothing changes and no signal is sent; otherwise the whole table is signalled,
    // as the marks may have covered any cells.
    if (marks_.empty()) return;
    marks_.clear();
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void GridModel::SetCell(int row, int column, const std::string& text) {
    // Positions outside the grid are ignored; a row holding fewer cells is grown with empty ones
    // up to the column written.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    auto& cells = grid_.rows[static_cast<size_t>(row)].cells;
    if (cells.size() <= static_cast<size_t>(column)) cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

QString GridModel::Cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0) return {};
    const auto& cells = grid_.rows[static_cast<size_t>(row)].cells;
    // A column beyond the row's stored cells reads as empty, so rows may be shorter than the
    // column list.
    return static_cast<size_t>(column) < cells.size() ? Shown(cells[static_cast<size_t>(column)])
                                                      : QString();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(grid_.columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto& row = grid_.rows[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            // The picture column shows no text, only its tooltip; its cell text instead selects
            // the picture below.
            if (index.column() == pictureColumn_) return {};
            return Cell(index.row(), index.column());
        case Qt::ToolTipRole:
            return Cell(index.row(), index.column());
        case Qt::DecorationRole:
            // The cell's text is handed to the picture function, which chooses the icon; with no
            // function set, the column shows nothing.
            if (index.column() == pictureColumn_ && picture_) {
                return picture_(Cell(index.row(), index.column()));
            }
            return {};
        case Qt::TextAlignmentRole:
            // Band rows are centred whatever their column's alignment.
            if (row.band) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            return QVariant::fromValue(
                AlignmentOf(grid_.columns[static_cast<size_t>(index.column())].align));
        case Qt::BackgroundRole: {
            const auto colour = Background(index);
            return colour ? QVariant(ColourOf(*colour)) : QVariant();
        }
        case Qt::ForegroundRole:
            // Coloured cells keep black text on their light backgrounds in any theme.
            return Background(index) ? QVariant(QColor(Qt::black)) : QVariant();
        default:
            return {};
    }
}

std::optional<uint32_t> GridModel::Background(const QModelIndex& index) const {
    // Newest marks first, then the row's own background; a row background of kNodeWhite counts as
    // none, so the view's default colour shows.
    for (auto it = marks_.rbegin(); it != marks_.rend(); ++it) {
        const auto& [r, first, last, colour] = *it;
        if (r == index.row() && index.column() >= first && index.column() <= last) return colour;
    }
    const uint32_t row = grid_.rows[static_cast<size_t>(index.row())].background;
    if (row != kNodeWhite) return row;
    return std::nullopt;
}

void GridModel::SetDecoration(int column, std::function<QIcon(const QString&)> picture) {
    // A model reset, since the decoration changes what the whole column shows.
    beginResetModel();
    pictureColumn_ = column;
    picture_ = std::move(picture);
    endResetModel();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and sections outside the columns give no data; an empty tooltip gives none
    // either.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const auto& column = grid_.columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return Shown(column.header);
    if (role == Qt::ToolTipRole && !column.tooltip.empty()) return Shown(column.tooltip);
    return {};
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(true);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit rowClicked(index.row()); });
}

// Rounds to the nearest pixel at 1440 twips per inch, e.g. at 96 dpi 1440 twips give
// (1440*96+720)/1440 = 96 pixels and 15 twips give (1440+720)/1440 = 1 pixel.
int DataGrid::Pixels(int twips) const { return (twips * logicalDpiX() + 720) / 1440; }

void DataGrid::SetGrid(shell::GridData grid) {
    // Spans of the old grid are cleared first, since they would otherwise remain on the new rows.
    clearSpans();
    model_->SetGrid(std::move(grid));
    const shell::GridData& g = model_->Grid();
    for (size_t c = 0; c < g.columns.size(); ++c) {
        const int w = g.columns[c].widthTwips;
        // A width of 0 leaves that column's current width.
        if (w > 0) setColumnWidth(static_cast<int>(c), Pixels(w));
    }
    // The last column stretches only when its width is 0, so an unsized last column fills the rest
    // of the view.
    horizontalHeader()->setStretchLastSection(g.columns.empty() ? false
                                                                : g.columns.back().widthTwips == 0);
    const int rowHeight =
        g.rowHeightTwips > 0 ? Pixels(g.rowHeightTwips) : verticalHeader()->defaultSectionSize();
    verticalHeader()->setDefaultSectionSize(rowHeight);
    const int columns = static_cast<int>(g.columns.size());
    for (size_t r = 0; r < g.rows.size(); ++r) {
        const auto& row = g.rows[r];
        // A row height of 0 keeps the default section size.
        if (row.heightTwips > 0) setRowHeight(static_cast<int>(r), Pixels(row.heightTwips));
        // A band spans the visible cells; a narrow first column stays its own.
        if (row.band && columns > 2) setSpan(static_cast<int>(r), 1, 1, columns - 1);
    }
}

QString DataGrid::SelectedText() const {
    // Ordered maps sort the selected cells by row and column whatever order the selection model
    // gives. Each selected row becomes one line of only its selected cells, so gaps in the
    // selection close up.
    std::map<int, std::map<int, std::string>> cells;
    for (const QModelIndex& i : selectionModel()->selectedIndexes()) {
        cells[i.row()][i.column()] = model_->Cell(i.row(), i.column()).toStdString();
    }
    std::vector<std::vector<std::string>> rows;
    for (const auto& [r, byColumn] : cells) {
        std::vector<std::string> row;
        for (const auto& [c, text] : byColumn) row.push_back(text);
        rows.push_back(std::move(row));
    }
    return QString::fromStdString(shell::TabSeparated(rows));
}

void DataGrid::CopySelection() const { QApplication::clipboard()->setText(SelectedText()); }

void DataGrid::keyPressEvent(QKeyEvent* event) {
    // The Copy key copies the whole selection here; every other key goes to the table view.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    // The action is disabled with nothing selected; its shortcut only labels the menu entry, since
    // the key itself is handled in keyPressEvent.
    QAction* copy = menu.addAction("Kopieren");
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selectionModel()->hasSelection());
    connect(copy, &QAction::triggered, this, &DataGrid::CopySelection);
    menu.exec(event->globalPos());
}

}  // namespace merlux
