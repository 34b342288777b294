#include "receivables/FichasLibro.h"

#include "platform/BaseDatos.h"
#include "platform/Reloj.h"
#include "receivables/CargaLibro.h"
#include "receivables/ImpresionCobranza.h"

#include <QSqlRecord>

namespace {

const QString kTítuloAbonos = QStringLiteral("Ficha de Abonos...");

// A part as the payment card reads it.
const QString kParteFactura = QStringLiteral(
    "SELECT Código, AbonoPrincipal, Fecha, Cheque, Banco, Factura, Monto FROM \"Consulta AbonosVenta\" WHERE %1");
const QString kParteNota = QStringLiteral(
    "SELECT a.Código, a.AbonoPrincipal, a.Fecha, a.Cheque, a.Banco, n.Número, a.Monto "
    "FROM AbonoNotaDébitoVenta a LEFT JOIN NotaDébitoVenta n ON n.Código = a.Nota WHERE %1");

QString Valor1(const QVariant& v) { return QLatin1Char(' ') + v.toString(); }

// The "Monto Abono" text of a part.
QString TextoParte(const QSqlRecord& r, bool factura) {
    return (factura ? QStringLiteral(" Factura ") : QStringLiteral(" Nota de Débito ")) + NúmeroRelleno(r.value(5), 8) +
           QStringLiteral("    ") + TextoMonto(ACentavos(r.value(6).toDouble()));
}

// Cards 1 to 3: one "Nota" row and two empty ones.
Ficha FichaNota(const QString& título, const QString& consulta, qint64 código) {
    Ficha f;
    f.título = título;
    const auto r = Fila(Conexión(BD::Principal), consulta, {código});
    f.filas = {{QStringLiteral("Nota"), Valor1(r ? r->value(0) : QVariant())}, {QString(), QString()}, {QString(), QString()}};
    return f;
}

}  // namespace

Ficha ArmoFicha(int tipo, const LibroCuentas& libro, int fila) {
    const qint64 código = libro.Clave(fila, ColCxC::Código);
    const int documento = libro.DocumentoDe(fila);
    // A part of a debit note lies in AbonoNotaDébitoVenta.
    const bool deFactura = !libro.EsAbono(fila) || documento == 0 || libro.EsFactura(documento);
    switch (tipo) {
    case kFichaAbonoPrevio:
        return FichaNota(QStringLiteral("Ficha de Abono Previo..."),
                         QStringLiteral("SELECT Descripción FROM AbonoPrevioVenta WHERE Código = ?"), código);
    case kFichaFactura:
        return FichaNota(QStringLiteral("Ficha de Facturas..."), QStringLiteral("SELECT Observación FROM Ventas WHERE Código = ?"), código);
    case kFichaAbono:
        return FichaNota(kTítuloAbonos,
                         deFactura ? QStringLiteral("SELECT Descrip FROM AbonosVenta WHERE Código = ?")
                                   : QStringLiteral("SELECT Descrip FROM AbonoNotaDébitoVenta WHERE Código = ?"),
                         código);
    default:
        break;
    }

    Ficha f;
    f.título = kTítuloAbonos;
    QSqlDatabase db = Conexión(BD::Principal);
    const auto parte = Fila(db, (deFactura ? kParteFactura : kParteNota).arg(deFactura ? QStringLiteral("Código = ?")
                                                                                       : QStringLiteral("a.Código = ?")),
                            {código});
    if (!parte) {
        f.filas = {{QStringLiteral("Fecha"), QStringLiteral(" ")},
                   {QStringLiteral("Referencia"), QStringLiteral(" ")},
                   {QStringLiteral("Banco/Descrip"), QStringLiteral(" ")},
                   {QStringLiteral("Monto Abono"), QStringLiteral(" ")}};
        return f;
    }
    Centavos total = ACentavos(parte->value(6).toDouble());
    f.filas = {{QStringLiteral("Fecha"), QLatin1Char(' ') + TextoFecha(DíaDeTexto(parte->value(2).toString()))},
               {QStringLiteral("Referencia"), Valor1(parte->value(3))},
               {QStringLiteral("Banco/Descrip"), Valor1(parte->value(4))},
               {QStringLiteral("Monto Abono"), TextoParte(*parte, deFactura)}};
    // The other lines of the same payment, in either table (PartesDelPago).
    // A line booked alone has none.
    int otras = 0;
    for (const PartePago& p : PartesDelPago(código, !deFactura)) {
        if (p.código == código && p.deNota == !deFactura) continue;
        const bool factura = !p.deNota;
        const auto r = Fila(db, (factura ? kParteFactura : kParteNota).arg(factura ? QStringLiteral("Código = ?") : QStringLiteral("a.Código = ?")),
                            {p.código});
        if (!r) continue;
        f.filas.push_back({QStringLiteral("Monto Abono"), TextoParte(*r, factura)});
        total += ACentavos(r->value(6).toDouble());
        ++otras;
    }
    if (otras > 0) {
        f.filas.push_back({QStringLiteral("Total Pago"), QString(30, QLatin1Char(' ')) + TextoMonto(total)});
        f.filaNegrita = int(f.filas.size());
    }
    return f;
}
