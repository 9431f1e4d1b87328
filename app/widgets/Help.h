// The help pages: HTML files of our own in the program folder's help/, opened in the
// desktop's browser by their topic names.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace merlux {

// Opens the page of that topic; returns false after showing text 1120 when it is missing,
// or text 1298 with the page's path when no browser opens it.
bool ShowHelpTopic(const QString& topic, QWidget* parent = nullptr);
// The help as a whole (its start page).
bool OpenHelpFile(QWidget* parent = nullptr);
// Where the pages are looked for.
QString HelpFolder();
// What opens a page (the desktop's browser); the widget tests put a recorder here.
std::function<bool(const QUrl& page)>& HelpBrowser();

}  // namespace merlux
