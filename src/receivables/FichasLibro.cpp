#include "receivables/FichasLibro.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/serie/Reloj.h"
#include "receivables/CargaLibro.h"
#include "receivables/ImpresionCobranza.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaVentas.h"

namespace {

const QString kTituloAbonos = QStringLiteral("Ficha de Abonos...");

QString Valor1(const QVariant& v) { return QLatin1Char(' ') + v.toString(); }

// The "Monto Abono" text of a payment line.
QString TextoParte(const TablaAbonosVenta::Ficha& r, bool factura) {
    return (factura ? QStringLiteral(" Factura ") : QStringLiteral(" Nota de Débito ")) + (r.numero ? NumeroRelleno(QVariant(*r.numero), 8) : QString()) +
           QStringLiteral("    ") + r.monto.Texto();
}

// Cards 1 to 3: one "Nota" row and two empty ones.
Ficha FichaNota(const QString& titulo, const std::optional<QVariant>& nota) {
    Ficha f;
    f.titulo = titulo;
    f.filas = {{QStringLiteral("Nota"), Valor1(nota.value_or(QVariant()))}, {QString(), QString()}, {QString(), QString()}};
    return f;
}

}  // namespace

Ficha ArmoFicha(int tipo, const LibroCuentas& libro, int fila) {
    const qint64 codigo = libro.Clave(fila, ColCxC::CodigoRegistro);
    const int documento = libro.DocumentoDe(fila);
    // A payment line on a debit note lies in AbonoNotaDébitoVenta.
    const bool deFactura = !libro.EsAbono(fila) || documento == 0 || libro.EsFactura(documento);
    QSqlDatabase db = Conexion(BD::Principal);
    // The line, its payment's other lines and their amounts read in one
    // state of the file (the total is of amounts stored together).
    TramoLectura lectura(db);
    switch (tipo) {
    case kFichaAbonoPrevio: {
        const auto previo = TablaAbonoPrevioVenta::Leo(db, codigo);
        return FichaNota(QStringLiteral("Ficha de Abono Previo..."),
                         previo ? std::optional<QVariant>(previo->descripcion) : std::nullopt);
    }
    case kFichaFactura:
        return FichaNota(QStringLiteral("Ficha de Facturas..."), TablaVentas::LeoObservacion(db, codigo));
    case kFichaAbono:
        return FichaNota(kTituloAbonos, TablaAbonosVenta::LeoDescrip(db, !deFactura, codigo));
    default:
        break;
    }

    Ficha f;
    f.titulo = kTituloAbonos;
    const auto parte = TablaAbonosVenta::LeoFicha(db, !deFactura, codigo);
    if (!parte) {
        f.filas = {{QStringLiteral("Fecha"), QStringLiteral(" ")},
                   {QStringLiteral("Referencia"), QStringLiteral(" ")},
                   {QStringLiteral("Banco/Descrip"), QStringLiteral(" ")},
                   {QStringLiteral("Monto Abono"), QStringLiteral(" ")}};
        return f;
    }
    Dinero total = parte->monto;
    f.filas = {{QStringLiteral("Fecha"), QLatin1Char(' ') + TextoFecha(DiaDeTexto(parte->fecha))},
               {QStringLiteral("Referencia"), QLatin1Char(' ') + parte->cheque},
               {QStringLiteral("Banco/Descrip"), QLatin1Char(' ') + parte->banco},
               {QStringLiteral("Monto Abono"), TextoParte(*parte, deFactura)}};
    // The other lines of the same payment, in either table (PartesDelPago).
    // A line booked alone has none.
    int otras = 0;
    for (const PartePago& p : PartesDelPago(codigo, !deFactura)) {
        if (p.codigo == codigo && p.deNota == !deFactura) continue;
        const bool factura = !p.deNota;
        const auto r = TablaAbonosVenta::LeoFicha(db, p.deNota, p.codigo);
        if (!r) continue;
        f.filas.push_back({QStringLiteral("Monto Abono"), TextoParte(*r, factura)});
        total += r->monto;
        ++otras;
    }
    if (otras > 0) {
        f.filas.push_back({QStringLiteral("Total Pago"), QString(30, QLatin1Char(' ')) + total.Texto()});
        f.filaNegrita = int(f.filas.size());
    }
    return f;
}
