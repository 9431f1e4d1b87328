/*
 * Finds the help folder and opens help pages in the desktop's default handler. HelpFolder prefers
 * a help folder beside the program and falls back to the installed data folder's help folder.
 * ShowHelpTopic keeps only the topic's file name, reports a missing page in a box except on the
 * offscreen platform, and then returns false.
 */
#include "app/Help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "app/platform/ProgramPaths.h"
#include "base/LangText.h"

namespace merlux {

QString HelpFolder() {
    const QString beside = QString::fromStdString((ProgramFolder() / "help").string());
    if (QFileInfo(beside).isDir()) return beside;
    const auto installed = InstalledDataFolder();
    // With no installed data folder the path beside the program is returned even when it does not
    // exist, so the caller's isFile check fails.
    if (installed.empty()) return beside;
    return QString::fromStdString((installed / "help").string());
}

bool ShowHelpTopic(const QString& topic, QWidget* parent) {
    // Topics are our own fixed file names; anything with a path in it is not a topic.
    const QString page = QDir(HelpFolder()).filePath(QFileInfo(topic).fileName());
    if (!QFileInfo(page).isFile()) {
        if (QApplication::platformName() != "offscreen") {
            QMessageBox::information(parent, "Merlux", QString::fromStdString(LangText(1120)));
        }
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

bool OpenHelpFile(QWidget* parent) { return ShowHelpTopic("index.html", parent); }

}  // namespace merlux
