#pragma once
// The scale monitor without widgets: the rows of its ticket list (texts,
// pictures, colour, hidden by the search word), the widths of its columns
// for a window width, and the data cards of a listed ticket.
#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The columns of the ticket list (37, numbered 0 to 36).
namespace ColMonitor {
enum {
    CodigoRegistro = 0,
    ClaseEmpresa = 1,  // "1" when column 11 shows a client, "2" a supplier (hidden)
    Fecha = 5,
    Ticket = 7,
    Clase = 9,
    CodigoEmpresa = 10,
    Empresa = 11,
    CodigoChofer = 12,
    Chofer = 13,
    CodigoVehiculo = 14,
    Vehiculo = 15,
    CodigoProducto = 16,
    Producto = 17,
    Inicial = 19,
    Final = 21,
    Neto = 23,
    CodigoDocumento = 24,
    Documento = 25,
    Guia = 26,
    Marca = 27,
    Diferencia = 28,
    Factura = 32,
    Venta = 33,
    VentaSecundaria = 34,
    Modelo = 35,
    Local = 36,
};
constexpr int kColumnas = 37;
}  // namespace ColMonitor

// Pictures of the list, by their number in the window's image list.
namespace ImagenMonitor {
enum {
    Encontrado = 1,     // a party, driver, vehicle or product was found
    Documento = 2,      // a general-series ticket; an order or reception; an invoice
    Recepcion = 3,      // the truck left lighter than it came
    Despacho = 4,       // the truck left heavier than it came
    DiferenciaMayor = 5,  // the order's weight difference exceeds 30 kg
    RecepcionDiferencia = 6,
    DespachoDiferencia = 7,
    TicketLocal = 8,
    PesoDespacho = 9,
    PesoRecepcion = 10,
};
}

// Row colours (BGR numbers).
constexpr qint64 kColorDespacho = 0xD9FFFF;
constexpr qint64 kColorRecepcion = 0xCFFFE9;
constexpr qint64 kColorAnulado = 0xA09FE9;

// The text the search box shows while no word is typed.
inline const QString kBuscarMonitor = QStringLiteral("Buscar...");

struct FiltroMonitor {
    QDate desde;
    QDate hasta;
    bool local = false;  // "Local" ticked: both series; otherwise the general one
    QString palabra;     // the search word; empty or "Buscar..." for none
};

// The picture number of each column of a row; 0: none.
struct ImagenesMonitor {
    std::array<int, ColMonitor::kColumnas> numeros{};
    int value(int columna) const { return numeros[size_t(columna)]; }
    bool contains(int columna) const { return numeros[size_t(columna)] != 0; }
    int& operator[](int columna) { return numeros[size_t(columna)]; }
};

struct FilaMonitor {
    QStringList textos;          // one per column
    ImagenesMonitor imagenes;    // column -> picture number
    qint64 color = -1;           // -1: the grid's own colour
    bool oculta = false;         // the search word is not in it
};

// The tickets of the period with an exit weight, newest first. Throws ErrorBD.
QVector<FilaMonitor> FilasMonitor(const FiltroMonitor& filtro);

// The heads of row 0 and the initial widths (twips).
const QStringList& EncabezadosMonitor();
const QVector<int>& AnchosMonitor();

// Layout of a window `ancho` twips wide whose grid is `anchoGrilla` wide:
// the widths of every column, from the initial ones, with the main columns
// stretched and the guide, difference and invoice columns shown on wide windows.
QVector<int> AnchosAjustados(int ancho, int anchoGrilla);
// The window's smallest size (twips).
constexpr int kAnchoMinimoMonitor = 15225;
constexpr int kAltoMinimoMonitor = 10500;

// A data card: its caption and its rows of label and value.
struct FichaMonitor {
    QString titulo;
    QVector<QPair<QString, QString>> filas;
    QString foto;  // picture file of a product, when it has one
};

// The card of the clicked column (11, 13, 15, 17, 19, 21 or 27) of a listed
// row; `tipoParte` 1 client, 2 supplier (column 11). Throws ErrorBD.
FichaMonitor FichaDe(int columna, int tipoParte, const QStringList& fila);

// Whole minutes between two moments, each cut to the minute.
qint64 MinutosEntre(const QDateTime& desde, const QDateTime& hasta);
