// The remote operating panel ("Bedienfeld Volmar"): the panel's display, LEDs and keys,
// the key switch, the printer output, and, below the front ("Edit"), the error-listing
// capture, the display colours and "always in front". The rules live in
// service::OperatingPanel; this window draws them and passes the clicks on.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "service/OperatingPanel.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace merlux {

class DisplayWidget;
class KeySwitch;
class LedDot;
class PanelKey;

// What the window needs of the program around it.
struct FrmBedienHost {
    std::function<std::string()> cpuVersion;  // CpuVersionText
    std::function<void()> requestVersion;     // queue VersionRequestFront
    // The user chose colours (the main window keeps them for the settings).
    std::function<void(const service::PanelColours&)> coloursChosen;
    // Asks for a file to save (title, proposed name); "" = cancelled. Default: a file dialog.
    std::function<QString(const QString&, const QString&)> askSaveFile;
    QWidget* owner = nullptr;  // the main window, for "always in front"
};

class FrmBedien : public QWidget, private service::OperatingPanelView {
    Q_OBJECT
  public:
    FrmBedien(service::OperatingPanel& panel, FrmBedienHost host);
    ~FrmBedien() override;

    // The processor's version arrived or changed.
    void CpuVersionChanged();

    // For tests and the registry.
    DisplayWidget* Display() const { return display_; }
    PanelKey* Key(uint8_t code) const;
    KeySwitch* Switch() const { return switch_; }
    LedDot* Led(int number) const { return leds_[static_cast<size_t>(number - 1)]; }
    QLabel* StatusLine() const { return status_; }
    QLabel* VersionLabel() const { return version_; }
    QPlainTextEdit* PrinterBox() const { return printerBox_; }
    QPlainTextEdit* ErrorListingBox() const { return errorBox_; }
    QCheckBox* CaptureErrorListing() const { return capture_; }
    QCheckBox* AlwaysInFront() const { return inFront_; }
    bool Expanded() const;
    void ToggleEdit();
    // "Speichern unter..." and "Drucker speichern": the box as RTF; false when cancelled or
    // the write failed (nothing changes then).
    bool SaveErrorListing();
    bool SavePrinterOutput();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // service::OperatingPanelView
    void LedsChanged(const service::LedStates& s) override;
    void StatusLineChanged(const service::StatusLine& s) override;
    void AccessChanged(service::AccessState a) override;
    void ErrorListingAppended(const std::string& lines) override;
    void PrinterTextAppended(const std::string& text) override;

    QWidget* BuildFront();
    QWidget* BuildLower();
    QWidget* BuildLedField();
    void ShowStatus(const service::StatusLine& s);
    void PlaceStatusLine();
    void SetAlwaysInFront(bool on);
    bool SaveBox(QPlainTextEdit* box, const QString& title, const QString& proposed);

    service::OperatingPanel& panel_;
    FrmBedienHost host_;
    DisplayWidget* display_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* version_ = nullptr;
    KeySwitch* switch_ = nullptr;
    QLabel* switchLabel_ = nullptr;
    std::array<LedDot*, service::kLedCount> leds_{};
    std::map<uint8_t, PanelKey*> keys_;
    QPlainTextEdit* printerBox_ = nullptr;
    QPlainTextEdit* errorBox_ = nullptr;
    QCheckBox* capture_ = nullptr;
    QCheckBox* inFront_ = nullptr;
    QWidget* lower_ = nullptr;
    std::array<QRadioButton*, 5> schemes_{};
    QRadioButton* black_ = nullptr;
    QRadioButton* white_ = nullptr;
};

}  // namespace merlux
