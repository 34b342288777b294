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

const QStringList& TitulosAsignacion() {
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

const QVector<int>& AnchosAsignacion() {
    // The date and the document ("F", the eight-digit number and control
    // number) whole; the amounts to 99.999.999.999,99.
    static const QVector<int> a{0, 0, 0, 0, 0, 0, 930, 1950, 1600, 1600, 1600, 1600, 1600};
    return a;
}

namespace {

// Spreads `resta` over the rows in order, each taking the smaller of what it
// owes and what is left; returns what is left.
Centavos Reparto(QVector<FilaAsignacion>& filas, Centavos resta) {
    for (FilaAsignacion& a : filas) {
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
DocumentoCobrado DocumentoDeLaFila(const FilaAsignacion& f, const DocumentoCobrado& guardado) {
    DocumentoCobrado d = guardado;
    d.fila = f.leido;
    d.monto = f.monto;
    d.abonado = f.abonado;
    return d;
}

}  // namespace

bool PropuestaAsignacion::AlgoAsignado() const {
    return std::any_of(filas.cbegin(), filas.cend(), [](const FilaAsignacion& f) { return f.aporte.Cent() > 0; });
}

PropuestaAsignacion MontoAsignacion(const LibroCuentas& libro, int fila) {
    PropuestaAsignacion p;
    Centavos resta = libro.Monto(fila, ColCxC::Haber);
    for (int f = 1; f < libro.Rows(); ++f) {
        if (!libro.Abierto(f) || !libro.EsFactura(f)) continue;
        FilaAsignacion a;
        a.clase = QStringLiteral("F");
        a.codigo = libro.Clave(f, ColCxC::CodigoRegistro);
        a.nombre = libro.Nombre(f);
        a.leido = libro.Leido(f);
        a.monto = Dinero::EnCentavos(libro.Monto(f, ColCxC::Debe));
        a.abonado = Dinero::EnCentavos(libro.Monto(f, ColCxC::Abonado));
        a.celdas[ColAsig::CodigoRegistro] = QString::number(a.codigo);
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

qint64 AsignoAbonoPrevio(const DatosAsignacion& d, const QVector<FilaAsignacion>& filas, std::int32_t usuario, const QDate& hoy) {
    const bool algo = std::any_of(filas.cbegin(), filas.cend(),
                                  [](const FilaAsignacion& f) { return f.aporte.Cent() > 0; });
    if (!algo) return 0;
    const QString codigo = TextoNumero(static_cast<qint64>(d.ElAbonoPrevio));
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    // The prior payment as the dialog showed it (still pending, its client,
    // amount, description and date), compared before anything else is read.
    // Its stored date is the rest's, and its stored description the payment
    // lines'.
    TablaAbonoPrevioVenta::AbonoPrevio leido;
    leido.codigo = d.ElAbonoPrevio;
    leido.cliente = d.ElCliente;
    leido.monto = d.MontoAbonoPrevio;
    leido.descripcion = d.LaDescripcion;
    if (d.FechaAbonoPrevio.isValid()) leido.fecha = d.FechaAbonoPrevio;
    Comparacion::Comprobacion comprobacion;
    const auto previo = TablaAbonoPrevioVenta::Leo(db, d.ElAbonoPrevio);
    if (!previo)
        comprobacion.Eliminado(leido.Registro());
    else
        comprobacion.Compruebo(leido.Registro(), TablaAbonoPrevioVenta::ColumnasAsignacion(), leido, *previo);
    // Each document that takes a share, as stored now: still open (present,
    // not annulled, not paid off) and with the payments the proposal showed,
    // so that it owes what the proposal spread and takes no more than that.
    // Every record is compared before anything is refused or written, so
    // that the refusal names each one that changed.
    QList<qint64> facturas, notas;
    for (const FilaAsignacion& f : filas)
        if (f.aporte.Cent() > 0) (f.clase != QLatin1String("D") ? facturas : notas) << f.codigo;
    const DocumentosGuardados guardadasFacturas = LeoDocumentos(db, true, facturas);
    const DocumentosGuardados guardadasNotas = LeoDocumentos(db, false, notas);
    const auto Nombre = [](const FilaAsignacion& f) {
        const bool factura = f.clase != QLatin1String("D");
        return f.nombre.isEmpty() ? NombreDocumentoPorCodigo(factura, f.codigo) : f.nombre;
    };
    for (const FilaAsignacion& f : filas) {
        if (f.aporte.Cent() <= 0) continue;
        const DocumentosGuardados& guardados = f.clase != QLatin1String("D") ? guardadasFacturas : guardadasNotas;
        if (!guardados.filas.contains(f.codigo)) {
            comprobacion.Eliminado({Nombre(f), true});
            continue;
        }
        // As the dialog showed it: its row, its amount and what was paid on it.
        const DocumentoCobrado ahora = DocumentoGuardado(guardados, f.codigo);
        comprobacion.Compruebo({Nombre(f), true}, ColumnasAbono(), DocumentoDeLaFila(f, ahora), ahora);
    }
    comprobacion.Termino();
    const QVariant fechaPrevio = previo->fecha;
    const QVariant descrip =
        previo->descripcion.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(previo->descripcion.left(255));
    qint64 principal = 0;
    for (const FilaAsignacion& f : filas) {
        const Centavos aporte = f.aporte.Cent();
        if (aporte <= 0) continue;
        const bool factura = f.clase != QLatin1String("D");
        const qint64 documento = f.codigo;
        const DocumentosGuardados& guardados = factura ? guardadasFacturas : guardadasNotas;
        const QString nombre = Nombre(f);
        if (!guardados.abiertos.contains(documento)) throw CuentaCambiada(MensajeCuentaCambiada::AsignacionDocumento(nombre));
        const Centavos abonado = guardados.abonado.value(documento, 0);
        const Centavos pendiente = f.monto.Cent() - abonado;
        if (abonado != f.abonado.Cent() || aporte > pendiente)
            throw CuentaCambiada(MensajeCuentaCambiada::AsignacionAbonada(nombre));
        const qint64 parte = TablaAbonosVenta::Inserto(
            db, {!factura, documento, hoy, aporte, QStringLiteral("Abono Previo: ") + codigo, QStringLiteral("Código ") + codigo,
                 d.ElAbonoPrevio, kMedioAbonoPrevio, principal, usuario, descrip});
        if (principal == 0) {
            // The first line takes the payment number, which the next lines carry.
            principal = TablaAbonosVenta::NumeroPago(db, parte);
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
        TablaAbonoPrevioVenta::Inserto(db, {d.ElCliente, fechaPrevio, resta, TablaAbonoPrevioVenta::kInicioResto + codigo,
                                            QVariant(QMetaType(QMetaType::LongLong)), kMedioAbonoPrevio, usuario});
    t.Confirmar();
    return principal;
}

std::optional<AsignacionMostrada> ReleoAsignacion(const AsignacionMostrada& mostrada) {
    QSqlDatabase db = Conexion(BD::Principal);
    Transaccion t(db);
    const auto previo = TablaAbonoPrevioVenta::Leo(db, mostrada.datos.ElAbonoPrevio);
    if (!previo) return std::nullopt;
    AsignacionMostrada r = mostrada;
    r.datos.ElCliente = static_cast<std::int32_t>(previo->cliente);
    r.datos.MontoAbonoPrevio = previo->monto.value_or(Dinero{});
    r.datos.LaDescripcion = previo->descripcion;
    r.datos.FechaAbonoPrevio = previo->Dia();
    QList<qint64> facturas, notas;
    for (const FilaAsignacion& f : std::as_const(r.filas)) (f.clase != QLatin1String("D") ? facturas : notas) << f.codigo;
    const DocumentosGuardados guardadasFacturas = LeoDocumentos(db, true, facturas);
    const DocumentosGuardados guardadasNotas = LeoDocumentos(db, false, notas);
    for (FilaAsignacion& f : r.filas) {
        const bool factura = f.clase != QLatin1String("D");
        const DocumentosGuardados& guardados = factura ? guardadasFacturas : guardadasNotas;
        f.abierto = guardados.abiertos.contains(f.codigo);
        if (!guardados.filas.contains(f.codigo)) continue;
        const DocumentoCobrado ahora = DocumentoGuardado(guardados, f.codigo);
        if (ahora.fila.cliente != previo->cliente) f.abierto = false;
        f.leido = ahora.fila;
        if (ahora.monto) f.monto = *ahora.monto;
        f.abonado = ahora.abonado;
        f.celdas[ColAsig::Fecha] = TextoFecha(ahora.fila.fecha);
        f.celdas[ColAsig::Factura] = TextoDocumentoLibro(factura, ahora.fila.numero, ahora.fila.control);
    }
    // Only a pending prior payment has anything to spread.
    const Centavos monto = previo->Pendiente() ? r.datos.MontoAbonoPrevio.Cent() : 0;
    r.datos.MontoResta = Dinero::EnCentavos(Reparto(r.filas, monto));
    return r;
}
