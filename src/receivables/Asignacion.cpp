#include "receivables/Asignacion.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"
#include "platform/serie/Reloj.h"
#include "receivables/CargaLibro.h"
#include "receivables/CuentaCambiada.h"
#include "tables/Comparacion.h"
#include "receivables/PosteoAbonos.h"

#include <algorithm>
#include <cmath>

const QStringList& TítulosAsignación() {
    static const QStringList t{QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("Fecha"),
                               QStringLiteral("Factura"),
                               QStringLiteral("Monto"),
                               QStringLiteral("Abonado"),
                               QStringLiteral("Deuda"),
                               QStringLiteral("Aporte Abono Previo"),
                               QStringLiteral("Saldo Final Factura")};
    return t;
}

const QVector<int>& AnchosAsignación() {
    // The date and the document ("F", the eight-digit number and control
    // number) whole; the amounts to 99.999.999.999,99.
    static const QVector<int> a{0, 0, 0, 0, 0, 0, 930, 1950, 1600, 1600, 1600, 1600, 1600};
    return a;
}

namespace {

// Spreads `resta` over the rows in order, each taking the smaller of what it
// owes and what is left; returns what is left.
Centavos Reparto(QVector<FilaAsignación>& filas, Centavos resta) {
    for (FilaAsignación& a : filas) {
        const Centavos deuda = (a.monto - a.abonado).Cent();
        Centavos aporte = 0;
        // A document that owes nothing (or was overpaid), or one no longer
        // open, takes nothing and leaves the amount to distribute as it is.
        if (resta > 0 && deuda > 0 && a.abierto) aporte = std::min(resta, deuda);
        resta -= aporte;
        a.aporte = Dinero::EnCentavos(aporte);
        a.saldo = Dinero::EnCentavos(deuda - aporte);
        a.celdas[ColAsig::Monto] = a.monto.Texto();
        a.celdas[ColAsig::Abonado] = a.abonado.Texto();
        a.celdas[ColAsig::Deuda] = (a.monto - a.abonado).Texto();
        a.celdas[ColAsig::Aporte] = a.aporte.Texto();
        a.celdas[ColAsig::Saldo] = a.saldo.Texto();
    }
    return resta;
}

// A document as the proposal rests on it: its row, its amount and what was
// paid on it. Its retentions are not shown here (what they paid is).
DocumentoCobrado DocumentoDeLaFila(const FilaAsignación& f, const DocumentoCobrado& guardado) {
    DocumentoCobrado d = guardado;
    d.fila = f.leído;
    d.monto = f.monto;
    d.abonado = f.abonado;
    return d;
}

}  // namespace

bool PropuestaAsignación::AlgoAsignado() const {
    return std::any_of(filas.cbegin(), filas.cend(), [](const FilaAsignación& f) { return f.aporte.Cent() > 0; });
}

PropuestaAsignación MontoAsignación(const LibroCuentas& libro, int fila) {
    PropuestaAsignación p;
    Centavos resta = libro.Monto(fila, ColCxC::Haber);
    for (int f = 1; f < libro.Rows(); ++f) {
        if (!libro.Abierto(f) || !libro.EsFactura(f)) continue;
        FilaAsignación a;
        a.clase = QStringLiteral("F");
        a.código = libro.Clave(f, ColCxC::Código);
        a.nombre = libro.Nombre(f);
        a.leído = libro.Leído(f);
        a.monto = Dinero::EnCentavos(libro.Monto(f, ColCxC::Debe));
        a.abonado = Dinero::EnCentavos(libro.Monto(f, ColCxC::Abonado));
        a.celdas[ColAsig::Código] = QString::number(a.código);
        a.celdas[ColAsig::Fecha] = libro.TextMatrix(f, ColCxC::Fecha);
        a.celdas[ColAsig::Factura] = libro.TextMatrix(f, ColCxC::Documento);
        a.celdas[ColAsig::Monto] = a.monto.Texto();
        a.celdas[ColAsig::Abonado] = a.abonado.Texto();
        a.celdas[ColAsig::Deuda] = (a.monto - a.abonado).Texto();
        p.filas.push_back(a);
    }
    p.resta = Reparto(p.filas, resta);
    return p;
}

qint64 AsignoAbonoPrevio(const DatosAsignación& d, const QVector<FilaAsignación>& filas, std::int32_t usuario, const QDate& hoy) {
    const bool algo = std::any_of(filas.cbegin(), filas.cend(),
                                  [](const FilaAsignación& f) { return f.aporte.Cent() > 0; });
    if (!algo) return 0;
    const QString código = TextoNúmero(static_cast<qint64>(d.ElAbonoPrevio));
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    // The prior payment as the dialog showed it (still pending, its client,
    // amount, description and date), compared before anything else is read.
    // Its stored date is the rest's, and its stored description the payment
    // lines'.
    TablaAbonoPrevioVenta::AbonoPrevio leído;
    leído.código = d.ElAbonoPrevio;
    leído.cliente = d.ElCliente;
    leído.monto = d.MontoAbonoPrevio;
    leído.descripción = d.LaDescripción;
    if (d.FechaAbonoPrevio.isValid()) leído.fecha = d.FechaAbonoPrevio;
    Comparacion::Comprobación comprobación;
    const auto previo = TablaAbonoPrevioVenta::Leo(db, d.ElAbonoPrevio);
    if (!previo)
        comprobación.Eliminado(leído.Registro());
    else
        comprobación.Compruebo(leído.Registro(), TablaAbonoPrevioVenta::ColumnasAsignación(), leído, *previo);
    // Each document that takes a share, as stored now: still open (present,
    // not annulled, not paid off) and with the payments the proposal showed,
    // so that it owes what the proposal spread and takes no more than that.
    // Every record is compared before anything is refused or written, so
    // that the refusal names each one that changed.
    QList<qint64> facturas, notas;
    for (const FilaAsignación& f : filas)
        if (f.aporte.Cent() > 0) (f.clase != QLatin1String("D") ? facturas : notas) << f.código;
    const DocumentosGuardados guardadasFacturas = LeoDocumentos(db, true, facturas);
    const DocumentosGuardados guardadasNotas = LeoDocumentos(db, false, notas);
    const auto Nombre = [](const FilaAsignación& f) {
        const bool factura = f.clase != QLatin1String("D");
        return f.nombre.isEmpty() ? NombreDocumentoPorCódigo(factura, f.código) : f.nombre;
    };
    for (const FilaAsignación& f : filas) {
        if (f.aporte.Cent() <= 0) continue;
        const DocumentosGuardados& guardados = f.clase != QLatin1String("D") ? guardadasFacturas : guardadasNotas;
        if (!guardados.filas.contains(f.código)) {
            comprobación.Eliminado({Nombre(f), true});
            continue;
        }
        // As the dialog showed it: its row, its amount and what was paid on it.
        const DocumentoCobrado ahora = DocumentoGuardado(guardados, f.código);
        comprobación.Compruebo({Nombre(f), true}, ColumnasAbono(), DocumentoDeLaFila(f, ahora), ahora);
    }
    comprobación.Termino();
    const QVariant fechaPrevio = previo->fecha;
    const QVariant descrip =
        previo->descripción.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(previo->descripción.left(255));
    qint64 principal = 0;
    for (const FilaAsignación& f : filas) {
        const Centavos aporte = f.aporte.Cent();
        if (aporte <= 0) continue;
        const bool factura = f.clase != QLatin1String("D");
        const qint64 documento = f.código;
        const DocumentosGuardados& guardados = factura ? guardadasFacturas : guardadasNotas;
        const QString nombre = Nombre(f);
        if (!guardados.abiertos.contains(documento)) throw CuentaCambiada(MensajeCuentaCambiada::AsignaciónDocumento(nombre));
        const Centavos abonado = guardados.abonado.value(documento, 0);
        const Centavos pendiente = f.monto.Cent() - abonado;
        if (abonado != f.abonado.Cent() || aporte > pendiente)
            throw CuentaCambiada(MensajeCuentaCambiada::AsignaciónAbonada(nombre));
        const qint64 parte = TablaAbonosVenta::Inserto(
            db, {!factura, documento, hoy, aporte, QStringLiteral("Abono Previo: ") + código, QStringLiteral("Código ") + código,
                 d.ElAbonoPrevio, kMedioAbonoPrevio, principal, usuario, descrip});
        if (principal == 0) {
            // The first part takes the payment number, which the next parts carry.
            principal = TablaAbonosVenta::NúmeroPago(db, parte);
            TablaAbonosVenta::FijoPrincipal(db, !factura, parte, principal);
        }
        if (pendiente == aporte) {
            if (factura)
                TablaVentas::MarcoCancelada(db, documento, hoy);
            else
                TablaNotaDebitoVenta::MarcoCancelada(db, documento, hoy);
        }
    }
    // Only a prior payment still pending is assigned (the write lock is held
    // since the first write above; this guards a file written by a program
    // that takes no lock): one assigned meanwhile changes no row, and
    // everything written above is rolled back.
    if (TablaAbonoPrevioVenta::MarcoAsignado(db, d.ElAbonoPrevio, principal, hoy) != 1)
        throw CuentaCambiada(MensajeCuentaCambiada::AbonoPrevio(d.ElAbonoPrevio));
    const Centavos resta = d.MontoResta.Cent();
    if (resta > 0)
        TablaAbonoPrevioVenta::Inserto(db, {d.ElCliente, fechaPrevio, resta, TablaAbonoPrevioVenta::kInicioResto + código,
                                            QVariant(QMetaType(QMetaType::LongLong)), kMedioAbonoPrevio, usuario});
    t.Confirmar();
    return principal;
}

std::optional<AsignaciónMostrada> ReleoAsignación(const AsignaciónMostrada& mostrada) {
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    const auto previo = TablaAbonoPrevioVenta::Leo(db, mostrada.datos.ElAbonoPrevio);
    if (!previo) return std::nullopt;
    AsignaciónMostrada r = mostrada;
    r.datos.ElCliente = static_cast<std::int32_t>(previo->cliente);
    r.datos.MontoAbonoPrevio = previo->monto.value_or(Dinero{});
    r.datos.LaDescripción = previo->descripción;
    r.datos.FechaAbonoPrevio = previo->Día();
    QList<qint64> facturas, notas;
    for (const FilaAsignación& f : std::as_const(r.filas)) (f.clase != QLatin1String("D") ? facturas : notas) << f.código;
    const DocumentosGuardados guardadasFacturas = LeoDocumentos(db, true, facturas);
    const DocumentosGuardados guardadasNotas = LeoDocumentos(db, false, notas);
    for (FilaAsignación& f : r.filas) {
        const bool factura = f.clase != QLatin1String("D");
        const DocumentosGuardados& guardados = factura ? guardadasFacturas : guardadasNotas;
        f.abierto = guardados.abiertos.contains(f.código);
        if (!guardados.filas.contains(f.código)) continue;
        const DocumentoCobrado ahora = DocumentoGuardado(guardados, f.código);
        if (ahora.fila.cliente != previo->cliente) f.abierto = false;
        f.leído = ahora.fila;
        if (ahora.monto) f.monto = *ahora.monto;
        f.abonado = ahora.abonado;
        f.celdas[ColAsig::Fecha] = TextoFecha(ahora.fila.fecha);
        f.celdas[ColAsig::Factura] = TextoDocumentoLibro(factura, ahora.fila.número, ahora.fila.control);
    }
    // Only a pending prior payment has anything to spread.
    const Centavos monto = previo->Pendiente() ? r.datos.MontoAbonoPrevio.Cent() : 0;
    r.datos.MontoResta = Dinero::EnCentavos(Reparto(r.filas, monto));
    return r;
}
