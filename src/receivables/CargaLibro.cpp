#include "receivables/CargaLibro.h"

#include "platform/BaseDatos.h"
#include "core/ValoresAjenos.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "receivables/EntradaAbonos.h"
#include "tables/TablaAbonoPrevioVenta.h"
#include "tables/TablaAbonosVenta.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaVentas.h"

#include <QHash>
#include <QSqlRecord>
#include <cmath>

namespace {

struct FormaPago {
    QString nombre;
    int días = 0;
};

bool Verdadero(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

bool Vacío(const QVariant& v) { return v.isNull() || v.toString().isEmpty(); }

// A stored amount the ledger can hold: a number, finite and within
// 99.999.999.999,99 either way. A text, a Null (a NaN is stored so) or
// anything else would read as 0 in cents; the saved queries give Null for a
// document whose lines hold one.
bool MontoVálido(const QVariant& v) {
    if (!EsNúmero(v)) return false;
    const double d = v.toDouble();
    return std::isfinite(d) && std::fabs(d) <= DeCentavos(kMontoMáximo);
}

// Whether a stored date is one, as the queries judge it with the rule every
// report and the workbook share (valores_ajenos::EsFecha): their column of it.
bool FechaVálida(const QVariant& columna) { return columna.toLongLong() != 0; }

QString NombreDocumento(bool factura, const QVariant& número) {
    return (factura ? QStringLiteral("La factura ") : QStringLiteral("La nota de débito ")) + NúmeroRelleno(número, 6);
}

const QString kFueraDeRangoLibro =
    QStringLiteral(" tiene un monto guardado que no es un número válido o pasa del máximo (99.999.999.999,99): no se muestra ni se suma al saldo.");
QString SinFecha(const QVariant& v) {
    return QStringLiteral(" tiene guardada una fecha que no es una fecha (%1): se muestra sin fecha.")
        .arg(v.isNull() ? QStringLiteral("vacía") : QStringLiteral("«%1»").arg(v.toString()));
}

QDate Día(const QVariant& v) { return DíaDeTexto(v.toString()); }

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
QHash<qint64, QVector<QSqlRecord>> AbonosDocumentos(QSqlDatabase db, const QVector<QSqlRecord>& documentos, bool notas) {
    const QString letra = notas ? QStringLiteral("D") : QStringLiteral("F");
    QStringList códigos;
    for (const QSqlRecord& d : documentos)
        if (d.value(QStringLiteral("Tipo")).toString() == letra) códigos << QString::number(d.value(QStringLiteral("Código")).toLongLong());
    QHash<qint64, QVector<QSqlRecord>> r;
    if (códigos.isEmpty()) return r;
    for (const QSqlRecord& a : TablaAbonosVenta::LíneasDeDocumentos(db, notas, QLatin1Char('[') + códigos.join(QLatin1Char(',')) + QLatin1Char(']'),
                                                                    valores_ajenos::EsFecha))
        r[a.value(8).toLongLong()].push_back(a);
    return r;
}

// The totals of every listed invoice by code ("Consulta Ventas Productos
// Total Act": TotalFactura, TotalAporteImpuesto, Impuesto, "Suma De
// PrecioTotal", PorcentImpuesto), in one statement; an invoice without lines
// has no row.
QHash<qint64, QSqlRecord> TotalesFacturas(QSqlDatabase db, const QVector<QSqlRecord>& documentos) {
    QStringList códigos;
    for (const QSqlRecord& d : documentos)
        if (d.value(QStringLiteral("Tipo")).toString() == QLatin1String("F")) códigos << QString::number(d.value(QStringLiteral("Código")).toLongLong());
    QHash<qint64, QSqlRecord> r;
    if (códigos.isEmpty()) return r;
    for (const QSqlRecord& t : TablaVentas::TotalesFacturas(db, QLatin1Char('[') + códigos.join(QLatin1Char(',')) + QLatin1Char(']'))) {
        const qint64 código = t.value(5).toLongLong();
        if (!r.contains(código)) r.insert(código, t);
    }
    return r;
}

}  // namespace

QString NúmeroRelleno(const QVariant& valor, int dígitos) {
    if (valor.isNull()) return QString();
    const QString texto = valor.toString().trimmed();
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    if (!ok) {
        const double d = texto.toDouble(&ok);
        if (!ok) return valor.toString();
        return NúmeroRelleno(static_cast<qlonglong>(d), dígitos);
    }
    const QString relleno = QString::number(qAbs(n)).rightJustified(dígitos, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + relleno : relleno;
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

bool MontoCuentasPorCobrar(LibroCuentas& libro, const OpcionesLibro& o, const std::function<void(int, int)>& avance) {
    libro.BandaAlterna = false;
    libro.Avisos.clear();
    if (o.cliente < 1) return false;
    libro.SetRows(1);

    try {
        QSqlDatabase db = Conexión(BD::Principal);

        QHash<qint64, FormaPago> formas;
        for (const QSqlRecord& r : TablaMaestros::FormasPagoPorCódigo(db))
            formas.insert(r.value(0).toLongLong(), FormaPago{r.value(1).toString(), r.value(2).toInt()});

        const QVector<QSqlRecord> documentos =
            TablaVentas::DocumentosDeCliente(db, o.cliente, o.incluirCobradas, o.local, valores_ajenos::EsFecha);
        const int total = int(documentos.size());
        int hechos = 0;
        const QHash<qint64, QVector<QSqlRecord>> abonosFacturas = AbonosDocumentos(db, documentos, false);
        const QHash<qint64, QVector<QSqlRecord>> abonosNotas = AbonosDocumentos(db, documentos, true);
        const QHash<qint64, QSqlRecord> totales = TotalesFacturas(db, documentos);

        // The documents' columns by position, found once: a lookup by name
        // walks the columns on every call, for every document of the client.
        const QSqlRecord modelo = documentos.isEmpty() ? QSqlRecord() : documentos.first();
        auto columna = [&modelo](const char* nombre) { return modelo.indexOf(QString::fromUtf8(nombre)); };
        const int cAfectada = columna("Afectada"), cAnulada = columna("Anulada"),
                  cCampoTextoAdic01 = columna("CampoTextoAdic01"), cCancelada = columna("Cancelada"),
                  cCliente = columna("Cliente"), cControl = columna("Control"), cCódigo = columna("Código"),
                  cFact = columna("Fact"), cFecha = columna("Fecha"), cFechaVálida = columna("FechaVálida"),
                  cFormaPago = columna("FormaPago"), cLocal = columna("Local"), cModeloFactura = columna("ModeloFactura"),
                  cMontoBase = columna("MontoBase"), cMontoExento = columna("MontoExento"),
                  cObservación = columna("Observación"), cPorcentImpuesto = columna("PorcentImpuesto"), cTipo = columna("Tipo");
        for (const QSqlRecord& d : documentos) {
            ++hechos;
            if (avance) avance(hechos, total);
            const QString tipo = d.value(cTipo).toString();
            const qint64 código = d.value(cCódigo).toLongLong();
            const bool factura = tipo == QLatin1String("F");

            Centavos debe = 0, base = 0, impuesto = 0, exento = 0;
            double tasa = 0;
            const QVector<QSqlRecord> abonos = (factura ? abonosFacturas : abonosNotas).value(código);
            // A document whose amounts or payments cannot be held is named,
            // never shown as 0 nor summed into the balance.
            bool válido = true;
            if (factura) {
                const auto t = totales.constFind(código);
                if (t != totales.constEnd())
                    for (int i = 0; i < 5; ++i) válido = válido && MontoVálido(t->value(i));
            } else {
                const double m = d.value(cMontoBase).toDouble();
                válido = MontoVálido(d.value(cMontoBase)) && MontoVálido(d.value(cMontoExento)) &&
                         MontoVálido(d.value(cPorcentImpuesto)) &&
                         MontoVálido(m * d.value(cPorcentImpuesto).toDouble()) &&
                         MontoVálido(m + d.value(cMontoExento).toDouble());
            }
            for (const QSqlRecord& a : abonos) válido = válido && MontoVálido(a.value(6));
            if (!válido) {
                libro.Avisos << NombreDocumento(factura, d.value(cFact)) + kFueraDeRangoLibro;
                libro.BandaAlterna = !libro.BandaAlterna;
                continue;
            }
            if (factura) {
                const auto t = totales.constFind(código);
                if (t == totales.constEnd() || t->value(0).isNull() || t->value(0).toDouble() <= 0) {
                    // An invoice without lines or with nothing to pay is left out; the band still flips.
                    libro.BandaAlterna = !libro.BandaAlterna;
                    continue;
                }
                debe = ACentavos(t->value(0).toDouble());
                base = ACentavos(t->value(1).toDouble());
                impuesto = ACentavos(t->value(2).toDouble());
                exento = ACentavos(t->value(3).toDouble()) - base;
                tasa = t->value(4).toDouble();
            } else {
                tasa = d.value(cPorcentImpuesto).toDouble();
                const double montoBase = d.value(cMontoBase).toDouble();
                base = ACentavos(montoBase);
                exento = ACentavos(d.value(cMontoExento).toDouble());
                impuesto = 0;
                // The note's tax in whole cents, as its print and reports total it.
                debe = base + exento + ImpuestoDe(tasa, Dinero::EnCentavos(base)).Cent();
            }

            const int f = libro.AgregoFila();
            libro.SetMonto(f, ColCxC::Debe, debe);
            libro.SetMonto(f, ColCxC::Abonado, 0);
            libro.SetMonto(f, ColCxC::Base, base);
            libro.SetMonto(f, ColCxC::Impuesto, impuesto);
            libro.SetMonto(f, ColCxC::Exento, exento);
            libro.SetClave(f, ColCxC::Enlace, código);
            libro.SetTasa(f, tasa);

            if (Verdadero(d.value(cLocal))) libro.SetLocal(f, true);
            libro.SetLetra(f, factura);
            libro.SetClave(f, ColCxC::Código, código);
            libro.SetClave(f, ColCxC::Modelo, d.value(cModeloFactura).toLongLong());
            libro.SetClave(f, ColCxC::Cliente, d.value(cCliente).toLongLong());
            libro.SetClase(f, ClaseFila::Documento);
            libro.SetNombre(f, NombreDocumento(factura, d.value(cFact)));
            TablaVentas::FilaCobro leído;
            leído.código = código;
            leído.cliente = d.value(cCliente).toLongLong();
            leído.número = d.value(cFact).toString();
            leído.control = d.value(cControl).toString();
            leído.fecha = Día(d.value(cFecha));
            leído.anulada = Verdadero(d.value(cAnulada));
            leído.cancelada = Verdadero(d.value(cCancelada));
            libro.SetLeído(f, leído);
            const bool cancelada = Verdadero(d.value(cCancelada));
            libro.SetPagado(f, cancelada);
            libro.SetPicture(f, ColCxC::Estado, cancelada ? ImagenCxC::Gris : ImagenCxC::Vacía);
            libro.SetTextMatrix(f, ColCxC::Marca, QStringLiteral("0"));
            // A date that is none is shown as none, never as the day its text starts with.
            const bool conFecha = FechaVálida(d.value(cFechaVálida));
            const QDate fecha = conFecha ? Día(d.value(cFecha)) : QDate();
            if (!conFecha)
                libro.Avisos << NombreDocumento(factura, d.value(cFact)) + SinFecha(d.value(cFecha));
            libro.SetTextMatrix(f, ColCxC::Fecha, TextoFecha(fecha));
            libro.SetTextMatrix(f, ColCxC::Documento, QStringLiteral("   ") + tipo + QLatin1Char(' ') +
                                                           NúmeroRelleno(d.value(cFact), 6) + QLatin1Char('-') +
                                                           NúmeroRelleno(d.value(cControl), 6));
            libro.SetPicture(f, ColCxC::Documento, ImagenCxC::Documento);
            const QVariant pedido = d.value(cCampoTextoAdic01);
            if (!pedido.isNull()) {
                libro.SetTextMatrix(f, ColCxC::Pedido, factura ? pedido.toString() : NúmeroRelleno(d.value(cAfectada), 8));
                libro.SetPicture(f, ColCxC::Pedido, ImagenCxC::Documento);
            }

            const auto forma = formas.constFind(d.value(cFormaPago).toLongLong());
            if (forma != formas.constEnd()) {
                libro.SetTextMatrix(f, ColCxC::Vence, TextoFecha(fecha.addDays(forma->días)));
                libro.SetTextMatrix(f, ColCxC::Medio, forma->nombre);
            }
            libro.SetTextMatrix(f, ColCxC::Referencia, QString());
            libro.SetTextMatrix(f, ColCxC::Banco, QString());
            if (!Vacío(d.value(cObservación))) libro.SetPicture(f, ColCxC::Nota, ImagenCxC::Nota);
            libro.SetTextMatrix(f, ColCxC::Cod, QString::number(código));

            libro.PintoFila(f, ElijoColorFondo(libro.BandaAlterna));
            libro.PintoLetrasFila(f, ElijoColorLetras(cancelada));

            Centavos abonado = 0;
            for (const QSqlRecord& a : abonos) {
                const int p = libro.AgregoFila();
                const qint64 códigoAbono = a.value(0).toLongLong();
                const QDate fechaAbono = FechaVálida(a.value(9)) ? Día(a.value(1)) : QDate();
                if (!FechaVálida(a.value(9)))
                    libro.Avisos << QStringLiteral("El abono %1 de ").arg(códigoAbono) +
                                        NombreDocumento(factura, d.value(cFact)).toLower() + SinFecha(a.value(1));
                const Centavos monto = ACentavos(a.value(6).toDouble());
                libro.SetClave(p, ColCxC::Código, códigoAbono);
                libro.SetClave(p, ColCxC::Cliente, o.cliente);
                libro.SetClase(p, ClaseFila::Abono);
                libro.SetPagado(p, true);
                libro.SetTextMatrix(p, ColCxC::Marca, QStringLiteral("0"));
                libro.SetTextMatrix(p, ColCxC::Fecha, TextoFecha(fechaAbono));
                libro.SetTextMatrix(p, ColCxC::Referencia, QStringLiteral("    ") + a.value(2).toString());
                libro.SetPicture(p, ColCxC::Referencia, ImagenCxC::Documento);
                libro.SetTextMatrix(p, ColCxC::Banco, QLatin1Char(' ') + a.value(3).toString());
                libro.SetTextMatrix(p, ColCxC::Medio, NombreMedio(a.value(4).toInt()));
                if (!Vacío(a.value(5))) libro.SetPicture(p, ColCxC::Nota, ImagenCxC::Nota);
                libro.SetPicture(p, ColCxC::Imprimir, ImagenCxC::Impresora);
                if (fechaAbono == o.hoy) libro.SetPicture(p, ColCxC::Hoy, ImagenCxC::CruzHoy);
                libro.SetTextMatrix(p, ColCxC::Cod, QString::number(códigoAbono));
                libro.SetMonto(p, ColCxC::Haber, monto);
                libro.SetMonto(p, ColCxC::Abonado, 0);
                libro.SetClave(p, ColCxC::Enlace, libro.Clave(f, ColCxC::Enlace));
                libro.SetRetenciones(p, RetencionesDeReferencia(a.value(2).toString()));
                if (!a.value(7).isNull()) libro.SetClave(p, ColCxC::Externo, a.value(7).toLongLong());
                abonado += monto;
                libro.SetMonto(f, ColCxC::Abonado, abonado);
                libro.PintoFila(p, ElijoColorFondo(libro.BandaAlterna));
                libro.PintoLetrasFila(p, ElijoColorLetras(cancelada));
            }
            libro.BandaAlterna = !libro.BandaAlterna;
        }

        for (const QSqlRecord& a : TablaAbonoPrevioVenta::PendientesDeCliente(db, o.cliente, valores_ajenos::EsFecha)) {
            if (!MontoVálido(a.value(5))) {
                libro.Avisos << QStringLiteral("El abono previo ") + QString::number(a.value(0).toLongLong()) + kFueraDeRangoLibro;
                continue;
            }
            const int p = libro.AgregoFila();
            const qint64 código = a.value(0).toLongLong();
            const QDate fecha = FechaVálida(a.value(7)) ? Día(a.value(1)) : QDate();
            if (!FechaVálida(a.value(7))) libro.Avisos << QStringLiteral("El abono previo %1").arg(código) + SinFecha(a.value(1));
            const bool pendiente = a.value(2).toLongLong() == 0;
            const QString descripción = a.value(3).toString();
            libro.SetClave(p, ColCxC::Código, código);
            libro.SetClave(p, ColCxC::Cliente, o.cliente);
            libro.SetClase(p, ClaseFila::AbonoPrevio);
            libro.SetPagado(p, true);
            libro.SetTextMatrix(p, ColCxC::Marca, QStringLiteral("0"));
            libro.SetTextMatrix(p, ColCxC::Fecha, TextoFecha(fecha));
            libro.SetTextMatrix(p, ColCxC::Documento, pendiente ? QStringLiteral(" Pendiente") : QStringLiteral(" Asignado"));
            const auto rb = ReferenciaYBanco(descripción);
            libro.SetTextMatrix(p, ColCxC::Referencia, rb.first);
            libro.SetTextMatrix(p, ColCxC::Banco, rb.second);
            libro.SetTextMatrix(p, ColCxC::Medio, NombreMedio(a.value(4).toInt()));
            if (!descripción.isEmpty()) libro.SetPicture(p, ColCxC::Nota, ImagenCxC::Nota);
            libro.SetTextMatrix(p, ColCxC::Cod, QString::number(código));
            libro.SetMonto(p, ColCxC::Haber, pendiente ? ACentavos(a.value(5).toDouble()) : 0);
            libro.SetMonto(p, ColCxC::Abonado, 0);
            libro.SetPicture(p, ColCxC::Imprimir, ImagenCxC::Impresora);
            if (fecha == o.hoy) libro.SetPicture(p, ColCxC::Hoy, ImagenCxC::CruzHoy);
            libro.SetTextMatrix(p, ColCxC::Descripción, descripción);
            libro.SetPicture(p, ColCxC::Estado, ImagenCxC::Flecha);
            if (!a.value(6).isNull()) libro.SetClave(p, ColCxC::Externo, a.value(6).toLongLong());
            libro.PintoFila(p, ElijoColorFondo(libro.BandaAlterna));
            libro.BandaAlterna = !libro.BandaAlterna;
        }
    } catch (...) {
        libro.SetRows(1);
        throw;
    }

    libro.CalculoSaldo();
    return true;
}

void FijoCondiciónCNA(std::int32_t cliente, bool leído, bool activado) {
    // Compared with the condition the window showed, through the master tables' compare-and-set.
    TablaMaestros::Cambio(*TablaMaestros::Buscar(QStringLiteral("Clientes")), cliente,
                          {{QStringLiteral("Inactivo"), leído ? 1 : 0}},
                          {{QStringLiteral("Inactivo"), activado ? 1 : 0}});
}

std::optional<bool> CondiciónCNA(std::int32_t cliente) {
    const auto f = TablaMaestros::LeoEmpresa(true, cliente);
    if (!f) return std::nullopt;
    return f->inactivo;
}
