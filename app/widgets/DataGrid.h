// The grid of the data windows: shows a shell::GridData (headers, widths in twips at the
// screen's resolution, alignment per column, row heights, merged bands with a background),
// read-only and unsorted. Ctrl+C and the right-click entry "Kopieren" copy the selected
// cells as tab-separated text.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QTableView>
#include <functional>
#include <optional>

#include "shell/GridData.h"

namespace merlux {

class GridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    void SetGrid(shell::GridData grid);
    const shell::GridData& Grid() const { return grid_; }
    // Marks cells with a background (0xRRGGBB); cleared by the next SetGrid.
    void MarkCells(int row, int firstColumn, int lastColumn, uint32_t colour);
    void ClearMarks();
    QString Cell(int row, int column) const;
    // Replaces one cell's text (a value read while the window is open).
    void SetCell(int row, int column, const std::string& text);
    // Cells of `column` show the picture `picture(cell text)` instead of their text.
    void SetDecoration(int column, std::function<QIcon(const QString&)> picture);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    shell::GridData grid_;
    std::optional<uint32_t> Background(const QModelIndex& index) const;

    std::vector<std::tuple<int, int, int, uint32_t>> marks_;  // row, first, last, colour
    int pictureColumn_ = -1;
    std::function<QIcon(const QString&)> picture_;
};

class DataGrid : public QTableView {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);
    void SetGrid(shell::GridData grid);
    GridModel* Model() const { return model_; }
    // The selected cells as the copy command puts them on the clipboard.
    QString SelectedText() const;
    void CopySelection() const;
    // Twips to pixels at this widget's resolution.
    int Pixels(int twips) const;

  signals:
    // A left click on a row (the grid's row index).
    void rowClicked(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    GridModel* model_;
};

}  // namespace merlux
