#include "platform/reportes/ComposicionReporte.h"
#include "platform/numeros/Numeros.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFont>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSqlField>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

void FilasReporte::FijoColumnas(const QStringList& nombres) {
    nombres_ = nombres;
    bloques_.clear();
    columnas_.clear();
    columnas_.resize(static_cast<size_t>(nombres.size()));
    orden_.clear();
    filas_ = 0;
}

void FilasReporte::Agrego(QVariant* valores) {
    NuevaFila();
    for (int c = 0; c < nombres_.size(); ++c) {
        QVariant& v = valores[c];
        if (v.typeId() == QMetaType::LongLong && !v.isNull()) FijoEntero(c, v.toLongLong());
        else if (v.typeId() == QMetaType::Double && !v.isNull()) FijoReal(c, v.toDouble());
        else FijoValor(c, NuevoValor(c, std::move(v)));
    }
}

void FilasReporte::NuevaFila() {
    if (filas_ % kFilasBloque == 0) {
        const size_t columnas = static_cast<size_t>(nombres_.size());
        // Made zeroed: every cell Null.
        bloques_.push_back({std::make_unique<Clase[]>(static_cast<size_t>(kFilasBloque) * columnas),
                            std::make_unique<DatosBloque[]>(columnas)});
        for (size_t c = 0; c < columnas; ++c) {
            columnas_[c].clases = bloques_.back().clases.get() + c * kFilasBloque;
            columnas_[c].estrechos = nullptr;
            columnas_[c].anchos = nullptr;
        }
    }
    if (!orden_.empty()) orden_.push_back(filas_);
    ++filas_;
}

void FilasReporte::Fijo(int columna, Clase clase, qint64 dato) {
    const size_t fila = static_cast<size_t>(filas_ - 1) % kFilasBloque;
    ColumnaFilas& c = columnas_[static_cast<size_t>(columna)];
    c.clases[fila] = clase;
    if (c.estrechos && dato == static_cast<qint32>(dato)) c.estrechos[fila] = static_cast<qint32>(dato);
    else if (c.anchos) c.anchos[fila] = dato;
    else FijoAncho(columna, fila, dato);
}

// The first datum of a column in a block, or the first that does not fit
// four bytes.
void FilasReporte::FijoAncho(int columna, size_t fila, qint64 dato) {
    ColumnaFilas& c = columnas_[static_cast<size_t>(columna)];
    DatosBloque& d = bloques_.back().datos[static_cast<size_t>(columna)];
    if (!d.estrechos && !c.ancha && dato == static_cast<qint32>(dato)) {
        d.estrechos = std::make_unique<qint32[]>(kFilasBloque);
        c.estrechos = d.estrechos.get();
        c.estrechos[fila] = static_cast<qint32>(dato);
        return;
    }
    // Eight bytes: after a block of the column that needed them, or the
    // column's data of this block widened once.
    d.anchos = std::make_unique<qint64[]>(kFilasBloque);
    if (d.estrechos)
        for (size_t i = 0; i < kFilasBloque; ++i) d.anchos[i] = d.estrechos[i];
    d.estrechos.reset();
    c.estrechos = nullptr;
    c.anchos = d.anchos.get();
    c.ancha = true;
    c.anchos[fila] = dato;
}

qint64 FilasReporte::Dato(size_t lugar, int columna) const {
    const DatosBloque& d = bloques_[lugar / kFilasBloque].datos[static_cast<size_t>(columna)];
    const size_t fila = lugar % kFilasBloque;
    if (d.anchos) return d.anchos[fila];
    return d.estrechos ? d.estrechos[fila] : 0;
}

void FilasReporte::FijoEntero(int columna, qint64 valor) { Fijo(columna, Clase::Entero, valor); }

void FilasReporte::FijoReal(int columna, double valor) { Fijo(columna, Clase::Real, std::bit_cast<qint64>(valor)); }

void FilasReporte::FijoValor(int columna, int numero) { Fijo(columna, Clase::Valor, numero); }

namespace {
// A held text's length goes before its bytes: one byte below 255, else 255
// and the length in four bytes. A chunk of a column's texts holds at most
// kTrozo bytes (a longer text has a chunk of its own), so a text's place is
// its chunk and its offset in kBitsTrozo bits.
constexpr size_t kTrozo = size_t{1} << 20;
constexpr int kBitsTrozo = 20;
}  // namespace

void FilasReporte::FijoBytes(int columna, QByteArrayView utf8) {
    // Figures alone, up to kCifras of them: their number times 16 plus their
    // count, which gives the text back with its leading zeros.
    if (!utf8.isEmpty() && utf8.size() <= kCifras) {
        qint64 numero = 0;
        bool cifras = true;
        for (const char ch : utf8) {
            if (ch < '0' || ch > '9') {
                cifras = false;
                break;
            }
            numero = numero * 10 + (ch - '0');
        }
        if (cifras) return Fijo(columna, Clase::Cifras, numero * 16 + utf8.size());
    }
    ColumnaFilas& c = columnas_[static_cast<size_t>(columna)];
    const qint32 largo = static_cast<qint32>(utf8.size());
    const size_t cabecera = largo < 255 ? 1 : 1 + sizeof largo;
    const size_t ocupa = cabecera + static_cast<size_t>(largo);
    if (c.trozos.empty() || c.usado + ocupa > c.tamano) {
        c.tamano = std::max(ocupa, std::min<size_t>(c.trozos.empty() ? 4096 : c.tamano * 2, kTrozo));
        c.trozos.push_back(std::make_unique_for_overwrite<char[]>(c.tamano));
        c.usado = 0;
    }
    char* destino = c.trozos.back().get() + c.usado;
    if (largo < 255) {
        destino[0] = static_cast<char>(largo);
    } else {
        destino[0] = static_cast<char>(255);
        std::memcpy(destino + 1, &largo, sizeof largo);
    }
    if (largo > 0) std::memcpy(destino + cabecera, utf8.data(), static_cast<size_t>(largo));
    // The chunk in the high bits, the place in it in the low.
    Fijo(columna, Clase::Bytes, static_cast<qint64>(((c.trozos.size() - 1) << kBitsTrozo) | c.usado));
    c.usado += ocupa;
}

int FilasReporte::NuevoValor(int columna, QVariant valor) {
    QList<QVariant>& v = columnas_[static_cast<size_t>(columna)].valores;
    v.append(std::move(valor));
    return static_cast<int>(v.size() - 1);
}

void FilasReporte::Reordeno(std::vector<int> orden) { orden_ = std::move(orden); }

int FilasReporte::Columna(const QString& campo) const {
    for (int c = 0; c < nombres_.size(); ++c)
        if (nombres_[c].compare(campo, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

FilasReporte::Clase FilasReporte::ClaseDe(int fila, int columna) const {
    if (!Dentro(fila, columna)) return Clase::Nulo;
    const size_t lugar = Lugar(fila);
    return bloques_[lugar / kFilasBloque].clases[static_cast<size_t>(columna) * kFilasBloque + lugar % kFilasBloque];
}

qint64 FilasReporte::Entero(int fila, int columna) const {
    if (!Dentro(fila, columna)) return 0;
    return Dato(Lugar(fila), columna);
}

double FilasReporte::Real(int fila, int columna) const { return std::bit_cast<double>(Entero(fila, columna)); }

int FilasReporte::NumeroValor(int fila, int columna) const {
    return ClaseDe(fila, columna) == Clase::Valor ? static_cast<int>(Entero(fila, columna)) : -1;
}

QByteArrayView FilasReporte::Bytes(int fila, int columna) const {
    if (ClaseDe(fila, columna) != Clase::Bytes) return {};
    const quint64 dato = static_cast<quint64>(Entero(fila, columna));
    const char* origen = columnas_[static_cast<size_t>(columna)].trozos[dato >> kBitsTrozo].get() + (dato & (kTrozo - 1));
    qint32 largo = static_cast<unsigned char>(origen[0]);
    if (largo < 255) return QByteArrayView(origen + 1, largo);
    std::memcpy(&largo, origen + 1, sizeof largo);
    return QByteArrayView(origen + 1 + sizeof largo, largo);
}

const QVariant& FilasReporte::ValorGuardado(int columna, int numero) const {
    return columnas_[static_cast<size_t>(columna)].valores[numero];
}

int FilasReporte::Valores(int columna) const {
    return columna >= 0 && columna < static_cast<int>(columnas_.size())
               ? static_cast<int>(columnas_[static_cast<size_t>(columna)].valores.size())
               : 0;
}

QVariant FilasReporte::Valor(int fila, int columna) const {
    switch (ClaseDe(fila, columna)) {
    case Clase::Entero: return QVariant(qlonglong(Entero(fila, columna)));
    case Clase::Real: return QVariant(Real(fila, columna));
    case Clase::Valor: return ValorGuardado(columna, NumeroValor(fila, columna));
    case Clase::Bytes: return QVariant(QString::fromUtf8(Bytes(fila, columna)));
    case Clase::Cifras: {
        const qint64 dato = Entero(fila, columna);
        return QVariant(QString::number(dato / 16).rightJustified(static_cast<qsizetype>(dato % 16), u'0'));
    }
    case Clase::Nulo: break;
    }
    if (!Dentro(fila, columna)) return {};
    return QVariant(QMetaType::fromType<QString>());
}

QVariant FilasReporte::Valor(int fila, const QString& campo) const { return Valor(fila, Columna(campo)); }

QSqlRecord FilasReporte::Registro(int fila) const {
    QSqlRecord r;
    for (int c = 0; c < nombres_.size(); ++c) {
        const QVariant v = Valor(fila, c);
        QSqlField f(nombres_[c], v.metaType());
        f.setValue(v);
        r.append(f);
    }
    return r;
}

namespace {


// A number format ("#,##0.00", "00000000"), as against a date pattern.
bool FormatoNumero(const QString& formato) {
    return !formato.isEmpty() && (formato[0] == QLatin1Char('#') || formato[0] == QLatin1Char('0'));
}

// A text made of figures (a cheque or transfer reference, a number kept as
// text): printed whole like any number, never cut with "…".
bool TextoDeCifras(const QString& t) {
    bool cifra = false;
    for (const QChar c : t) {
        if (c.isDigit()) cifra = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char('/') && c != QLatin1Char(' '))
            return false;
    }
    return cifra;
}

// Two values of a group field are the same group when their texts are.
bool MismoValor(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.typeId() == b.typeId() && a.typeId() == QMetaType::QString) {
        const QString& x = *static_cast<const QString*>(a.constData());
        const QString& y = *static_cast<const QString*>(b.constData());
        return x.constData() == y.constData() ? x.size() == y.size() : x == y;
    }
    if (a.typeId() == b.typeId() && (a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Int))
        return a.toLongLong() == b.toLongLong();
    return a.toString() == b.toString();
}

// A band to place and which rows it shows.
struct Colocacion {
    enum Clase : quint8 { Banda, Detalle, Titulos, EncabezadoPagina, PiePagina } clase;
    const BandaReporte* banda = nullptr;
    int fila = -1;    // the row whose fields the band shows (-1: none)
    int desde = 0;    // rows summed by "suma", "promedio" and "cuenta"
    int hasta = 0;
    double alto = 0;  // a detail row's height (more than the template's when a column wraps)
};

// A band placed, as the layout keeps it for every band of a run (a year's
// report places a hundred thousand): 32 bytes, its band by number and its
// page known from where it stands.
struct Puesta {
    double y = 0;
    double alto = 0;
    int fila = -1;
    int desde = 0;
    int hasta = 0;
    quint16 banda = 0;  // in the layout's list of bands (0: none)
    Colocacion::Clase clase = Colocacion::Banda;
};
static_assert(sizeof(Puesta) == 32);

// The bands placed, in blocks of a fixed count each made once at its full
// size: a run of any length grows without copying what it placed and
// without room reserved on a guess.
class Puestas {
public:
    size_t size() const { return cuantas_; }
    void push_back(const Puesta& p) {
        if (cuantas_ % kBloque == 0) bloques_.push_back(std::make_unique_for_overwrite<Puesta[]>(kBloque));
        bloques_.back()[cuantas_ % kBloque] = p;
        ++cuantas_;
    }
    Puesta& operator[](size_t i) { return bloques_[i / kBloque][i % kBloque]; }
    const Puesta& operator[](size_t i) const { return bloques_[i / kBloque][i % kBloque]; }

private:
    static constexpr size_t kBloque = 4096;
    std::vector<std::unique_ptr<Puesta[]>> bloques_;
    size_t cuantas_ = 0;
};

QFont Fuente(const FuenteReporte& f) {
    QFont q(f.familia);
    q.setPointSizeF(f.tamano);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    return q;
}

// Names repeat down a report: each is measured once per font and width,
// with the font's metrics made once for them all. Kept per thread.
struct Medidor {
    FuenteReporte fuente;
    double ancho = 0;
    std::unique_ptr<QFontMetricsF> medidas;
    QHash<QString, QSizeF> medidos;
};
struct Medidores {
    std::vector<Medidor> lista;
    qsizetype guardados = 0;  // texts kept, every font and width
};
Medidores& MedidoresHilo() {
    thread_local Medidores m;
    return m;
}

// The size in mm a text needs wrapped at a width in mm. Measured on the
// screen's resolution a little narrower than the box, so the printer's own
// line breaks never need more lines than measured.
QSizeF MedidaAjustada(const QString& texto, const FuenteReporte& fuente, double ancho) {
    // Fonts need the GUI application; without one (a console tool) rows keep their height.
    if (texto.isEmpty() || ancho <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    std::vector<Medidor>& medidores = MedidoresHilo().lista;
    qsizetype& guardados = MedidoresHilo().guardados;
    auto m = std::find_if(medidores.begin(), medidores.end(), [&](const Medidor& x) { return x.ancho == ancho && x.fuente == fuente; });
    if (m != medidores.end())
        if (auto it = m->medidos.constFind(texto); it != m->medidos.constEnd()) return *it;
    // At most 64 fonts and widths and 50000 texts kept.
    if (guardados >= 50000 || (m == medidores.end() && medidores.size() >= 64)) {
        medidores.clear();
        guardados = 0;
        m = medidores.end();
    }
    if (m == medidores.end()) {
        medidores.push_back({fuente, ancho, std::make_unique<QFontMetricsF>(Fuente(fuente)), {}});
        m = medidores.end() - 1;
    }
    ++guardados;
    const QFontMetricsF& medidas = *m->medidas;
    const double puntos = medidas.fontDpi() / 25.4;
    const QRectF caja = medidas.boundingRect(QRectF(0, 0, ancho * 0.95 * puntos, 1e6), Qt::TextWordWrap, texto);
    return *m->medidos.insert(texto, QSizeF(caja.width() / puntos / 0.95, caja.height() / puntos));
}

}  // namespace

void OlvidoMedidasTextos() { MedidoresHilo() = {}; }

void ReubicoMedidasTextos() {
    for (Medidor& m : MedidoresHilo().lista) {
        QHash<QString, QSizeF> copia;
        copia.reserve(m.medidos.size());
        for (auto it = m.medidos.cbegin(); it != m.medidos.cend(); ++it)
            copia.insert(QString(it.key().constData(), it.key().size()), it.value());
        m.medidos.swap(copia);
    }
}

double TamanoAncho(const QString& texto, const FuenteReporte& fuente, double ancho) {
    const double medido = MedidaAjustada(texto, fuente, ancho).width();
    if (medido <= ancho + 1e-6) return fuente.tamano;
    // A word wider than the box: the size in proportion first, then down in
    // quarter points until each word fits (widths do not grow quite in
    // proportion to the size).
    FuenteReporte f = fuente;
    f.tamano = std::max(kLetraMinimaCifras, std::floor(fuente.tamano * ancho / medido * 4) / 4);
    while (f.tamano > kLetraMinimaCifras && MedidaAjustada(texto, f, ancho).width() > ancho + 1e-6)
        f.tamano = std::max(kLetraMinimaCifras, f.tamano - 0.25);
    return f.tamano;
}

double TamanoAjustado(const QString& texto, const FuenteReporte& fuente, const QSizeF& caja) {
    // Each word on a line of the box first, below the floor if need be (as a
    // figure shrinks); then the lines within the box's height, down to the floor.
    FuenteReporte f = fuente;
    f.tamano = TamanoAncho(texto, fuente, caja.width());
    for (;;) {
        const QSizeF medida = MedidaAjustada(texto, f, caja.width());
        if (f.tamano <= kLetraMinimaAjuste || (medida.height() <= caja.height() + 1e-6 && medida.width() <= caja.width() + 1e-6))
            return f.tamano;
        f.tamano = std::max(kLetraMinimaAjuste, f.tamano - 0.25);
    }
}

namespace {
// A wrapped column's text: the height it needs at the size at which each of
// its words fits the column.
double AltoAjustado(const QString& texto, const FuenteReporte& fuente, double ancho) {
    FuenteReporte f = fuente;
    f.tamano = TamanoAncho(texto, fuente, ancho);
    return MedidaAjustada(texto, f, ancho).height();
}
}  // namespace

namespace {

}  // namespace

class ComposicionReporte::Compositor {
public:
    Compositor(const PlantillaReporte& p, const DatosReporte& d, const AvanceReporte& avance) : p_(p), d_(d), avance_(avance) {
        papel_ = p.Papel();
        limite_ = papel_.height() - p.margenes.bottom() - (p.piePagina.existe ? p.piePagina.alto : 0);
        // The room of a page after the first, below its header and column titles.
        libre_ = limite_ - p.margenes.top() - (p.encabezadoPagina.existe ? p.encabezadoPagina.alto : 0) -
                 (p.detalle.existe && p.detalle.titulos ? p.detalle.altoTitulos : 0);
        bandas_.push_back(nullptr);
        Coloco();
        // The bands went in page by page: each page's are those from its
        // first to the next page's first (its footer is apart).
        inicios_.push_back(static_cast<int>(colocaciones_.size()));
    }

    int Paginas() const { return paginas_; }

    PaginaReporte Pagina(int i) const {
        PaginaReporte pg;
        if (i < 0 || i >= paginas_) return pg;
        // A page of a long list holds some hundred things drawn: room made once.
        pg.trazos.reserve(256);
        for (int k = inicios_[static_cast<size_t>(i)]; k < inicios_[static_cast<size_t>(i + 1)]; ++k) Emito(colocaciones_[static_cast<size_t>(k)], i, pg);
        // The page's footer last, after every band of the page.
        if (static_cast<size_t>(i) < pies_.size()) Emito(pies_[static_cast<size_t>(i)], i, pg);
        return pg;
    }

    static_assert(int(BandaColocada::Detalle) == int(Colocacion::Detalle) && int(BandaColocada::Titulos) == int(Colocacion::Titulos) &&
                  int(BandaColocada::EncabezadoPagina) == int(Colocacion::EncabezadoPagina) &&
                  int(BandaColocada::PiePagina) == int(Colocacion::PiePagina));
    QVector<BandaColocada> Bandas(int i) const {
        QVector<BandaColocada> r;
        if (i < 0 || i >= paginas_) return r;
        auto una = [&](const Puesta& c) {
            const double alto = c.clase == Colocacion::Detalle ? std::max(c.alto, p_.detalle.alto)
                                : c.clase == Colocacion::Titulos ? p_.detalle.altoTitulos
                                : c.banda ? bandas_[c.banda]->alto : 0;
            r.append({static_cast<BandaColocada::Clase>(c.clase), bandas_[c.banda], c.fila, c.desde, c.hasta, c.y, alto});
        };
        for (int k = inicios_[static_cast<size_t>(i)]; k < inicios_[static_cast<size_t>(i + 1)]; ++k) una(colocaciones_[static_cast<size_t>(k)]);
        if (static_cast<size_t>(i) < pies_.size()) una(pies_[static_cast<size_t>(i)]);
        return r;
    }

private:
    // ---- placing -------------------------------------------------------
    void NuevaPagina(bool primera) {
        if (!primera) ++pagina_;
        paginas_ = pagina_ + 1;
        inicios_.push_back(static_cast<int>(colocaciones_.size()));
        primera_.push_back(-1);
        ultima_.push_back(-1);
        y_ = p_.margenes.top();
        if (primera && p_.encabezadoReporte.existe) Agrego({Colocacion::Banda, &p_.encabezadoReporte, 0, 0, Filas()});
        if (p_.encabezadoPagina.existe) Agrego({Colocacion::EncabezadoPagina, &p_.encabezadoPagina});
        if (p_.detalle.existe && p_.detalle.titulos) {
            Colocacion c{Colocacion::Titulos};
            Agrego(c, p_.detalle.altoTitulos);
        }
        vacia_ = true;
    }

    int Filas() const { return static_cast<int>(d_.filas.size()); }

    void Agrego(const Colocacion& c, double alto = -1) {
        if (alto < 0) alto = c.banda ? c.banda->alto : 0;
        // What the page's header and footer show: the page's first and last row.
        if (c.clase == Colocacion::Detalle) {
            if (primera_[static_cast<size_t>(pagina_)] < 0) primera_[static_cast<size_t>(pagina_)] = c.fila;
            ultima_[static_cast<size_t>(pagina_)] = c.fila;
        } else if (c.clase == Colocacion::EncabezadoPagina) {
            encabezados_.push_back({colocaciones_.size(), pagina_});
        }
        colocaciones_.push_back(Puesto(c, y_));
        y_ += alto;
    }

    // A band placed at `y`, as kept.
    Puesta Puesto(const Colocacion& c, double y) {
        Puesta r;
        r.y = y;
        r.alto = c.alto;
        r.fila = c.fila;
        r.desde = c.desde;
        r.hasta = c.hasta;
        r.clase = c.clase;
        if (c.banda) {
            size_t i = 1;
            while (i < bandas_.size() && bandas_[i] != c.banda) ++i;
            if (i == bandas_.size()) bandas_.push_back(c.banda);
            r.banda = static_cast<quint16>(i);
        }
        return r;
    }

    // Places a band on this page when it fits (and, for `conSiguiente`, the
    // band after it too), else on a new page.
    void Pongo(Colocacion c, double alto, double conSiguiente = 0) {
        if (y_ + alto + conSiguiente > limite_ + 1e-6 && !vacia_) NuevaPagina(false);
        Agrego(c, alto);
        vacia_ = false;
    }

    // Two cells held alike are the same group without making their values:
    // the same text of the reading (held once), the same integer, both Null.
    bool Igual(int a, int b, int columna) const {
        using C = FilasReporte::Clase;
        const FilasReporte& f = d_.filas;
        const C x = f.ClaseDe(a, columna), y = f.ClaseDe(b, columna);
        if (x == y && (x == C::Nulo || ((x == C::Valor || x == C::Entero || x == C::Cifras) && f.Entero(a, columna) == f.Entero(b, columna))))
            return true;
        if (x == y && x == C::Bytes && f.Bytes(a, columna) == f.Bytes(b, columna)) return true;
        return MismoValor(f.Valor(a, columna), f.Valor(b, columna));
    }

    void Coloco() {
        const int n = Filas();
        NuevaPagina(true);
        const int niveles = static_cast<int>(p_.grupos.size());
        QVector<int> inicio(niveles, 0);
        for (const GrupoReporte& g : p_.grupos) columnasGrupo_ << Indice(g.campo);
        for (int i = 0; i < n; ++i) {
            if (avance_ && i % 2000 == 0) avance_(FaseReporte::Composicion, i, n);
            // The outermost level whose value changes here starts a new group.
            int cambio = niveles;
            for (int g = 0; g < niveles; ++g) {
                if (i == 0 || !Igual(i, i - 1, columnasGrupo_[g])) {
                    cambio = g;
                    break;
                }
            }
            if (i > 0)
                for (int g = niveles - 1; g >= cambio; --g) Pie(g, inicio[g], i);
            // A group's heading goes on the page of its first row, and the
            // totals that close on a row (the report footer after the last)
            // on the page of that row: the heading is placed only with the
            // headings after it, the row as it grows and those totals; the
            // row only with the totals. So no page holds a total or the
            // report footer without a row before it: the row goes over with them.
            const double alto = p_.detalle.existe ? AltoFila(i) : 0;
            double encabezados = 0;
            for (int g = cambio; g < niveles; ++g)
                if (p_.grupos[g].encabezado.existe) encabezados += p_.grupos[g].encabezado.alto;
            const double total = ColaTrasFila(i, encabezados + alto);
            for (int g = cambio; g < niveles; ++g) {
                inicio[g] = i;
                int fin = i + 1;
                while (fin < n && MismoGrupo(g, i, fin)) ++fin;
                const BandaReporte& b = p_.grupos[g].encabezado;
                if (!b.existe) continue;
                double siguen = alto + total;
                for (int h = g + 1; h < niveles; ++h)
                    if (p_.grupos[h].encabezado.existe) siguen += p_.grupos[h].encabezado.alto;
                Pongo({Colocacion::Banda, &b, i, i, fin}, b.alto, siguen);
            }
            if (p_.detalle.existe) Pongo({Colocacion::Detalle, nullptr, i, i, i + 1, alto}, alto, total);
        }
        if (n > 0)
            for (int g = niveles - 1; g >= 0; --g) Pie(g, inicio[g], n);
        if (p_.pieReporte.existe) Pongo({Colocacion::Banda, &p_.pieReporte, n - 1, 0, n}, p_.pieReporte.alto);
        FijoBandasDePagina();
        if (avance_) avance_(FaseReporte::Composicion, n, n);
    }

    // A detail row's height: the template's, or what its wrapped columns
    // need (measured once per column and text: names repeat down a report).
    double AltoFila(int fila) {
        double alto = p_.detalle.alto;
        const auto& columnas = p_.detalle.columnas;
        if (altosColumna_.size() != columnas.size()) altosColumna_.resize(columnas.size());
        if (altosValor_.size() != static_cast<size_t>(columnas.size())) altosValor_.resize(static_cast<size_t>(columnas.size()));
        for (int k = 0; k < columnas.size(); ++k) {
            const ColumnaReporte& col = columnas[k];
            if (!col.ajustar || col.campo.isEmpty() || !Visible(col.mostrarSi, col.ocultarSi, fila)) continue;
            // A text the reading holds once is measured once, by its number.
            const int columna = Indice(col.campo);
            const int numero = d_.filas.NumeroValor(fila, columna);
            std::vector<double>& porNumero = altosValor_[k];
            if (numero >= 0) {
                if (porNumero.empty()) porNumero.assign(static_cast<size_t>(d_.filas.Valores(columna)), -1);
                if (const double a = porNumero[static_cast<size_t>(numero)]; a >= 0) {
                    alto = std::max(alto, a + 1.5);
                    continue;
                }
            }
            const QString texto = FormateoValor(d_.filas.Valor(fila, columna), col.formato);
            QHash<QString, double>& altos = altosColumna_[k];
            auto it = altos.constFind(texto);
            if (it == altos.constEnd()) {
                if (altos.size() > 50000) altos.clear();
                it = altos.insert(texto, AltoAjustado(texto, p_.detalle.fuente, col.ancho - 1.6));
            }
            if (numero >= 0) porNumero[static_cast<size_t>(numero)] = *it;
            alto = std::max(alto, *it + 1.5);
        }
        return alto;
    }

    // The height of the bands placed right after a row that stay on its
    // page: the totals of the groups that end on it, innermost first, and
    // after the last row the report footer; as many of them, in that order,
    // as fit a page with the row and `encima` (the row and the headings over
    // it). A band that does not fit even so (taller than a page) goes on by
    // itself.
    double ColaTrasFila(int fila, double encima) const {
        const int niveles = static_cast<int>(p_.grupos.size());
        const bool ultima = fila + 1 >= Filas();
        // The outermost level that ends on the row (every level on the last row).
        int cierra = ultima ? 0 : niveles;
        for (int g = 0; g < cierra; ++g)
            if (!Igual(fila, fila + 1, columnasGrupo_[g])) cierra = g;
        double cola = 0;
        bool cabe = true;
        auto sigue = [&](const BandaReporte& b) {
            if (!cabe || !b.existe) return;
            if (encima + cola + b.alto <= libre_ + 1e-6) cola += b.alto;
            else cabe = false;
        };
        for (int g = niveles - 1; g >= cierra; --g) sigue(p_.grupos[g].pie);
        if (ultima) sigue(p_.pieReporte);
        return cola;
    }

    bool MismoGrupo(int g, int a, int b) const {
        for (int k = 0; k <= g; ++k)
            if (!Igual(a, b, columnasGrupo_[k])) return false;
        return true;
    }

    void Pie(int g, int desde, int hasta) {
        const BandaReporte& b = p_.grupos[g].pie;
        if (b.existe) Pongo({Colocacion::Banda, &b, hasta - 1, desde, hasta}, b.alto);
    }

    // Page headers and footers show the rows of their own page.
    void FijoBandasDePagina() {
        std::vector<int>& primera = primera_;
        std::vector<int>& ultima = ultima_;
        int anterior = Filas() > 0 ? 0 : -1;
        for (size_t pg = 0; pg < static_cast<size_t>(paginas_); ++pg) {
            if (primera[pg] < 0) {
                primera[pg] = anterior;
                ultima[pg] = anterior;
            }
            anterior = ultima[pg];
        }
        for (const auto& [k, pagina] : encabezados_) {
            Puesta& c = colocaciones_[k];
            const size_t pg = static_cast<size_t>(pagina);
            c.fila = primera[pg];
            c.desde = primera[pg] < 0 ? 0 : primera[pg];
            c.hasta = ultima[pg] < 0 ? 0 : ultima[pg] + 1;
        }
        if (!p_.piePagina.existe) return;
        pies_.reserve(static_cast<size_t>(paginas_));
        for (int pg = 0; pg < paginas_; ++pg) {
            const size_t i = static_cast<size_t>(pg);
            Colocacion c{Colocacion::PiePagina, &p_.piePagina, ultima[i]};
            c.desde = primera[i] < 0 ? 0 : primera[i];
            c.hasta = ultima[i] < 0 ? 0 : ultima[i] + 1;
            pies_.push_back(Puesto(c, limite_));
        }
    }

    // ---- emitting ------------------------------------------------------
    QVariant Valor(int fila, const QString& campo) const { return d_.filas.Valor(fila, Indice(campo)); }

    // The rows of a run come from one statement and share their columns: a
    // field's position is looked up once, not by name in every cell.
    // (The lists found are shared by the threads that make pages at once.)
    int Indice(const QString& campo) const {
        std::lock_guard<std::mutex> cerrojo(hallados_);
        auto it = indices_.constFind(campo);
        if (it == indices_.constEnd()) it = indices_.insert(campo, d_.filas.Columna(campo));
        return *it;
    }

    // The marks of a text element, found once per text.
    QVector<MarcaTexto> Marcas(const QString& texto) const {
        std::lock_guard<std::mutex> cerrojo(hallados_);
        auto it = marcas_.constFind(texto);
        if (it == marcas_.constEnd()) it = marcas_.insert(texto, MarcasDe(texto));
        return *it;
    }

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

    bool Visible(const QString& mostrarSi, const QString& ocultarSi, int fila) const {
        if (!mostrarSi.isEmpty() && !Verdadero(Valor(fila, mostrarSi))) return false;
        if (!ocultarSi.isEmpty() && Verdadero(Valor(fila, ocultarSi))) return false;
        return true;
    }

    QString Texto(const QString& texto, int fila, int pagina) const {
        QString r;
        int desde = 0;
        for (const MarcaTexto& m : Marcas(texto)) {
            r += texto.mid(desde, m.inicio - desde);
            desde = m.fin;
            const QString& nombre = m.nombre;
            const QString& formato = m.formato;
            if (m.clase == QLatin1Char('@')) {
                r += d_.formulas.value(nombre);
            } else if (m.clase == QLatin1Char('#')) {
                if (nombre == QStringLiteral("Página")) r += QString::number(pagina + 1);
                else if (nombre == QStringLiteral("Páginas")) r += QString::number(paginas_);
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

    // Whether a text shows a field that holds a number.
    bool TieneNumero(const QString& texto, int fila) const {
        for (const MarcaTexto& m : Marcas(texto))
            if (m.clase.isNull() && (FormatoNumero(m.formato) || EsNumero(Valor(fila, m.nombre)))) return true;
        return false;
    }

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
        default: return FormateoValor(cuenta, e.formato);
        }
    }

    void Elemento(const ElementoReporte& e, double x0, double y0, const Puesta& c, int pagina, PaginaReporte& pg) const {
        if (!Visible(e.mostrarSi, e.ocultarSi, c.fila)) return;
        TrazoReporte t;
        t.caja = e.caja.translated(x0, y0);
        t.fuente = e.fuente;
        t.alineacion = e.alineacion;
        t.ajustar = e.ajustar;
        t.borde = e.borde;
        t.grosor = e.grosor;
        t.relleno = e.relleno;
        switch (e.tipo) {
        case TipoElemento::Linea: t.tipo = TrazoReporte::Linea; break;
        case TipoElemento::Rectangulo: t.tipo = TrazoReporte::Rectangulo; break;
        case TipoElemento::Imagen:
            t.tipo = TrazoReporte::Imagen;
            t.imagen = e.imagen;
            break;
        case TipoElemento::Texto:
            t.texto = Texto(e.texto, c.fila, pagina);
            t.numero = TieneNumero(e.texto, c.fila);
            break;
        case TipoElemento::Campo: {
            const QVariant& v = Valor(c.fila, e.campo);
            t.texto = FormateoValor(v, e.formato);
            t.numero = EsNumero(v) || FormatoNumero(e.formato) || TextoDeCifras(t.texto);
            break;
        }
        default:
            t.texto = Agregado(e, c.desde, c.hasta);
            t.numero = true;
            break;
        }
        // A band's box does not grow: a wrapped name that needs more lines
        // than its box holds takes a smaller font, down to a floor.
        if (t.ajustar && !t.texto.isEmpty()) t.fuente.tamano = TamanoAjustado(t.texto, t.fuente, t.caja.size());
        pg.trazos << t;
    }

    void Emito(const Puesta& c, int pagina, PaginaReporte& pg) const {
        const double x0 = p_.margenes.left();
        const DetalleReporte& d = p_.detalle;
        switch (c.clase) {
        case Colocacion::Titulos: {
            for (const ColumnaReporte& col : d.columnas) {
                TrazoReporte t;
                t.caja = QRectF(x0 + col.x + 0.8, c.y, std::max(0.0, col.ancho - 1.6), d.altoTitulos);
                t.texto = col.titulo;
                t.fuente = d.fuenteTitulos;
                t.alineacion = col.alineacion;
                pg.trazos << t;
            }
            if (d.lineaTitulos && !d.columnas.isEmpty()) {
                const double fin = d.columnas.last().x + d.columnas.last().ancho;
                TrazoReporte l;
                l.tipo = TrazoReporte::Linea;
                l.caja = QRectF(x0 + d.columnas.first().x, c.y + d.altoTitulos - 0.6, fin - d.columnas.first().x, 0);
                pg.trazos << l;
            }
            break;
        }
        case Colocacion::Detalle: {
            const double alto = std::max(c.alto, d.alto);
            for (const ColumnaReporte& col : d.columnas) {
                if (col.campo.isEmpty() || !Visible(col.mostrarSi, col.ocultarSi, c.fila)) continue;
                TrazoReporte t;
                t.caja = QRectF(x0 + col.x + 0.8, c.y, std::max(0.0, col.ancho - 1.6), alto);
                const QVariant& v = Valor(c.fila, col.campo);
                t.texto = FormateoValor(v, col.formato);
                t.numero = EsNumero(v) || FormatoNumero(col.formato) || TextoDeCifras(t.texto);
                t.fuente = d.fuente;
                t.alineacion = col.alineacion;
                if (col.ajustar) {
                    t.ajustar = true;
                    t.alineacion |= Qt::AlignVCenter;
                    // A word wider than the column (a long reference) shrinks
                    // until it fits, as a figure does, instead of running
                    // over the next column.
                    if (!t.texto.isEmpty()) t.fuente.tamano = TamanoAncho(t.texto, t.fuente, t.caja.width());
                }
                pg.trazos << t;
            }
            // What sits on the row's lower edge (its rule) moves down with a grown row.
            const double extra = alto - d.alto;
            for (const ElementoReporte& e : d.elementos)
                Elemento(e, x0, c.y + (extra > 0 && e.caja.top() >= d.alto - 1e-6 ? extra : 0), c, pagina, pg);
            break;
        }
        default:
            for (const ElementoReporte& e : bandas_[c.banda]->elementos) Elemento(e, x0, c.y, c, pagina, pg);
            break;
        }
    }

    const PlantillaReporte& p_;
    const DatosReporte& d_;
    AvanceReporte avance_;
    QVector<int> columnasGrupo_;
    QVector<QHash<QString, double>> altosColumna_;
    std::vector<std::vector<double>> altosValor_;  // by a text's number, -1 until measured
    std::vector<int> inicios_;  // each page's first placement (and one past the last page's)
    QSizeF papel_;
    double limite_ = 0;
    double libre_ = 0;
    double y_ = 0;
    int pagina_ = 0;
    int paginas_ = 1;
    bool vacia_ = true;
    std::vector<const BandaReporte*> bandas_;  // the bands placed, by number (0: none)
    Puestas colocaciones_;                  // every band but the page footers, page by page
    std::vector<Puesta> pies_;              // each page's footer
    std::vector<std::pair<size_t, int>> encabezados_;  // where the page headers are in colocaciones_, and their pages
    std::vector<int> primera_, ultima_;     // each page's first and last detail row (-1: none)
    mutable std::mutex hallados_;
    mutable QHash<QString, int> indices_;
    mutable QHash<QString, QVector<MarcaTexto>> marcas_;
};

ComposicionReporte::ComposicionReporte(const PlantillaReporte& plantilla, const DatosReporte& datos, const AvanceReporte& avance)
    : c_(std::make_unique<Compositor>(plantilla, datos, avance)) {}

ComposicionReporte::~ComposicionReporte() = default;

int ComposicionReporte::Paginas() const { return c_->Paginas(); }

PaginaReporte ComposicionReporte::Pagina(int i) const { return c_->Pagina(i); }

QVector<BandaColocada> ComposicionReporte::Bandas(int i) const { return c_->Bandas(i); }

QVector<PaginaReporte> CompongoReporte(const PlantillaReporte& plantilla, const DatosReporte& datos) {
    const ComposicionReporte c(plantilla, datos);
    QVector<PaginaReporte> r;
    r.reserve(c.Paginas());
    for (int i = 0; i < c.Paginas(); ++i) r << c.Pagina(i);
    return r;
}

// The fonts of a painting run: each template font is built, set and
// measured once, and set on the painter only when the next text changes it.
// Widths are kept per text, and so is the layout of a one-line text: a report
// repeats its names, codes, dates and zeros on every page, and shaping a text
// costs as much as drawing it. A kept layout is drawn as QPainter::drawText
// draws one line (same line, same place), without shaping it again.
class PintorReporte::Fuentes {
public:
    Fuentes(QPainter& pintor, DestinoTextos* destino) : pintor_(pintor), destino_(destino) {}

    // Sets a text's font on the painter.
    void Pongo(const FuenteReporte& f) {
        if (actual_ >= 0 && fuentes_[actual_].fuente == f) return;
        int i = 0;
        while (i < static_cast<int>(fuentes_.size()) && !(fuentes_[i].fuente == f)) ++i;
        if (i == static_cast<int>(fuentes_.size())) {
            pintor_.setFont(Fuente(f));
            fuentes_.push_back({f, pintor_.font(), std::make_unique<QFontMetricsF>(pintor_.font(), pintor_.device()), {}, {}, {}, {}});
        } else {
            pintor_.setFont(fuentes_[i].qfuente);
        }
        actual_ = i;
    }

    // The painter's font changed outside (a page's save and restore).
    void Olvido() { actual_ = -1; }

    // The width of a text in the font set last.
    qreal Ancho(const QString& texto) {
        Una& u = fuentes_[actual_];
        if (qreal ancho; destino_ && Sueltos(u, texto, nullptr, nullptr, &ancho)) return ancho;
        auto it = u.anchos.constFind(texto);
        if (it != u.anchos.constEnd()) return *it;
        if (u.anchos.size() > 50000) u.anchos.clear();
        return *u.anchos.insert(texto, u.medidas->horizontalAdvance(texto));
    }
    // A text cut with "…" to a width, kept as the widths are.
    QString Cortado(const QString& texto, qreal ancho) {
        Una& u = fuentes_[actual_];
        const std::pair<QString, qreal> clave(texto, ancho);
        auto it = u.cortes.constFind(clave);
        if (it != u.cortes.constEnd()) return *it;
        if (u.cortes.size() > 50000) u.cortes.clear();
        return *u.cortes.insert(clave, u.medidas->elidedText(texto, Qt::ElideRight, ancho));
    }

    // Draws a one-line text in the font set last, as drawText(caja, banderas,
    // texto) with Qt::TextDontClip and a horizontal and a vertical alignment.
    void Linea(const QRectF& caja, int banderas, const QString& texto) {
        // What the kept layout does not reproduce goes through drawText.
        bool simple = !texto.isEmpty() && !texto.front().isSpace() && !texto.back().isSpace();
        for (const QChar c : texto) {
            if (!simple) break;
            const char16_t u = c.unicode();
            simple = u >= 0x20 && u != u'&' && u != 0x9c && !c.isSurrogate() && c.direction() != QChar::DirR &&
                     c.direction() != QChar::DirAL;
        }
        const QFont& fuente = pintor_.font();
        if (!simple || fuente.underline() || fuente.strikeOut() || fuente.overline()) {
            Texto(caja, banderas, texto);
            return;
        }
        Una& u = fuentes_[actual_];
        // Figures and dates, mostly each printed once, are not laid out:
        // their glyphs go to the device as the table of their characters puts them.
        if (destino_) {
            qreal avance = 0;
            if (Sueltos(u, texto, &glifos_, &posiciones_, &avance)) {
                const qreal alto = u.sueltos.alto;
                qreal x = 0, y = 0;
                if (banderas & Qt::AlignBottom) y = caja.height() - alto;
                else if (banderas & Qt::AlignVCenter) y = (caja.height() - alto) / 2;
                if (banderas & Qt::AlignRight) x = caja.width() - avance;
                else if (banderas & Qt::AlignHCenter) x = (caja.width() - avance) / 2;
                destino_->Glifos(pintor_, u.sueltos.cruda, glifos_.data(), posiciones_.data(), texto, QPointF(caja.x() + x, caja.y() + y));
                return;
            }
        }
        auto it = u.lineas.find(texto);
        if (it == u.lineas.end()) {
            if (u.lineas.size() > 20000) u.lineas.clear();
            auto l = std::make_shared<Compuesta>();
            l->capa = std::make_unique<QTextLayout>(texto, u.qfuente);
            l->capa->setCacheEnabled(true);
            QTextOption opcion = l->capa->textOption();
            opcion.setTextDirection(pintor_.layoutDirection());
            opcion.setAlignment(Qt::AlignLeft);
            l->capa->setTextOption(opcion);
            l->capa->beginLayout();
            QTextLine linea = l->capa->createLine();
            linea.setLineWidth(0x01000000);
            linea.setPosition(QPointF(0, 0));
            l->capa->endLayout();
            l->avance = linea.horizontalAdvance();
            l->alto = linea.height();
            it = u.lineas.insert(texto, l);
        }
        Compuesta& l = **it;
        qreal x = 0, y = 0;
        if (banderas & Qt::AlignBottom) y = caja.height() - l.alto;
        else if (banderas & Qt::AlignVCenter) y = (caja.height() - l.alto) / 2;
        if (banderas & Qt::AlignRight) x = caja.width() - l.avance;
        else if (banderas & Qt::AlignHCenter) x = (caja.width() - l.avance) / 2;
        if (destino_) destino_->Linea(pintor_, *l.capa, QPointF(caja.x() + x, caja.y() + y), l.guardado);
        else l.capa->lineAt(0).draw(&pintor_, QPointF(caja.x() + x, caja.y() + y));
    }

    // Any other text, as QPainter::drawText draws it.
    void Texto(const QRectF& caja, int banderas, const QString& texto) {
        if (destino_) destino_->Texto(pintor_, caja, banderas, texto);
        else pintor_.drawText(caja, banderas, texto);
    }

private:
    struct Una;
    // The characters of figures and dates that a font lays out one by one:
    // each alone as a layout places it, and every pair of them as the two
    // alone side by side (no kerning, no other glyph between them), their
    // widths as the font's metrics measure them; so a text of them is placed
    // and measured by their table exactly as a layout places and measures it.
    struct TablaSueltos {
        bool hecha = false;
        QRawFont cruda;
        qreal ascenso = 0, alto = 0;
        std::array<quint32, 128> glifo{};  // 0: laid out as any other text
        std::array<qreal, 128> avance{};
    };

    static QTextLayout* Compongo(QTextLayout& capa, QTextLine* linea = nullptr) {
        capa.beginLayout();
        QTextLine l = capa.createLine();
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
        capa.endLayout();
        if (linea) *linea = l;
        return &capa;
    }

    static void Preparo(TablaSueltos& t, const QFont& fuente, const QFontMetricsF& medidas) {
        t.hecha = true;
        static const QString kCandidatos = QStringLiteral("0123456789.,-/:%()");
        std::vector<char16_t> validos;
        bool primero = true;
        for (const QChar c : kCandidatos) {
            QTextLayout capa(QString(c), fuente);
            QTextLine l;
            Compongo(capa, &l);
            const QList<QGlyphRun> corridas = capa.glyphRuns();
            if (corridas.size() != 1 || corridas[0].glyphIndexes().size() != 1) continue;
            const QRawFont cruda = corridas[0].rawFont();
            if (primero) {
                t.cruda = cruda;
                t.ascenso = l.ascent();
                t.alto = l.height();
                primero = false;
            } else if (!(cruda == t.cruda) || l.ascent() != t.ascenso || l.height() != t.alto) {
                continue;
            }
            const QPointF p = corridas[0].positions().value(0);
            if (p.x() != 0 || p.y() != t.ascenso || corridas[0].glyphIndexes()[0] == 0 ||
                medidas.horizontalAdvance(QString(c)) != l.horizontalAdvance())
                continue;
            t.glifo[c.unicode()] = corridas[0].glyphIndexes()[0];
            t.avance[c.unicode()] = l.horizontalAdvance();
            validos.push_back(c.unicode());
        }
        for (const char16_t a : validos)
            for (const char16_t b : validos) {
                if (!t.glifo[a] || !t.glifo[b]) continue;
                const QString par = QString(QChar(a)) + QChar(b);
                QTextLayout capa(par, fuente);
                QTextLine l;
                Compongo(capa, &l);
                const QList<QGlyphRun> corridas = capa.glyphRuns();
                const bool igual = corridas.size() == 1 && corridas[0].rawFont() == t.cruda &&
                                   corridas[0].glyphIndexes() == QList<quint32>{t.glifo[a], t.glifo[b]} &&
                                   corridas[0].positions() == QList<QPointF>{QPointF(0, t.ascenso), QPointF(t.avance[a], t.ascenso)} &&
                                   l.horizontalAdvance() == t.avance[a] + t.avance[b] && l.height() == t.alto &&
                                   medidas.horizontalAdvance(par) == t.avance[a] + t.avance[b];
                if (igual) continue;
                // A pair that does not: the sign goes, or both figures.
                const bool cifraA = QChar(a).isDigit(), cifraB = QChar(b).isDigit();
                if (!cifraA || cifraA == cifraB) t.glifo[a] = 0;
                if (!cifraB || cifraA == cifraB) t.glifo[b] = 0;
            }
    }

    // The glyphs, their places (from the line's top left corner) and the
    // width of a text made only of a font's table characters; false for
    // any other text.
    static bool Sueltos(Una& u, const QString& texto, std::vector<quint32>* glifos, std::vector<QPointF>* posiciones, qreal* ancho) {
        TablaSueltos& t = u.sueltos;
        if (!t.hecha) Preparo(t, u.qfuente, *u.medidas);
        if (texto.isEmpty()) return false;
        for (const QChar c : texto)
            if (c.unicode() >= 128 || !t.glifo[c.unicode()]) return false;
        qreal x = 0;
        if (glifos) {
            glifos->clear();
            posiciones->clear();
        }
        for (const QChar c : texto) {
            if (glifos) {
                glifos->push_back(t.glifo[c.unicode()]);
                posiciones->push_back(QPointF(x, t.ascenso));
            }
            x += t.avance[c.unicode()];
        }
        *ancho = x;
        return true;
    }

    struct Compuesta {
        std::unique_ptr<QTextLayout> capa;
        qreal avance = 0;
        qreal alto = 0;
        std::shared_ptr<void> guardado;  // the device's own (DestinoTextos)
    };
    struct Una {
        FuenteReporte fuente;
        QFont qfuente;
        std::unique_ptr<QFontMetricsF> medidas;
        QHash<QString, qreal> anchos;
        QHash<std::pair<QString, qreal>, QString> cortes;
        QHash<QString, std::shared_ptr<Compuesta>> lineas;
        TablaSueltos sueltos;
    };
    QPainter& pintor_;
    DestinoTextos* destino_;
    std::vector<quint32> glifos_;     // the glyphs and places of the last table text
    std::vector<QPointF> posiciones_;
    std::vector<Una> fuentes_;
    int actual_ = -1;
};

PintorReporte::PintorReporte(QPainter& pintor, DestinoTextos* destino)
    : pintor_(pintor), fuentes_(std::make_unique<Fuentes>(pintor, destino)) {}

PintorReporte::~PintorReporte() = default;

void PintorReporte::Pinto(const PaginaReporte& pagina) {
    QPainter& pintor = pintor_;
    Fuentes& fuentes = *fuentes_;
    fuentes.Olvido();
    const double fx = pintor.device()->logicalDpiX() / 25.4;
    const double fy = pintor.device()->logicalDpiY() / 25.4;
    auto rect = [fx, fy](const QRectF& r) { return QRectF(r.x() * fx, r.y() * fy, r.width() * fx, r.height() * fy); };
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    for (const TrazoReporte& t : pagina.trazos) {
        QPen pluma(Qt::black);
        pluma.setWidthF(std::max(0.05, t.grosor) * fx);
        switch (t.tipo) {
        case TrazoReporte::Linea:
            pintor.setPen(pluma);
            pintor.drawLine(QPointF(t.caja.left() * fx, t.caja.top() * fy), QPointF(t.caja.right() * fx, t.caja.bottom() * fy));
            break;
        case TrazoReporte::Rectangulo:
            pintor.setPen(t.grosor > 0 ? pluma : QPen(Qt::NoPen));
            pintor.setBrush(t.relleno.isValid() ? QBrush(t.relleno) : QBrush(Qt::NoBrush));
            pintor.drawRect(rect(t.caja));
            pintor.setBrush(Qt::NoBrush);
            break;
        case TrazoReporte::Imagen:
            pintor.drawImage(rect(t.caja), t.imagen);
            break;
        case TrazoReporte::Texto: {
            const QRectF r = rect(t.caja);
            if (t.relleno.isValid()) pintor.fillRect(r, t.relleno);
            if (t.borde) {
                pintor.setPen(pluma);
                pintor.drawRect(r);
            }
            if (t.texto.isEmpty()) break;
            pintor.setPen(Qt::black);
            fuentes.Pongo(t.fuente);
            // A small inner margin keeps texts off the box's border.
            const QRectF dentro = t.borde ? r.adjusted(0.8 * fx, 0, -0.8 * fx, 0) : r;
            int banderas = static_cast<int>(t.alineacion & Qt::AlignHorizontal_Mask);
            // A wrapped text sits at the top of its box unless it asks for another place.
            const int vertical = static_cast<int>(t.alineacion & Qt::AlignVertical_Mask);
            if (t.ajustar) {
                // The layout gave the text a size at which each word fits its
                // box's width; a word that still does not (at the smallest
                // size) is cut with "…" on one line rather than run over the
                // next column.
                bool cabe = true;
                for (const QStringView palabra : QStringView(t.texto).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    cabe = cabe && fuentes.Ancho(palabra.toString()) <= dentro.width() + 0.5;
                if (!cabe) {
                    fuentes.Linea(dentro, banderas | Qt::AlignVCenter | Qt::TextDontClip, fuentes.Cortado(t.texto, dentro.width()));
                    break;
                }
                // The lines below the box (a band's box at the smallest font) still print.
                banderas |= (vertical ? vertical : int(Qt::AlignTop)) | Qt::TextWordWrap | Qt::TextDontClip;
                fuentes.Texto(dentro, banderas, t.texto);
                break;
            }
            banderas |= Qt::AlignVCenter | Qt::TextDontClip;
            if (dentro.width() <= 0 || fuentes.Ancho(t.texto) <= dentro.width() + 0.5) {
                fuentes.Linea(dentro, banderas, t.texto);
            } else if (t.numero) {
                // A number never loses a digit: its font shrinks until it fits.
                FuenteReporte menor = t.fuente;
                const double razon = dentro.width() / fuentes.Ancho(t.texto);
                menor.tamano = std::floor(t.fuente.tamano * razon * 10) / 10;
                for (;;) {
                    fuentes.Pongo(menor);
                    if (menor.tamano <= 2 || fuentes.Ancho(t.texto) <= dentro.width() + 0.5) break;
                    menor.tamano -= 0.1;
                }
                fuentes.Linea(dentro, banderas, t.texto);
            } else {
                // Any other text wider than its box is cut with "…" instead
                // of running over the next column.
                fuentes.Linea(dentro, banderas, fuentes.Cortado(t.texto, dentro.width()));
            }
            break;
        }
        }
    }
    pintor.restore();
}

void PintoPagina(QPainter& pintor, const PaginaReporte& pagina) { PintorReporte(pintor).Pinto(pagina); }

bool PintoReporte(QPagedPaintDevice& dispositivo, int cuantas, const std::function<PaginaReporte(int)>& pagina, QString* error,
                  const AvanceReporte& avance, bool* parado) {
    if (parado) *parado = false;
    QPainter pintor;
    if (!pintor.begin(&dispositivo)) {
        if (error) *error = QStringLiteral("No se pudo iniciar la impresión.");
        return false;
    }
    PintorReporte pintorReporte(pintor);
    for (int i = 0; i < cuantas; ++i) {
        if (avance && !avance(FaseReporte::Escritura, i, cuantas)) {
            if (parado) *parado = true;
            break;
        }
        if (i > 0 && !dispositivo.newPage()) {
            if (error) *error = QStringLiteral("No se pudo iniciar una página nueva.");
            pintor.end();
            return false;
        }
        pintorReporte.Pinto(pagina(i));
    }
    if (avance && !(parado && *parado)) avance(FaseReporte::Escritura, cuantas, cuantas);
    return pintor.end();
}

bool PintoReporte(QPagedPaintDevice& dispositivo, const QVector<PaginaReporte>& paginas, QString* error) {
    return PintoReporte(dispositivo, static_cast<int>(paginas.size()), [&paginas](int i) { return paginas[i]; }, error);
}

QStringList TextosDe(const QVector<PaginaReporte>& paginas) {
    QStringList r;
    for (const PaginaReporte& p : paginas)
        for (const TrazoReporte& t : p.trazos)
            if (t.tipo == TrazoReporte::Texto && !t.texto.isEmpty()) r << t.texto;
    return r;
}

QByteArray HuellaPaginas(int cuantas, const std::function<PaginaReporte(int)>& pagina) {
    QCryptographicHash huella(QCryptographicHash::Sha256);
    QByteArray bytes;
    for (int i = 0; i < cuantas; ++i) {
        const PaginaReporte pg = pagina(i);
        bytes.clear();
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s.setFloatingPointPrecision(QDataStream::DoublePrecision);
        s << i << static_cast<qint64>(pg.trazos.size());
        for (const TrazoReporte& t : pg.trazos) {
            s << static_cast<int>(t.tipo) << t.caja << t.texto << t.fuente.familia << t.fuente.tamano << t.fuente.negrita
              << t.fuente.cursiva << t.fuente.subrayado << static_cast<int>(t.alineacion) << t.ajustar << t.borde << t.numero
              << t.grosor << t.relleno.isValid() << t.relleno.rgba() << t.imagen.size();
            if (!t.imagen.isNull())
                s.writeRawData(reinterpret_cast<const char*>(t.imagen.constBits()), static_cast<int>(t.imagen.sizeInBytes()));
        }
        huella.addData(bytes);
    }
    return huella.result().toHex();
}
