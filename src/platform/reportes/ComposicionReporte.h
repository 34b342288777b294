#pragma once
// Lays a template's bands out over the rows of a run and paints its pages
// with QPainter on any paged device (printer, preview, PDF). The layout is
// two steps: a cheap pass over every row places the bands and finds the page
// breaks (so the page count is known), and each page's texts are made only
// when that page is shown, printed or written.
#include "platform/reportes/PlantillaReporte.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSqlRecord>
#include <QVector>

#include <functional>
#include <vector>
#include <memory>

class QPainter;
class QPagedPaintDevice;
class QTextLayout;
class QRawFont;

// The smallest font, in points, that a wrapped text of a band ("ajustar")
// goes down to when its box cannot hold its lines at the template's font.
constexpr double kLetraMinimaAjuste = 6.5;
// The smallest font a wrapped text goes down to when a word of it (a long
// reference) is wider than its box: below it the text is cut with "…".
constexpr double kLetraMinimaCifras = 2;
// The font size at which each word of a text wrapped at a width (mm) fits
// that width: the font's own, or smaller down to kLetraMínimaCifras.
double TamanoAncho(const QString& texto, const FuenteReporte& fuente, double ancho);
// The font size at which a text wrapped at a box's width (mm) fits the box:
// the font's own, or smaller in quarter points down to kLetraMínimaAjuste
// (returned when even that does not fit); below it only as far as
// TamañoAncho goes for a word wider than the box. A band's boxes do not
// grow, so a long name, address or description wraps and, if need be, shrinks.
double TamanoAjustado(const QString& texto, const FuenteReporte& fuente, const QSizeF& caja);
// The texts this thread measured for those sizes (a name is measured once
// per font and width, and the next run finds it measured) are the rows' own,
// read among the rows a run frees: each would keep its page of memory. They
// are copied into blocks of their own when a run's memory goes back
// (ReubicoMedidasTextos), and forgotten by a thread that ends.
void ReubicoMedidasTextos();
void OlvidoMedidasTextos();

// One thing drawn on a page; positions in mm from the paper's top left corner.
struct TrazoReporte {
    enum Tipo { Texto, Linea, Rectangulo, Imagen } tipo = Texto;
    QRectF caja;
    QString texto;
    FuenteReporte fuente;
    Qt::Alignment alineacion = Qt::AlignLeft;
    bool ajustar = false;
    bool borde = false;
    // A number: never cut; its font shrinks when it does not fit its box.
    bool numero = false;
    double grosor = 0.25;
    QColor relleno;
    QImage imagen;  // Imagen: stretched over `caja`
};

struct PaginaReporte {
    QVector<TrazoReporte> trazos;
};

// The phases of a run, as its progress tells them.
enum class FaseReporte { Lectura, Composicion, Pintura, Escritura };
// Told how far a phase has come (hechos of total; total 0 when not known).
// Returning false asks the run to stop (printing and PDF stop between pages).
using AvanceReporte = std::function<bool(FaseReporte fase, int hechos, int total)>;

// The rows of a run: the columns it read, each cell held as its kind and
// four or eight bytes (a record or a QVariant per cell costs many times the
// values it holds). An integer or a real is held in place; a text that repeats is
// the number of its value among its column's values, where the reading puts
// each distinct text once; a text that does not repeat (a document number)
// keeps its bytes as read, made a QString only when shown, or, made of
// figures alone ("00012345"), is held in place as its number and its length.
class FilasReporte {
public:
    enum class Clase : quint8 { Nulo, Entero, Real, Valor, Bytes, Cifras };

    void FijoColumnas(const QStringList& nombres);
    const QStringList& Columnas() const { return nombres_; }
    // Adds a row; `valores` has one value per column (moved from).
    void Agrego(QVariant* valores);
    // Adds a row of Null cells (Null as a text column's, as SQL reads it),
    // to be set by the calls below, which set the last row.
    void NuevaFila();
    void FijoEntero(int columna, qint64 valor);
    void FijoReal(int columna, double valor);
    // A value already among the column's values (its number).
    void FijoValor(int columna, int numero);
    // A text held as its UTF-8 bytes (or in place when made of figures alone).
    void FijoBytes(int columna, QByteArrayView utf8);
    // Adds a value to a column's values and returns its number.
    int NuevoValor(int columna, QVariant valor);
    // Puts the rows in the order given: `orden[i]` is the row that becomes
    // row i. Only the order is kept; the values stay where they were read.
    void Reordeno(std::vector<int> orden);
    int size() const { return filas_; }
    bool isEmpty() const { return filas_ == 0; }
    // A column's position (letter case ignored); -1 when the run did not read it.
    int Columna(const QString& campo) const;
    QVariant Valor(int fila, int columna) const;
    QVariant Valor(int fila, const QString& campo) const;
    // A cell as held: its kind and its integer, its real, its value's
    // number or its bytes.
    Clase ClaseDe(int fila, int columna) const;
    qint64 Entero(int fila, int columna) const;
    double Real(int fila, int columna) const;
    int NumeroValor(int fila, int columna) const;  // -1 unless Clase::Valor
    QByteArrayView Bytes(int fila, int columna) const;  // empty unless Clase::Bytes
    // A column's values by number, and how many it holds.
    const QVariant& ValorGuardado(int columna, int numero) const;
    int Valores(int columna) const;
    // A row as a record (for checks and the test sink).
    QSqlRecord Registro(int fila) const;

private:
    // Rows in blocks of a fixed count, each block made once at its full
    // size: a long run grows without copying what it already read. A block
    // holds its cells column by column: each cell's kind, and its datum in
    // four bytes while every datum of the column in that block fits them
    // (a text's number, the place of its bytes, most integers), else eight
    // (a real): most cells take five bytes instead of nine, so a year's
    // rows touch fewer pages of memory.
    static constexpr int kFilasBloque = 4096;
    static constexpr int kCifras = 15;  // the most figures a text held in place has
    struct DatosBloque {
        std::unique_ptr<qint32[]> estrechos;
        std::unique_ptr<qint64[]> anchos;  // once a datum does not fit four bytes
    };
    struct Bloque {
        std::unique_ptr<Clase[]> clases;  // kFilasBloque per column, column after column
        std::unique_ptr<DatosBloque[]> datos;  // one per column, made at its first cell that is not Null
    };
    // The texts a column keeps as bytes, each after its length, in chunks
    // that double in size up to a bound and are never moved.
    struct ColumnaFilas {
        QList<QVariant> valores;
        std::vector<std::unique_ptr<char[]>> trozos;
        size_t tamano = 0;  // of the last chunk
        size_t usado = 0;   // of the last chunk
        bool ancha = false;  // the last block needed eight bytes: the next starts so
        // The column's cells in the last block (its data once made).
        Clase* clases = nullptr;
        qint32* estrechos = nullptr;
        qint64* anchos = nullptr;
    };
    // The place where a row read is held.
    size_t Lugar(int fila) const { return static_cast<size_t>(orden_.empty() ? fila : orden_[static_cast<size_t>(fila)]); }
    bool Dentro(int fila, int columna) const { return fila >= 0 && fila < filas_ && columna >= 0 && columna < nombres_.size(); }
    qint64 Dato(size_t lugar, int columna) const;
    void Fijo(int columna, Clase clase, qint64 dato);
    void FijoAncho(int columna, size_t fila, qint64 dato);
    QStringList nombres_;
    std::vector<Bloque> bloques_;
    std::vector<ColumnaFilas> columnas_;
    std::vector<int> orden_;  // empty: the order read
    int filas_ = 0;
};

// What a run shows: the rows read when it started and the formula values.
struct DatosReporte {
    FilasReporte filas;
    QHash<QString, QString> formulas;
    // The company heading of the program folder, by mark name ("Empresa", "RIF", ...).
    QHash<QString, QString> empresa;
    QDateTime momento;  // printed by {#Fecha} and {#Hora}
};

// A band as the layout placed it on a page (for checks): which of the
// template's bands (null for the detail and its column titles), the row
// whose fields it shows, the rows its sums cover, and its place in mm from
// the paper's top.
struct BandaColocada {
    enum Clase { Banda, Detalle, Titulos, EncabezadoPagina, PiePagina } clase = Banda;
    const BandaReporte* banda = nullptr;
    int fila = -1;
    int desde = 0;
    int hasta = 0;
    double y = 0;
    double alto = 0;
};

// The layout of a run: placed once over every row (the cheap pass), each
// page's texts made on request. The template and rows must outlive it.
class ComposicionReporte {
public:
    // `avance`, when given, is told of the rows placed (FaseReporte::Composición).
    ComposicionReporte(const PlantillaReporte& plantilla, const DatosReporte& datos, const AvanceReporte& avance = {});
    ~ComposicionReporte();
    ComposicionReporte(const ComposicionReporte&) = delete;
    ComposicionReporte& operator=(const ComposicionReporte&) = delete;

    // Always at least one page (a run without rows shows its headers and
    // footers with empty fields).
    int Paginas() const;
    // The page at 0-based `i`, made now (from any thread, several at once).
    PaginaReporte Pagina(int i) const;
    // The bands placed on the page at `i`, from its top (its footer last).
    QVector<BandaColocada> Bandas(int i) const;

private:
    class Compositor;
    std::unique_ptr<Compositor> c_;
};

// Every page of a run at once (for small runs and checks).
QVector<PaginaReporte> CompongoReporte(const PlantillaReporte& plantilla, const DatosReporte& datos);

// Paints one page on a painter whose origin is the paper's corner.
void PintoPagina(QPainter& pintor, const PaginaReporte& pagina);

// A device that takes a report's texts whole (the PDF writer): instead of
// drawing them through the painter, PintorReporte hands it each one-line
// text as laid out, and each wrapped text, so the device keeps what it made
// of a text that repeats.
class DestinoTextos {
public:
    virtual ~DestinoTextos() = default;
    // The first line of `capa` drawn with its top left corner at `origen`
    // (device pixels), as QTextLine::draw draws it. `guardado` is kept with
    // the layout for the device's own use.
    virtual void Linea(QPainter& pintor, const QTextLayout& capa, const QPointF& origen, std::shared_ptr<void>& guardado) = 0;
    // A text whose characters stand one for one for the glyphs of `cruda`
    // placed at `posiciones` (as a layout places them) from `origen`, the
    // line's top left corner.
    virtual void Glifos(QPainter& pintor, const QRawFont& cruda, const quint32* glifos, const QPointF* posiciones,
                        const QString& texto, const QPointF& origen) = 0;
    // A text as QPainter::drawText(caja, banderas, texto) draws it.
    virtual void Texto(QPainter& pintor, const QRectF& caja, int banderas, const QString& texto) = 0;
};

// The painting of a series of pages on one painter: fonts, text widths and
// the layout of repeated texts are worked out once and kept between pages.
class PintorReporte {
public:
    explicit PintorReporte(QPainter& pintor, DestinoTextos* destino = nullptr);
    ~PintorReporte();
    PintorReporte(const PintorReporte&) = delete;
    PintorReporte& operator=(const PintorReporte&) = delete;
    void Pinto(const PaginaReporte& pagina);

private:
    class Fuentes;
    QPainter& pintor_;
    std::unique_ptr<Fuentes> fuentes_;
};

// Paints `cuántas` pages on a paged device (a new page between two), each
// made by `página` only when its turn comes, so a long run never holds its
// pages. `avance` is told of each page written (FaseReporte::Escritura) and
// stops the run when it returns false (`*parado` then true). Returns false
// with a description when the device cannot be painted.
bool PintoReporte(QPagedPaintDevice& dispositivo, int cuantas, const std::function<PaginaReporte(int)>& pagina,
                  QString* error = nullptr, const AvanceReporte& avance = {}, bool* parado = nullptr);
// Paints every page of a list.
bool PintoReporte(QPagedPaintDevice& dispositivo, const QVector<PaginaReporte>& paginas, QString* error = nullptr);

// The texts of every page, in drawing order (for checks without a printer).
QStringList TextosDe(const QVector<PaginaReporte>& paginas);

// A digest (SHA-256, in hex) of `cuántas` pages, each made by `página`:
// every thing drawn with its kind, box, text, font, alignment, marks, line
// and fill, exactly, so two runs that draw the same pages give the same
// digest and any other difference gives another (for checks).
QByteArray HuellaPaginas(int cuantas, const std::function<PaginaReporte(int)>& pagina);
