// "Sommerzeit" and "Sommerzeiten": the summer-time table of the open file, a ten-year block
// chosen from the built-in periods, and writing it into the open file or into every
// programming file of a folder. The writer of the model changes only the table's 60 bytes.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/data/DataWindow.h"
#include "model/Installation.h"
#include "model/SummerTime.h"

namespace merlux {

// The year chooser and the ten rows both windows show.
class SummerRows : public QWidget {
    Q_OBJECT
  public:
    explicit SummerRows(QWidget* parent);
    void Show(const std::array<SummerRow, kSummerYears>& rows);
    QComboBox* Year() const { return year_; }
    QLineEdit* Start(int line) const { return start_.at(static_cast<size_t>(line - 1)); }
    QLineEdit* End(int line) const { return end_.at(static_cast<size_t>(line - 1)); }
    // The block of the chosen year; nothing until a year is chosen.
    const std::optional<SummerBlock>& Block() const { return block_; }
    void ChooseYear(int year);

  private:
    QComboBox* year_;
    std::array<QLineEdit*, kSummerYears> start_{};
    std::array<QLineEdit*, kSummerYears> end_{};
    std::optional<SummerBlock> block_;
};

class FrmSommerzeit : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmSommerzeit(const Installation& m, QWidget* parent = nullptr);
    SummerRows* Rows() const { return rows_; }
    // "Dateiupdate": writes the chosen block into the open file, after asking.
    void Update();
    // Asked before a file is written; tests answer it.
    std::function<bool(const QString& question)> confirm;

  signals:
    void batchRequested();

  private:
    std::filesystem::path path_;
    SummerRows* rows_;
};

class FrmSommerzeitBatch : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmSommerzeitBatch(const QString& startFolder, QWidget* parent = nullptr);
    SummerRows* Rows() const { return rows_; }
    // Shows the folder and lists its programming files.
    void SetFolder(const QString& folder);
    // "Dateiupdate": writes the block into every listed file; each gets its own result.
    void Update();
    QListWidget* Files() const { return files_; }
    std::function<bool(const QString& question)> confirm;

  private:
    QString startFolder_;
    std::filesystem::path folder_;
    SummerRows* rows_;
    QLabel* folderLabel_;
    QListWidget* files_;
    QLabel* summary_;
};

}  // namespace merlux
