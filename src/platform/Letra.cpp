/*
 * Provides the program font and makes it the application default. The program font is also
 * substituted for "Arial", "MS Sans Serif" and "Microsoft Sans Serif" whenever those families are
 * asked for.
 */
#include "platform/Letra.h"

#include <QApplication>

QFont LetraPrograma() {
    QFont f(QString::fromLatin1(letra::kFamilia));
    f.setPointSizeF(letra::kPuntos);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

void FijarLetraPrograma() {
    const QString familia = QString::fromLatin1(letra::kFamilia);
    for (const char* pedida : {"Arial", "MS Sans Serif", "Microsoft Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(pedida), familia);
    // Widget applications set the font through QApplication, and other GUI applications through
    // QGuiApplication. Without a GUI application only the substitutions are made.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(LetraPrograma());
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setFont(LetraPrograma());
}
