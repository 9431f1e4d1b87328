/*
 * Maps a language library's name to a Qt language code and loads Qt's own translation catalogue
 * for it into a QTranslator owned by the application.
 */
#include "app/platform/QtTranslations.h"

#include <QLibraryInfo>

namespace merlux {

QString QtLanguageFor(const std::string& languageName) {
    // Only "Deutsch" maps to a code; every other name gives empty, and InstallQtTranslations then
    // installs nothing.
    return languageName == "Deutsch" ? QStringLiteral("de") : QString();
}

QTranslator* InstallQtTranslations(QCoreApplication& app, const QString& language,
                                   const QString& folder) {
    if (language.isEmpty()) return nullptr;
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&app);
    // qt_de names the catalogues of every Qt module (qtbase_de, qtserialport_de, ...).
    if (!translator->load("qt_" + language, from)) {
        // A translator that failed to load is deleted at once, so the application keeps no useless
        // child.
        delete translator;
        return nullptr;
    }
    app.installTranslator(translator);
    return translator;
}

}  // namespace merlux
