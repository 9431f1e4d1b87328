/*
 * Builds the two windows that show the program picture. The splash is frameless, carries the
 * liability notice and a version line, and deletes itself when closed. The about dialog shows the
 * version and closes through its OK button or a click on the picture.
 */
#include "app/main/FrmInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/ClickableLabel.h"
#include "app/widgets/Icons.h"
#include "base/LangText.h"
#include "base/Startup.h"

namespace merlux {
QWidget* CreateSplash() {
    auto* splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setObjectName("frmSplash");
    // Closing frees the widget; the start-up timer only calls close(), so nothing else has to
    // delete it.
    splash->setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(splash);
    auto* picture = new QLabel(splash);
    picture->setPixmap(ProgramPicture(420, 240));
    v->addWidget(picture);
    auto* notice = new QLabel(QString::fromUtf8("Für Schäden, die durch die Benutzung/Installation "
                                                "der Software entstehen, wird nicht gehaftet!"),
                              splash);
    notice->setWordWrap(true);
    v->addWidget(notice);
    // Text 1148 and the version are joined as they stand, with nothing between them.
    v->addWidget(new QLabel(QString::fromStdString(LangText(1148) + VersionText()), splash));
    return splash;
}

FrmInfo::FrmInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmInfo");
    setWindowTitle("Merlux");
    auto* v = new QVBoxLayout(this);
    auto* picture = new ClickableLabel(this);
    picture->setPixmap(ProgramPicture(320, 180));
    // A click on the picture accepts the dialog just as OK does.
    picture->onClick = [this] { accept(); };
    v->addWidget(picture);
    v->addWidget(new QLabel(QString::fromStdString("Version: " + VersionText()), this));
    auto* ok = new QPushButton(QString::fromStdString(LangText(249)), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
}

}  // namespace merlux
