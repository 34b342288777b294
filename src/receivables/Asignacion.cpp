#include "receivables/Asignacion.h"

#include "platform/BaseDatos.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaVentas.h"
#include "platform/Reloj.h"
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
    for (FilaAsignación& a : p.filas) {
        const Centavos deuda = (a.monto - a.abonado).Cent();
        Centavos aporte = 0;
        // A document that owes nothing (or was overpaid) takes nothing and
        // leaves the amount to distribute as it is.
        if (resta > 0 && deuda > 0) aporte = std::min(resta, deuda);
        resta -= aporte;
        a.aporte = Dinero::EnCentavos(aporte);
        a.saldo = Dinero::EnCentavos(deuda - aporte);
        a.celdas[ColAsig::Aporte] = a.aporte.Texto();
        a.celdas[ColAsig::Saldo] = a.saldo.Texto();
    }
    p.resta = resta;
    return p;
}

qint64 AsignoAbonoPrevio(const DatosAsignación& d, const QVector<FilaAsignación>& filas, std::int32_t usuario, const QDate& hoy) {
    const bool algo = std::any_of(filas.cbegin(), filas.cend(),
                                  [](const FilaAsignación& f) { return f.aporte.Cent() > 0; });
    if (!algo) return 0;
    const QString código = TextoNúmero(static_cast<qint64>(d.ElAbonoPrevio));
    QSqlDatabase db = Conexión(BD::Principal);
    Transacción t(db);
    // The prior payment still pending, of the client, amount and description
    // the ledger showed, before anything else is read. Its stored date is
    // the rest's, and its stored description the payment lines'.
    const auto previo = TablaAbonoPrevioVenta::Leo(db, d.ElAbonoPrevio);
    if (!previo || !previo->Pendiente()) throw CuentaCambiada(MensajeCuentaCambiada::AbonoPrevio(d.ElAbonoPrevio));
    // The proposal was spread from these: a change refuses it, and the
    // ledger is read again (the one refusal text of a changed record).
    TablaAbonoPrevioVenta::AbonoPrevio leído;
    leído.código = d.ElAbonoPrevio;
    leído.cliente = d.ElCliente;
    leído.monto = d.MontoAbonoPrevio;
    leído.descripción = d.LaDescripción;
    if (const QStringList c = Comparacion::Diferencias(TablaAbonoPrevioVenta::ColumnasAsignación(), leído, *previo); !c.isEmpty())
        throw CuentaCambiada(Comparacion::TextoRechazo(leído.Registro(), c));
    const QVariant fechaPrevio = previo->fecha;
    const QVariant descrip =
        previo->descripción.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(previo->descripción.left(255));
    // Each document that takes a share, as stored now: still open (present,
    // not annulled, not paid off) and with the payments the proposal showed,
    // so that it owes what the proposal spread and takes no more than that.
    QList<qint64> facturas, notas;
    for (const FilaAsignación& f : filas)
        if (f.aporte.Cent() > 0) (f.clase != QLatin1String("D") ? facturas : notas) << f.código;
    const DocumentosGuardados guardadasFacturas = LeoDocumentos(db, true, facturas);
    const DocumentosGuardados guardadasNotas = LeoDocumentos(db, false, notas);
    qint64 principal = 0;
    for (const FilaAsignación& f : filas) {
        const Centavos aporte = f.aporte.Cent();
        if (aporte <= 0) continue;
        const bool factura = f.clase != QLatin1String("D");
        const qint64 documento = f.código;
        const DocumentosGuardados& guardados = factura ? guardadasFacturas : guardadasNotas;
        const QString nombre = f.nombre.isEmpty() ? NombreDocumentoPorCódigo(factura, documento) : f.nombre;
        if (!guardados.abiertos.contains(documento)) throw CuentaCambiada(MensajeCuentaCambiada::AsignaciónDocumento(nombre));
        CompruebaDocumento(guardados, documento, nombre, f.leído);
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
        TablaAbonoPrevioVenta::Inserto(db, {d.ElCliente, fechaPrevio, resta, QStringLiteral("Resto del abono Código ") + código,
                                            QVariant(QMetaType(QMetaType::LongLong)), kMedioAbonoPrevio, usuario});
    t.Confirmar();
    return principal;
}

void TomoDocumentosGuardados(QVector<FilaAsignación>& filas) {
    QList<qint64> facturas, notas;
    for (const FilaAsignación& f : std::as_const(filas)) (f.clase != QLatin1String("D") ? facturas : notas) << f.código;
    QSqlDatabase db = Conexión(BD::Principal);
    const QHash<qint64, TablaVentas::FilaCobro> guardadasFacturas = TablaVentas::LeoCobro(db, facturas);
    const QHash<qint64, TablaVentas::FilaCobro> guardadasNotas = TablaNotaDebitoVenta::LeoCobro(db, notas);
    for (FilaAsignación& f : filas) {
        const QHash<qint64, TablaVentas::FilaCobro>& guardadas = f.clase != QLatin1String("D") ? guardadasFacturas : guardadasNotas;
        const auto g = guardadas.constFind(f.código);
        if (g != guardadas.constEnd()) f.leído = *g;
    }
}
