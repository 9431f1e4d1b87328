// The line read-out ("Linie auslesen"): one line computer lists the elements it finds on
// one of its connections, as they arrive, with their identifiers; the record can be saved.
#pragma once

#include <QWidget>
#include <functional>
#include <span>

#include "service/LineReadout.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace merlux {

class FrmLinieAuslesen : public QWidget {
  public:
    // `running` tells the link that a read-out runs (its 0x14 answers are wanted);
    // `icon` gives the element symbol of an index.
    FrmLinieAuslesen(service::LineReadoutSession::CommandSink send,
                     std::function<void(bool)> running, std::function<QIcon(int)> icon,
                     QWidget* parent = nullptr);
    ~FrmLinieAuslesen() override;

    void Start();
    void Progress(const service::LineReadoutProgressAnswer& a);
    void Element(const service::LineReadoutElementAnswer& a);
    void Progress(std::span<const uint8_t> t) {
        if (auto a = service::DecodeLineReadoutProgress(t)) Progress(*a);
    }
    void Element(std::span<const uint8_t> t) {
        if (auto a = service::DecodeLineReadoutElement(t)) Element(*a);
    }
    // "Speichern": the record as RTF; false when cancelled or the write failed.
    bool Save();
    std::function<QString(const QString&, const QString&)> askSaveFile;

    QComboBox* LineComputer() const { return lineComputer_; }
    QComboBox* Connection() const { return connection_; }
    QTreeWidget* Tree() const { return tree_; }
    QLabel* Found() const { return found_; }
    QLabel* Notice() const { return notice_; }
    const service::LineReadoutSession& Session() const { return session_; }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    service::LineReadoutSession session_;
    std::function<QIcon(int)> icon_;
    QComboBox* lineComputer_ = nullptr;
    QComboBox* connection_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTreeWidgetItem* root_ = nullptr;
    QLabel* found_ = nullptr;
    QLabel* notice_ = nullptr;
};

}  // namespace merlux
