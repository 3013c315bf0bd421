/*
 * Keeps Qt's own texts in step with the interface language through one remembered translator.
 * InstallerTraductionsQt drops the former translator, loads the file for the new language and
 * remembers the new translator once it is installed.
 */
#include "texts/model/traductions_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// The translator in force: a child of the application object, so it goes with it.
QPointer<QTranslator> &TraducteurInstalle()
{
    // The QPointer turns null when the application deletes its child, so a later call does not
    // delete it again.
    static QPointer<QTranslator> traducteur;
    return traducteur;
}

const char *CodeLangue(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::Francais:
        return "fr";
    case LangueInterface::Espanol:
        return "es";
    case LangueInterface::Deutsch:
        return "de";
    case LangueInterface::English:
        break;
    }
    return nullptr;
}

} // namespace

bool InstallerTraductionsQt(LangueInterface langue)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    // Done before the language is looked at, so a change to English also drops the former
    // translation. Deleting null does nothing.
    delete TraducteurInstalle().data(); // removes itself from the application
    const char *code = CodeLangue(langue);
    if (!code)
        return false;
    auto *traducteur = new QTranslator(application);
    // German, for example, loads "qtbase_de" from Qt's translations folder.
    if (!traducteur->load(QStringLiteral("qtbase_") + QLatin1String(code),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducteur;
        return false;
    }
    QCoreApplication::installTranslator(traducteur);
    TraducteurInstalle() = traducteur;
    return true;
}
