/*
 * Builds the one Spanish sentence that refuses a write because another station changed or deleted
 * the record. TextoFilaModificada turns field names into labels and hands them to
 * TextoRegistroModificado, which adds "No se guardó nada." to FraseRegistroModificado, which joins
 * the labels through TextoCambiosRegistro. An empty label list is what selects the "ya no existe"
 * wording.
 */
#include "platform/numeros/TextoRechazo.h"

QString TextoCambiosRegistro(const QStringList& etiquetas) {
    if (etiquetas.isEmpty()) return {};
    // A single label takes the plural verb only when it starts with "sus ": "sus datos" gives
    // "cambiaron sus datos", "su chofer" gives "cambió su chofer".
    if (etiquetas.size() == 1)
        return (etiquetas.front().startsWith(QStringLiteral("sus ")) ? QStringLiteral("cambiaron ") : QStringLiteral("cambió ")) +
               etiquetas.front();
    // Two or more labels always take the plural: ["a", "b", "c"] gives "cambiaron a, b y c".
    return QStringLiteral("cambiaron ") + etiquetas.mid(0, etiquetas.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
           etiquetas.back();
}

QString FraseRegistroModificado(const QString& registro, bool femenino, const QStringList& cambios) {
    // No changes means the record is gone, so the deleted wording is chosen.
    if (cambios.isEmpty())
        return registro + QStringLiteral(" ya no existe: ") + (femenino ? QStringLiteral("fue eliminada") : QStringLiteral("fue eliminado")) +
               QStringLiteral(" desde otra estación.");
    return registro + (femenino ? QStringLiteral(" fue modificada") : QStringLiteral(" fue modificado")) +
           QStringLiteral(" desde otra estación: ") + TextoCambiosRegistro(cambios) + QStringLiteral(".");
}

QString TextoRegistroModificado(const QString& registro, bool femenino, const QStringList& cambios) {
    return FraseRegistroModificado(registro, femenino, cambios) + QStringLiteral(" No se guardó nada.");
}

QString TextoFilaModificada(const QString& clave, const QString& tabla, const QStringList& campos, bool eliminado) {
    QStringList etiquetas;
    if (!eliminado) {
        for (const QString& c : campos) etiquetas << QStringLiteral("el campo \"%1\"").arg(c);
        // A change with no field named would leave the list empty and read as a deletion, so a
        // generic label keeps the modified wording.
        if (etiquetas.isEmpty()) etiquetas << QStringLiteral("el registro");
    }
    return TextoRegistroModificado(QStringLiteral("El registro %1 de %2").arg(clave, tabla), false, etiquetas);
}
