/*
 * Maps the console's language number to the name of a Qt translation and keeps at most one Qt
 * translator installed on the application.
 */
#include "widgets/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

QString qtTranslationLocale(int languageIndex) {
    switch (languageIndex) {
    // Only 1 and 2 have a translation; every other number, 3 included, gives an empty name, which
    // means Qt's built-in English.
    case 1:
        return QStringLiteral("pt_BR");
    case 2:
        return QStringLiteral("es");
    default:
        return {};
    }
}

bool installQtTranslations(int languageIndex) {
    // One translator for the whole program, replaced and never stacked; the application owns
    // it, so it goes with the application.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString locale = qtTranslationLocale(languageIndex);
    if (locale.isEmpty())
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    // Loads qtbase_<locale> from Qt's translations directory, for example qtbase_pt_BR.
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The earlier translator is already removed at this point, so Qt's texts fall back to
        // English.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
