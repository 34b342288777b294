/*
 * Turns the boxes of the payment and prior-payment dialogs into checks and results. ValidoAbono
 * and ValidoAbonoPrevio return the first refusal, with the box to focus when there is one.
 * ResultadosAbono and ResultadosAbonoPrevio then build the AbonoEnCurso from the same fields, so
 * the checks must run first. Retentions and taxes are computed in whole cents through Proporcion,
 * with rates turned into integer hundredths or millionths first.
 */
#include "receivables/EntradaAbonos.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/TablaConfiguracion.h"
#include "tables/TablaNotaCreditoVenta.h"
#include "tables/TablaRetencionISLRVenta.h"
#include "platform/numeros/Numeros.h"
#include "receivables/LibroCuentas.h"

#include <algorithm>

namespace {

const QString kTodosLosCampos = QStringLiteral("Por favor indique todos los campos.");
const QString kComprobante = QStringLiteral("Por favor indique el número de Comprobante.");

// These boxes are read as parsed amounts through montos; every other box is judged by its text in
// T.
constexpr int kCajasMonto[] = {0, 7, 8, 9, 12, 15, 17, 18};

}  // namespace

bool EsCajaMonto(int caja) { return std::find(std::begin(kCajasMonto), std::end(kCajasMonto), caja) != std::end(kCajasMonto); }

// The amount boxes of the two dialogs, by box: the name the refusal gives
// and its range (no sign; a payment, a retention and a prior payment are
// never zero; a rate is at most 100).
ReglaCaja ReglaCajaAbono(int caja) {
    // Each box starts from the default amount rule named Monto, and the switch changes only its
    // name, its ceiling, or whether zero is allowed.
    ReglaCaja r = CajaMonto(QStringLiteral("Monto"));
    switch (caja) {
    case 0: r.cero = false; break;
    case 7:
        r.nombre = QStringLiteral("Porcentaje");
        // The rate is in hundredths of a percent, so the ceiling is 100,00.
        r.maximo = 100'00;
        r.cero = false;
        break;
    case 8: r.nombre = QStringLiteral("Monto Base"); break;
    case 9: r.nombre = QStringLiteral("Substraendo"); break;
    case 12:
        r.nombre = QStringLiteral("Retenido");
        r.cero = false;
        break;
    case 15: r.cero = false; break;
    case 17: r.nombre = QStringLiteral("Descuento Base"); break;
    case 18: r.nombre = QStringLiteral("Descuento Exento"); break;
    default: break;
    }
    return r;
}

namespace {

// A box's amount (0 when it did not read: the checks ran first).
Dinero Monto(const CamposAbono& c, int caja) {
    const LecturaCaja& l = c.montos[caja];
    // A box that did not read gives 0 cents instead of its unreliable valor.
    return Dinero::EnCentavos(l.Ok() ? l.valor : 0);
}

bool CajaVacia(const CamposAbono& c, int caja) {
    // An amount box is empty only when its read failed as Vacia; a text box is empty when its text
    // is empty.
    return EsCajaMonto(caja) ? c.montos[caja].falla == FallaCaja::Vacia : c.T[caja].isEmpty();
}

std::optional<RechazoAbono> Vacia(const CamposAbono& c, std::initializer_list<int> cajas, const QString& mensaje) {
    // Boxes are checked in the order listed, and the refusal points at the first empty one.
    for (int i : cajas)
        if (CajaVacia(c, i)) return RechazoAbono{mensaje, i};
    return std::nullopt;
}

std::optional<RechazoAbono> NoNumerica(const CamposAbono& c, std::initializer_list<int> cajas) {
    for (int i : cajas)
        if (!c.montos[i].Ok()) return RechazoAbono{c.montos[i].mensaje, i};
    return std::nullopt;
}

// A rate in hundredths of a percent as its box shows it: "5", "1,5", "12,25".
QString TextoCentesimas(qint64 centesimas) {
    // Trailing zeros go first, then a bare comma: 150 gives "1,50" and then "1,5", 500 gives "5",
    // and the comma stops "10,00" at "10".
    QString t = FormatoUnidades(centesimas, 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}

}  // namespace

std::optional<RechazoAbono> ValidoAbono(const CamposAbono& c, const LimitesAbono& l) {
    switch (c.pestana) {
    case 0:
        // Emptiness is checked before parsing, so a blank box reports the missing-field message
        // instead of a parse error.
        if (auto r = Vacia(c, {0, 1, 2}, kTodosLosCampos)) return r;
        if (c.medio < 0) return RechazoAbono{QStringLiteral("Por favor seleccione el medio de pago.")};
        if (auto r = NoNumerica(c, {0})) return r;
        // An amount above the selected documents' total is refused only while the client still has
        // unselected documents, as the message explains.
        if (Monto(c, 0) > l.MontoSeleccionado && l.CuentaFactNoSelect > 0)
            return RechazoAbono{QStringLiteral("El monto a abonar es superior al monto de las facturas seleccionadas, pero el cliente aun "
                                               "tiene facturas por cobrar no seleccionadas.") +
                                QChar(13) +
                                QStringLiteral("Por favor seleccione facturas suficientes o seleccione todas para que el sistema abone en "
                                               "las necesarias.")};
        break;
    case 1:
        if (c.T[4].isEmpty()) return RechazoAbono{kComprobante, 4};
        break;
    case 2:
        if (c.T[10].isEmpty()) return RechazoAbono{kComprobante, 10};
        if (auto r = Vacia(c, {7, 8, 9, 12}, QStringLiteral("Por favor rellene todos los campos."))) return r;
        if (c.conceptoISLR < 0) return RechazoAbono{QStringLiteral("Por favor seleccione el concepto de la retención.")};
        if (auto r = NoNumerica(c, {7, 8, 9, 12})) return r;
        break;
    case 3:
        if (auto r = Vacia(c, {13, 14, 15}, kTodosLosCampos)) return r;
        if (auto r = NoNumerica(c, {15})) return r;
        break;
    case 4: {
        if (auto r = Vacia(c, {17, 18, 19, 20}, kTodosLosCampos)) return r;
        if (auto r = NoNumerica(c, {17, 18})) return r;
        // The note and control numbers are stored as typed: digits only.
        if (!SoloDigitos(c.T[19])) return RechazoAbono{QStringLiteral("\"Número de Nota\" solo admite dígitos."), 19};
        if (!SoloDigitos(c.T[20])) return RechazoAbono{QStringLiteral("\"Número de Control\" solo admite dígitos."), 20};
        const Dinero base = Monto(c, 17);
        const Dinero exento = Monto(c, 18);
        if ((base + exento).EsCero()) return RechazoAbono{QStringLiteral("Debe indicar el monto del descuento.")};
        // Each part is bounded by the matching total of the invoice, not by their sum.
        if (base > l.MontoTotalBase)
            return RechazoAbono{QStringLiteral("El monto de Base Imponible de la Nota de Crédito no puede ser mayor al de la factura."), 17};
        if (exento > l.MontoTotalExento)
            return RechazoAbono{QStringLiteral("El monto exento de la Nota de Crédito no puede ser mayor al de la factura."), 18};
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

QString PreguntaAbono(int pestana) {
    return pestana == 4 ? QStringLiteral("¿Está seguro de querer registrar la nota de crédito?")
                        : QStringLiteral("¿Está seguro de querer registrar el cobro de la factura?");
}

QString PreguntaAbono(const AbonoEnCurso& a) {
    // ElTipo is the tab plus one, as ResultadosAbono stores it, so type 5 is the credit note.
    const int pestana = a.ElTipo - 1;
    if (pestana == 4)
        return PreguntaAbono(pestana) + QChar(13) + QStringLiteral("Descuento Base: ") + a.ElMonto.Texto() + QChar(13) +
               QStringLiteral("Descuento Exento: ") + a.ElMontoExento.Texto();
    return PreguntaAbono(pestana) + QChar(13) + QStringLiteral("Monto: ") + a.ElMonto.Texto();
}

// The year and month of hoy, each followed by a dash, and then eight zeros.
QString PatronComprobanteIVA(const QDate& hoy) { return hoy.toString(QStringLiteral("yyyy-MM-")) + QStringLiteral("00000000"); }

namespace {

// cents × numerador / denominador, rounded half away from zero, in whole numbers.
Centavos Proporcion(Centavos monto, qint64 numerador, qint64 denominador) {
    // The product is taken in 128 bits so that a large amount times millionths cannot overflow 64
    // bits.
    const __int128 p = static_cast<__int128>(monto) * numerador;
    // Half the denominator is added to the magnitude before the truncating division, and then the
    // sign is restored. For example, 1005 × 75 gives 75375, and (75375 + 50) / 100 gives 754, or
    // -754 for -1005. The denominator must be positive.
    const __int128 r = (p < 0 ? -p : p) + denominador / 2;
    const Centavos c = static_cast<Centavos>(r / denominador);
    return p < 0 ? -c : c;
}

}  // namespace

// porcentaje is a whole percent: 75 on a tax of 16000 cents retains 12000 cents.
Dinero RetenidoIVA(int porcentaje, Dinero impuesto) { return Dinero::EnCentavos(Proporcion(impuesto.Cent(), porcentaje, 100)); }

qint64 CentesimasPorcentaje(double porcentaje) {
    qint64 centesimas = 0;
    // The double becomes integer hundredths, so 1.5 becomes 150.
    AUnidades(porcentaje, 2, &centesimas);
    return centesimas;
}

Dinero RetenidoISLR(double porcentaje, Dinero base) {
    // 3 percent is 300 hundredths, so 100000 cents × 300 / 10000 gives 3000 cents.
    return Dinero::EnCentavos(Proporcion(base.Cent(), CentesimasPorcentaje(porcentaje), 100'00));
}

Dinero ImpuestoDe(double tasa, Dinero base) {
    // The rate read once as millionths (0.16 is 160000), then whole numbers.
    qint64 millonesimas = 0;
    AUnidades(tasa, 6, &millonesimas);
    // For example, a base of 12345 cents at 0.16 gives 12345 × 160000 / 1000000 = 1975.2, which
    // rounds to 1975 cents.
    return Dinero::EnCentavos(Proporcion(base.Cent(), millonesimas, 1'000'000));
}

QString TextoPorcentaje(double porcentaje) { return TextoCentesimas(CentesimasPorcentaje(porcentaje)); }

AbonoEnCurso ResultadosAbono(const CamposAbono& c, const LimitesAbono& l, const AbonoEnCurso& inicial, const QDate& hoy) {
    // Starts from inicial, so fields that a tab does not set keep their values; ElMontoExento is
    // cleared so that only the credit note carries one.
    AbonoEnCurso a = inicial;
    a.ElTipo = c.pestana + 1;
    a.ElMontoExento = Dinero{};
    auto nota = [&](int caja) { a.Nota = c.T[caja]; };
    switch (c.pestana) {
    case 0:
        a.ElMonto = Monto(c, 0);
        a.ElNumero = c.T[1];
        a.ElBanco = c.T[2];
        a.ElMedio = c.medio;
        nota(3);
        break;
    case 1:
        // The IVA retention amount is not typed: it is the chosen whole percent of LimitesAbono's
        // total tax.
        a.ElMonto = RetenidoIVA(c.porcentajeIVA, l.MontoTotalImpuesto);
        a.ElNumero = QStringLiteral("CR: ") + c.T[4];
        a.ElBanco = c.textoIVA;
        a.ElMedio = kMedioRetencion;
        a.ElPorcRetIVA = c.porcentajeIVA;
        a.LaFechaRegistro = c.fechaRegistroIVA;
        a.LaFechaDocumento = c.fechaLibroIVA;
        nota(5);
        break;
    case 2:
        a.ElMonto = Monto(c, 12);
        a.ElMontoISLR = a.ElMonto;
        a.ElNumero = QStringLiteral("Ret ISLR: ") + c.T[10];
        // The rate box holds hundredths of a percent, so 150 shows as "1,5%".
        a.ElBanco = TextoCentesimas(c.montos[7].valor) + QLatin1Char('%');
        a.ElMedio = kMedioRetencion;
        a.ElPorcRetISLR = Monto(c, 7).Real();
        a.ElConceptoISLR = c.conceptoISLR;
        a.LaBaseISLR = Monto(c, 8);
        a.ElSustraendo = Monto(c, 9);
        a.ElCompISLR = c.T[10];
        a.LaFechaRegistro = hoy;
        a.LaFechaDocumento = c.fechaComprobanteISLR;
        nota(11);
        break;
    case 3:
        a.ElMonto = Monto(c, 15);
        a.ElNumero = QStringLiteral("Ret Municipal: ") + c.T[14];
        a.ElBanco = c.T[13];
        a.ElMedio = kMedioRetencion;
        nota(16);
        break;
    case 4:
        a.ElMonto = Monto(c, 17);
        a.ElMontoExento = Monto(c, 18);
        a.ElNumero = c.T[19];
        a.ElBanco = c.T[20];
        a.ElMedio = kMedioNotaCredito;
        nota(21);
        break;
    default:
        break;
    }
    return a;
}

QVector<QPair<std::int32_t, QString>> ConceptosISLR() {
    QVector<QPair<std::int32_t, QString>> r;
    for (const auto& [codigo, nombre] : TablaRetencionISLRVenta::Conceptos(Conexion(BD::Principal)))
        r.push_back({static_cast<std::int32_t>(codigo), nombre});
    return r;
}

std::optional<double> PorcentajeConcepto(std::int32_t codigo) {
    return TablaRetencionISLRVenta::PorcentajeConcepto(Conexion(BD::Principal), codigo);
}

QPair<qint64, qint64> PropongoNumerosNota() {
    QSqlDatabase db = Conexion(BD::Principal);
    // The counters and the last note read in one state of the file.
    TramoLectura lectura(db);
    const auto conf = TablaConfiguracion::LeoContadores(db);
    // Without a configuration row, the control number starts at 1 and nothing is skipped.
    const qint64 control = conf ? conf->controlGeneral + 1 : 1;
    const qint64 brinco = conf ? conf->brincoNC : 0;
    const qint64 ultima = TablaNotaCreditoVenta::UltimoCodigo(db);
    // The proposed note number is the last code minus the skip plus one, so a last code of 120
    // with a skip of 20 proposes 101. The pair holds the note number first and the control number
    // second.
    return {ultima - brinco + 1, control};
}

std::optional<RechazoAbono> ValidoAbonoPrevio(const CamposAbonoPrevio& c) {
    const QString todos = QStringLiteral("Por favor indique todos los datos.");
    // Any missing datum gives one message with no box to focus; only a typed amount that fails to
    // read points at box 0.
    if (c.monto.falla == FallaCaja::Vacia || c.numero.isEmpty() || c.banco.isEmpty() || c.nota.isEmpty() || c.medio < 0)
        return RechazoAbono{todos};
    if (!c.monto.Ok()) return RechazoAbono{c.monto.mensaje, 0};
    return std::nullopt;
}

AbonoEnCurso ResultadosAbonoPrevio(const CamposAbonoPrevio& c) {
    AbonoEnCurso a;
    // An unread amount becomes 0 cents; the other fields are copied as typed onto a fresh
    // AbonoEnCurso.
    a.ElMonto = Dinero::EnCentavos(c.monto.Ok() ? c.monto.valor : 0);
    a.ElNumero = c.numero;
    a.ElBanco = c.banco;
    a.ElMedio = c.medio;
    a.Nota = c.nota;
    return a;
}

bool SoloDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    // Only ASCII 0 to 9 count, so signs, spaces and digits from other scripts are refused.
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
