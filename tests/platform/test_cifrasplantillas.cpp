// Every figure of every template is printed whole: each field that shows a
// number, a document number or a date is measured, at the template's own
// font, with the largest value the program accepts for it, and must fit its
// box and keep clear of every other field printed on the same line. The
// measure is taken here from the template's fields, not from the engine, so
// a field too narrow fails even where the engine would shrink or cut it.
// Column headings must fit their columns as well. The names, addresses and
// descriptions of every printed document are printed whole at their
// largest (a 60-character name, a 120-character address): on one line
// when their box holds them, or wrapped in a box of the document, shrunk at
// most to the engine's smallest font; never cut, so two names never print
// alike. And every report of the report dialog, run over a plant whose
// stored values are at their longest (what each staging then writes) and
// with rows enough to cross a page foot, prints every text of every page
// whole, keeps every row off its page foot, prints each group's heading
// with its first row and its total with its last, every total right over
// rows carried from the page before, and does so again with its last row
// at a page foot; so does every printed document. And no template, at any
// count of rows up to three pages, leaves a page with a total or its
// report footer and no row before it.
#include "core/AnilloReportes.h"
#include "core/PreparoDocumentos.h"
#include "core/Sesion.h"
#include "platform/sqlite/BaseDatos.h"
#include "platform/reportes/ComposicionReporte.h"
#include "platform/reportes/MotorReportes.h"
#include "platform/reportes/PlantillaReporte.h"
#include "reports/CatalogoReportes.h"
#include "receivables/ImpresionCobranza.h"
#include "reports/CorridaReportes.h"
#include "support/Apoyo.h"
#include "support/ReportesGrabados.h"
#include "support/Semillas.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSet>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

namespace {

// Widths are measured at a printer's resolution.
constexpr double kPuntosPorMm = 600 / 25.4;

// The largest values a field may have to print. Amounts: what an amount
// box accepts; a year's total is held to the same figure. Weights and
// quantities: a weighing or a line to 9.999.999 kg, a year's total to
// 9.999.999.999 kg. Prices per kilogram: the largest at which a 10.000 kg
// line still makes an amount the boxes accept, with the six decimals the
// adjuster keeps. Document numbers: eight digits. Rates: 100. The total
// of one document (an order, its tickets) to 99.999.999 kg; a sack's
// contents (the product's kilograms per sack) to 9.999 kg.
constexpr double kMonto = 99'999'999'999.99;
constexpr double kPeso = 9'999'999;
constexpr double kPesoAno = 9'999'999'999.0;
constexpr double kPesoDocumento = 99'999'999;
constexpr double kSaco = 9'999;
constexpr double kCuentaAno = 999'999;
constexpr double kPrecio = 9'999'999.999999;

// The fields that may print a negative figure (balances), by template.
bool ConSigno(const QString& plantilla, const QString& campo) {
    static const QSet<QPair<QString, QString>> conSigno{
        {QStringLiteral("repmodpedidoscxcresumen.rpt"), QStringLiteral("Doble03")},
        {QStringLiteral("repmodpedidoscxcdetalle.rpt"), QStringLiteral("Doble05")},
        {QStringLiteral("repmodpedidoscxcdetalle.rpt"), QStringLiteral("Doble06")},
    };
    return conSigno.contains({plantilla, campo});
}
QString g_plantilla;  // the template being measured

// Templates of one document, whose totals cover that document alone.
bool EsDocumento(const QString& plantilla) {
    return plantilla.startsWith(QLatin1String("repfact")) || plantilla.startsWith(QLatin1String("repmodticketromana")) ||
           plantilla == QLatin1String("repmodpedidospedido.rpt") || plantilla == QLatin1String("repmodpedidosautorizacioncarga.rpt");
}
// The kilograms per sack of the order documents.
bool EsSaco(const QString& plantilla, const QString& campo) {
    return campo == QLatin1String("Doble09") &&
           (plantilla == QLatin1String("repmodpedidospedido.rpt") || plantilla == QLatin1String("repmodpedidosautorizacioncarga.rpt"));
}

enum class Clase { Ninguna, Monto, Peso, Precio, Numero, Fecha, Tasa };

Clase ClaseDe(const QString& formato, const QString& campo) {
    if (formato.isEmpty()) return Clase::Ninguna;
    if (formato.contains(QLatin1String("yy")) || formato.contains(QLatin1String("HH")) || formato.contains(QLatin1String("mm")))
        return Clase::Fecha;
    if (formato == QLatin1String("00000000")) return Clase::Numero;
    if (campo.contains(QLatin1String("Porcent"), Qt::CaseInsensitive)) return Clase::Tasa;
    const int coma = formato.indexOf(QLatin1Char('.'));
    if (coma < 0) return Clase::Peso;
    const QString decimales = formato.mid(coma + 1);
    if (decimales == QLatin1String("00")) return Clase::Monto;
    if (decimales.startsWith(QLatin1String("00"))) return Clase::Precio;
    return Clase::Peso;
}

// The text a field shows at its largest; empty for a field that holds no figure.
QString Maximo(const QString& formato, const QString& campo, TipoElemento tipo) {
    switch (ClaseDe(formato, campo)) {
    case Clase::Ninguna: return {};
    case Clase::Fecha: return FormateoValor(QDateTime(QDate(2099, 12, 28), QTime(23, 58)), formato);
    case Clase::Numero: return FormateoValor(99'999'999, formato);
    case Clase::Tasa: return FormateoValor(100.0, formato);
    case Clase::Monto: return FormateoValor(ConSigno(g_plantilla, campo) ? -kMonto : kMonto, formato);
    case Clase::Precio: return FormateoValor(kPrecio, formato);
    case Clase::Peso:
        if (tipo == TipoElemento::Cuenta) return FormateoValor(kCuentaAno, formato);
        if (EsSaco(g_plantilla, campo)) return FormateoValor(kSaco, formato);
        if (tipo == TipoElemento::Suma) return FormateoValor(EsDocumento(g_plantilla) ? kPesoDocumento : kPesoAno, formato);
        return FormateoValor(kPeso, formato);
    }
    return {};
}

// One text of a band as printed: where its box is, the text at its largest
// and whether it holds a figure (which is never cut).
struct Pieza {
    QString nombre;
    QRectF caja;  // mm, from the band's top left corner
    QString texto;
    bool cifra = false;
    Qt::Alignment alineacion;
    FuenteReporte fuente;
    bool borde = false;
    QString mostrarSi;  // the text prints only when this field holds a value
    QString ocultarSi;  // or only when this one does not
    bool enSuColumna = false;  // a column's figure, or one printed under the column of its field
};

// The columns of the template measured now (a band's figure under the column of its own field reads as that column's).
QVector<ColumnaReporte> g_columnas;

// Two texts that never print on the same row: one shown by a field, the other hidden by it.
bool Excluyentes(const Pieza& a, const Pieza& b) {
    return (!a.mostrarSi.isEmpty() && a.mostrarSi == b.ocultarSi) || (!a.ocultarSi.isEmpty() && a.ocultarSi == b.mostrarSi);
}

double AnchoMm(const QString& texto, const FuenteReporte& f) {
    static QImage lienzo = [] {
        QImage i(8, 8, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kPuntosPorMm * 1000));
        i.setDotsPerMeterY(qRound(kPuntosPorMm * 1000));
        return i;
    }();
    QFont q(f.familia);
    q.setPointSizeF(f.tamano);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    return QFontMetricsF(q, &lienzo).horizontalAdvance(texto) / kPuntosPorMm;
}

// The text of a "texto" element with its marks at their largest; a field
// without a figure format keeps a short sample, a formula or special its name.
Pieza DeTexto(const ElementoReporte& e, const QString& nombre) {
    Pieza p{nombre, e.caja, e.texto, false, e.alineacion, e.fuente, e.borde, e.mostrarSi, e.ocultarSi};
    QString t;
    int desde = 0;
    for (const MarcaTexto& m : MarcasDe(e.texto)) {
        t += e.texto.mid(desde, m.inicio - desde);
        const QString maximo = m.clase.isNull() ? Maximo(m.formato, m.nombre, TipoElemento::Campo) : QString();
        if (!maximo.isEmpty()) p.cifra = true;
        t += maximo.isEmpty() ? QStringLiteral("X") : maximo;
        desde = m.fin;
    }
    p.texto = t + e.texto.mid(desde);
    return p;
}

QVector<Pieza> Piezas(const BandaReporte& b, const QString& banda) {
    QVector<Pieza> r;
    for (const ElementoReporte& e : b.elementos) {
        const QString nombre = banda + QLatin1Char(' ') + (e.campo.isEmpty() ? e.texto : e.campo);
        switch (e.tipo) {
        case TipoElemento::Texto: r << DeTexto(e, nombre); break;
        case TipoElemento::Campo:
        case TipoElemento::Suma:
        case TipoElemento::Promedio:
        case TipoElemento::Cuenta: {
            const QString m = Maximo(e.formato, e.campo, e.tipo);
            bool enSuColumna = false;
            // Under the column of its own field, or in the place of a column it stands for (shown where the column is not).
            for (const ColumnaReporte& c : g_columnas)
                enSuColumna = enSuColumna || ((c.campo == e.campo || (!e.mostrarSi.isEmpty() && e.mostrarSi == c.ocultarSi)) &&
                                              e.caja.left() >= c.x - 1 && e.caja.right() <= c.x + c.ancho + 1);
            r << Pieza{nombre, e.caja, m.isEmpty() ? QStringLiteral("X") : m, !m.isEmpty(), e.alineacion, e.fuente, e.borde,
                       e.mostrarSi, e.ocultarSi, enSuColumna};
            break;
        }
        default: break;
        }
    }
    return r;
}

// Where a text is inked: a figure whole, aligned in its box; any other text
// is cut or wrapped to its box by the engine, so it stays inside it.
QPair<double, double> Tinta(const Pieza& p) {
    const double margen = p.borde ? 0.8 : 0;
    const double izquierda = p.caja.left() + margen, derecha = p.caja.right() - margen;
    const double ancho = std::min(AnchoMm(p.texto, p.fuente), p.cifra ? 1e9 : derecha - izquierda);
    if (p.alineacion & Qt::AlignRight) return {derecha - ancho, derecha};
    if (p.alineacion & Qt::AlignHCenter) return {(izquierda + derecha - ancho) / 2, (izquierda + derecha + ancho) / 2};
    return {izquierda, izquierda + ancho};
}

// The room two figures of one line need between them, unless each stands in
// a column of its own (the columns' headings and rulings part them): two
// blanks at the larger of their fonts. With one blank between them the
// digits' grouping reads them as one figure ("349 34.899.999.996,51").
double BlancoEntreCifras(const Pieza& p, const Pieza& o) {
    return 2 * std::max(AnchoMm(QStringLiteral(" "), p.fuente), AnchoMm(QStringLiteral(" "), o.fuente));
}

// The faults of one band: a figure wider than its box, inked over another
// text of its line, or closer to another figure of its line than two blanks.
QStringList Faltas(const QVector<Pieza>& piezas) {
    QStringList r;
    for (int i = 0; i < piezas.size(); ++i) {
        const Pieza& p = piezas[i];
        if (!p.cifra) continue;
        const double ancho = AnchoMm(p.texto, p.fuente), caja = p.caja.width() - (p.borde ? 1.6 : 0);
        if (ancho > caja)
            r << QStringLiteral("%1: \"%2\" mide %3 mm en una caja de %4 mm").arg(p.nombre, p.texto).arg(ancho, 0, 'f', 1).arg(caja, 0, 'f', 1);
        const auto [a, b] = Tinta(p);
        for (int j = 0; j < piezas.size(); ++j) {
            const Pieza& o = piezas[j];
            if (j == i || o.texto.trimmed().isEmpty() || Excluyentes(p, o)) continue;
            const bool mismaLinea = p.caja.top() < o.caja.bottom() - 0.3 && o.caja.top() < p.caja.bottom() - 0.3;
            if (!mismaLinea) continue;
            const auto [c, d] = Tinta(o);
            if (a < d - 0.2 && c < b - 0.2)
                r << QStringLiteral("%1: \"%2\" pisa a %3 (\"%4\")").arg(p.nombre, p.texto, o.nombre, o.texto);
            else if (o.cifra && j > i && !(p.enSuColumna && o.enSuColumna) && std::max(a, c) - std::min(b, d) < BlancoEntreCifras(p, o))
                r << QStringLiteral("%1: \"%2\" queda a %3 mm de %4 (\"%5\"), menos que dos blancos")
                         .arg(p.nombre, p.texto)
                         .arg(std::max(a, c) - std::min(b, d), 0, 'f', 1)
                         .arg(o.nombre, o.texto);
        }
    }
    return r;
}

// The longest texts the documents print: a name (client, supplier, seller,
// driver, vehicle, product, operator) and a fiscal address, in capitals as
// the plant writes them.
const QString kNombre = QStringLiteral("DISTRIBUIDORA AGROPECUARIA DE ALIMENTOS BALANCEADOS EL MORRO");
const QString kDireccion = QStringLiteral("AV. INTERCOMUNAL SECTOR LOS MOROCHOS, GALPÓN 3, ZONA INDUSTRIAL SUR, "
                                          "MUNICIPIO MIRANDA, SANTA ANA DE CORO, ESTADO FALCÓN");

// Which fields of which printed documents hold a name or an address.
struct Nombres {
    QStringList plantillas;  // file names; a trailing "*" takes every file that starts so
    QStringList nombres;
    QStringList direcciones;
};
const QVector<Nombres>& Documentos() {
    static const QVector<Nombres> d{
        // Invoices and their copies.
        {{QStringLiteral("repfactu*")},
         {QStringLiteral("NombreCliente"), QStringLiteral("NombreVendedor"), QStringLiteral("NombreProducto")},
         {QStringLiteral("Dirección")}},
        // The delivery note.
        {{QStringLiteral("repfactTIKET*")}, {QStringLiteral("NombreCliente"), QStringLiteral("NombreProducto")},
         {QStringLiteral("Dirección")}},
        // The scale ticket: client or supplier, product, driver, vehicle, place, operator.
        {{QStringLiteral("repmodticketromana.rpt")},
         {QStringLiteral("CampoTexto04"), QStringLiteral("CampoTexto11"), QStringLiteral("EncabezadoTexto02"),
          QStringLiteral("EncabezadoTexto04"), QStringLiteral("EncabezadoTexto07"), QStringLiteral("CampoTextoEsp30")},
         {QStringLiteral("CampoTexto07")}},
        // The consolidated ticket, the load authorization and the order sheet.
        {{QStringLiteral("repmodticketromanaconsolidado.rpt"), QStringLiteral("repmodpedidosautorizacioncarga.rpt"),
          QStringLiteral("repmodpedidospedido.rpt")},
         {QStringLiteral("CampoTexto04"), QStringLiteral("CampoTexto11"), QStringLiteral("EncabezadoTexto02"),
          QStringLiteral("EncabezadoTexto04")},
         {QStringLiteral("CampoTexto07")}},
        // Debit and credit notes, receipts.
        {{QStringLiteral("repnota*"), QStringLiteral("repreciboabonvent.rpt")}, {QStringLiteral("NombreCliente")},
         {QStringLiteral("Dirección")}},
        {{QStringLiteral("reprecabonoprevio.rpt")}, {QStringLiteral("CampoTexto01")}, {QStringLiteral("CampoTexto03")}},
    };
    return d;
}

// The largest name or address of a field of a template, or empty when the field holds neither.
QString NombreMaximo(const QString& plantilla, const QString& campo) {
    for (const Nombres& n : Documentos()) {
        bool es = false;
        for (const QString& p : n.plantillas)
            es = es || (p.endsWith(QLatin1Char('*')) ? plantilla.startsWith(p.chopped(1)) : plantilla == p);
        if (!es) continue;
        if (n.nombres.contains(campo)) return kNombre;
        if (n.direcciones.contains(campo)) return kDireccion;
    }
    return {};
}

bool EsDocumentoConNombres(const QString& plantilla) {
    for (const Nombres& n : Documentos())
        for (const QString& p : n.plantillas)
            if (p.endsWith(QLatin1Char('*')) ? plantilla.startsWith(p.chopped(1)) : plantilla == p) return true;
    return false;
}

// Whether a text fits a box wrapped, at the font or smaller down to the
// engine's floor, measured at a printer's resolution.
bool CabeAjustado(const QString& texto, FuenteReporte f, const QSizeF& caja) {
    static QImage lienzo = [] {
        QImage i(8, 8, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kPuntosPorMm * 1000));
        i.setDotsPerMeterY(qRound(kPuntosPorMm * 1000));
        return i;
    }();
    for (;; f.tamano -= 0.25) {
        QFont q(f.familia);
        q.setPointSizeF(std::max(f.tamano, kLetraMinimaAjuste));
        q.setBold(f.negrita);
        q.setItalic(f.cursiva);
        const QRectF r = QFontMetricsF(q, &lienzo)
                             .boundingRect(QRectF(0, 0, caja.width() * kPuntosPorMm, 1e6), Qt::TextWordWrap, texto);
        if (r.width() <= caja.width() * kPuntosPorMm + 0.5 && r.height() <= caja.height() * kPuntosPorMm + 0.5) return true;
        if (f.tamano <= kLetraMinimaAjuste) return false;
    }
}

// The names of a band that would be cut: a name on one line wider than its
// box, a wrapped one that does not fit its box even at the smallest font,
// or a name's box over another text of the band.
QStringList NombresCortados(const QString& plantilla, const BandaReporte& b, const QString& banda) {
    QStringList r;
    for (const ElementoReporte& e : b.elementos) {
        if (e.tipo != TipoElemento::Texto && e.tipo != TipoElemento::Campo) continue;
        // The text with its name marks at their largest and any other mark as a short sample.
        QString texto;
        bool hayNombre = false;
        if (e.tipo == TipoElemento::Campo) {
            texto = NombreMaximo(plantilla, e.campo);
            hayNombre = !texto.isEmpty();
        } else {
            int desde = 0;
            for (const MarcaTexto& m : MarcasDe(e.texto)) {
                texto += e.texto.mid(desde, m.inicio - desde);
                const QString n = m.clase.isNull() ? NombreMaximo(plantilla, m.nombre) : QString();
                hayNombre = hayNombre || !n.isEmpty();
                texto += n.isEmpty() ? QStringLiteral("X") : n;
                desde = m.fin;
            }
            texto += e.texto.mid(desde);
        }
        if (!hayNombre) continue;
        const QString nombre = banda + QLatin1Char(' ') + (e.campo.isEmpty() ? e.texto : e.campo);
        const QSizeF caja = e.caja.size() - QSizeF(e.borde ? 1.6 : 0, 0);
        if (!e.ajustar && AnchoMm(texto, e.fuente) > caja.width())
            r << QStringLiteral("%1: un nombre de %2 caracteres mide %3 mm en una línea de %4 mm")
                     .arg(nombre)
                     .arg(texto.size())
                     .arg(AnchoMm(texto, e.fuente), 0, 'f', 1)
                     .arg(caja.width(), 0, 'f', 1);
        if (e.ajustar && !CabeAjustado(texto, e.fuente, caja))
            r << QStringLiteral("%1: un nombre de %2 caracteres no cabe en %3 x %4 mm ni a %5 puntos")
                     .arg(nombre)
                     .arg(texto.size())
                     .arg(caja.width(), 0, 'f', 1)
                     .arg(caja.height(), 0, 'f', 1)
                     .arg(kLetraMinimaAjuste);
        for (const ElementoReporte& o : b.elementos) {
            if (&o == &e || (o.tipo != TipoElemento::Texto && o.tipo != TipoElemento::Campo)) continue;
            if ((!e.mostrarSi.isEmpty() && e.mostrarSi == o.ocultarSi) || (!e.ocultarSi.isEmpty() && e.ocultarSi == o.mostrarSi))
                continue;
            if (e.caja.adjusted(0.3, 0.3, -0.3, -0.3).intersects(o.caja))
                r << QStringLiteral("%1: su caja pisa a %2").arg(nombre, o.campo.isEmpty() ? o.texto : o.campo);
        }
    }
    return r;
}

// The texts of composed pages that print cut: a one-line text (not a
// figure, which shrinks) wider than its box, or a wrapped one that does not
// fit its box even at the engine's smallest font.
QStringList TextosCortados(const QVector<PaginaReporte>& paginas) {
    QStringList r;
    for (const PaginaReporte& pagina : paginas)
        for (const TrazoReporte& t : pagina.trazos) {
            if (t.tipo != TrazoReporte::Texto || t.texto.isEmpty() || t.numero) continue;
            const QSizeF caja = t.caja.size() - QSizeF(t.borde ? 1.6 : 0, 0);
            if (t.ajustar) {
                if (!CabeAjustado(t.texto, t.fuente, caja))
                    r << QStringLiteral("\"%1\" no cabe en %2 x %3 mm").arg(t.texto).arg(caja.width(), 0, 'f', 1).arg(caja.height(), 0, 'f', 1);
            } else if (const double ancho = AnchoMm(t.texto, t.fuente); ancho > caja.width() + 0.05) {
                r << QStringLiteral("\"%1\" mide %2 mm en una caja de %3 mm").arg(t.texto).arg(ancho, 0, 'f', 1).arg(caja.width(), 0, 'f', 1);
            }
        }
    return r;
}

// Where a text of a composed page is inked, in mm: a one-line text at most
// its box's width (a figure shrinks, any other text is cut with "…", which
// TextosCortados reports), centred in its box's height; a wrapped text as
// its lines take it at the font the layout chose, from its box's top (or
// centred), and on one line at its whole width when a word of it is wider
// than its box at that font.
QRectF TintaTrazo(const TrazoReporte& t) {
    static QImage lienzo = [] {
        QImage i(8, 8, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kPuntosPorMm * 1000));
        i.setDotsPerMeterY(qRound(kPuntosPorMm * 1000));
        return i;
    }();
    QFont q(t.fuente.familia);
    q.setPointSizeF(t.fuente.tamano);
    q.setBold(t.fuente.negrita);
    q.setItalic(t.fuente.cursiva);
    const QFontMetricsF m(q, &lienzo);
    const QRectF caja = t.borde ? t.caja.adjusted(0.8, 0, -0.8, 0) : t.caja;
    double ancho = m.horizontalAdvance(t.texto) / kPuntosPorMm, alto = m.height() / kPuntosPorMm;
    bool arriba = false, entero = false;
    if (t.ajustar) {
        bool cabe = true;
        for (const QString& palabra : t.texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            cabe = cabe && m.horizontalAdvance(palabra) / kPuntosPorMm <= caja.width() + 0.05;
        if (cabe) {
            const QRectF r = m.boundingRect(QRectF(0, 0, caja.width() * kPuntosPorMm, 1e6), Qt::TextWordWrap, t.texto);
            ancho = r.width() / kPuntosPorMm;
            alto = r.height() / kPuntosPorMm;
            arriba = !(t.alineacion & (Qt::AlignVCenter | Qt::AlignBottom));
        }
        entero = !cabe;
    }
    if (!entero) ancho = std::min(ancho, caja.width());
    double x = caja.left();
    if (t.alineacion & Qt::AlignRight) x = caja.right() - ancho;
    else if (t.alineacion & Qt::AlignHCenter) x = caja.center().x() - ancho / 2;
    const double y = arriba ? caja.top() : (t.alineacion & Qt::AlignBottom ? caja.bottom() - alto : caja.center().y() - alto / 2);
    return QRectF(x, y, ancho, alto);
}

// The texts of composed pages that run into each other: two texts of a page
// whose inked places overlap (by more than a fifth of a millimetre each way).
QStringList TextosQueSePisan(const QVector<PaginaReporte>& paginas) {
    QStringList r;
    for (int n = 0; n < paginas.size(); ++n) {
        QVector<QPair<QRectF, const TrazoReporte*>> tintas;
        for (const TrazoReporte& t : paginas[n].trazos)
            if (t.tipo == TrazoReporte::Texto && !t.texto.trimmed().isEmpty()) tintas.append({TintaTrazo(t), &t});
        for (int i = 0; i < tintas.size(); ++i)
            for (int j = i + 1; j < tintas.size(); ++j) {
                const QRectF comun = tintas[i].first.intersected(tintas[j].first);
                if (comun.width() > 0.2 && comun.height() > 0.2)
                    r << QStringLiteral("página %1: \"%2\" pisa a \"%3\"").arg(n + 1).arg(tintas[i].second->texto, tintas[j].second->texto);
            }
    }
    return r;
}

// The first rows of a run, as it read and ordered them.
DatosReporte Primeras(const DatosReporte& d, int cuantas) {
    DatosReporte r;
    r.formulas = d.formulas;
    r.empresa = d.empresa;
    r.momento = d.momento;
    const QStringList& columnas = d.filas.Columnas();
    r.filas.FijoColumnas(columnas);
    QVector<QVariant> valores(columnas.size());
    for (int i = 0; i < cuantas && i < d.filas.size(); ++i) {
        for (int c = 0; c < columnas.size(); ++c) valores[c] = d.filas.Valor(i, c);
        r.filas.Agrego(valores.data());
    }
    return r;
}

// The rows [desde, hasta) of the group of level `g` that holds a row: the
// rows around it whose group fields, down to that level, print alike.
QPair<int, int> GrupoDe(const PlantillaReporte& p, const FilasReporte& f, int g, int fila) {
    auto igual = [&](int a, int b) {
        for (int k = 0; k <= g; ++k) {
            const QVariant x = f.Valor(a, p.grupos[k].campo), y = f.Valor(b, p.grupos[k].campo);
            if (x.isNull() != y.isNull() || x.toString() != y.toString()) return false;
        }
        return true;
    };
    int desde = fila, hasta = fila + 1;
    while (desde > 0 && igual(desde - 1, fila)) --desde;
    while (hasta < f.size() && igual(hasta, fila)) ++hasta;
    return {desde, hasta};
}

// What a sum, average or count prints over rows [desde, hasta).
QString Agregado(const ElementoReporte& e, const FilasReporte& f, int desde, int hasta) {
    double suma = 0;
    int cuenta = 0;
    for (int i = desde; i < hasta; ++i) {
        const QVariant v = e.campo.isEmpty() ? QVariant(1) : f.Valor(i, e.campo);
        if (v.isNull()) continue;
        suma += v.toDouble();
        ++cuenta;
    }
    if (e.tipo == TipoElemento::Suma) return FormateoValor(suma, e.formato);
    if (e.tipo == TipoElemento::Promedio) return cuenta == 0 ? QString() : FormateoValor(suma / cuenta, e.formato);
    return FormateoValor(cuenta, e.formato);
}

// A placed band's name, for the messages.
QString NombreBanda(const PlantillaReporte& p, const BandaColocada& b) {
    switch (b.clase) {
    case BandaColocada::Detalle: return QStringLiteral("la fila %1").arg(b.fila + 1);
    case BandaColocada::Titulos: return QStringLiteral("los títulos de las columnas");
    case BandaColocada::EncabezadoPagina: return QStringLiteral("el encabezado de página");
    case BandaColocada::PiePagina: return QStringLiteral("el pie de página");
    case BandaColocada::Banda: break;
    }
    if (b.banda == &p.encabezadoReporte) return QStringLiteral("el encabezado del reporte");
    if (b.banda == &p.pieReporte) return QStringLiteral("el pie del reporte");
    for (const GrupoReporte& g : p.grupos) {
        if (b.banda == &g.encabezado) return QStringLiteral("el encabezado de %1 de la fila %2").arg(g.campo).arg(b.fila + 1);
        if (b.banda == &g.pie) return QStringLiteral("el total de %1 de la fila %2").arg(g.campo).arg(b.fila + 1);
    }
    return QStringLiteral("una banda");
}

// Whether a placed band is a total: a group's footer or the report footer.
bool EsPie(const PlantillaReporte& p, const BandaColocada& b) {
    if (b.clase != BandaColocada::Banda) return false;
    if (b.banda == &p.pieReporte) return true;
    for (const GrupoReporte& g : p.grupos)
        if (b.banda == &g.pie) return true;
    return false;
}

// The totals of a page with no row before them on it (above them only the
// page's header, its column titles, other totals).
QStringList PiesSinFila(const PlantillaReporte& p, const QVector<BandaColocada>& bandas, int pagina) {
    QStringList r;
    bool fila = false;
    for (const BandaColocada& b : bandas) {
        fila = fila || b.clase == BandaColocada::Detalle;
        if (!fila && EsPie(p, b)) r << QStringLiteral("página %1: %2 sin una fila antes en su página").arg(pagina + 1).arg(NombreBanda(p, b));
    }
    return r;
}

// What a run misprints at its page feet: a band, or the ink of a text or a
// line, over the page's footer or past the margins; a group's heading on
// another page than its first row, or its total on another page than its
// last row; a total or the report footer with no row before it on its
// page; a sum, average or count other than its rows' (a group's rows
// carried over a page foot included).
QStringList FaltasAlPie(const PlantillaReporte& p, const DatosReporte& d, const ComposicionReporte& c) {
    QStringList r;
    const FilasReporte& f = d.filas;
    const double x0 = p.margenes.left();
    const double fondo = p.Papel().height() - p.margenes.bottom();
    QVector<QVector<BandaColocada>> bandas;
    QHash<int, int> paginaDeFila;
    for (int i = 0; i < c.Paginas(); ++i) {
        bandas << c.Bandas(i);
        for (const BandaColocada& b : bandas.last())
            if (b.clase == BandaColocada::Detalle) paginaDeFila.insert(b.fila, i);
    }
    for (int i = 0; i < c.Paginas(); ++i) {
        const PaginaReporte pagina = c.Pagina(i);
        double pie = fondo;
        int primera = -1, ultima = -1;
        for (const BandaColocada& b : bandas[i]) {
            if (b.clase == BandaColocada::PiePagina) pie = b.y;
            if (b.clase == BandaColocada::Detalle) {
                if (primera < 0) primera = b.fila;
                ultima = b.fila;
            }
        }
        r += PiesSinFila(p, bandas[i], i);
        for (const BandaColocada& b : bandas[i]) {
            const QString nombre = NombreBanda(p, b);
            const double limite = b.clase == BandaColocada::PiePagina ? fondo : pie;
            if (b.y < p.margenes.top() - 1e-6 || b.y + b.alto > limite + 1e-6)
                r << QStringLiteral("página %1: %2 va de %3 a %4 mm, fuera de %5 a %6 mm")
                         .arg(i + 1)
                         .arg(nombre)
                         .arg(b.y, 0, 'f', 1)
                         .arg(b.y + b.alto, 0, 'f', 1)
                         .arg(p.margenes.top(), 0, 'f', 1)
                         .arg(limite, 0, 'f', 1);
            if (!b.banda) continue;
            // The rows the band's sums cover.
            int desde = 0, hasta = f.size();
            for (int g = 0; g < p.grupos.size(); ++g) {
                if (b.banda != &p.grupos[g].encabezado && b.banda != &p.grupos[g].pie) continue;
                std::tie(desde, hasta) = GrupoDe(p, f, g, b.fila);
                const bool pie = b.banda == &p.grupos[g].pie;
                const int fila = pie ? hasta - 1 : desde;
                if (paginaDeFila.value(fila, -1) != i)
                    r << QStringLiteral("página %1: %2 queda lejos de su %3 fila (página %4)")
                             .arg(i + 1)
                             .arg(nombre, pie ? QStringLiteral("última") : QStringLiteral("primera"))
                             .arg(paginaDeFila.value(fila, -1) + 1);
            }
            if (b.clase == BandaColocada::EncabezadoPagina || b.clase == BandaColocada::PiePagina) {
                if (primera < 0) continue;
                desde = primera;
                hasta = ultima + 1;
            }
            for (const ElementoReporte& e : b.banda->elementos) {
                if (e.tipo != TipoElemento::Suma && e.tipo != TipoElemento::Promedio && e.tipo != TipoElemento::Cuenta) continue;
                const QRectF caja = e.caja.translated(x0, b.y);
                const TrazoReporte* impreso = nullptr;
                for (const TrazoReporte& t : pagina.trazos)
                    if (t.tipo == TrazoReporte::Texto && std::abs(t.caja.left() - caja.left()) < 1e-3 &&
                        std::abs(t.caja.top() - caja.top()) < 1e-3 && std::abs(t.caja.width() - caja.width()) < 1e-3)
                        impreso = &t;
                const QString esperado = Agregado(e, f, desde, hasta);
                if (!impreso) {
                    if (e.mostrarSi.isEmpty() && e.ocultarSi.isEmpty())
                        r << QStringLiteral("página %1: %2 no imprime el total de %3").arg(i + 1).arg(nombre, e.campo);
                } else if (impreso->texto != esperado) {
                    r << QStringLiteral("página %1: %2 imprime \"%3\" por %4; sus filas %5 a %6 dan \"%7\"")
                             .arg(i + 1)
                             .arg(nombre, impreso->texto, e.campo)
                             .arg(desde + 1)
                             .arg(hasta)
                             .arg(esperado);
                }
            }
        }
        // The ink of every text and line above the page's footer stays above it.
        for (const TrazoReporte& t : pagina.trazos) {
            if (t.caja.top() >= pie - 1e-6) continue;
            double abajo = t.caja.bottom();
            if (t.tipo == TrazoReporte::Texto && !t.texto.trimmed().isEmpty()) abajo = std::max(abajo, TintaTrazo(t).bottom());
            if (abajo > pie + 0.2)
                r << QStringLiteral("página %1: \"%2\" baja hasta %3 mm, sobre el pie de página, que empieza a %4 mm")
                         .arg(i + 1)
                         .arg(t.texto)
                         .arg(abajo, 0, 'f', 1)
                         .arg(pie, 0, 'f', 1);
        }
    }
    return r;
}

// What a run misprints with its last row at a page foot: its rows up to
// the last of each page but its last page, so the rows end where a foot
// stopped them and the totals come after them. With HALVENDA_MUESTRAS set
// each such run is written there (`muestra`-pie-N.pdf, N the page).
QStringList FaltasConUltimaAlPie(const TrabajoReporte& trabajo, const QString& muestra = {}) {
    QStringList r;
    for (int i = 0; i + 1 < trabajo.Paginas(); ++i) {
        int ultima = -1;
        for (const BandaColocada& b : trabajo.composicion->Bandas(i))
            if (b.clase == BandaColocada::Detalle) ultima = b.fila;
        if (ultima < 0) continue;
        const DatosReporte primeras = Primeras(trabajo.datos, ultima + 1);
        const ComposicionReporte composicion(trabajo.plantilla, primeras);
        QVector<PaginaReporte> paginas;
        for (int k = 0; k < composicion.Paginas(); ++k) paginas << composicion.Pagina(k);
        for (const QString& falta : FaltasAlPie(trabajo.plantilla, primeras, composicion) + TextosCortados(paginas) + TextosQueSePisan(paginas))
            r << QStringLiteral("con la fila %1 al pie de la página %2: ").arg(ultima + 1).arg(i + 1) + falta;
        if (const QString carpeta = qEnvironmentVariable("HALVENDA_MUESTRAS"); !carpeta.isEmpty() && !muestra.isEmpty()) {
            QPdfWriter pdf(carpeta + QStringLiteral("/%1-pie-%2.pdf").arg(muestra).arg(i + 1));
            pdf.setPageLayout(DisenoReporte(trabajo.plantilla));
            pdf.setResolution(600);
            PintoReporte(pdf, paginas);
        }
    }
    return r;
}

// The rows more a report's plant holds: enough for every report to cross a page foot.
constexpr int kFilasReportes = 20;

// The names a plant seeded at its longest values gives each party, as the
// report dialog picks them.
struct PlantaLarga {
    QString vendedor = QStringLiteral("MARIA ALEJANDRA DE LOS ANGELES GUTIERREZ HERNANDEZ MONTILLA");
    QString cliente = kNombre;
    QString chofer = QStringLiteral("JOSE GREGORIO DE LA SANTISIMA TRINIDAD HERNANDEZ CISNEROS");
    QString placas = QStringLiteral("A52BC7K");
    QString proveedor = QStringLiteral("MOLINOS Y SILOS AGROINDUSTRIALES DEL CENTRO OCCIDENTE, C.A.");
    // The documents' keys.
    int pedido = 0, factura = 0, nota = 0, notaCredito = 0, ticketDespacho = 0, ticketRecepcion = 0, abono = 0;
};

// A plant whose every stored value is at its longest: the parties' names, a
// product of 60 characters, eight-digit numbers, the largest weights and
// amounts, in the week the reports ask for, with an order, its tickets, its
// invoice, a payment with a 20-digit reference and a long bank name, a
// debit note, a credit note, a prior payment and a reception. With `filas`,
// the order, its tickets, the invoice and the payment each hold that many
// rows more (small ones), enough to cross a page foot; with `recepciones`
// and `facturas`, that many receptions and open invoices more.
PlantaLarga SiembroPlantaLarga(int filas = 0, int recepciones = 0, int facturas = 0) {
    PlantaLarga s;
    const int vendedor = AgregarVendedor(s.vendedor);
    const int cli = AgregarCliente({.nombre = s.cliente, .vendedor = vendedor});
    const int chofer = AgregarChofer(s.chofer, QStringLiteral("V-99999999"));
    const int vehiculo = AgregarVehiculo({.placas = s.placas});
    const int prod = AgregarProducto({.nombre = kNombre, .codProd = QStringLiteral("PT-99999999"), .tamanoLote = 40});
    QVector<LineaPedido> lineasPedido{Sacos(prod, 99'999), Granel(0, 9'999'999)};
    QVector<LineaFactura> lineasFactura{{.producto = prod, .kilos = 9'999'999, .precio = 9'999}};
    for (int i = 0; i < filas; ++i) {
        lineasPedido << Sacos(prod, 1);
        lineasFactura << LineaFactura{.producto = prod, .kilos = 40, .sacos = 1, .precio = 1};
    }
    const int o = AgregarPedido({.cliente = cli, .fecha = QDate(2024, 3, 4), .numero = 99'999'999, .lineas = lineasPedido,
                                 .vendedor = vendedor, .pesado = true, .chofer = chofer, .vehiculo = vehiculo});
    const auto l = LineasDePedido(o);
    const int f = AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 5), .factura = 99'999'999, .control = 99'999'999,
                                  .vendedor = vendedor, .numeroPedido = QStringLiteral("99999999"), .lineas = lineasFactura});
    s.pedido = o;
    s.factura = f;
    s.ticketDespacho = AgregarTicket({.pedido = o, .pedidoDetalle = l[0], .pesoInicial = 10'000, .pesoFinal = 9'999'999,
                                      .fecha = QDate(2024, 3, 5), .numero = 99'999'999});
    AgregarTicket({.pedido = o, .pedidoDetalle = l[1], .pesoInicial = 10'000, .pesoFinal = 9'999'999, .fecha = QDate(2024, 3, 5),
                   .numero = 99'999'998});
    for (int i = 2; i < 2 + filas; ++i)
        AgregarTicket({.pedido = o, .pedidoDetalle = l[i], .pesoInicial = 10'000, .pesoFinal = 10'040, .fecha = QDate(2024, 3, 5),
                       .numero = 99'000'000 + i});
    s.abono = AgregarAbono({.venta = f, .monto = 99'999'999.99, .fecha = QDate(2024, 3, 6),
                            .cheque = QStringLiteral("89085379571234567890"), .banco = QStringLiteral("BANCO NACIONAL DE CRÉDITO")});
    for (int i = 0; i < filas; ++i)
        AgregarAbono({.venta = f, .monto = 1, .fecha = QDate(2024, 3, 6), .cheque = QStringLiteral("1"),
                      .banco = QStringLiteral("BANCO VENEZOLANO DE CRÉDITO"), .abonoPrincipal = s.abono});
    s.nota = AgregarNotaDebito({.venta = f, .monto = 99'999'999.99, .fecha = QDate(2024, 3, 6), .numero = QStringLiteral("99999999"),
                                 .control = QStringLiteral("99999999")});
    s.notaCredito = int(Insertar(Conexion(BD::Principal),
                                 QStringLiteral("INSERT INTO NotaCréditoVenta (Venta, Fecha, Número, Control, Observación, Monto) "
                                                "VALUES (?, '2024-03-06', '99999999', '99999999', ?, 99999999.99)"),
                                 {f, kDireccion}));
    // A prior payment with an eight-digit code (the receivables detail
    // prints "Previo" and the code, and the document word in the column
    // beside).
    const int previo = AgregarAbonoPrevio(cli, 99'999'999.99, QDate(2024, 3, 7));
    Ejecutar(Conexion(BD::Principal), QStringLiteral("UPDATE AbonoPrevioVenta SET Código = 99999999 WHERE Código = ?"), {previo});
    const int prov = AgregarProveedor({.nombre = s.proveedor});
    const int maiz = AgregarProducto({.nombre = kNombre, .categoria = 1});
    const int r = AgregarRecepcion({.proveedor = prov, .chofer = chofer, .vehiculo = vehiculo, .fecha = QDate(2024, 3, 8),
                                    .numero = 99'999'999, .pesoInicial = 9'999'999, .pesoFinal = 10'000});
    s.ticketRecepcion = AgregarTicket({.recepcion = r, .proveedor = prov, .producto = maiz, .chofer = chofer, .vehiculo = vehiculo,
                                       .pesoInicial = 9'999'999, .pesoFinal = 10'000, .fecha = QDate(2024, 3, 8), .numero = 99'999'997});
    // The receptions' reports list receptions, the receivables summary open
    // invoices: with `recepciones` and `facturas`, that many more (small
    // ones) of the same supplier and client.
    for (int i = 0; i < recepciones; ++i) {
        const int otra = AgregarRecepcion({.proveedor = prov, .chofer = chofer, .vehiculo = vehiculo, .fecha = QDate(2024, 3, 8),
                                           .numero = 98'000'000 + i, .pesoInicial = 10'040, .pesoFinal = 10'000});
        AgregarTicket({.recepcion = otra, .proveedor = prov, .producto = maiz, .chofer = chofer, .vehiculo = vehiculo,
                       .pesoInicial = 10'040, .pesoFinal = 10'000, .fecha = QDate(2024, 3, 8), .numero = 97'000'000 + i});
    }
    for (int i = 0; i < facturas; ++i)
        AgregarFactura({.cliente = cli, .fecha = QDate(2024, 3, 5), .factura = 96'000'000 + i, .control = 96'000'000 + i,
                        .vendedor = vendedor, .lineas = {{.producto = prod, .kilos = 40, .sacos = 1, .precio = 1}}});
    return s;
}

}  // namespace

class PruebaCifrasPlantillas : public QObject {
    Q_OBJECT
private slots:
    void cifrasEnteras_data() {
        QTest::addColumn<QString>("ruta");
        const QDir carpeta(qEnvironmentVariable("HALVENDA_FUENTES") + QStringLiteral("/templates"));
        const QStringList archivos = carpeta.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        QVERIFY(archivos.size() >= 30);
        for (const QString& a : archivos) QTest::newRow(qPrintable(a)) << carpeta.filePath(a);
    }
    void cifrasEnteras() {
        QFETCH(QString, ruta);
        const PlantillaReporte p = CargoPlantilla(ruta);
        g_plantilla = QFileInfo(ruta).fileName();
        g_columnas = p.detalle.columnas;
        QStringList faltas;
        faltas += Faltas(Piezas(p.encabezadoReporte, QStringLiteral("encabezado del reporte")));
        faltas += Faltas(Piezas(p.encabezadoPagina, QStringLiteral("encabezado de página")));
        for (const GrupoReporte& g : p.grupos) {
            faltas += Faltas(Piezas(g.encabezado, QStringLiteral("encabezado de ") + g.campo));
            faltas += Faltas(Piezas(g.pie, QStringLiteral("pie de ") + g.campo));
        }
        QVector<Pieza> detalle = Piezas(BandaReporte{true, p.detalle.alto, p.detalle.elementos}, QStringLiteral("detalle"));
        for (const ColumnaReporte& c : p.detalle.columnas) {
            if (c.campo.isEmpty()) continue;
            const QString m = Maximo(c.formato, c.campo, TipoElemento::Campo);
            // A column's text keeps 0,8 mm off each side, as the engine places it.
            detalle << Pieza{QStringLiteral("columna ") + c.titulo, QRectF(c.x + 0.8, 0, c.ancho - 1.6, p.detalle.alto),
                             m.isEmpty() ? QStringLiteral("X") : m, !m.isEmpty(), c.alineacion, p.detalle.fuente, false,
                             c.mostrarSi, c.ocultarSi, true};
        }
        faltas += Faltas(detalle);
        // The column headings are read whole too.
        if (p.detalle.titulos)
            for (const ColumnaReporte& c : p.detalle.columnas)
                if (const double ancho = AnchoMm(c.titulo, p.detalle.fuenteTitulos); ancho > c.ancho - 1.6)
                    faltas << QStringLiteral("título \"%1\" mide %2 mm en una columna de %3 mm").arg(c.titulo).arg(ancho, 0, 'f', 1).arg(c.ancho - 1.6);
        faltas += Faltas(Piezas(p.pieReporte, QStringLiteral("pie del reporte")));
        faltas += Faltas(Piezas(p.piePagina, QStringLiteral("pie de página")));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // The invoice composed by the engine over a client with the largest name
    // and address and a seller with the largest name: each is printed whole,
    // wrapped, at a font no smaller than the floor that fits its box. With
    // HALVENDA_MUESTRAS set the page is also written there as a PDF
    // (factura-direccion-larga.pdf).
    void facturaConNombresLargos() {
        const QString ruta = qEnvironmentVariable("HALVENDA_FUENTES") + QStringLiteral("/templates/repfactu3.rpt");
        const PlantillaReporte p = CargoPlantilla(ruta);
        DatosReporte datos;
        const QStringList columnas{QStringLiteral("Código"), QStringLiteral("Factura"), QStringLiteral("Control"),
                                   QStringLiteral("Fecha"), QStringLiteral("NombreCliente"), QStringLiteral("COD_CLI"),
                                   QStringLiteral("RIF"), QStringLiteral("Teléfono"), QStringLiteral("Dirección"),
                                   QStringLiteral("NombreFormaPago"), QStringLiteral("CampoTextoAdic01"),
                                   QStringLiteral("ORD_COMP"), QStringLiteral("NombreVendedor"), QStringLiteral("COD_PROD"),
                                   QStringLiteral("NombreProducto"), QStringLiteral("CantidadDecimal"),
                                   QStringLiteral("Precio"), QStringLiteral("PrecioTotal"), QStringLiteral("TotalDocumento")};
        datos.filas.FijoColumnas(columnas);
        const QString vendedor = QStringLiteral("MARIA ALEJANDRA DE LOS ANGELES GUTIERREZ HERNANDEZ MONTILLA");
        QVariant fila[] = {1, 1234, 5678, QDate(2024, 3, 12), kNombre, QStringLiteral("C-000123"),
                           QStringLiteral("J-29876543-1"), QStringLiteral("0268-2511234"), kDireccion,
                           QStringLiteral("CRÉDITO 30 DÍAS"), QStringLiteral("00004567"), QDate(2024, 3, 11), vendedor,
                           QStringLiteral("P-0001"), kNombre, 15000.0, 2.5, 37500.0, 37500.0};
        datos.filas.Agrego(fila);
        datos.momento = QDateTime(QDate(2024, 3, 12), QTime(10, 30));
        datos.empresa = {{QStringLiteral("Empresa"), QStringLiteral("ALIMENTOS BALANCEADOS, C.A.")},
                         {QStringLiteral("RIF"), QStringLiteral("J-00000000-0")},
                         {QStringLiteral("Actividad"), QStringLiteral("Planta de alimentos balanceados para animales")},
                         {QStringLiteral("Dirección"), QStringLiteral("Zona Industrial, Galpón 0, Ciudad")},
                         {QStringLiteral("Teléfono"), QStringLiteral("(0000) 000.00.00")}};
        const QVector<PaginaReporte> paginas = CompongoReporte(p, datos);
        QVERIFY(!paginas.isEmpty());
        int vistos = 0;
        for (const TrazoReporte& t : paginas[0].trazos) {
            if (t.texto != kNombre && t.texto != kDireccion && t.texto != vendedor) continue;
            ++vistos;
            QVERIFY2(t.ajustar, qPrintable(t.texto));
            QVERIFY2(t.fuente.tamano >= kLetraMinimaAjuste, qPrintable(t.texto));
            // Measured here at the printer's resolution: it fits at the font the engine chose.
            FuenteReporte f = t.fuente;
            QVERIFY2(CabeAjustado(t.texto, f, t.caja.size()), qPrintable(t.texto));
        }
        // The client's name twice (heading and product line aside), the address and the seller.
        QVERIFY2(vistos >= 3, qPrintable(QString::number(vistos)));
        const QStringList pisados = TextosQueSePisan(paginas);
        QVERIFY2(pisados.isEmpty(), qPrintable(pisados.join(QLatin1Char('\n'))));
        const QString carpeta = qEnvironmentVariable("HALVENDA_MUESTRAS");
        if (!carpeta.isEmpty()) {
            QPdfWriter pdf(carpeta + QStringLiteral("/factura-direccion-larga.pdf"));
            pdf.setPageSize(QPageSize(QPageSize::Letter));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf.setResolution(600);
            QString error;
            QVERIFY2(PintoReporte(pdf, paginas, &error), qPrintable(error));
        }
    }

    // The receivables detail that reports 26, 29 and 31 print: each
    // payment's reference, bank and medium printed whole at the longest
    // values the files hold, composed by the engine: a reference of 20
    // digits, the longest bank names, the texts the postings write in
    // place of a bank. A text on one line fits its box at its font (a
    // figure the engine would shrink fails too); a wrapped one fits its
    // box's width word by word and the row's height.
    void referenciasEnteras() {
        const QString plantilla = QStringLiteral("repmodpedidoscxcdetalle.rpt");
        const PlantillaReporte p = CargoPlantilla(qEnvironmentVariable("HALVENDA_FUENTES") + QStringLiteral("/templates/") + plantilla);
        g_plantilla = plantilla;
        // Reference and bank of a payment, as the postings store them.
        const QList<QPair<QString, QString>> abonos = {
            {QStringLiteral("89085379571234567890"), QStringLiteral("VENEZOLANO DE CRÉDITO")},
            {QStringLiteral("8908537957"), QStringLiteral("PROVINCIAL")},
            {QStringLiteral("0"), QStringLiteral("EFECTIVO")},
            {QStringLiteral("12345678"), QStringLiteral("BANCO NACIONAL DE CRÉDITO")},
            {QStringLiteral("123456789012"), QStringLiteral("BICENTENARIO")},
            {QStringLiteral("NC: 12345678901234567890"), QStringLiteral("Descuento")},
            {QStringLiteral("Abono Previo:  123456"), QStringLiteral("Código  123456")},
            {QStringLiteral("20241200001234"), QStringLiteral("Ret IVA   75%")},
            {QStringLiteral("0412-555.12.34"), QStringLiteral("INTERNACIONAL")},
        };
        const QStringList columnas{QStringLiteral("Registro"),       QStringLiteral("Cuenta"),          QStringLiteral("Fecha"),
                                   QStringLiteral("CampoTexto01"),   QStringLiteral("CampoTexto03"),    QStringLiteral("CampoTexto04"),
                                   QStringLiteral("CampoTexto05"),   QStringLiteral("CampoTexto06"),    QStringLiteral("Doble01"),
                                   QStringLiteral("Doble04"),        QStringLiteral("Doble05"),         QStringLiteral("Doble06"),
                                   QStringLiteral("Doble07"),        QStringLiteral("CampoTextoEsp01"), QStringLiteral("CampoTextoEsp02"),
                                   QStringLiteral("CampoTextoEsp03")};
        DatosReporte datos;
        datos.filas.FijoColumnas(columnas);
        int registro = 0;
        for (const auto& [referencia, banco] : abonos) {
            ++registro;
            QVariant fila[] = {registro, 1, QDate(2099, 12, 28), kNombre, QStringLiteral("00000001"), QStringLiteral("12345678"),
                               QStringLiteral("12345678"), QStringLiteral("V"), registro == 1 ? QVariant(kMonto) : QVariant(),
                               kMonto, -kMonto, -kMonto, 0.0, QDate(2099, 12, 28), referencia, banco};
            datos.filas.Agrego(fila);
        }
        datos.momento = QDateTime(QDate(2099, 12, 28), QTime(23, 58));
        const QVector<PaginaReporte> paginas = CompongoReporte(p, datos);
        QVERIFY(!paginas.isEmpty());
        QStringList faltas;
        QSet<QString> vistos;
        for (const PaginaReporte& pagina : paginas)
            for (const TrazoReporte& t : pagina.trazos) {
                bool nuestro = false;
                for (const auto& [referencia, banco] : abonos) nuestro = nuestro || t.texto == referencia || t.texto == banco;
                if (t.tipo != TrazoReporte::Texto || !nuestro) continue;
                vistos << t.texto;
                if (!t.ajustar) {
                    if (const double ancho = AnchoMm(t.texto, t.fuente); ancho > t.caja.width())
                        faltas << QStringLiteral("\"%1\" mide %2 mm en una caja de %3 mm").arg(t.texto).arg(ancho, 0, 'f', 1).arg(t.caja.width(), 0, 'f', 1);
                    continue;
                }
                // Wrapped: each word on a line of the box, every line inside the row.
                for (const QString& palabra : t.texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (const double ancho = AnchoMm(palabra, t.fuente); ancho > t.caja.width())
                        faltas << QStringLiteral("\"%1\" de \"%2\" mide %3 mm en una caja de %4 mm")
                                      .arg(palabra, t.texto).arg(ancho, 0, 'f', 1).arg(t.caja.width(), 0, 'f', 1);
                FuenteReporte sinAchicar = t.fuente;
                sinAchicar.tamano = std::max(t.fuente.tamano, kLetraMinimaAjuste);
                if (!CabeAjustado(t.texto, sinAchicar, t.caja.size()))
                    faltas << QStringLiteral("\"%1\" no cabe en %2 x %3 mm").arg(t.texto).arg(t.caja.width(), 0, 'f', 1).arg(t.caja.height(), 0, 'f', 1);
            }
        QCOMPARE(vistos.size(), 2 * abonos.size());
        faltas += TextosQueSePisan(paginas);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        // With HALVENDA_MUESTRAS set the page is written there (cxc-referencias-largas.pdf).
        if (const QString carpeta = qEnvironmentVariable("HALVENDA_MUESTRAS"); !carpeta.isEmpty()) {
            QPdfWriter pdf(carpeta + QStringLiteral("/cxc-referencias-largas.pdf"));
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
            pdf.setResolution(600);
            QString error;
            QVERIFY2(PintoReporte(pdf, paginas, &error), qPrintable(error));
        }
    }

    // Every report of the report dialog over a plant seeded at its longest
    // values, with rows enough to cross a page foot, run as the dialog runs
    // it over what its staging writes: every text of every page prints
    // whole (a figure shrinks, a wrapped text fits its box, any other text
    // fits its box on one line), the prior payments' rows of the
    // receivables detail (26, 29, 31) included; nothing runs over a page
    // foot, a group's heading and total stay with its rows, every total
    // counts its rows on every page; and the same holds with the report's
    // last row at a page foot.
    void cadaReporteEntero_data() {
        QTest::addColumn<int>("numero");
        for (int n = 1; n <= 31; ++n) {
            const EntradaCatalogo* e = EntradaReporte(n);
            if (e->clase == ClaseReporte::Facturas || e->clase == ClaseReporte::Exportacion) continue;
            QTest::newRow(qPrintable(QString::number(n))) << n;
        }
    }
    void cadaReporteEntero() {
        QFETCH(int, numero);
        RelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        CarpetaPrueba c;
        CopioPlantillas();
        const EntradaCatalogo* entrada = EntradaReporte(numero);
        // The rows more of what the report lists.
        const bool recepciones = entrada->clase == ClaseReporte::Recepciones, resumen = entrada->clase == ClaseReporte::CxCResumen;
        const PlantaLarga s = SiembroPlantaLarga(recepciones || resumen ? 0 : kFilasReportes, recepciones ? kFilasReportes : 0,
                                                 resumen ? kFilasReportes : 0);
        MensajesGuionados m;
        ReportesGrabados grabados;
        QObject ventana;
        AnilloReportes anillo(&ventana);
        EleccionReporte e;
        e.numero = numero;
        e.desde = QDate(2024, 3, 1);
        e.hasta = QDate(2024, 3, 9);
        ElijoParte(e, {s.vendedor, s.cliente, s.chofer, s.placas, s.proveedor});
        if (entrada->preajuste == PreajusteReporte::Fijo2000 || entrada->preajuste == PreajusteReporte::Fijo2000Parte)
            e.desde = QDate(2000, 1, 1);
        QCOMPARE(CorroReporte(e, anillo), FinCorrida::Reporte);
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QVERIFY(anillo.Ultimo() && anillo.Ultimo()->Trabajo());
        QVERIFY(anillo.Ultimo()->Trabajo()->datos.filas.size() > 0);
        const TrabajoReporte& trabajo = *anillo.Ultimo()->Trabajo();
        const QVector<PaginaReporte> paginas = trabajo.TodasLasPaginas();
        // Its rows cross a page foot.
        QVERIFY2(paginas.size() >= 2, qPrintable(QString::number(paginas.size())));
        if (entrada->clase == ClaseReporte::CxCDetalle) {
            bool previo = false;
            for (const PaginaReporte& pagina : paginas)
                for (const TrazoReporte& t : pagina.trazos) previo = previo || t.texto == QLatin1String("Previo 99999999");
            QVERIFY(previo);
        }
        const QStringList cortados = TextosCortados(paginas);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
        const QStringList pisados = TextosQueSePisan(paginas);
        QVERIFY2(pisados.isEmpty(), qPrintable(pisados.join(QLatin1Char('\n'))));
        const QStringList alPie = FaltasAlPie(trabajo.plantilla, trabajo.datos, *trabajo.composicion) +
                                  FaltasConUltimaAlPie(trabajo, QStringLiteral("reporte-%1").arg(numero));
        QVERIFY2(alPie.isEmpty(), qPrintable(alPie.join(QLatin1Char('\n'))));
        // With HALVENDA_MUESTRAS set the report is written there (reporte-N.pdf,
        // and with its last row at a foot reporte-N-pie-P.pdf).
        if (const QString carpeta = qEnvironmentVariable("HALVENDA_MUESTRAS"); !carpeta.isEmpty())
            QVERIFY(anillo.Ultimo()->GuardoPdf(carpeta + QStringLiteral("/reporte-%1.pdf").arg(numero)).Bien());
    }

    // Every printed document over the same plant, its documents holding
    // rows enough to cross a page foot, staged and selected as its window
    // does: no text of it is cut, no two run into each other, a document
    // of many rows goes on over its page foot, and its feet hold as the
    // reports' do (nothing over a foot, its totals over all its rows, its
    // last row at a foot). Every template that
    // is not a report of the report dialog is in the list.
    void cadaDocumentoEntero_data() {
        QTest::addColumn<QString>("plantilla");
        QTest::addColumn<bool>("variasPaginas");
        const QStringList documentos{"repmodpedidospedido.rpt", "repmodpedidosautorizacioncarga.rpt", "repmodticketromanaconsolidado.rpt",
                                     "repmodticketromana.rpt", "reprecabonoprevio.rpt", "repfactu.rpt", "repfactu2.rpt", "repfactu3.rpt",
                                     "repfactuaux.rpt", "repfactu2visor.rpt", "repfactTIKET.rpt", "repfactTIKETaux.rpt", "repnotadeb.rpt",
                                     "repnotadebvisor.rpt", "repreciboabonvent.rpt", "repnotacred2.rpt"};
        // The documents of one row each: a ticket, a prior payment's receipt, a note.
        const QStringList unaFila{"repmodticketromana.rpt", "reprecabonoprevio.rpt", "repnotadeb.rpt", "repnotadebvisor.rpt",
                                  "repnotacred2.rpt"};
        for (const QString& p : documentos) QTest::newRow(qPrintable(p)) << p << !unaFila.contains(p);
        QSet<QString> informes;
        for (int n = 1; n <= 31; ++n) informes << QString::fromUtf8(EntradaReporte(n)->plantilla);
        const QDir carpeta(qEnvironmentVariable("HALVENDA_FUENTES") + QStringLiteral("/templates"));
        for (const QString& a : carpeta.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QVERIFY2(informes.contains(a) || documentos.contains(a), qPrintable(a + QStringLiteral(" no está en la lista de documentos")));
    }
    void cadaDocumentoEntero() {
        QFETCH(QString, plantilla);
        QFETCH(bool, variasPaginas);
        RelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        CarpetaPrueba c;
        CopioPlantillas();
        const PlantaLarga s = SiembroPlantaLarga(45);
        MensajesGuionados m;
        ReportesGrabados grabados;
        const CorridaEnCurso enCurso;
        const QString corrida = enCurso.Clave();
        ControlReporte control;
        control.ReportFileName = Sesion.RutaPrograma + QLatin1Char('/') + plantilla;
        auto documento = [&](int codigo, const QString& etiqueta) {
            control.SelectionFormula =
                QStringLiteral("{UsosMúltiples.Código}=%1 and {UsosMúltiples.EncabezadoTexto11}='%2'").arg(codigo).arg(etiqueta) + CondicionCorrida();
            control.ParametrosSeleccion = ParametrosCorrida(corrida);
        };
        QVector<QVector<PaginaReporte>> corridas;
        QStringList alPie;
        auto corro = [&] {
            QVERIFY2(control.Action(kAccionVistaPrevia).Bien(), qPrintable(grabados.Ultima().resultado.descripcion));
            QVERIFY(grabados.Ultima().filas > 0);
            corridas << control.Trabajo()->TodasLasPaginas();
            const TrabajoReporte& t = *control.Trabajo();
            // With HALVENDA_MUESTRAS set, its runs with the last row of a page at its foot are written there.
            alPie << FaltasAlPie(t.plantilla, t.datos, *t.composicion) +
                         FaltasConUltimaAlPie(t, QStringLiteral("%1-%2").arg(plantilla.chopped(4)).arg(corridas.size()));
        };
        if (plantilla == kEtiquetaPedido || plantilla == kEtiquetaAutorizacionCarga) {
            QVERIFY(PreparoImpresionPedido(s.pedido, corrida));
            documento(s.pedido, kEtiquetaPedido);
            corro();
        } else if (plantilla == kEtiquetaConsolidado) {
            PreparoTicketConsolidado(s.pedido, corrida);
            documento(s.pedido, kEtiquetaConsolidado);
            corro();
        } else if (plantilla == kEtiquetaTicketRomana) {
            for (const int ticket : {s.ticketDespacho, s.ticketRecepcion}) {
                QVERIFY(PreparoTicketRomana(ticket, corrida));
                documento(ticket, kEtiquetaTicketRomana);
                corro();
            }
        } else if (plantilla == kEtiquetaAbonoPrevio) {
            PreparoReciboAbonoPrevio(99'999'999, kNombre, QDate(2024, 3, 7), Dinero::EnCentavos(9'999'999'999'999), kDireccion, 0,
                                     QStringLiteral("J-99999999-9"), kDireccion, QStringLiteral("ABONO PREVIO / TRANSFERENCIA"), corrida);
            control.SelectionFormula = QStringLiteral("{UsosMúltiples.EncabezadoTexto11}='%1'").arg(kEtiquetaAbonoPrevio) + CondicionCorrida();
            control.ParametrosSeleccion = ParametrosCorrida(corrida);
            control.Formulas = {{QStringLiteral("FormulaNombreUsuario"), s.vendedor}};
            corro();
        } else if (plantilla == PlantillaCobranza::kPlantillaReciboAbono) {
            const auto recibo = ReciboDeParte(s.abono, false);
            QVERIFY(recibo);
            QCOMPARE(recibo->partes.size(), 46);
            control.SelectionFormula = recibo->Seleccion();
            control.Formulas = {{QStringLiteral("FormulaNombreUsuario"), s.vendedor}};
            corro();
        } else if (plantilla == PlantillaCobranza::kPlantillaNotaCredito) {
            control.SelectionFormula = PlantillaCobranza::kSeleccionNotaCredito;
            control.ParametrosSeleccion = {{QStringLiteral("Código"), s.notaCredito}};
            corro();
        } else if (plantilla.startsWith(QLatin1String("repnotadeb"))) {
            control.SelectionFormula = QStringLiteral("{Consulta NotaDébitoVenta.Código}={?Código}");
            control.ParametrosSeleccion = {{QStringLiteral("Código"), s.nota}};
            corro();
        } else {
            control.SelectionFormula = QStringLiteral("{Reporte Factura.Código}={?Código}");
            control.ParametrosSeleccion = {{QStringLiteral("Código"), s.factura}};
            corro();
        }
        QVERIFY2(m.mensajes.isEmpty(), qPrintable(m.mensajes.join(QLatin1Char('|'))));
        QVERIFY(!corridas.isEmpty());
        for (const QVector<PaginaReporte>& paginas : corridas) {
            const QStringList faltas = TextosCortados(paginas) + TextosQueSePisan(paginas);
            QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
        }
        QVERIFY2(alPie.isEmpty(), qPrintable(alPie.join(QLatin1Char('\n'))));
        if (variasPaginas) QVERIFY2(corridas.first().size() >= 2, qPrintable(QString::number(corridas.first().size())));
    }

    // Every template over rows made for it, at every count of rows from one
    // to three pages, so that its report footer and its totals fall at
    // every place of a page, its foot included: the rows in one group, in
    // groups of three and in groups of one, every fourth row taller (a long
    // text in each wrapped column). No page holds a total or the report
    // footer without a row before it, nor is without rows; every row is
    // placed once and in order, each group's heading and total once, the
    // report footer once, on the last page. With HALVENDA_MUESTRAS set,
    // each run whose last page is new (its last rows went over with the
    // totals) is written there (pie-PLANTILLA-GRUPOS-FILAS.pdf).
    void pieConSusFilas_data() { cifrasEnteras_data(); }
    void pieConSusFilas() {
        QFETCH(QString, ruta);
        const PlantillaReporte p = CargoPlantilla(ruta);
        const QString nombre = QFileInfo(ruta).completeBaseName();
        // Each field's sample: a date, a number or a text, as the template formats it.
        QHash<QString, QVariant> muestras;
        auto muestra = [&](const QString& campo, const QString& formato) {
            if (campo.isEmpty()) return;
            const Clase clase = ClaseDe(formato, campo);
            QVariant& v = muestras[campo];
            if (clase == Clase::Fecha) v = QDate(2024, 3, 5);
            else if (clase != Clase::Ninguna) v = 1.0;
            else if (!v.isValid()) v = QStringLiteral("A");
        };
        auto deBanda = [&](const BandaReporte& b) {
            for (const ElementoReporte& e : b.elementos) {
                muestra(e.campo, e.formato);
                for (const MarcaTexto& m : MarcasDe(e.texto))
                    if (m.clase.isNull()) muestra(m.nombre, m.formato);
            }
        };
        for (const QString& campo : p.Campos()) muestra(campo, {});
        deBanda(p.encabezadoReporte);
        deBanda(p.encabezadoPagina);
        for (const GrupoReporte& g : p.grupos) {
            deBanda(g.encabezado);
            deBanda(g.pie);
        }
        deBanda(BandaReporte{true, p.detalle.alto, p.detalle.elementos});
        for (const ColumnaReporte& c : p.detalle.columnas) muestra(c.campo, c.formato);
        deBanda(p.pieReporte);
        deBanda(p.piePagina);
        QSet<QString> ajustados, deGrupo;
        for (const ColumnaReporte& c : p.detalle.columnas)
            if (c.ajustar && !c.campo.isEmpty()) ajustados << c.campo;
        for (const GrupoReporte& g : p.grupos) deGrupo << g.campo;
        // The pages are placed by the group fields and the wrapped columns
        // (and what shows or hides them) alone: the runs hold those, each
        // run's rows being blocks made whole; every field when written.
        const QString carpeta = qEnvironmentVariable("HALVENDA_MUESTRAS");
        QStringList campos = muestras.keys();
        if (carpeta.isEmpty()) {
            QSet<QString> colocan = ajustados + deGrupo;
            for (const ColumnaReporte& c : p.detalle.columnas)
                if (c.ajustar) colocan << c.mostrarSi << c.ocultarSi;
            colocan.remove(QString());
            campos = QStringList(colocan.cbegin(), colocan.cend());
        }
        campos.sort();

        QStringList faltas;
        for (const int porGrupo : {0, 3, 1}) {
            if (porGrupo > 0 && p.grupos.isEmpty()) break;
            const QString grupos = porGrupo == 0 ? QStringLiteral("un grupo") : QStringLiteral("grupos de %1").arg(porGrupo);
            auto valor = [&](const QString& campo, int fila) -> QVariant {
                if (deGrupo.contains(campo)) return QStringLiteral("G%1").arg(porGrupo == 0 ? 0 : fila / porGrupo, 4, 10, QLatin1Char('0'));
                if (ajustados.contains(campo) && fila % 4 == 3) return kNombre;
                return muestras.value(campo);
            };
            int paginasAntes = 0;
            for (int n = 1; n <= 2000 && faltas.size() < 20; ++n) {
                DatosReporte d;
                d.filas.FijoColumnas(campos);
                QVector<QVariant> valores(campos.size());
                for (int i = 0; i < n; ++i) {
                    for (int k = 0; k < campos.size(); ++k) valores[k] = valor(campos[k], i);
                    d.filas.Agrego(valores.data());
                }
                const ComposicionReporte c(p, d);
                if (c.Paginas() > 3) break;
                const QString caso = QStringLiteral("%1 filas, %2: ").arg(n).arg(grupos);
                int siguiente = 0, reporte = 0, cuantosGrupos = 0, encabezados = 0, totales = 0;
                for (int i = 0; i < c.Paginas(); ++i) {
                    const QVector<BandaColocada> bandas = c.Bandas(i);
                    for (const QString& f : PiesSinFila(p, bandas, i)) faltas << caso + f;
                    bool fila = false;
                    for (const BandaColocada& b : bandas) {
                        if (b.clase == BandaColocada::Detalle) {
                            if (b.fila != siguiente) faltas << caso + QStringLiteral("página %1: la fila %2 donde va la %3").arg(i + 1).arg(b.fila + 1).arg(siguiente + 1);
                            siguiente = b.fila + 1;
                            fila = true;
                        } else if (b.banda == &p.pieReporte) {
                            ++reporte;
                            if (i + 1 != c.Paginas()) faltas << caso + QStringLiteral("el pie del reporte en la página %1 de %2").arg(i + 1).arg(c.Paginas());
                        } else {
                            for (const GrupoReporte& g : p.grupos) {
                                encabezados += b.banda == &g.encabezado;
                                totales += b.banda == &g.pie;
                            }
                        }
                    }
                    if (!fila && p.detalle.existe) faltas << caso + QStringLiteral("página %1 sin filas").arg(i + 1);
                }
                if (!p.grupos.isEmpty()) cuantosGrupos = porGrupo == 0 ? 1 : (n + porGrupo - 1) / porGrupo;
                if (siguiente != n) faltas << caso + QStringLiteral("%1 filas puestas").arg(siguiente);
                if (reporte != (p.pieReporte.existe ? 1 : 0)) faltas << caso + QStringLiteral("%1 pies del reporte").arg(reporte);
                if (encabezados != (p.grupos.isEmpty() || !p.grupos[0].encabezado.existe ? 0 : cuantosGrupos))
                    faltas << caso + QStringLiteral("%1 encabezados de %2 grupos").arg(encabezados).arg(cuantosGrupos);
                if (totales != (p.grupos.isEmpty() || !p.grupos[0].pie.existe ? 0 : cuantosGrupos))
                    faltas << caso + QStringLiteral("%1 totales de %2 grupos").arg(totales).arg(cuantosGrupos);
                if (!carpeta.isEmpty() && c.Paginas() > paginasAntes && paginasAntes > 0) {
                    QPdfWriter pdf(carpeta + QStringLiteral("/pie-%1-%2-%3.pdf").arg(nombre).arg(porGrupo).arg(n));
                    pdf.setPageLayout(DisenoReporte(p));
                    pdf.setResolution(300);
                    QVERIFY(PintoReporte(pdf, c.Paginas(), [&c](int i) { return c.Pagina(i); }));
                }
                paginasAntes = c.Paginas();
            }
        }
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // A text of figures kept as text (a reference) is a figure to the
    // engine: it shrinks where its box is narrow, and is never cut with "…".
    void textoDeCifrasNuncaSeCorta_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("cifra");
        QTest::newRow("referencia") << "89085379571234567890" << true;
        QTest::newRow("teléfono") << "0412-555.12.34" << true;
        QTest::newRow("fecha") << "28/12/2099" << true;
        QTest::newRow("banco") << "PROVINCIAL" << false;
        QTest::newRow("nota de crédito") << "NC: 12345678" << false;
        QTest::newRow("sin cifras") << "-" << false;
        QTest::newRow("vacío") << "" << false;
    }
    void textoDeCifrasNuncaSeCorta() {
        QFETCH(QString, texto);
        QFETCH(bool, cifra);
        const PlantillaReporte p = CargoPlantilla(qEnvironmentVariable("HALVENDA_FUENTES") + QStringLiteral("/templates/repabonctaxcobrarper.rpt"));
        DatosReporte datos;
        datos.filas.FijoColumnas({QStringLiteral("Fecha"), QStringLiteral("Cheque"), QStringLiteral("Monto")});
        QVariant fila[] = {QDate(2099, 12, 28), texto, 1.0};
        datos.filas.Agrego(fila);
        const QVector<PaginaReporte> paginas = CompongoReporte(p, datos);
        QVERIFY(!paginas.isEmpty());
        bool visto = texto.isEmpty();
        for (const TrazoReporte& t : paginas[0].trazos)
            if (!texto.isEmpty() && t.texto == texto) {
                visto = true;
                QCOMPARE(t.numero, cifra);
            }
        QVERIFY(visto);
    }

    // Every name and address of every printed document, at its largest.
    void nombresEnteros_data() { cifrasEnteras_data(); }
    void nombresEnteros() {
        QCOMPARE(kNombre.size(), 60);
        QCOMPARE(kDireccion.size(), 120);
        QFETCH(QString, ruta);
        const QString plantilla = QFileInfo(ruta).fileName();
        if (!EsDocumentoConNombres(plantilla)) QSKIP("not a printed document with names");
        const PlantillaReporte p = CargoPlantilla(ruta);
        QStringList faltas;
        faltas += NombresCortados(plantilla, p.encabezadoReporte, QStringLiteral("encabezado del reporte"));
        faltas += NombresCortados(plantilla, p.encabezadoPagina, QStringLiteral("encabezado de página"));
        for (const GrupoReporte& g : p.grupos) {
            faltas += NombresCortados(plantilla, g.encabezado, QStringLiteral("encabezado de ") + g.campo);
            faltas += NombresCortados(plantilla, g.pie, QStringLiteral("pie de ") + g.campo);
        }
        faltas += NombresCortados(plantilla, BandaReporte{true, p.detalle.alto, p.detalle.elementos}, QStringLiteral("detalle"));
        // A column's row grows to hold a wrapped name; one that does not wrap cuts it.
        for (const ColumnaReporte& c : p.detalle.columnas)
            if (!NombreMaximo(plantilla, c.campo).isEmpty() && !c.ajustar &&
                AnchoMm(NombreMaximo(plantilla, c.campo), p.detalle.fuente) > c.ancho - 1.6)
                faltas << QStringLiteral("columna %1: el nombre no se ajusta y se corta").arg(c.titulo);
        faltas += NombresCortados(plantilla, p.pieReporte, QStringLiteral("pie del reporte"));
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
    }

    // A name measured for a wrapped box stays measured for the next run, but
    // not in the row's own string once a run's memory goes back: that string
    // lies among the rows the run frees, and would keep their pages.
    void medidasFueraDeLasFilas() {
        const FuenteReporte fuente;
        const QString fila = QString::fromUtf8("AGROPECUARIA LOS TRES RÍOS DEL LLANO, C.A. (SUCURSAL NORTE)");
        QVERIFY(fila.isDetached());
        const double tamano = TamanoAncho(fila, fuente, 30);
        QVERIFY(!fila.isDetached());
        ReubicoMedidasTextos();
        QVERIFY(fila.isDetached());
        QCOMPARE(TamanoAncho(fila, fuente, 30), tamano);
        QVERIFY(fila.isDetached());
    }
};

QTEST_MAIN(PruebaCifrasPlantillas)
#include "test_cifrasplantillas.moc"
