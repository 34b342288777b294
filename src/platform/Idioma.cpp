/*
 * Sets Spanish (Venezuela) as the default locale and installs Qt's own translations for it. It
 * returns false when there is no application object or when a catalog could not be loaded.
 */
#include "platform/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale LocalePrograma() { return QLocale(QLocale::Spanish, QLocale::Venezuela); }

bool FijarIdiomaPrograma() {
    const QLocale español = LocalePrograma();
    QLocale::setDefault(español);
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    bool todas = true;
    for (const char* catálogo : {"qtbase", "qtserialport"}) {
        // The translator lives as long as the application.
        auto* t = new QTranslator(app);
        if (t->load(español, QString::fromLatin1(catálogo), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(t);
        } else {
            delete t;
            todas = false;
        }
    }
    // Returns false if either catalog failed, though any catalog that did load stays installed.
    return todas;
}
