#pragma once
// The reception register without widgets: the list of a period, a new
// reception, the data typed or picked into a row, the entry and exit
// weighings with the ticket and the stock entry, the deletion of the newest
// unfinished reception and the annulment. Every change re-reads the reception
// inside its transaction and refuses one that no longer is in the state the
// register showed (ErrorBD, nothing written); a failure rolls everything back.
#include "platform/numeros/Numeros.h"
#include "platform/numeros/ValoresCaja.h"
#include "tables/TablaRecepciones.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>


// The 34 columns of the register's grid.
namespace ColRecep {
enum : int {
    Numero = 0,        // "Num": Recepciones.Número, plain digits
    Proveedor = 1,     // supplier Código (hidden)
    Producto = 2,      // product Código (hidden); "0" with several sack items
    Entrada = 3,       // Recepciones.Entrada (hidden)
    Romana = 4,        // ticket number "00000000", or "Varios"
    Chofer = 5,        // driver Código (hidden)
    Vehiculo = 6,      // vehicle Código (hidden)
    Fecha = 7,         // day of the reception, "dd/MM/yyyy"
    NombreProveedor = 8,
    NombreChofer = 9,
    Placas = 10,
    NombreProducto = 11,  // or "Varios Items"
    NombreLugar = 12,
    Lugar = 13,        // place Código (hidden)
    PesoExt = 14,      // "P. Ext"
    Guia = 18,
    CodigoRegistro = 19,       // Recepciones.Código (hidden): the key of every operation
    Ticket = 20,       // Código of the reception's ticket (hidden), 0 = none
    Llegada = 22,      // entry time "hh:mm"; empty: not weighed in
    EntraKg = 23,
    Salida = 24,       // exit time "hh:mm"; empty: not weighed out
    SaleKg = 25,
    Peso = 26,         // entry minus exit
    Unidades = 27,
    Reimprimir = 29,   // reprint picture
    Estado = 30,       // "Activo" / "Anulado"
    HoraLlegada = 31,  // entry time of day "hh:mm:ss" (hidden)
    HoraSalida = 32,   // exit time of day (hidden)
    Eliminar = 33,     // delete picture, row 1 only
};
constexpr int kColumnas = 34;
}  // namespace ColRecep

namespace MensajeRecepcion {
inline const QString VariosItems = QStringLiteral("Varios Items");
inline const QString Varios = QStringLiteral("Varios");
inline const QString Activo = QStringLiteral("Activo");
inline const QString Anulado = QStringLiteral("Anulado");
// Followed by character 13 and the error's description.
inline const QString FallaGuardado = QStringLiteral("Ocurrió un error guardando el registro. Por favor revise:");
inline const QString SinPermisoEliminar =
    QStringLiteral("No tiene permiso para eliminar la recepción. Por favor consulte con el Administrador del sistema.");
inline const QString PreguntaEliminar = QStringLiteral("¿Está seguro de querer eliminar el registro?");
inline const QString SoloUltimo = QStringLiteral("Solo puede eliminar el ultimo registro creado.");
inline const QString YaAnulado = QStringLiteral("El registro seleccionado ya está anulado.");
QString PreguntaAnular(const QString& romana);
// The refusal of a change that the reception's state as stored no longer
// allows, worded as every refusal of a record another station changed:
// "La recepción 194 fue modificada desde otra estación: cambió su pesada de
// entrada. No se guardó nada." `qué` names what stands in the way.
QString Cambiada(const TablaRecepciones::FilaRecepcion& r, const QString& que);
inline const QString kAnulacion = QStringLiteral("su anulación");
inline const QString kTipo = QStringLiteral("su tipo");
inline const QString kPesadaEntrada = QStringLiteral("su pesada de entrada");
inline const QString kPesadaSalida = QStringLiteral("su pesada de salida");
// The reception a refusal names when it is gone, for
// Comparacion::RefusoEliminado ("La recepción 194 ya no existe: fue
// eliminada desde otra estación. No se guardó nada."); `número` 0 when only
// its key is known ("La recepción ya no existe: ...").
Comparacion::Registro Eliminada(qint64 numero);
}  // namespace MensajeRecepcion

// A change refused, nothing written, because the reception as stored is no
// longer in a state that allows it: its description is the whole refusal
// (MensajeRecepcion::Cambiada), told as it is. A reception gone is refused
// as every record gone is (Comparacion::RefusoEliminado).
class RecepcionCambiada : public ErrorBD {
public:
    using ErrorBD::ErrorBD;
};

// Times of a stored moment as the register writes them.
QString HoraMinutos(const QDateTime& m);   // "hh:mm"
QString HoraCompleta(const QDateTime& m);  // "hh:mm:ss", the long time format
QString HoraMinutos(const QTime& t);
QString HoraCompleta(const QTime& t);
// The time of day of a stored moment: a day in a shape DiaGuardado reads
// followed by " hh:mm:ss" or "Thh:mm:ss", a day alone (midnight), or a count
// of days whose fraction is the time (DiasContados); none for
// any other text, which a register's cell shows as stored.
std::optional<QTime> HoraGuardada(const QString& momento);
// A register's time cell of a stored moment: "hh:mm:ss" (or "hh:mm" without
// `segundos`), the stored text when it holds no time, empty when empty.
QString CeldaHora(const QString& momento, bool segundos);

// ---- The list.
struct FilaRegistro {
    QStringList celdas;        // the 34 texts
    bool reimprimir = false;   // reprint picture in column 29
    qint64 codigo = 0;         // Recepciones.Código, the key every operation takes
    TablaRecepciones::FilaRecepcion leida;  // the row as listed: what the register's writes compare with
    // What the row names as listed: the names of what the reception points
    // to ("Varios Items" for several sack items) and its ticket's number
    // (0: none shown).
    QString nombreProveedor, nombreChofer, placas, nombreProducto, nombreLugar;
    qint64 romana = 0;
    // The tickets a sacks exit wrote, one per item, in the order written
    // (the reception keeps no ticket of its own): its print mark prints
    // each. One alone is also shown in the Romana and Ticket cells.
    QVector<qint64> ticketsSalida;
};
// The receptions of the period for a register mode (1 to 3: that type, not
// annulled; 4: every type with a ticket, annulled ones included), newest
// first, with their names looked up. Both ends of the period are included.
QVector<FilaRegistro> ListoRecepciones(int funcion, const QDate& desde, const QDate& hasta);
// The row of one reception as that register lists it, as stored now,
// whatever its type and annulment; nothing when it is gone.
std::optional<FilaRegistro> LeoFilaRegistro(int funcion, qint64 recepcion, const QDate& desde, const QDate& hasta);
// Whether a row's first weighing, product, vehicle, driver or supplier is
// missing: the newest such row carries the delete picture.
bool FilaIncompleta(const FilaRegistro& fila);

// ---- A new reception.
struct RecepcionCreada {
    qint64 codigo = 0;
    qint64 numero = 0;
    TablaRecepciones::FilaRecepcion leida;  // the new row as written
};
// The next reception number and its empty row, in one transaction. The
// register's modes 1 to 3 are the reception types; any other fails.
RecepcionCreada CreoRecepcion(int tipo);
// The cells of the row that "+" puts at the top of the list.
QStringList CeldasNuevaRecepcion(const RecepcionCreada& r, const QDate& hoy);

// ---- Data entry. Each refuses (ErrorBD) a reception that is gone, annulled,
// or whose state no longer allows the change, and a picked code (supplier,
// driver, vehicle, place, product) that no longer exists.
// Every write of the register takes, in `leída`, the row as the register
// shows it: the write re-reads the row inside its transaction and refuses
// (Comparacion::RegistroModificado, naming the reception and what changed,
// nothing written) when something the write shows or depends on changed;
// when it writes, `leída` becomes the row as written. Without it (nullptr)
// the row as stored stands for it.
using FilaLeida = TablaRecepciones::FilaRecepcion;
enum class CampoRecepcion { Proveedor, Chofer, Vehiculo, Lugar };
// Supplier, driver and vehicle only before the entry weighing; the place
// until the exit weighing, while it is empty, or with PuedeModificarUbicación.
void FijoCampoRecepcion(qint64 recepcion, CampoRecepcion campo, qint64 codigo, FilaLeida* leida = nullptr);
// The material of a bulk reception, and of its tickets, in one transaction:
// before the entry weighing, or with PuedeCambiarMaterialRecep.
void CambioMaterial(qint64 recepcion, qint64 producto, FilaLeida* leida = nullptr);
// The "P. Ext" box: whole kilograms as another scale gives them, at most
// seven digits, no sign.
ReglaCaja CajaPesoExterno();
// "P. Ext" as the list and its box show the stored PesoExt: a number whole,
// "," before its decimals, no thousands dots ("11373,5", never rounded nor
// with an exponent); a text as stored; an empty field (NULL, a blank text)
// as "0".
QString TextoPesoExterno(const QVariant& guardado);
// A code or count of a register's row as stored (the lists show a whole
// number stored as such by its digits): NULL as "0" (none, as a new row
// shows), a code's number as its plain digits, a count's with "," before its
// decimals, never rounded nor with an exponent; a text as stored.
QString TextoGuardado(const QVariant& guardado, ClaseValor clase);
// Whether the reception shows no external weight ("0"): after the exit
// weighing only such a one takes a weight without PuedeModificarUbicación.
bool SinPesoExterno(const QVariant& guardado);
// The external weight in whole kilograms (0: none; refused outside the box's
// range) and the transport guide: until the exit weighing, while unset, or
// with PuedeModificarUbicación.
void FijoPesoExterno(qint64 recepcion, qint64 kilos, FilaLeida* leida = nullptr);
void FijoGuia(qint64 recepcion, const QString& texto, FilaLeida* leida = nullptr);

// The sack items of a reception, in the order read, with their product's
// code and name when the product exists.
struct ItemRecepcion {
    qint64 codigo = 0;
    qint64 producto = 0;
    qint64 sacos = 0;
    double kilos = 0;
    bool hallado = false;
    QString codProd;
    QString nombre;
    QString tamanoLote;
    TablaPedidoClienteDetalle::Valores guardada;  // Producto, Cantidad and CantidadDecimal as stored
};
// An item as the reception's table reads it (without the lot size).
ItemRecepcion ItemDe(const TablaRecepciones::ItemNombrado& f);
QVector<ItemRecepcion> LeoItemsRecepcion(qint64 recepcion);
// The reception as the sacks editor compares with it and its items as
// LeoItemsRecepcion lists them, read in one state of both files; nothing
// when the reception is gone.
struct RecepcionConItems {
    TablaRecepciones::Recepcion recepcion;
    QVector<ItemRecepcion> items;
};
std::optional<RecepcionConItems> LeoRecepcionConItems(qint64 recepcion);

// ---- Weighings.
// The entry weight and moment. Refused when the reception is gone, annulled
// or already weighed in, and when the weight is not one the scale gives.
void GuardoPesoEntrada(qint64 recepcion, double peso, const QDateTime& momento, FilaLeida* leida = nullptr);

struct SalidaRecepcion {
    qint64 ticket = 0;   // the ticket's Código
    qint64 numero = 0;   // its Número (general series)
    double neto = 0;     // the kilograms booked as the stock entry
};
// The exit weighing of a raw-material or bulk reception: the general ticket
// counter, the ticket, the reception's exit and the stock entry, in one
// transaction over both files. Refused when the reception is gone, annulled,
// of sacks, not weighed in or already weighed out, and when the exit or the
// stored entry weight is not one the scale gives.
SalidaRecepcion CompletoRecepcion(qint64 recepcion, double pesoSalida, const QDateTime& momento, FilaLeida* leida = nullptr);
// The stock kilograms of a weighing: the whole difference, halves to even.
double KilosNetos(double entrada, double salida);

// ---- Deletion and annulment.
enum class Eliminacion { Hecha, NoEsUltima };
// Deletes the newest reception with its items, annuls its tickets and steps
// the reception counter back. NoEsÚltima when a newer reception was created.
// Refused when the reception is gone, annulled or already weighed out (its
// ticket and stock entry would stay behind).
Eliminacion EliminoRecepcionGuardada(qint64 recepcion, const FilaLeida* leida = nullptr);

enum class Anulacion { Hecha, YaAnulada };
// Marks the reception and its tickets annulled and zeroes the stock entries
// of its tickets (the reception entries, never production entries), in one
// transaction over both files.
Anulacion AnuloRecepcionGuardada(qint64 recepcion, FilaLeida* leida = nullptr);

// ---- One reception.
// The reception's row as stored now, for the register's copy; refused
// (ErrorBD) when it is gone.
FilaLeida LeoFilaRecepcion(qint64 recepcion);
