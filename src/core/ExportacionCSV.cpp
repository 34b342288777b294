/*
 * Turns query results into comma-separated files. RutaExportacion names the file by day, and
 * TextoCSV renders one value on a single line. EscriboCSV streams rows from a callback into a
 * QSaveFile, writing the header together with the first row. The target file is replaced only at
 * commit. The ModeloConsulta overload passes the model's Recorrer as that callback and returns
 * ErrorDatos as text instead of throwing.
 */
#include "core/ExportacionCSV.h"

#include "core/Procedimientos.h"
#include "core/Sesion.h"
#include "platform/controles/GrillaDatos.h"

#include <QSaveFile>
#include <cmath>

QString RutaExportacion(const QDate& dia) {
    return Sesion.RutaPrograma + QStringLiteral("/Exportado_") + QString::number(dia.year()) + DosDigitos(dia.month()) +
           DosDigitos(dia.day()) + QStringLiteral(".csv");
}

QString TextoCSV(const QVariant& valor, bool siNo) {
    if (!valor.isValid() || valor.isNull()) return QStringLiteral("NULO");
    QString t;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = valor.toDouble();
        // A whole value below 1e15 in magnitude prints as an integer, so 3.0 gives "3". The finite
        // test and the bound keep the cast to qint64 in range.
        if (std::isfinite(d) && std::fabs(d) < 1e15 && d == std::trunc(d)) {
            t = QString::number(qint64(d));
        } else {
            t = QString::number(d, 'f', 10);
            while (t.endsWith(QLatin1Char('0'))) t.chop(1);
            // 2.5 gives "2.5000000000", then "2.5". A whole 3e15 gives
            // "3000000000000000.0000000000", and trimming leaves a bare dot that is removed here.
            if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        }
        break;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // For a yes/no column, any nonzero integer reads "Verdadero" and 0 reads "Falso".
        t = siNo ? (valor.toLongLong() != 0 ? QStringLiteral("Verdadero") : QStringLiteral("Falso")) : valor.toString();
        break;
    default: t = valor.toString();
    }
    // CR LF is replaced first, so one break becomes one blank rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ComasAEspacios(t);
}

QString EscriboCSV(const ModeloConsulta& datos, const QString& ruta, const QVector<bool>& ocultas) {
    try {
        // The inner overload has already cancelled the file before rethrowing. This catch turns a
        // read failure into the returned text.
        return EscriboCSV(datos.Metadatos(), [&datos](const auto& porFila) { datos.Recorrer(porFila); }, ruta, ocultas);
    } catch (const ErrorDatos& e) {
        return e.Descripcion();
    }
}

QString EscriboCSV(const MetadatosConsulta& meta, const RecorrerFilas& recorrer, const QString& ruta, const QVector<bool>& ocultas) {
    // A shorter `ocultas` leaves the remaining columns shown; an empty one hides none.
    const auto oculta = [&](qsizetype i) { return i < ocultas.size() && ocultas[i]; };
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return archivo.errorString();
    const auto& columnas = meta.columnas;
    bool encabezado = false;
    bool fallo = false;
    // After the first short write, later lines are skipped and `fallo` is checked once the rows
    // are done.
    auto escribo = [&](const QString& linea) {
        if (fallo) return;
        const QByteArray b = (linea + QStringLiteral("\r\n")).toUtf8();
        if (archivo.write(b) != b.size()) fallo = true;
    };
    try {
        recorrer([&](const QVector<QVariant>& fila) {
            // The header is written only when a first row arrives, so no rows means no line at
            // all.
            if (!encabezado) {
                QStringList nombres;
                for (qsizetype i = 0; i < columnas.size(); ++i)
                    if (!oculta(i)) nombres << columnas[i].nombre;
                escribo(nombres.join(QLatin1Char(',')));
                encabezado = true;
            }
            QStringList textos;
            textos.reserve(fila.size());
            for (int i = 0; i < fila.size(); ++i)
                if (!oculta(i)) textos << TextoCSV(fila[i], i < columnas.size() && columnas[i].siNo);
            escribo(textos.join(QLatin1Char(',')));
        });
    } catch (...) {
        // Nothing of a file not written whole is left.
        archivo.cancelWriting();
        throw;
    }
    if (fallo) {
        // The error text is read before cancelWriting.
        const QString e = archivo.errorString();
        archivo.cancelWriting();
        return e;
    }
    // Only a successful commit replaces the file at `ruta`.
    if (!archivo.commit()) return archivo.errorString();
    return {};
}
