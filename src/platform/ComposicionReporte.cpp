/*
 * Turns a template and a run's rows into pages of positioned strokes, then paints those strokes.
 * Compositor works in two passes. First it places every band (report header, page header, column
 * titles, group headers and footers, detail rows, report footer) as a Colocación with its page, y
 * and row range, starting a page when a band would pass the page footer's top. Then it sets the
 * row ranges of page headers and footers and emits each placement as TrazoReporte onto its page.
 * Painting converts mm to device units and reuses fonts, widths and cut texts across pages through
 * FuentesPintura.
 */
#include "platform/ComposicionReporte.h"

#include <QFont>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

// Where a band is placed and which rows it shows.
struct Colocación {
    // Banda covers report and group bands, placed with their own band. Detalle and Títulos draw
    // from the template's detail section. Page bands get their rows only after every page is
    // known.
    enum Clase { Banda, Detalle, Títulos, EncabezadoPágina, PiePágina } clase;
    const BandaReporte* banda = nullptr;
    int página = 0;
    double y = 0;
    int fila = -1;    // the row whose fields the band shows (-1: none)
    // desde and hasta are a half-open range: desde 2 and hasta 5 take rows 2, 3 and 4.
    int desde = 0;    // rows summed by "suma", "promedio" and "cuenta"
    int hasta = 0;
    // Only detail placements read this height. Other placements use their band's height.
    double alto = 0;  // a detail row's height (more than the template's when a column wraps)
};

QFont Fuente(const FuenteReporte& f) {
    QFont q(f.familia);
    q.setPointSizeF(f.tamaño);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    return q;
}

// The height in mm a text needs wrapped at a width in mm. Measured on the
// screen's resolution a little narrower than the box, so the printer's own
// line breaks never need more lines than measured.
double AltoAjustado(const QString& texto, const FuenteReporte& fuente, double ancho) {
    // Fonts need the GUI application; without one (a console tool) rows keep their height.
    if (texto.isEmpty() || ancho <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    // Names repeat down a report: each is measured once per font and width.
    thread_local QHash<QString, double> medidos;
    // The 0x1F separators keep text and family apart, so "ab" in family "c" and "a" in family "bc"
    // never share a key.
    const QString clave = texto + QChar(0x1F) + fuente.familia + QChar(0x1F) + QString::number(fuente.tamaño) +
                          QChar(fuente.negrita ? 'N' : '-') + QChar(fuente.cursiva ? 'C' : '-') + QString::number(ancho);
    if (auto it = medidos.constFind(clave); it != medidos.constEnd()) return *it;
    // The whole cache is dropped at this size, which keeps a long run from growing it without end.
    if (medidos.size() > 50000) medidos.clear();
    const QFontMetricsF medidas(Fuente(fuente));
    // puntos converts mm to device pixels. At 96 dpi it is about 3.78, so a 40 mm box is measured
    // about 143.6 px wide (40 × 0.95 × 3.78).
    const double puntos = medidas.fontDpi() / 25.4;
    // The 1e6 height gives the box room for every wrapped line, so the returned height is that of
    // the whole text.
    const QRectF caja = medidas.boundingRect(QRectF(0, 0, ancho * 0.95 * puntos, 1e6), Qt::TextWordWrap, texto);
    return *medidos.insert(clave, caja.height() / puntos);
}

// Holds references to the template and the data, so both must outlive it. Its placing state is
// never reset, so each instance composes one report.
class Compositor {
public:
    Compositor(const PlantillaReporte& p, const DatosReporte& d) : p_(p), d_(d) {
        papel_ = p.Papel();
        // The lowest y a band may reach. It is the paper height less the bottom margin, less the
        // page footer's height when there is one. Page footers are later drawn at this same y.
        límite_ = papel_.height() - p.márgenes.bottom() - (p.piePágina.existe ? p.piePágina.alto : 0);
    }

    QVector<PáginaReporte> Compongo() {
        // Drawing order follows placement order, and page footers are appended last, so they are
        // drawn after everything else on their page.
        Coloco();
        QVector<PáginaReporte> páginas(páginas_);
        for (const Colocación& c : colocaciones_) Emito(c, páginas[c.página]);
        return páginas;
    }

private:
    // ---- placing -------------------------------------------------------
    void NuevaPágina(bool primera) {
        // The page counter is zero-based, and páginas_ follows it. Empty pages for Emito are sized
        // from páginas_.
        if (!primera) ++página_;
        páginas_ = página_ + 1;
        y_ = p_.márgenes.top();
        // The fields are in order: class, band, page, y, row, desde, hasta. The report header
        // shows row 0's fields and spans every row.
        if (primera && p_.encabezadoReporte.existe) Agrego({Colocación::Banda, &p_.encabezadoReporte, 0, 0, 0, 0, Filas()});
        if (p_.encabezadoPágina.existe) Agrego({Colocación::EncabezadoPágina, &p_.encabezadoPágina});
        // Column titles repeat at the top of each page whenever the detail section asks for them.
        if (p_.detalle.existe && p_.detalle.títulos) {
            Colocación c{Colocación::Títulos};
            Agrego(c, p_.detalle.altoTítulos);
        }
        // On a fresh page the next band is placed even if it does not fit. Without this, a band
        // taller than the page would open new pages forever.
        vacía_ = true;
    }

    int Filas() const { return static_cast<int>(d_.filas.size()); }

    void Agrego(Colocación c, double alto = -1) {
        // A height of -1 means the band's own height, or 0 for placements without a band.
        if (alto < 0) alto = c.banda ? c.banda->alto : 0;
        c.página = página_;
        c.y = y_;
        colocaciones_ << c;
        y_ += alto;
    }

    // Places a band on this page when it fits (and, for `conSiguiente`, the
    // band after it too), else on a new page.
    void Pongo(Colocación c, double alto, double conSiguiente = 0) {
        // Worked case: límite 280, y 270, band 8 and the next band 5. Since 283 > 280, a new page
        // starts unless this page is still empty. The 1e-6 absorbs rounding.
        if (y_ + alto + conSiguiente > límite_ + 1e-6 && !vacía_) NuevaPágina(false);
        Agrego(c, alto);
        vacía_ = false;
    }

    // A null value gets its own marker key, so it does not group together with an empty text.
    QString Clave(int fila, const QString& campo) const {
        const QVariant v = d_.filas[fila].value(Índice(campo));
        return v.isNull() ? QStringLiteral("\x01null") : v.toString();
    }

    // Groups are runs of consecutive rows with equal keys, so rows are expected sorted by the
    // group fields. Example with levels [zona, vendedor] and rows (A,x),(A,x),(A,y),(B,y): at row
    // 2 level 1 changes, so the vendedor footer for rows 0–1 is placed and a vendedor header
    // opens. At row 3 level 0 changes, so both footers close, inner first, and both headers open.
    void Coloco() {
        NuevaPágina(true);
        const int n = Filas();
        const int niveles = static_cast<int>(p_.grupos.size());
        QVector<int> inicio(niveles, 0);
        for (int i = 0; i < n; ++i) {
            // The outermost level whose value changes here starts a new group.
            int cambio = niveles;
            for (int g = 0; g < niveles; ++g) {
                if (i == 0 || Clave(i, p_.grupos[g].campo) != Clave(i - 1, p_.grupos[g].campo)) {
                    cambio = g;
                    break;
                }
            }
            if (i > 0)
                for (int g = niveles - 1; g >= cambio; --g) Pie(g, inicio[g], i);
            for (int g = cambio; g < niveles; ++g) {
                inicio[g] = i;
                int fin = i + 1;
                while (fin < n && MismoGrupo(g, i, fin)) ++fin;
                const BandaReporte& b = p_.grupos[g].encabezado;
                // The detail height is passed as the following band, so a group header is not left
                // alone at the foot of a page.
                if (b.existe) Pongo({Colocación::Banda, &b, 0, 0, i, i, fin}, b.alto, p_.detalle.existe ? p_.detalle.alto : 0);
            }
            if (p_.detalle.existe) {
                const double alto = AltoFila(i);
                Colocación c{Colocación::Detalle, nullptr, 0, 0, i, i, i + 1};
                c.alto = alto;
                Pongo(c, alto);
            }
        }
        // With no rows, no group was ever opened, so no footer is placed.
        if (n > 0)
            for (int g = niveles - 1; g >= 0; --g) Pie(g, inicio[g], n);
        // The footer shows the last row's fields; with no rows that row is -1 and its fields come
        // out empty. Its totals cover every row.
        if (p_.pieReporte.existe) Pongo({Colocación::Banda, &p_.pieReporte, 0, 0, n - 1, 0, n}, p_.pieReporte.alto);
        // Page bands need the final page count and each page's rows, so they are handled last.
        FijoBandasDePágina();
    }

    // A detail row's height: the template's, or what its wrapped columns need.
    double AltoFila(int fila) const {
        double alto = p_.detalle.alto;
        for (const ColumnaReporte& col : p_.detalle.columnas) {
            // Hidden and non-wrapping columns never grow the row.
            if (!col.ajustar || col.campo.isEmpty() || !Visible(col.mostrarSi, col.ocultarSi, fila)) continue;
            const QString texto = FormateoValor(Valor(fila, col.campo), col.formato);
            alto = std::max(alto, AltoAjustado(texto, p_.detalle.fuente, col.ancho - 1.6) + 1.5);
        }
        return alto;
    }

    bool MismoGrupo(int g, int a, int b) const {
        // Every level up to g is compared, so an inner group also ends when an outer key changes.
        for (int k = 0; k <= g; ++k)
            if (Clave(a, p_.grupos[k].campo) != Clave(b, p_.grupos[k].campo)) return false;
        return true;
    }

    void Pie(int g, int desde, int hasta) {
        const BandaReporte& b = p_.grupos[g].pie;
        // A footer shows the fields of its group's last row.
        if (b.existe) Pongo({Colocación::Banda, &b, 0, 0, hasta - 1, desde, hasta}, b.alto);
    }

    // Page headers and footers show the rows of their own page.
    void FijoBandasDePágina() {
        // Takes each page's first and last detail row. A page without detail rows takes the
        // previous page's last row, or row 0 on the first page. With no rows at all the value
        // stays -1, which gives empty fields and the empty range 0–0.
        QVector<int> primera(páginas_, -1), última(páginas_, -1);
        for (const Colocación& c : colocaciones_) {
            if (c.clase != Colocación::Detalle) continue;
            if (primera[c.página] < 0) primera[c.página] = c.fila;
            última[c.página] = c.fila;
        }
        int anterior = Filas() > 0 ? 0 : -1;
        for (int pg = 0; pg < páginas_; ++pg) {
            if (primera[pg] < 0) {
                primera[pg] = anterior;
                última[pg] = anterior;
            }
            anterior = última[pg];
        }
        // Only page headers were placed earlier. Their row and range are filled in here.
        for (Colocación& c : colocaciones_) {
            if (c.clase != Colocación::EncabezadoPágina) continue;
            c.fila = primera[c.página];
            c.desde = primera[c.página] < 0 ? 0 : primera[c.página];
            c.hasta = última[c.página] < 0 ? 0 : última[c.página] + 1;
        }
        if (!p_.piePágina.existe) return;
        for (int pg = 0; pg < páginas_; ++pg) {
            // The fields are in order: class, band, page, y at límite_, and row última[pg].
            Colocación c{Colocación::PiePágina, &p_.piePágina, pg, límite_, última[pg]};
            c.desde = primera[pg] < 0 ? 0 : primera[pg];
            c.hasta = última[pg] < 0 ? 0 : última[pg] + 1;
            colocaciones_ << c;
        }
    }

    // ---- emitting ------------------------------------------------------
    QVariant Valor(int fila, const QString& campo) const {
        // An out-of-range row gives an invalid QVariant. So does an unknown field, whose index is
        // -1, since QSqlRecord::value returns one for that index.
        if (fila < 0 || fila >= Filas()) return {};
        return d_.filas[fila].value(Índice(campo));
    }

    // The rows of a run come from one statement and share their columns: a
    // field's position is looked up once, not by name in every cell.
    int Índice(const QString& campo) const {
        auto it = índices_.constFind(campo);
        // The index is -1 when there are no rows. The caches are mutable so that const emitting
        // methods can fill them.
        if (it == índices_.constEnd()) it = índices_.insert(campo, d_.filas.isEmpty() ? -1 : d_.filas.first().indexOf(campo));
        return *it;
    }

    // The marks of a text element, found once per text.
    const QVector<MarcaTexto>& Marcas(const QString& texto) const {
        auto it = marcas_.constFind(texto);
        // Each distinct text's marks are found once and reused for every row and page.
        if (it == marcas_.constEnd()) it = marcas_.insert(texto, MarcasDe(texto));
        return *it;
    }

    // Worked cases: null is false, 0.0 is false, " 0 " is false after trimming, "no" is true, and
    // 2 is true.
    static bool Verdadero(const QVariant& v) {
        if (!v.isValid() || v.isNull()) return false;
        switch (v.typeId()) {
        case QMetaType::Bool: return v.toBool();
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float: return v.toDouble() != 0;
        default: {
            const QString t = v.toString().trimmed();
            return !t.isEmpty() && t != QLatin1String("0");
        }
        }
    }

    // Both tests must pass: the mostrarSi field must be true and the ocultarSi field false. An
    // empty name skips its test.
    bool Visible(const QString& mostrarSi, const QString& ocultarSi, int fila) const {
        if (!mostrarSi.isEmpty() && !Verdadero(Valor(fila, mostrarSi))) return false;
        if (!ocultarSi.isEmpty() && Verdadero(Valor(fila, ocultarSi))) return false;
        return true;
    }

    // Copies the text between marks and replaces each mark. '@' gives a formula value. '#' gives
    // the page, the page count, the date, the time, or else a company heading by name. Any other
    // mark gives the row's field. Each lookup gives an empty text when the name is missing. The
    // marks are taken in the order Marcas returns them, and each starts after the previous one
    // ends.
    QString Texto(const QString& texto, int fila, int página) const {
        QString r;
        int desde = 0;
        for (const MarcaTexto& m : Marcas(texto)) {
            r += texto.mid(desde, m.inicio - desde);
            desde = m.fin;
            const QString& nombre = m.nombre;
            const QString& formato = m.formato;
            if (m.clase == QLatin1Char('@')) {
                r += d_.fórmulas.value(nombre);
            } else if (m.clase == QLatin1Char('#')) {
                // Pages are counted from 0, so the second of 3 pages prints "2", and Páginas
                // prints "3".
                if (nombre == QStringLiteral("Página")) r += QString::number(página + 1);
                else if (nombre == QStringLiteral("Páginas")) r += QString::number(páginas_);
                else if (nombre == QLatin1String("Fecha")) r += d_.momento.date().toString(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : formato);
                else if (nombre == QLatin1String("Hora")) r += d_.momento.time().toString(formato.isEmpty() ? QStringLiteral("HH:mm") : formato);
                else r += d_.empresa.value(nombre);
            } else {
                r += FormateoValor(Valor(fila, nombre), formato);
            }
        }
        r += texto.mid(desde);
        return r;
    }

    // Worked case: values 10, null and 5 give Suma 15, Promedio 7.5 and Cuenta 2, because null
    // rows are skipped. With no field every row is counted. A Promedio over no values is an empty
    // text.
    QString Agregado(const ElementoReporte& e, int desde, int hasta) const {
        double suma = 0;
        int cuenta = 0;
        for (int i = desde; i < hasta && i < Filas(); ++i) {
            if (e.campo.isEmpty()) {
                ++cuenta;
                continue;
            }
            const QVariant v = Valor(i, e.campo);
            if (v.isNull()) continue;
            suma += v.toDouble();
            ++cuenta;
        }
        switch (e.tipo) {
        case TipoElemento::Suma: return FormateoValor(suma, e.formato);
        case TipoElemento::Promedio: return cuenta == 0 ? QString() : FormateoValor(suma / cuenta, e.formato);
        // Cuenta falls here, together with any other type that reaches this method.
        default: return FormateoValor(cuenta, e.formato);
        }
    }

    void Elemento(const ElementoReporte& e, double x0, double y0, const Colocación& c, PáginaReporte& pg) const {
        if (!Visible(e.mostrarSi, e.ocultarSi, c.fila)) return;
        TrazoReporte t;
        // Element boxes are relative to the band, so they are moved to the left margin and the
        // placement's y.
        t.caja = e.caja.translated(x0, y0);
        t.fuente = e.fuente;
        t.alineación = e.alineación;
        t.ajustar = e.ajustar;
        t.borde = e.borde;
        t.grosor = e.grosor;
        t.relleno = e.relleno;
        switch (e.tipo) {
        case TipoElemento::Línea: t.tipo = TrazoReporte::Línea; break;
        case TipoElemento::Rectángulo: t.tipo = TrazoReporte::Rectángulo; break;
        case TipoElemento::Texto: t.texto = Texto(e.texto, c.fila, c.página); break;
        case TipoElemento::Campo: t.texto = FormateoValor(Valor(c.fila, e.campo), e.formato); break;
        // Aggregate elements total the placement's own row range.
        default: t.texto = Agregado(e, c.desde, c.hasta); break;
        }
        pg.trazos << t;
    }

    void Emito(const Colocación& c, PáginaReporte& pg) const {
        const double x0 = p_.márgenes.left();
        const DetalleReporte& d = p_.detalle;
        switch (c.clase) {
        case Colocación::Títulos: {
            for (const ColumnaReporte& col : d.columnas) {
                TrazoReporte t;
                // A 0.8 mm inset on each side keeps the text off the column's edges. The width
                // never goes below zero for narrow columns.
                t.caja = QRectF(x0 + col.x + 0.8, c.y, std::max(0.0, col.ancho - 1.6), d.altoTítulos);
                t.texto = col.título;
                t.fuente = d.fuenteTítulos;
                t.alineación = col.alineación;
                pg.trazos << t;
            }
            if (d.líneaTítulos && !d.columnas.isEmpty()) {
                const double fin = d.columnas.last().x + d.columnas.last().ancho;
                TrazoReporte l;
                l.tipo = TrazoReporte::Línea;
                // The rule runs from the first column's left edge to the last column's right edge,
                // 0.6 mm above the titles' bottom. Its zero height makes it horizontal.
                l.caja = QRectF(x0 + d.columnas.first().x, c.y + d.altoTítulos - 0.6, fin - d.columnas.first().x, 0);
                pg.trazos << l;
            }
            break;
        }
        case Colocación::Detalle: {
            // A row is never shorter than the template's detail height.
            const double alto = std::max(c.alto, d.alto);
            for (const ColumnaReporte& col : d.columnas) {
                if (col.campo.isEmpty() || !Visible(col.mostrarSi, col.ocultarSi, c.fila)) continue;
                TrazoReporte t;
                t.caja = QRectF(x0 + col.x + 0.8, c.y, std::max(0.0, col.ancho - 1.6), alto);
                t.texto = FormateoValor(Valor(c.fila, col.campo), col.formato);
                t.fuente = d.fuente;
                t.alineación = col.alineación;
                if (col.ajustar) {
                    t.ajustar = true;
                    // Wrapped cells are centered vertically, so they sit in the middle of a grown
                    // row.
                    t.alineación |= Qt::AlignVCenter;
                }
                pg.trazos << t;
            }
            // What sits on the row's lower edge (its rule) moves down with a grown row.
            const double extra = alto - d.alto;
            // Worked case: for a 5 mm detail grown to 9.9 mm, an element whose top is at 5 mm is
            // drawn 4.9 mm lower, while elements above that line stay where they are.
            for (const ElementoReporte& e : d.elementos)
                Elemento(e, x0, c.y + (extra > 0 && e.caja.top() >= d.alto - 1e-6 ? extra : 0), c, pg);
            break;
        }
        default:
            // Every other placement draws its band's elements at the band's y.
            for (const ElementoReporte& e : c.banda->elementos) Elemento(e, x0, c.y, c, pg);
            break;
        }
    }

    const PlantillaReporte& p_;
    const DatosReporte& d_;
    QSizeF papel_;
    double límite_ = 0;
    double y_ = 0;
    int página_ = 0;
    int páginas_ = 1;
    bool vacía_ = true;
    QVector<Colocación> colocaciones_;
    mutable QHash<QString, int> índices_;
    mutable QHash<QString, QVector<MarcaTexto>> marcas_;
};

}  // namespace

// A new Compositor is built on each call, so every report is composed from an empty state.
QVector<PáginaReporte> CompongoReporte(const PlantillaReporte& plantilla, const DatosReporte& datos) {
    return Compositor(plantilla, datos).Compongo();
}

namespace {

// The fonts of a painting run: each template font is built, set and
// measured once, and set on the painter only when the next text changes it.
// Widths are kept per text: a report repeats its names, codes and zeros on
// every page, and measuring shapes the text as much as drawing it does.
class FuentesPintura {
public:
    // Keeps a reference to the painter, which must outlive it.
    explicit FuentesPintura(QPainter& pintor) : pintor_(pintor) {}

    // Sets a text's font on the painter.
    void Pongo(const FuenteReporte& f) {
        // The font already set is left alone. Otherwise a short linear search runs over the fonts
        // seen so far.
        if (actual_ >= 0 && fuentes_[actual_].fuente == f) return;
        int i = 0;
        while (i < static_cast<int>(fuentes_.size()) && !(fuentes_[i].fuente == f)) ++i;
        if (i == static_cast<int>(fuentes_.size())) {
            pintor_.setFont(Fuente(f));
            // The metrics are built for the painter's device, so the widths measured match what is
            // drawn.
            fuentes_.push_back({f, pintor_.font(), std::make_unique<QFontMetricsF>(pintor_.font(), pintor_.device()), {}});
        } else {
            pintor_.setFont(fuentes_[i].qfuente);
        }
        // Ancho and Cortado read fuentes_[actual_], so Pongo must be called before them, including
        // after Olvido.
        actual_ = i;
    }

    // The painter's font changed outside (a page's save and restore).
    void Olvido() { actual_ = -1; }

    // The width of a text in the font set last.
    qreal Ancho(const QString& texto) {
        Una& u = fuentes_[actual_];
        auto it = u.anchos.constFind(texto);
        if (it != u.anchos.constEnd()) return *it;
        // Each font's caches are dropped whole at this size to bound memory.
        if (u.anchos.size() > 50000) u.anchos.clear();
        return *u.anchos.insert(texto, u.medidas->horizontalAdvance(texto));
    }
    // A text cut with "…" to a width, kept as the widths are.
    QString Cortado(const QString& texto, qreal ancho) {
        Una& u = fuentes_[actual_];
        // The width is part of the key, because one text is cut differently in boxes of different
        // widths.
        const std::pair<QString, qreal> clave(texto, ancho);
        auto it = u.cortes.constFind(clave);
        if (it != u.cortes.constEnd()) return *it;
        if (u.cortes.size() > 50000) u.cortes.clear();
        return *u.cortes.insert(clave, u.medidas->elidedText(texto, Qt::ElideRight, ancho));
    }

private:
    struct Una {
        FuenteReporte fuente;
        QFont qfuente;
        std::unique_ptr<QFontMetricsF> medidas;
        QHash<QString, qreal> anchos;
        QHash<std::pair<QString, qreal>, QString> cortes;
    };
    QPainter& pintor_;
    // Fonts are found by index, so growing the vector does not invalidate actual_.
    std::vector<Una> fuentes_;
    int actual_ = -1;
};

void PintoConFuentes(QPainter& pintor, const PáginaReporte& página, FuentesPintura& fuentes) {
    // The previous page's restore reset the painter's font, so the remembered font no longer
    // applies.
    fuentes.Olvido();
    // mm to device pixels: at 300 dpi fx is about 11.81, so a 40 mm box is about 472 px wide.
    const double fx = pintor.device()->logicalDpiX() / 25.4;
    const double fy = pintor.device()->logicalDpiY() / 25.4;
    auto rect = [fx, fy](const QRectF& r) { return QRectF(r.x() * fx, r.y() * fy, r.width() * fx, r.height() * fy); };
    // Saving and restoring keeps pen, brush and hint changes from carrying into the next page.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TrazoReporte& t : página.trazos) {
        QPen pluma(Qt::black);
        // A minimum of 0.05 mm keeps lines with zero thickness visible.
        pluma.setWidthF(std::max(0.05, t.grosor) * fx);
        switch (t.tipo) {
        case TrazoReporte::Línea:
            pintor.setPen(pluma);
            // A line goes from the box's top-left to its bottom-right, so a box of zero height
            // draws a horizontal line.
            pintor.drawLine(QPointF(t.caja.left() * fx, t.caja.top() * fy), QPointF(t.caja.right() * fx, t.caja.bottom() * fy));
            break;
        case TrazoReporte::Rectángulo:
            // A rectangle gets an outline only when its thickness is positive. The brush is reset
            // afterwards so later shapes are not filled.
            pintor.setPen(t.grosor > 0 ? pluma : QPen(Qt::NoPen));
            pintor.setBrush(t.relleno.isValid() ? QBrush(t.relleno) : QBrush(Qt::NoBrush));
            pintor.drawRect(rect(t.caja));
            pintor.setBrush(Qt::NoBrush);
            break;
        case TrazoReporte::Texto: {
            const QRectF r = rect(t.caja);
            // The fill goes first and the border next, so the text is drawn over both.
            if (t.relleno.isValid()) pintor.fillRect(r, t.relleno);
            if (t.borde) {
                pintor.setPen(pluma);
                pintor.drawRect(r);
            }
            // An empty text still shows its fill and border.
            if (t.texto.isEmpty()) break;
            pintor.setPen(Qt::black);
            fuentes.Pongo(t.fuente);
            // A small inner margin keeps texts off the box's border.
            const QRectF dentro = t.borde ? r.adjusted(0.8 * fx, 0, -0.8 * fx, 0) : r;
            int banderas = static_cast<int>(t.alineación & Qt::AlignHorizontal_Mask);
            // A wrapped text sits at the top of its box unless it asks for another place.
            const int vertical = static_cast<int>(t.alineación & Qt::AlignVertical_Mask);
            // A single-line text is centered vertically and not clipped. A wrapped text keeps its
            // own vertical alignment, or sits at the top when it has none.
            banderas |= t.ajustar ? ((vertical ? vertical : int(Qt::AlignTop)) | Qt::TextWordWrap) : (Qt::AlignVCenter | Qt::TextDontClip);
            // A single-line text wider than its box is cut with "…" instead
            // of running over the next column.
            if (!t.ajustar && dentro.width() > 0 && fuentes.Ancho(t.texto) > dentro.width() + 0.5)
                pintor.drawText(dentro, banderas, fuentes.Cortado(t.texto, dentro.width()));
            else
                pintor.drawText(dentro, banderas, t.texto);
            break;
        }
        }
    }
    pintor.restore();
}

}  // namespace

// Uses its own font cache, so each call measures from scratch.
void PintoPágina(QPainter& pintor, const PáginaReporte& página) {
    FuentesPintura fuentes(pintor);
    PintoConFuentes(pintor, página, fuentes);
}

// One font cache serves every page, so widths measured on page 1 are reused on later pages. A new
// page is requested only between two pages.
bool PintoReporte(QPagedPaintDevice& dispositivo, const QVector<PáginaReporte>& páginas, QString* error) {
    QPainter pintor;
    if (!pintor.begin(&dispositivo)) {
        if (error) *error = QStringLiteral("No se pudo iniciar la impresión.");
        return false;
    }
    FuentesPintura fuentes(pintor);
    for (int i = 0; i < páginas.size(); ++i) {
        // When a new page fails, the painter is ended and the error text is set if a pointer was
        // given.
        if (i > 0 && !dispositivo.newPage()) {
            if (error) *error = QStringLiteral("No se pudo iniciar una página nueva.");
            pintor.end();
            return false;
        }
        PintoConFuentes(pintor, páginas[i], fuentes);
    }
    // A failing end() also returns false, but it sets no error text.
    return pintor.end();
}

// Only non-empty texts are collected, page by page, in drawing order.
QStringList TextosDe(const QVector<PáginaReporte>& páginas) {
    QStringList r;
    for (const PáginaReporte& p : páginas)
        for (const TrazoReporte& t : p.trazos)
            if (t.tipo == TrazoReporte::Texto && !t.texto.isEmpty()) r << t.texto;
    return r;
}
