// Qt's own texts (file dialogs, message-box buttons, the serial port's errors) in the
// program's language: Debian's Qt 6 translation package provides them.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>
#include <string>

namespace merlux {

// The Qt language code for the language library's name (its text 0): "de" for "Deutsch",
// empty for a language Qt's own English serves.
QString QtLanguageFor(const std::string& languageName);

// Installs Qt's translations of that language from `folder` (by default Qt's translation
// folder) and returns them (owned by `app`). nullptr, and Qt stays English, when the
// language needs none or the files are missing; that is no error.
QTranslator* InstallQtTranslations(QCoreApplication& app, const QString& language,
                                   const QString& folder = QString());

}  // namespace merlux
