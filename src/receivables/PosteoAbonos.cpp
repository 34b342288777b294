/*
 * Books receivables entries against a client ledger. GuardoAbono spreads one payment, retention or
 * credit note over the marked document rows, and GuardoAbonoPrevio records a prior payment that
 * has no documents. Each one writes inside one Transaccion on the main connection and changes the
 * LibroCuentas rows only after Confirmar, so a throw before that point leaves the ledger
 * untouched. Before writing, GuardoAbono reads the marked documents again through LeoDocumentos.
 * It compares each one, through DocumentoDelLibro, DocumentoGuardado and ColumnasAbono, with what
 * the ledger shows. Amounts are handled in Centavos throughout, and the two Descripcion functions
 * build the texts stored with prior payments and surpluses.
 */
#include "receivables/PosteoAbonos.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaNotaCreditoVenta.h"
#include "tables/TablaNotaDebitoVenta.h"
#include "tables/TablaRetencionISLRVenta.h"
#include "tables/TablaVentas.h"
#include "platform/serie/Reloj.h"
#include "receivables/CuentaCambiada.h"
#include "receivables/EntradaAbonos.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

// An empty text becomes a null QString variant instead of an empty string value.
QVariant TextoONulo(const QString& t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); }

QString ConNota(const QString& texto, const QString& nota) {
    // Without a note the text is returned unchanged; otherwise the note follows the text after a
    // space and a separator character.
    return nota.isEmpty() ? texto : texto + QLatin1Char(' ') + QChar(13) + nota;
}

// A pending prior-payment row at the end of the ledger, painted in the band
// colour, after which the band flips.
void AgregoFilaAbonoPrevio(LibroCuentas& libro, qint64 codigo, std::int32_t cliente, const QDate& hoy, const QString& referencia,
                           const QString& banco, int medio, bool conNota, Centavos monto, const QString& descripcion,
                           qint64 externo) {
    // The row goes after every existing row, and its cells are then filled one by one.
    const int r = libro.AgregoFila();
    libro.SetClave(r, ColCxC::CodigoRegistro, codigo);
    libro.SetClave(r, ColCxC::Cliente, cliente);
    libro.SetClase(r, ClaseFila::AbonoPrevio);
    libro.SetPagado(r, true);
    libro.SetMarca(r, false);
    libro.SetPicture(r, ColCxC::Estado, ImagenCxC::Flecha);
    libro.SetFecha(r, hoy);
    libro.SetPrevioPendiente(r, true);
    libro.SetTextMatrix(r, ColCxC::Pedido, QString());
    libro.SetTextMatrix(r, ColCxC::Vence, QString());
    libro.SetTextMatrix(r, ColCxC::Referencia, referencia);
    libro.SetTextMatrix(r, ColCxC::Banco, banco);
    libro.SetMedio(r, medio);
    if (conNota) libro.SetPicture(r, ColCxC::Nota, ImagenCxC::Nota);
    libro.SetTextMatrix(r, ColCxC::Cod, QString::number(codigo));
    libro.SetTextMatrix(r, ColCxC::Debe, QString());
    libro.SetMonto(r, ColCxC::Haber, monto);
    libro.SetTextMatrix(r, ColCxC::Saldo, QString());
    // The amount shows only under Haber, with Debe and Saldo left blank and Abonado starting at
    // zero.
    libro.SetMonto(r, ColCxC::Abonado, 0);
    libro.SetDescripcion(r, descripcion);
    libro.SetPicture(r, ColCxC::Imprimir, ImagenCxC::Impresora);
    libro.SetPicture(r, ColCxC::Hoy, ImagenCxC::CruzHoy);
    // A link is set only for a positive external code; the plain prior-payment callers pass 0.
    if (externo > 0) libro.SetExterno(r, externo);
    // The colour is taken from the current band before the flip, so the next appended row gets the
    // other colour.
    libro.PintoFila(r, ElijoColorFondo(libro.BandaAlterna));
    libro.BandaAlterna = !libro.BandaAlterna;
}

// The stored payment lines of a document that stand for a retention of a kind.
int RetencionesDe(const DocumentosGuardados& d, qint64 documento, int clase) {
    // Each stored retention line is tested against the kind mask, so a line that carries several
    // kinds is counted once for each kind asked for.
    int n = 0;
    for (int r : d.retenciones.value(documento))
        if (r & clase) ++n;
    return n;
}

// The lines of a kind of retention the ledger shows under document row `fila`.
int RetencionesVistas(const LibroCuentas& libro, int fila, int clase) {
    int n = 0;
    // The walk starts on the row after the document and stops at the first row that is not a
    // payment line, so only the block directly below is counted.
    for (int f = fila + 1; f < libro.Rows() && libro.EsAbono(f); ++f)
        if (libro.Retenciones(f) & clase) ++n;
    return n;
}

// One payment part of the posting.
struct Parte {
    bool factura = true;  // AbonosVenta (else AbonoNotaDébitoVenta)
    // Key of the document this part pays.
    qint64 documento = 0;
    // Code of the payment line, known only after its insert.
    qint64 codigo = 0;
    // Cents this line takes: the smaller of what was left to spread and what the document still
    // owed.
    Centavos monto = 0;
    QString cheque;
    QString banco;
};

}  // namespace

DocumentosGuardados LeoDocumentos(QSqlDatabase db, bool factura, const QList<qint64>& codigos) {
    DocumentosGuardados d;
    // An empty list returns an empty result without touching the database.
    if (codigos.isEmpty()) return d;
    d.filas = factura ? TablaVentas::LeoCobro(db, codigos) : TablaNotaDebitoVenta::LeoCobro(db, codigos);
    for (const TablaVentas::FilaCobro& f : std::as_const(d.filas))
        if (!f.anulada && !f.cancelada) d.abiertos.insert(f.codigo);
    // Each line rounded to the cent and added, as the ledger adds them, and
    // the retentions each line stands for, as the ledger classes them.
    for (const TablaAbonosVenta::LineaGuardada& l : TablaAbonosVenta::LeoLineas(db, !factura, codigos)) {
        d.abonado[l.documento] += l.monto.Cent();
        // Only lines whose reference yields nonzero retention bits are recorded, so `retenciones`
        // gets one entry per retention line.
        const int r = RetencionesDeReferencia(l.cheque);
        if (r != 0) d.retenciones[l.documento] << r;
    }
    // Debit notes leave totales empty, so DocumentoGuardado leaves their four amounts unset.
    if (factura) d.totales = TablaVentas::TotalesFacturas(db, codigos);
    return d;
}

const QVector<Comparacion::Columna<DocumentoCobrado>>& ColumnasAbono() {
    using Comparacion::De;
    using Col = Comparacion::Columna<DocumentoCobrado>;
    // Built once, on the first call, by a lambda that runs immediately; later calls return the
    // same vector.
    static const QVector<Col> c = [] {
        QVector<Col> r;
        for (const Comparacion::Columna<TablaVentas::FilaCobro>& f : TablaVentas::ColumnasCobro()) {
            // Each row column compares the wrapped FilaCobro with its own equality, and its text
            // function, if it has one, is wrapped the same way.
            Col d{f.etiqueta, [igual = f.igual](const DocumentoCobrado& a, const DocumentoCobrado& b) { return igual(a.fila, b.fila); }, {}};
            if (f.texto) d.texto = [texto = f.texto](const DocumentoCobrado& x) { return texto(x.fila); };
            r << d;
        }
        const auto cuenta = [](const int& n) { return QString::number(n); };
        // An amount compared where both sides hold it.
        const auto monto = [](const QString& etiqueta, std::optional<Dinero> DocumentoCobrado::*m) {
            // A missing amount on either side counts as equal, so a debit note, whose stored
            // amounts are never read, never differs on these four columns.
            return Col{etiqueta, [m](const DocumentoCobrado& a, const DocumentoCobrado& b) { return !(a.*m) || !(b.*m) || a.*m == b.*m; },
                       [m](const DocumentoCobrado& x) { return x.*m ? (x.*m)->Texto() : QString(); }};
        };
        r << monto(QStringLiteral("su monto"), &DocumentoCobrado::monto) << monto(QStringLiteral("su base imponible"), &DocumentoCobrado::base)
          << monto(QStringLiteral("su impuesto"), &DocumentoCobrado::impuesto)
          << monto(QStringLiteral("su monto exento"), &DocumentoCobrado::exento);
        // What was paid and the count of each retention kind are always compared, with no missing
        // case.
        r << De(QStringLiteral("lo abonado"), &DocumentoCobrado::abonado, [](const Dinero& m) { return m.Texto(); })
          << De(QStringLiteral("sus retenciones de IVA"), &DocumentoCobrado::retencionesIVA, cuenta)
          << De(QStringLiteral("sus retenciones de ISLR"), &DocumentoCobrado::retencionesISLR, cuenta)
          << De(QStringLiteral("sus retenciones municipales"), &DocumentoCobrado::retencionesMunicipales, cuenta);
        return r;
    }();
    return c;
}

DocumentoCobrado DocumentoDelLibro(const LibroCuentas& libro, int fila) {
    // Every amount taken from the ledger is present, converted from its cents.
    const auto m = [&](int columna) { return std::optional<Dinero>(Dinero::EnCentavos(libro.Monto(fila, columna))); };
    return {libro.Leido(fila),
            m(ColCxC::Debe),
            m(ColCxC::Base),
            m(ColCxC::Impuesto),
            m(ColCxC::Exento),
            Dinero::EnCentavos(libro.Monto(fila, ColCxC::Abonado)),
            RetencionesVistas(libro, fila, kRetencionIVA),
            RetencionesVistas(libro, fila, kRetencionISLR),
            RetencionesVistas(libro, fila, kRetencionMunicipal)};
}

DocumentoCobrado DocumentoGuardado(const DocumentosGuardados& d, qint64 documento) {
    // The four amounts start empty and are filled only from complete invoice totals.
    DocumentoCobrado r{d.filas.value(documento),
                       {},
                       {},
                       {},
                       {},
                       Dinero::EnCentavos(d.abonado.value(documento, 0)),
                       RetencionesDe(d, documento, kRetencionIVA),
                       RetencionesDe(d, documento, kRetencionISLR),
                       RetencionesDe(d, documento, kRetencionMunicipal)};
    // An invoice's amounts from its lines, as the ledger reads them.
    if (const auto t = d.totales.constFind(documento); t != d.totales.constEnd() && t->total && t->base && t->impuesto && t->suma) {
        r.monto = t->total;
        r.base = t->base;
        r.impuesto = t->impuesto;
        // The exempt part is the line sum less the taxable base; for example, a sum of 150.00 and
        // a base of 100.00 give 50.00. If any of the four totals is missing, all four stay empty.
        r.exento = *t->suma - *t->base;
    }
    return r;
}

QString DescripcionAbonoPrevio(qint64 codigo, const QString& numero, const QString& banco, const QString& nota) {
    // Names the prior payment's own code, its reference and its bank, then the note if there is
    // one.
    return ConNota(QStringLiteral("Registro del abono ") + TextoNumero(codigo) + QStringLiteral(" con referencia ") + numero +
                       QStringLiteral(" en ") + banco,
                   nota);
}

QString DescripcionSobrante(std::int32_t tipo, qint64 principal, const QString& numero, const QString& banco, const QString& nota) {
    // A credit note describes itself by its number alone; any other type names the payment number,
    // the reference and the bank.
    const QString texto = tipo == kAbonoNotaCredito
                              ? QStringLiteral("Nota de crédito ") + numero + QStringLiteral(" por descuento.")
                              : QStringLiteral("Sobrante del abono ") + TextoNumero(principal) + QStringLiteral(" con referencia ") +
                                    numero + QStringLiteral(" en ") + banco;
    return ConNota(texto, nota);
}

namespace {

// A payment, retention, credit note or prior payment is never stored
// negative, zero or beyond the largest amount: refused before any write.
void RevisoMontos(Centavos monto, Centavos exento) {
    // Both parts are in cents and must lie within 0..kMontoMaximo, and they must not both be zero;
    // for example, 0 with 500 exempt passes, while 0 with 0 is refused.
    if (monto < 0 || exento < 0 || monto > kMontoMaximo || exento > kMontoMaximo || monto + exento == 0)
        throw ErrorBD(kMontoAbonoInvalido);
}

// A prior payment is booked to a stored client, read inside the booking's
// transaction on the main file.
void RevisoCliente(QSqlDatabase db, qint64 cliente) {
    // The check runs on the caller's connection, so it sees the state inside the caller's open
    // transaction.
    if (!TablaMaestros::Existe(db, TablaMaestros::Apuntado::Cliente, cliente))
        throw ErrorBD(TablaMaestros::NoExiste(TablaMaestros::Apuntado::Cliente));
}

}  // namespace

ResultadoAbono GuardoAbono(LibroCuentas& libro, const AbonoEnCurso& a, std::int32_t tipo, std::int32_t cliente,
                           std::int32_t usuario, const QDate& hoy) {
    ResultadoAbono r;
    const QString diaHoy = TextoDia(hoy);
    const bool notaCredito = tipo == kAbonoNotaCredito;
    // Checked before any connection or transaction is opened.
    RevisoMontos(a.ElMonto.Cent(), a.ElMontoExento.Cent());
    // What remains to be spread, in cents; for every type except a credit note, it is the amount
    // plus its exempt part.
    Centavos resto = a.ElMonto.Cent() + a.ElMontoExento.Cent();

    QVector<Parte> partes;
    QString descripcionSobrante;
    Centavos sobrante = 0;
    {
        QSqlDatabase db = Conexion(BD::Principal);
        // Every database write below runs between this Transaccion and Confirmar.
        Transaccion t(db);

        if (notaCredito) {
            // The discount with its tax, plus the exempt discount, in whole cents.
            resto = ImpuestoDe(a.ElPorcImpuesto, a.ElMonto).Cent() + a.ElMonto.Cent() + a.ElMontoExento.Cent();
            // The number proposed when the window opened may have been taken
            // meanwhile by a note made at another station.
            if (TablaNotaCreditoVenta::NumeroUsado(db, a.ElNumero))
                throw ErrorBD(QStringLiteral("El número de nota de crédito %1 ya lo tiene otra nota de crédito, registrada desde otra "
                                             "estación. No se registró la nota; por favor indique otro número.")
                                  .arg(a.ElNumero.trimmed()));
            // The note is tied to the first marked row; every scan here starts at row 1.
            int primera = 0;
            for (int f = 1; f < libro.Rows() && primera == 0; ++f)
                if (libro.Marcado(f)) primera = f;
            r.notaCredito = TablaNotaCreditoVenta::Inserto(
                db, {usuario, libro.Clave(primera, ColCxC::CodigoRegistro), hoy, a.ElNumero, a.ElBanco,
                     a.Nota.isEmpty() ? QStringLiteral("-") : a.Nota, a.ElMonto, a.ElMontoExento});
            // The note's control number is the one typed; the shared counter moves on by one.
            TablaConfiguracion::AvanzoControlGeneral(db);
        }

        // The selected documents read again, one statement per kind; a
        // document gone, annulled or already paid off since the ledger was
        // read is refused.
        QList<qint64> facturas, notas;
        // Marked rows are split by kind, so each kind is read in one statement.
        for (int f = 1; f < libro.Rows(); ++f)
            if (libro.Marcado(f)) (libro.EsFactura(f) ? facturas : notas) << libro.Clave(f, ColCxC::CodigoRegistro);
        const DocumentosGuardados guardadasFacturas = LeoDocumentos(db, true, facturas);
        const DocumentosGuardados guardadasNotas = LeoDocumentos(db, false, notas);

        // Every selected document is compared before anything is refused,
        // so that the refusal names each one that changed or is gone; one
        // annulled or paid off since is told on its own, the ledger reloads.
        Comparacion::Comprobacion comprobacion;
        for (int f = 1; f < libro.Rows(); ++f) {
            if (!libro.Marcado(f)) continue;
            const qint64 documento = libro.Clave(f, ColCxC::CodigoRegistro);
            const DocumentosGuardados& guardados = libro.EsFactura(f) ? guardadasFacturas : guardadasNotas;
            if (!guardados.filas.contains(documento)) {
                // A vanished document is only noted, and the loop goes on, so every difference is
                // collected before any refusal.
                comprobacion.Eliminado({libro.Nombre(f), true});
                continue;
            }
            // A document that is present but no longer open throws at once, inside the transaction
            // and before any payment line is written.
            if (!guardados.abiertos.contains(documento)) throw CuentaCambiada(MensajeCuentaCambiada::Documento(libro.Nombre(f)));
            // As the ledger and the dialog showed it: its row, what was paid on it and its retentions.
            comprobacion.Compruebo({libro.Nombre(f), true}, ColumnasAbono(), DocumentoDelLibro(libro, f),
                                   DocumentoGuardado(guardados, documento));
        }
        // The refusals collected above, for deleted or changed documents, are raised here, after
        // all marked rows have been compared.
        comprobacion.Termino();

        bool primeraFila = true;
        for (int f = 1; f < libro.Rows(); ++f) {
            if (!libro.Marcado(f)) continue;
            const bool factura = libro.EsFactura(f);
            const qint64 documento = libro.Clave(f, ColCxC::CodigoRegistro);
            const DocumentosGuardados& guardados = factura ? guardadasFacturas : guardadasNotas;
            if (primeraFila) {
                primeraFila = false;
                // Retention records are tied only to the first marked document, and only when it
                // is an invoice; a first row that is a debit note skips them.
                if (tipo == kAbonoRetencionIVA && factura)
                    TablaVentas::RegistroRetencionIVA(db, documento, a.ElPorcRetIVA, a.LaFechaRegistro, a.LaFechaDocumento,
                                                      a.ElNumero.mid(4));
                if (tipo == kAbonoRetencionISLR && factura)
                    TablaRetencionISLRVenta::Inserto(db, {a.ElConceptoISLR, a.LaFechaDocumento, documento,
                                                          ACentavos(std::abs(a.ElPorcRetISLR)), std::llabs(a.LaBaseISLR.Cent()),
                                                          std::llabs(a.ElSustraendo.Cent()), std::llabs(a.ElMontoISLR.Cent()),
                                                          a.ElCompISLR});
            }
            const Centavos abonado = guardados.abonado.value(documento, 0);
            // What is owed is the ledger's Debe less what is stored as paid now, not the ledger's
            // own Abonado column.
            const Centavos pendiente = libro.Monto(f, ColCxC::Debe) - abonado;
            // Once resto is spent, or when a document is already covered, that row gets no line.
            if (resto <= 0 || pendiente <= 0) continue;
            Parte p;
            p.factura = factura;
            p.documento = documento;
            // For example, 150.00 spread over documents owing 100.00 and then 80.00 gives lines of
            // 100.00 and 50.00 and leaves resto at 0.
            p.monto = std::min(resto, pendiente);
            resto -= p.monto;
            // Credit-note lines carry "NC: " plus the number and the bank "Descuento"; other types
            // carry the number and the bank as typed.
            p.cheque = notaCredito ? QStringLiteral("NC: ") + a.ElNumero : a.ElNumero;
            p.banco = notaCredito ? QStringLiteral("Descuento") : a.ElBanco;
            // Only credit-note lines link the note's code; every other line gets a null integer.
            const QVariant externo = notaCredito ? QVariant(r.notaCredito) : QVariant(QMetaType(QMetaType::LongLong));
            const QVariant descrip = TextoONulo(a.Nota);
            p.codigo = TablaAbonosVenta::Inserto(
                db, {!factura, documento, hoy, p.monto, p.cheque, p.banco, externo, a.ElMedio, r.principal, usuario, descrip});
            if (r.principal == 0) {
                // The first line takes the payment number, which the next lines carry.
                r.principal = TablaAbonosVenta::NumeroPago(db, p.codigo);
                TablaAbonosVenta::FijoPrincipal(db, !factura, p.codigo, r.principal);
            }
            // A document paid off by this line is marked paid in the same transaction.
            if (libro.Monto(f, ColCxC::Debe) <= abonado + p.monto) {
                if (factura)
                    TablaVentas::MarcoCancelada(db, documento, hoy);
                else
                    TablaNotaDebitoVenta::MarcoCancelada(db, documento, hoy);
            }
            partes.push_back(p);
        }

        // Only a leftover of two cents or more becomes a prior payment; a single leftover cent is
        // dropped.
        if (resto > 1) {
            // The surplus is the client's: a client deleted meanwhile could never take it.
            RevisoCliente(db, cliente);
            sobrante = resto;
            // The surplus description names r.principal, which stays 0 when no line was written.
            descripcionSobrante = DescripcionSobrante(tipo, r.principal, a.ElNumero, a.ElBanco, a.Nota);
            r.abonoPrevio = TablaAbonoPrevioVenta::Inserto(
                db, {cliente, diaHoy, sobrante, descripcionSobrante,
                     notaCredito ? QVariant(r.notaCredito) : QVariant(QMetaType(QMetaType::LongLong)), a.ElMedio, usuario});
        }
        // The commit comes before any ledger edit, so a throw anywhere above leaves the ledger
        // untouched.
        t.Confirmar();
    }
    r.partes = int(partes.size());

    // The ledger after the commit: the surplus at the end, each line under its document.
    if (r.abonoPrevio > 0) {
        if (notaCredito)
            AgregoFilaAbonoPrevio(libro, r.abonoPrevio, cliente, hoy, QStringLiteral("   NC: ") + a.ElNumero, QStringLiteral(" Descuento"),
                                  a.ElMedio, !a.Nota.isEmpty(), sobrante, descripcionSobrante, r.notaCredito);
        else
            AgregoFilaAbonoPrevio(libro, r.abonoPrevio, cliente, hoy, QLatin1Char(' ') + a.ElNumero, QLatin1Char(' ') + a.ElBanco, a.ElMedio,
                                  !a.Nota.isEmpty(), sobrante, descripcionSobrante, 0);
    }
    // Invoice parts are placed first and debit-note parts second, each kind in the order its lines
    // were written.
    for (const bool pasadaFacturas : {true, false}) {
        for (const Parte& p : partes) {
            if (p.factura != pasadaFacturas) continue;
            for (int d = 1; d < libro.Rows(); ++d) {
                // The document row is matched on kind and code; a part whose document has no row
                // in the ledger adds no row.
                if (!libro.EsDocumento(d) || libro.EsFactura(d) != p.factura ||
                    libro.Clave(d, ColCxC::CodigoRegistro) != p.documento)
                    continue;
                int abonos = 0;
                while (d + 1 + abonos < libro.Rows() && libro.EsAbono(d + 1 + abonos)) ++abonos;
                // The new line goes after the payment lines already under the document; for
                // example, a document at row 5 with lines at 6 and 7 gets its new line at 8.
                const int n = d + 1 + abonos;
                libro.InsertoFila(n);
                libro.SetClave(n, ColCxC::CodigoRegistro, p.codigo);
                libro.SetClave(n, ColCxC::Cliente, cliente);
                libro.SetClase(n, ClaseFila::Abono);
                libro.SetPagado(n, true);
                libro.SetMarca(n, false);
                // The retention bits come from the line's reference, the same way LeoDocumentos
                // reads stored lines.
                libro.SetRetenciones(n, RetencionesDeReferencia(p.cheque));
                libro.SetFecha(n, hoy);
                libro.SetTextMatrix(n, ColCxC::Referencia,
                                    notaCredito ? QStringLiteral("   NC: ") + a.ElNumero : QStringLiteral("    ") + p.cheque);
                libro.SetPicture(n, ColCxC::Referencia, ImagenCxC::Documento);
                libro.SetTextMatrix(n, ColCxC::Banco, QLatin1Char(' ') + p.banco);
                libro.SetMedio(n, a.ElMedio);
                if (!a.Nota.isEmpty()) libro.SetPicture(n, ColCxC::Nota, ImagenCxC::Nota);
                libro.SetTextMatrix(n, ColCxC::Cod, QString::number(p.codigo));
                libro.SetMonto(n, ColCxC::Haber, p.monto);
                libro.SetMonto(n, ColCxC::Abonado, 0);
                // The link key is copied from the document row.
                libro.SetClave(n, ColCxC::Enlace, libro.Clave(d, ColCxC::Enlace));
                libro.SetPicture(n, ColCxC::Imprimir, ImagenCxC::Impresora);
                libro.SetPicture(n, ColCxC::Hoy, ImagenCxC::CruzHoy);
                if (notaCredito) libro.SetExterno(n, r.notaCredito);

                // The ledger's Abonado grows by this line, so a later part for the same document
                // adds on top of it.
                const Centavos abonado = libro.Monto(d, ColCxC::Abonado) + p.monto;
                libro.SetMonto(d, ColCxC::Abonado, abonado);
                // The line takes the document's background rather than the band colour, and the
                // band is not flipped.
                libro.PintoFila(n, libro.BackColor(d));
                // Once paid reaches Debe, the document shows grey and paid, and every row from the
                // document down to the new line gets the paid text colour.
                if (libro.Monto(d, ColCxC::Debe) <= abonado) {
                    libro.SetPicture(d, ColCxC::Estado, ImagenCxC::Gris);
                    libro.SetPagado(d, true);
                    for (int g = d; g <= n; ++g) libro.PintoLetrasFila(g, ElijoColorLetras(true));
                } else {
                    libro.SetPicture(d, ColCxC::Estado, ImagenCxC::Vacia);
                }
                // Only documents that received a line are unmarked; marked documents that got
                // nothing stay marked.
                libro.SetMarca(d, false);
                break;
            }
        }
    }
    // The balance is recomputed once, after every row is in place.
    libro.CalculoSaldo();
    return r;
}

qint64 GuardoAbonoPrevio(LibroCuentas& libro, const AbonoEnCurso& a, std::int32_t cliente, std::int32_t usuario, const QDate& hoy) {
    const Centavos monto = a.ElMonto.Cent();
    // There is no exempt part here, so the amount alone must be positive and within range.
    RevisoMontos(monto, 0);
    qint64 codigo = 0;
    QString descripcion;
    {
        QSqlDatabase db = Conexion(BD::Principal);
        // The description names the new code, so the row and its description are written together.
        Transaccion t(db);
        // The client as stored now: another station may have deleted it since the ledger was read.
        RevisoCliente(db, cliente);
        // The description starts null and is filled in just after, once the insert has returned
        // the code it names.
        codigo = TablaAbonoPrevioVenta::Inserto(db, {cliente, TextoDia(hoy), monto, QVariant(QMetaType(QMetaType::QString)),
                                                     QVariant(QMetaType(QMetaType::LongLong)), a.ElMedio, usuario});
        descripcion = DescripcionAbonoPrevio(codigo, a.ElNumero, a.ElBanco, a.Nota);
        TablaAbonoPrevioVenta::FijoDescripcion(db, codigo, descripcion);
        t.Confirmar();
    }
    // The row is appended only after the commit, with no external link.
    AgregoFilaAbonoPrevio(libro, codigo, cliente, hoy, QLatin1Char(' ') + a.ElNumero, QLatin1Char(' ') + a.ElBanco, a.ElMedio,
                          !a.Nota.isEmpty(), monto, descripcion, 0);
    return codigo;
}
