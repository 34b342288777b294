#include "receivables/CargaLibro.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "platform/serie/Reloj.h"
#include "receivables/EntradaAbonos.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaVentas.h"
#include "tables/ValorGuardado.h"

#include <QHash>
#include <optional>
#include <cmath>
#include <cstdlib>

namespace {

struct FormaPago {
    QString nombre;
    int dias = 0;
};

// An amount the ledger can hold: one stored as a number, within
// 99.999.999.999,99 either way. A text, a Null (a NaN is stored so) or
// anything else would read as 0; the saved queries give Null for a document
// whose lines hold one.
bool MontoValido(const std::optional<Dinero>& m) { return m && std::llabs(m->Cent()) <= kMontoMaximo; }
bool MontoValido(const std::optional<double>& v) { return v && std::isfinite(*v) && std::fabs(*v) <= DeCentavos(kMontoMaximo); }

QString NombreDocumento(bool factura, const QString& numero) {
    return (factura ? QStringLiteral("La factura ") : QStringLiteral("La nota de débito ")) + NumeroRelleno(numero, 6);
}

const QString kFueraDeRangoLibro =
    QStringLiteral(" tiene un monto guardado que no es un número válido o pasa del máximo (99.999.999.999,99): no se muestra ni se suma al saldo.");
QString SinFecha(const std::optional<QString>& guardada) {
    return QStringLiteral(" tiene guardada una fecha que no es una fecha (%1): se muestra sin fecha.")
        .arg(guardada ? QStringLiteral("«%1»").arg(*guardada) : QStringLiteral("vacía"));
}

// Spaces trimmed at both ends (other characters kept, a carriage return too).
QString SinBlancos(const QString& t) {
    int i = 0, j = int(t.size());
    while (i < j && t[i] == QLatin1Char(' ')) ++i;
    while (j > i && t[j - 1] == QLatin1Char(' ')) --j;
    return t.mid(i, j - i);
}

// The payment lines of every listed invoice (`notas` false) or debit note
// (`notas` true), by document, each document's by date and code: one
// statement per kind of document instead of one per document.
QHash<qint64, QVector<TablaAbonosVenta::LineaLibro>> AbonosDocumentos(QSqlDatabase db, const QVector<TablaVentas::DocumentoCobro>& documentos,
                                                                      bool notas) {
    QList<qint64> codigos;
    for (const TablaVentas::DocumentoCobro& d : documentos)
        if (d.factura != notas) codigos << d.codigo;
    QHash<qint64, QVector<TablaAbonosVenta::LineaLibro>> r;
    for (TablaAbonosVenta::LineaLibro& a : TablaAbonosVenta::LineasDeDocumentos(db, notas, codigos))
        r[a.documento].push_back(std::move(a));
    return r;
}

}  // namespace

QString NumeroRelleno(const QVariant& valor, int digitos) {
    if (valor.isNull()) return QString();
    if (valor.userType() == QMetaType::QString) {
        // Digits alone, the common stored number: the number's text is them
        // without their leading zeros, padded as below.
        const QString t = valor.toString();
        const qsizetype n = t.size();
        bool cifras = n > 0 && n <= 18;
        for (qsizetype i = 0; cifras && i < n; ++i) cifras = t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9');
        if (cifras) {
            qsizetype i = 0;
            while (i < n - 1 && t[i] == QLatin1Char('0')) ++i;
            return t.mid(i).rightJustified(digitos, QLatin1Char('0'));
        }
    }
    const QString texto = valor.toString().trimmed();
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    if (!ok) {
        // A whole number stored as a fraction pads as its digits; any other
        // value (a fraction, a text) shows as stored, never cut to its whole part.
        if (const auto entero = ValorGuardado::Clave(valor)) return NumeroRelleno(QVariant(*entero), digitos);
        return TextoDeValor(valor, ClaseValor::CodigoRegistro);
    }
    const QString relleno = QString::number(qAbs(n)).rightJustified(digitos, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + relleno : relleno;
}

QString TextoDocumentoLibro(bool factura, const QVariant& numero, const QVariant& control) {
    return QStringLiteral("   ") + (factura ? QStringLiteral("F") : QStringLiteral("D")) + QLatin1Char(' ') + NumeroRelleno(numero, 6) +
           QLatin1Char('-') + NumeroRelleno(control, 6);
}

QPair<QString, QString> ReferenciaYBanco(const QString& d) {
    if (d.left(5) == QLatin1String("Resto")) {
        // The remainder: the description without "Resto del abono ".
        return {QStringLiteral(" Resto A. Previo"), d.size() < 16 ? QString() : QLatin1Char(' ') + d.mid(16)};
    }
    const int i = int(d.indexOf(QLatin1String("referencia"), 0, Qt::CaseInsensitive));
    if (i < 0) {
        // No reference in it (the surplus of a credit note): the description's
        // first line under "Banco/Descrip".
        return {QString(), QLatin1Char(' ') + d.section(QLatin1Char('\r'), 0, 0).trimmed()};
    }
    // Positions counted from 1: p just after the word, q the first blank after p.
    const int p = i + 1 + 10;
    const int iq = int(d.indexOf(QLatin1Char(' '), p));
    if (iq < 0) return {QString(), QString()};
    const int q = iq + 1;
    const QString referencia = QLatin1Char(' ') + SinBlancos(d.mid(p - 1, q - p + 1));
    const QString banco = QLatin1Char(' ') + SinBlancos(d.mid(q + 3));
    return {referencia, banco};
}

bool MontoCuentasPorCobrar(LibroCuentas& libro, const OpcionesLibro& o, const std::function<void(int, int)>& avance,
                           std::optional<bool>* cna) {
    libro.BandaAlterna = false;
    libro.Avisos.clear();
    if (o.cliente < 1) return false;
    libro.SetRows(1);

    std::optional<bool> condicion;
    try {
        QSqlDatabase db = Conexion(BD::Principal);
        // Everything the ledger shows is read in one state of the file (a
        // payment assigned meanwhile is either under its invoice or still
        // pending, never lost between them); its rows are built after.
        std::optional<TramoLectura> lectura(std::in_place, db);

        // The client's CNA condition with them: the window shows and compares
        // the condition of the state its rows come from.
        if (cna) {
            if (const auto c = TablaMaestros::LeoInactivoGuardado(db, o.cliente)) condicion = ValorGuardado::Si(*c);
        }

        QHash<qint64, FormaPago> formas;
        for (const TablaMaestros::PlazoPago& p : TablaMaestros::FormasPagoPorCodigo(db)) formas.insert(p.codigo, FormaPago{p.nombre, p.dias});

        const QVector<TablaVentas::DocumentoCobro> documentos =
            TablaVentas::DocumentosDeCliente(db, o.cliente, o.incluirCobradas, o.local);
        const int total = int(documentos.size());
        int hechos = 0;
        const auto abonosFacturas = AbonosDocumentos(db, documentos, false);
        const auto abonosNotas = AbonosDocumentos(db, documentos, true);
        QList<qint64> facturas;
        for (const TablaVentas::DocumentoCobro& d : documentos)
            if (d.factura) facturas << d.codigo;
        const QHash<qint64, TablaVentas::TotalFactura> totales = TablaVentas::TotalesFacturas(db, facturas);
        const auto pendientes = TablaAbonoPrevioVenta::PendientesDeCliente(db, o.cliente);
        lectura.reset();

        for (const TablaVentas::DocumentoCobro& d : documentos) {
            ++hechos;
            if (avance) avance(hechos, total);
            const qint64 codigo = d.codigo;
            const bool factura = d.factura;

            Centavos debe = 0, base = 0, impuesto = 0, exento = 0;
            double tasa = 0;
            const QVector<TablaAbonosVenta::LineaLibro> abonos = (factura ? abonosFacturas : abonosNotas).value(codigo);
            // A document whose amounts or payments cannot be held is named,
            // never shown as 0 nor summed into the balance.
            bool valido = true;
            const auto t = totales.constFind(codigo);
            if (factura) {
                if (t != totales.constEnd())
                    valido = MontoValido(t->total) && MontoValido(t->base) && MontoValido(t->impuesto) && MontoValido(t->suma) &&
                             MontoValido(t->tasa);
            } else {
                valido = MontoValido(d.base) && MontoValido(d.exento) && MontoValido(d.tasa) &&
                         MontoValido(std::optional<double>(d.base->Real() * *d.tasa)) && MontoValido(*d.base + *d.exento);
            }
            for (const TablaAbonosVenta::LineaLibro& a : abonos) valido = valido && MontoValido(a.monto);
            if (!valido) {
                libro.Avisos << NombreDocumento(factura, d.numero) + kFueraDeRangoLibro;
                libro.BandaAlterna = !libro.BandaAlterna;
                continue;
            }
            if (factura) {
                if (t == totales.constEnd() || t->total->Cent() <= 0) {
                    // An invoice without lines or with nothing to pay is left out; the band still flips.
                    libro.BandaAlterna = !libro.BandaAlterna;
                    continue;
                }
                debe = t->total->Cent();
                base = t->base->Cent();
                impuesto = t->impuesto->Cent();
                exento = t->suma->Cent() - base;
                tasa = *t->tasa;
            } else {
                tasa = *d.tasa;
                base = d.base->Cent();
                exento = d.exento->Cent();
                impuesto = 0;
                // The note's tax in whole cents, as its print and reports total it.
                debe = base + exento + ImpuestoDe(tasa, *d.base).Cent();
            }

            const int f = libro.AgregoFila();
            libro.SetMonto(f, ColCxC::Debe, debe);
            libro.SetMonto(f, ColCxC::Abonado, 0);
            libro.SetMonto(f, ColCxC::Base, base);
            libro.SetMonto(f, ColCxC::Impuesto, impuesto);
            libro.SetMonto(f, ColCxC::Exento, exento);
            libro.SetClave(f, ColCxC::Enlace, codigo);
            libro.SetTasa(f, tasa);

            if (d.local) libro.SetLocal(f, true);
            libro.SetLetra(f, factura);
            libro.SetClave(f, ColCxC::CodigoRegistro, codigo);
            libro.SetClave(f, ColCxC::Modelo, d.modelo);
            libro.SetClave(f, ColCxC::Cliente, d.cliente);
            libro.SetClase(f, ClaseFila::Documento);
            libro.SetNombre(f, NombreDocumento(factura, d.numero));
            TablaVentas::FilaCobro leido;
            leido.codigo = codigo;
            leido.cliente = d.cliente;
            leido.numero = d.numero;
            leido.control = d.control;
            leido.fecha = DiaDeTexto(d.fechaGuardada.value_or(QString()));
            leido.anulada = d.anulada;
            leido.cancelada = d.cancelada;
            libro.SetLeido(f, leido);
            const bool cancelada = d.cancelada;
            libro.SetPagado(f, cancelada);
            libro.SetPicture(f, ColCxC::Estado, cancelada ? ImagenCxC::Gris : ImagenCxC::Vacia);
            libro.SetTextMatrix(f, ColCxC::Marca, QStringLiteral("0"));
            // A date that is none is shown as none, never as the day its text starts with.
            const QDate fecha = d.fecha;
            if (!fecha.isValid()) libro.Avisos << NombreDocumento(factura, d.numero) + SinFecha(d.fechaGuardada);
            libro.SetFecha(f, fecha);
            libro.SetTextMatrix(f, ColCxC::Documento, TextoDocumentoLibro(factura, d.numero, d.control));
            libro.SetPicture(f, ColCxC::Documento, ImagenCxC::Documento);
            if (d.pedido) {
                libro.SetPedido(f, factura ? *d.pedido : NumeroRelleno(d.afectada, 8));
                libro.SetPicture(f, ColCxC::Pedido, ImagenCxC::Documento);
            }

            const auto forma = formas.constFind(d.formaPago);
            if (forma != formas.constEnd()) {
                libro.SetTextMatrix(f, ColCxC::Vence, TextoFecha(fecha.addDays(forma->dias)));
                libro.SetTextMatrix(f, ColCxC::Medio, forma->nombre);
            }
            libro.SetTextMatrix(f, ColCxC::Referencia, QString());
            libro.SetTextMatrix(f, ColCxC::Banco, QString());
            if (!d.observacion.isEmpty()) libro.SetPicture(f, ColCxC::Nota, ImagenCxC::Nota);
            libro.SetTextMatrix(f, ColCxC::Cod, TextoEntero(codigo));

            libro.PintoFila(f, ElijoColorFondo(libro.BandaAlterna));
            libro.PintoLetrasFila(f, ElijoColorLetras(cancelada));

            Centavos abonado = 0;
            for (const TablaAbonosVenta::LineaLibro& a : abonos) {
                const int p = libro.AgregoFila();
                if (!a.fecha.isValid())
                    libro.Avisos << QStringLiteral("El abono %1 de ").arg(a.codigo) + NombreDocumento(factura, d.numero).toLower() +
                                        SinFecha(a.fechaGuardada);
                const Centavos monto = a.monto->Cent();
                libro.SetClave(p, ColCxC::CodigoRegistro, a.codigo);
                libro.SetClave(p, ColCxC::Cliente, o.cliente);
                libro.SetClase(p, ClaseFila::Abono);
                libro.SetPagado(p, true);
                libro.SetTextMatrix(p, ColCxC::Marca, QStringLiteral("0"));
                libro.SetFecha(p, a.fecha);
                libro.SetTextMatrix(p, ColCxC::Referencia, QStringLiteral("    ") + a.cheque);
                libro.SetPicture(p, ColCxC::Referencia, ImagenCxC::Documento);
                libro.SetTextMatrix(p, ColCxC::Banco, QLatin1Char(' ') + a.banco);
                libro.SetMedio(p, a.medio, a.medioGuardado);
                if (!a.descrip.isEmpty()) libro.SetPicture(p, ColCxC::Nota, ImagenCxC::Nota);
                libro.SetPicture(p, ColCxC::Imprimir, ImagenCxC::Impresora);
                if (a.fecha.isValid() && a.fecha == o.hoy) libro.SetPicture(p, ColCxC::Hoy, ImagenCxC::CruzHoy);
                libro.SetTextMatrix(p, ColCxC::Cod, TextoEntero(a.codigo));
                libro.SetMonto(p, ColCxC::Haber, monto);
                libro.SetMonto(p, ColCxC::Abonado, 0);
                libro.SetClave(p, ColCxC::Enlace, libro.Clave(f, ColCxC::Enlace));
                libro.SetRetenciones(p, RetencionesDeReferencia(a.cheque));
                if (a.externo) libro.SetExterno(p, *a.externo);
                abonado += monto;
                libro.PintoFila(p, ElijoColorFondo(libro.BandaAlterna));
                libro.PintoLetrasFila(p, ElijoColorLetras(cancelada));
            }
            if (!abonos.isEmpty()) libro.SetMonto(f, ColCxC::Abonado, abonado);
            libro.BandaAlterna = !libro.BandaAlterna;
        }

        for (const TablaAbonoPrevioVenta::Pendiente& a : pendientes) {
            if (!MontoValido(a.monto)) {
                libro.Avisos << QStringLiteral("El abono previo ") + QString::number(a.codigo) + kFueraDeRangoLibro;
                continue;
            }
            const int p = libro.AgregoFila();
            const qint64 codigo = a.codigo;
            const QDate fecha = a.fecha;
            if (!fecha.isValid()) libro.Avisos << QStringLiteral("El abono previo %1").arg(codigo) + SinFecha(a.fechaGuardada);
            const bool pendiente = a.abono == 0;
            const QString& descripcion = a.descripcion;
            libro.SetClave(p, ColCxC::CodigoRegistro, codigo);
            libro.SetClave(p, ColCxC::Cliente, o.cliente);
            libro.SetClase(p, ClaseFila::AbonoPrevio);
            libro.SetPagado(p, true);
            libro.SetTextMatrix(p, ColCxC::Marca, QStringLiteral("0"));
            libro.SetFecha(p, fecha);
            libro.SetPrevioPendiente(p, pendiente);
            const auto rb = ReferenciaYBanco(descripcion);
            libro.SetTextMatrix(p, ColCxC::Referencia, rb.first);
            libro.SetTextMatrix(p, ColCxC::Banco, rb.second);
            libro.SetMedio(p, a.medio, a.medioGuardado);
            if (!descripcion.isEmpty()) libro.SetPicture(p, ColCxC::Nota, ImagenCxC::Nota);
            libro.SetTextMatrix(p, ColCxC::Cod, TextoEntero(codigo));
            libro.SetMonto(p, ColCxC::Haber, pendiente ? a.monto->Cent() : 0);
            libro.SetMonto(p, ColCxC::Abonado, 0);
            libro.SetPicture(p, ColCxC::Imprimir, ImagenCxC::Impresora);
            if (fecha.isValid() && fecha == o.hoy) libro.SetPicture(p, ColCxC::Hoy, ImagenCxC::CruzHoy);
            libro.SetDescripcion(p, descripcion);
            libro.SetPicture(p, ColCxC::Estado, ImagenCxC::Flecha);
            if (a.externo) libro.SetExterno(p, *a.externo);
            libro.PintoFila(p, ElijoColorFondo(libro.BandaAlterna));
            libro.BandaAlterna = !libro.BandaAlterna;
        }
    } catch (...) {
        libro.SetRows(1);
        throw;
    }

    libro.CalculoSaldo();
    if (cna) *cna = condicion;
    return true;
}

void FijoCondicionCNA(std::int32_t cliente, bool leido, bool activado) {
    // Compared with the condition the window showed, through the master
    // tables' compare-and-set. The window shows a condition, not the bytes
    // that hold it: a mark stored as any value that reads as that condition
    // (-1, the "yes" of other programs, as well as 1) is the one it showed.
    QSqlDatabase db = ConexionConjunta();
    Transaccion t(db);
    QVariant mostrado = leido ? 1 : 0;
    if (const auto guardado = TablaMaestros::LeoInactivoGuardado(db, cliente); guardado && ValorGuardado::Si(*guardado) == leido)
        mostrado = *guardado;
    TablaMaestros::Cambio(*TablaMaestros::Buscar(QStringLiteral("Clientes")), cliente, {{QStringLiteral("Inactivo"), mostrado}},
                          {{QStringLiteral("Inactivo"), activado ? 1 : 0}});
    t.Confirmar();
}

std::optional<bool> CondicionCNA(std::int32_t cliente) {
    const auto c = TablaMaestros::LeoInactivoGuardado(Conexion(BD::Principal), cliente);
    if (!c) return std::nullopt;
    return ValorGuardado::Si(*c);
}
