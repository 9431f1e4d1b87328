// "LED's Bedienfeld": the operating panel's LED field with the LED an output drives lit
// (number 4 lights the four fire LEDs). Static; "OK" closes it.
#pragma once

#include <QDialog>

namespace merlux {

class LedDot;

class FrmBed : public QDialog {
  public:
    explicit FrmBed(int led, QWidget* parent = nullptr);
    LedDot* Led(int number) const;
};

}  // namespace merlux
