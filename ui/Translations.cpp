/*
 * Makes Qt's own texts Japanese. The default locale is set before the catalogue is loaded, so it
 * stays Japanese even when loading fails.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace sorivant {

QString QtJapaneseCatalogue() {
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        .filePath(QStringLiteral("qtbase_ja.qm"));
}

bool InstallJapaneseQtTranslations(QCoreApplication& app) {
    // Names of file kinds, sizes and dates follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The application owns the translator, which must live as long as it is installed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QtJapaneseCatalogue())) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace sorivant
