#pragma once
// The lines of a record (an order's lines, a reception's items, the sack
// rows of a weighing) compared as part of the record's row: the head's
// columns and the lines' columns give one list of what changed, so that a
// change of a line is named beside a change of the head, never hidden by it.
//
// A line's columns are labelled with "%1" where the line's number (from 1)
// goes: De(QStringLiteral("la cantidad de sacos de su línea %1"), &Línea::sacos).
#include "platform/numeros/Numeros.h"
#include "tables/Comparacion.h"

#include <algorithm>

namespace Comparacion {

// Kilograms held in grams as a refusal shows them: "10.450 kg", "400,5 kg".
inline QString TextoKilos(const qint64& gramos) {
    QString t = FormatoUnidades(gramos, 3);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t + QStringLiteral(" kg");
}

// What changed between the lines as read and as stored now, line by line
// in their order: each line present in both on `columnas` (labels take the
// line's number), then, when the count differs, `cuenta` with the count as
// stored now ("el número de sus líneas (ahora 3)").
template <class Linea>
QStringList DiferenciasLineas(const QVector<Columna<Linea>>& columnas, const QString& cuenta, const QVector<Linea>& leidas,
                              const QVector<Linea>& actuales) {
    QStringList r;
    const qsizetype comunes = std::min(leidas.size(), actuales.size());
    for (qsizetype i = 0; i < comunes; ++i) {
        QStringList etiquetas;
        for (const Columna<Linea>& c : columnas) {
            if (c.igual(leidas[i], actuales[i]) || etiquetas.contains(c.etiqueta)) continue;
            etiquetas << c.etiqueta;
            const QString etiqueta = c.etiqueta.arg(i + 1);
            r << (c.texto ? etiqueta + QStringLiteral(" (ahora ") + c.texto(actuales[i]) + QLatin1Char(')') : etiqueta);
        }
    }
    if (leidas.size() != actuales.size()) r << cuenta + QStringLiteral(" (ahora %1)").arg(actuales.size());
    return r;
}

// A record with lines: refuses (RegistroModificado naming the record and
// every head column and line that changed) when the head or the lines
// differ. Nothing is thrown when both are as read.
template <class Fila, class Linea>
void ComprueboConLineas(const Registro& registro, const QVector<Columna<Fila>>& columnas, const Fila& leida, const Fila& actual,
                        const QVector<Columna<Linea>>& columnasLinea, const QString& cuenta, const QVector<Linea>& leidas,
                        const QVector<Linea>& actuales) {
    const QStringList cambios =
        Diferencias(columnas, leida, actual) + DiferenciasLineas(columnasLinea, cuenta, leidas, actuales);
    if (!cambios.isEmpty()) throw RegistroModificado(registro, cambios);
}

}  // namespace Comparacion
