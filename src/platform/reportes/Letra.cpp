/*
 * Builds the program's font from letra's family and size, and registers three older family names
 * as Qt substitutes for it.
 */
#include "platform/reportes/Letra.h"

#include <QString>

QFont LetraPrograma() {
    QFont f(QString::fromLatin1(letra::kFamilia));
    f.setPointSizeF(letra::kPuntos);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void SustituyoLetrasPrograma() {
    const QString familia = QString::fromLatin1(letra::kFamilia);
    for (const char* pedida : {"Arial", "MS Sans Serif", "Microsoft Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(pedida), familia);
}
