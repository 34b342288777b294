#pragma once
// A report template: a JSON text file in the program folder under the name
// the program runs (e.g. "repmodpedidospedido.rpt"). It names its data source
// and lays its bands out; it holds no code and no SQL. Measures are in
// millimetres; a band's elements are placed from the band's top left corner.
//
//   {
//     "origen":  {"base": "módulo", "tabla": "UsosMúltiples", "orden": ["Cuenta"]},
//     "página":  {"tamaño": "carta", "orientación": "vertical",
//                 "márgenes": {"izquierdo": 15, "derecho": 15, "superior": 12, "inferior": 12}},
//     "fuente":  {"familia": "DejaVu Sans", "tamaño": 9},
//     "fórmulas": {"FormulaNombreUsuario": ""},
//     "encabezadoReporte": BANDA, "encabezadoPágina": BANDA,
//     "grupos":  [{"campo": "Código", "encabezado": BANDA, "pie": BANDA}],
//     "detalle": {"alto": 6, "x": 0, "columnas": [COLUMNA...], "elementos": [ELEMENTO...],
//                 "títulos": {"alto": 7, "fuente": {...}, "línea": true}},
//     "pieReporte": BANDA, "piePágina": BANDA
//   }
//   BANDA    = {"alto": 20, "elementos": [ELEMENTO...]}
//   ELEMENTO = {"tipo": "texto"|"campo"|"suma"|"promedio"|"cuenta"|"línea"|"rectángulo"|"imagen",
//               "x", "y", "ancho", "alto", "texto", "campo", "formato",
//               "archivo": the name of a picture file beside the template (PNG, JPEG...), for "imagen",
//               "alineación": "izquierda"|"centro"|"derecha", "fuente": {...},
//               "mostrarSi": campo, "ocultarSi": campo, "borde": bool, "ajustar": bool,
//               "grosor": mm, "relleno": "#rrggbb"}
//   COLUMNA  = {"título", "campo", "ancho", "formato", "alineación", "mostrarSi", "ocultarSi", "ajustar"}
//              (a column without "campo" only gives its title; detail elements fill it;
//              with "ajustar" a long text wraps and its row grows to hold it, the
//              detail elements on the row's lower edge moving down with it)
//
// Bases: "principal", "módulo", "auditoría", "temporal". A "texto" may hold
// {Campo} (the field of the band's row), {@Nombre} (a formula value),
// {#Página}, {#Páginas}, {#Fecha}, {#Hora} and the company heading
// {#Empresa}, {#RIF}, {#Actividad}, {#Dirección}, {#Teléfono}, read from the
// heading file of the program folder (kArchivoEmpresa, MotorReportes.h) so
// that a plant writes its name and address once for every template.
// Formats: "#,##0.00", "#,##0" (the plant's number format: "0" decimals
// always shown, "#" decimals only when they are not zero, so "#,##0.###"
// prints 15.499,5 and 15.500 and "#,##0.00#" prints 2,37 and 1,085),
// "00000000" (zero padded, "-" kept in front), date and time patterns
// ("dd/MM/yyyy", "HH:mm").
// Groups sort the rows by their fields before "orden"; texts sort in the
// program's Spanish order (Á with A, Ñ after N, case ignored). A group footer's
// "suma", "promedio" and "cuenta" cover the group, the report bands cover every
// row, the page bands the rows of the page. A group's heading goes on the page
// of its first row, its footer on the page of its last and the report footer
// on the page of the last row: where the page foot leaves no room for the
// footers that close on a row, the row goes over with them.
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <stdexcept>

// A template that cannot be read or is not valid.
class ErrorPlantilla : public std::runtime_error {
public:
    ErrorPlantilla(int numero, const QString& descripcion)
        : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}
    int Numero() const { return numero_; }
    const QString& Descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

struct FuenteReporte {
    QString familia = QStringLiteral("DejaVu Sans");
    double tamano = 9;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool operator==(const FuenteReporte&) const = default;
};

enum class TipoElemento { Texto, Campo, Suma, Promedio, Cuenta, Linea, Rectangulo, Imagen };

struct ElementoReporte {
    TipoElemento tipo = TipoElemento::Texto;
    QRectF caja;  // mm, from the band's top left corner
    QString texto;
    QString campo;
    QString formato;
    Qt::Alignment alineacion = Qt::AlignLeft;
    FuenteReporte fuente;
    QString mostrarSi;
    QString ocultarSi;
    bool borde = false;
    bool ajustar = false;
    double grosor = 0.25;
    QColor relleno;
    QImage imagen;  // "imagen": read when the template is read
};

struct BandaReporte {
    bool existe = false;
    double alto = 0;
    QVector<ElementoReporte> elementos;
};

struct ColumnaReporte {
    QString titulo;
    QString campo;
    double x = 0;
    double ancho = 20;
    QString formato;
    Qt::Alignment alineacion = Qt::AlignLeft;
    QString mostrarSi;
    QString ocultarSi;
    bool ajustar = false;
};

struct DetalleReporte {
    bool existe = false;
    double alto = 5;
    QVector<ColumnaReporte> columnas;
    QVector<ElementoReporte> elementos;
    FuenteReporte fuente;
    bool titulos = false;
    double altoTitulos = 6;
    FuenteReporte fuenteTitulos;
    bool lineaTitulos = true;
};

struct GrupoReporte {
    QString campo;
    BandaReporte encabezado;
    BandaReporte pie;
};

struct PlantillaReporte {
    QString ruta;
    QString base;   // "principal", "módulo", "auditoría" or "temporal"
    QString tabla;
    QStringList orden;
    QPageSize tamano = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    QMarginsF margenes = QMarginsF(15, 12, 15, 12);  // mm: left, top, right, bottom
    FuenteReporte fuente;
    QStringList formulas;         // declared formula names, in their order
    QStringList valoresFormulas;  // their default values
    BandaReporte encabezadoReporte;
    BandaReporte encabezadoPagina;
    QVector<GrupoReporte> grupos;
    DetalleReporte detalle;
    BandaReporte pieReporte;
    BandaReporte piePagina;

    // Page size in mm with the orientation applied.
    QSizeF Papel() const;
    // Every field the template names (to check them against its source).
    QStringList Campos() const;
};

// Reads a template file. Throws ErrorPlantilla: kPlantillaNoEncontrada when
// the file cannot be read, kPlantillaInválida with what is wrong otherwise.
PlantillaReporte CargoPlantilla(const QString& ruta);
// The same from the text itself (ruta only names it in messages).
PlantillaReporte LeoPlantilla(const QByteArray& texto, const QString& ruta);

// A "{...}" mark of a text element: a field ({Campo} or {Campo:formato}),
// a formula value ({@Nombre}) or a special ({#Página}, {#Páginas}, {#Fecha}, {#Hora}).
struct MarcaTexto {
    QChar clase;  // null for a field, '@' formula, '#' special
    QString nombre;
    QString formato;
    int inicio = 0;  // position of "{" and one past "}"
    int fin = 0;
};
QVector<MarcaTexto> MarcasDe(const QString& texto);
// The names of the company-heading marks ({#Empresa} ...).
const QStringList& MarcasEmpresa();

// Whether a format is one the engine knows ("" included).
bool FormatoValido(const QString& formato);
// A value as the format shows it; a Null value is the empty text, a text
// that is not a number or a date is shown as it is.
QString FormateoValor(const QVariant& valor, const QString& formato);

// Failure numbers of the report engine.
namespace FallaReporte {
constexpr int kPlantillaNoEncontrada = 20504;
constexpr int kFormulaDesconocida = 20510;
constexpr int kErrorFormula = 20515;
constexpr int kPlantillaInvalida = 20525;
constexpr int kSinImpresora = 20526;
constexpr int kErrorSalida = 20532;
constexpr int kAccionInvalida = 20540;
constexpr int kCancelada = 20545;  // stopped by the user
constexpr int kLecturaRechazada = 20550;  // the caller found the rows read not its run's
constexpr int kErrorDatos = 20599;
}  // namespace FallaReporte
