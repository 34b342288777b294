#include "platform/numeros/Idioma.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// The texts of Qt's print dialog that Qt's Spanish catalogue leaves in
// English (the duplex choices, the page list, the properties' last tab).
// They are looked up by their English text within the print dialog's own
// classes, whatever the class that asks.
class TextosImpresion final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char* = nullptr, int = -1) const override {
        if (!contexto || !texto) return {};
        const QLatin1StringView c(contexto);
        if (!c.startsWith(QLatin1String("QPrint")) && !c.startsWith(QLatin1String("QUnixPrint")) && !c.startsWith(QLatin1String("QCups")) &&
            !c.startsWith(QLatin1String("QPageSetup")) && !c.startsWith(QLatin1String("QPPD")))
            return {};
        static const QHash<QString, QString> textos = {
            {QStringLiteral("Double Sided Printing"), QStringLiteral("Impresión a doble cara")},
            {QStringLiteral("Off"), QStringLiteral("Desactivada")},
            {QStringLiteral("Long side binding"), QStringLiteral("Encuadernación por el lado largo")},
            {QStringLiteral("Short side binding"), QStringLiteral("Encuadernación por el lado corto")},
            {QStringLiteral("Pages"), QStringLiteral("Páginas")},
            {QStringLiteral("Advanced"), QStringLiteral("Avanzado")},
            {QStringLiteral("There are conflicts in some options. Please fix them."),
             QStringLiteral("Hay conflictos en algunas opciones. Por favor corríjalos.")},
        };
        return textos.value(QString::fromUtf8(texto));
    }
};

}  // namespace

QLocale LocalePrograma() { return QLocale(QLocale::Spanish, QLocale::Venezuela); }

bool FijarIdiomaPrograma() {
    const QLocale espanol = LocalePrograma();
    QLocale::setDefault(espanol);
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    bool todas = true;
    for (const char* catalogo : {"qtbase", "qtserialport"}) {
        // The translator lives as long as the application.
        auto* t = new QTranslator(app);
        if (t->load(espanol, QString::fromLatin1(catalogo), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(t);
        } else {
            delete t;
            todas = false;
        }
    }
    // The program's own texts for what Qt's catalogue lacks; it answers
    // before Qt's, and only for those texts.
    QCoreApplication::installTranslator(new TextosImpresion(app));
    return todas;
}
