#include "app/widgets/Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/MessageSink.h"
#include "app/platform/ProgramPaths.h"
#include "base/LangText.h"

namespace merlux {

QString HelpFolder() {
    const QString beside = QString::fromStdString((ProgramFolder() / "help").string());
    if (QFileInfo(beside).isDir()) return beside;
    const auto installed = InstalledDataFolder();
    if (installed.empty()) return beside;
    return QString::fromStdString((installed / "help").string());
}

bool ShowHelpTopic(const QString& topic, QWidget* parent) {
    // Topics are our own fixed file names; anything with a path in it is not a topic.
    const QString page = QDir(HelpFolder()).filePath(QFileInfo(topic).fileName());
    if (!QFileInfo(page).isFile()) {
        Messages().Show(parent, QString::fromStdString(LangText(1120)));
        return false;
    }
    if (HelpBrowser()(QUrl::fromLocalFile(page))) return true;
    // No browser to show it: say so, and where the page is, so it can be opened by hand.
    Messages().Show(parent,
                    QString::fromStdString(LangText(1298)) + " " + QDir::toNativeSeparators(page));
    return false;
}

std::function<bool(const QUrl&)>& HelpBrowser() {
    static std::function<bool(const QUrl&)> browser = [](const QUrl& page) {
        return QDesktopServices::openUrl(page);
    };
    return browser;
}

bool OpenHelpFile(QWidget* parent) { return ShowHelpTopic("index.html", parent); }

}  // namespace merlux
