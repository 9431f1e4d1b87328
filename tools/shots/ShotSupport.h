// Shared by the picture programs that write the README's window pictures.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>

namespace merlux {

// Shows the window, lets `prepare` fill it, paints it once and saves what it shows.
inline void Shoot(QWidget* w, const QString& file, const std::function<void()>& prepare = {}) {
    w->show();
    if (prepare) prepare();
    QApplication::processEvents();
    w->grab().save(file);
    w->close();
}

}  // namespace merlux
