#pragma once
// The saves that the order item editor runs in its reception and production
// modes, and the production register's list and deletion, without widgets.
// Each change runs in one transaction and either all of it is stored or
// nothing; a failure throws ErrorBD after the rollback.
#include "tables/TablaProduccion.h"
#include "tables/TablaRecepciones.h"
#include "core/LineasProducto.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVector>
#include <optional>

// Sentences of the failed saves; each is followed by character 13 and the
// error's description.
inline const QString kFallaDetalleRecepcion = QStringLiteral("No se pudo crear el detalle de recepción. Por favor verifique.");
inline const QString kFallaProduccion = QStringLiteral("No se pudo registrar la producción. Por favor verifique.");

// ---- Sack items of a reception.
struct DetalleGuardado {
    int items = 0;            // items written
    qint64 sacos = 0;         // their sacks: the reception's Unidades
    qint64 producto = 0;      // the reception's Producto: the single item's product, else 0
    QString nombre;           // that product's name, read in the save's transaction (empty when several)
    int filaUnica = 0;        // grid row of the single item (0 when not exactly one)
};
// The reception and its items as the register shows them to the editor;
// fails when the reception is gone.
TablaRecepciones::Recepcion LeoRecepcionSacos(qint64 recepcion);
// Replaces the items of the reception `leída` (as the register read it) by
// the grid rows that hold a product code (Posición = the row number, from 1)
// and sets the reception's Unidades and Producto. Fails when no row holds a
// product, when sacks are not above 0 or kilograms not a weight the scale
// gives (above 0, at most seven whole digits and three decimals), when a
// product no longer exists, and when the stored reception is no longer the
// one read (gone, annulled, weighed in, its items or supplier changed):
// the refusal names the reception and what changed, and nothing is written.
// A stored item the clerk left (FilaPedido::guardada) is written back as
// stored, its quantities unchecked; its product is checked as every row's.
DetalleGuardado ReemplazoDetalleRecepcion(const TablaRecepciones::Recepcion& leida, const QVector<FilaPedido>& filas);

// ---- Production.
struct DatosProduccion {
    qint64 operador = 0;
    qint64 lugar = 0;
    qint64 maquina = 0;
    QVector<FilaPedido> filas;  // every grid row; rows without a product are skipped
};
// Per row a stock entry (main file) and a production record (module file)
// that point at each other, all in one transaction over both files. Each
// row reads the clock for its moments. Returns the records written. Fails,
// writing nothing, when kilograms are not a weight the scale gives, sacks
// are negative (or 0 for a product sold in sacks), or the operator, place,
// machine or a product no longer exists, and when a row repeats, on the
// same day, a production whose stock entry is there without its record (a
// crash kept the entries and lost the records: the start-up check writes
// them), naming that entry.
int EscriboProduccion(const DatosProduccion& d);

// The production register's 22 columns.
namespace ColProd {
enum : int {
    Numero = 0,
    Maquina = 1,
    Producto = 2,
    Entrada = 3,
    Operador = 5,
    Lugar = 6,
    Fecha = 7,
    NombreMaquina = 8,
    NombreOperador = 9,
    NombreLugar = 10,
    NombreProducto = 11,
    Inicio = 12,
    Final = 14,
    Peso = 16,
    Sacos = 17,
    Orden = 18,
    CodigoRegistro = 19,
    Eliminar = 21,
};
constexpr int kColumnas = 22;
}  // namespace ColProd

struct FilaProduccion {
    qint64 codigo = 0;    // the production record's Código
    QStringList celdas;   // the 22 texts
    bool eliminar = false;  // delete mark in column 21
    TablaProduccion::Fila leida;  // the record as listed (código 0: none)
};
// The production records of the period (both ends included), newest first,
// after the productions of the period whose stock entries are there without
// their records: those show "a medias" as their number and code (`código`
// 0), the entry's values, and no delete mark.
QVector<FilaProduccion> ListoProduccion(const QDate& desde, const QDate& hasta);
// The register's row of one record as stored now; nothing when it is gone.
std::optional<FilaProduccion> LeoFilaProduccion(qint64 codigo);

// Deletes the production record and its stock entry in one transaction over
// both files. A record that no longer exists is refused as every record gone
// is (Comparacion::RefusoEliminado). With the main file in
// WAL, where the entry's deletion is committed first, a note committed
// before lets the start-up check delete a record whose entry a crash took.
// With `leída`, the record as the register listed it: the stored record is
// re-read and the deletion refused (Comparacion::RegistroModificado, naming
// the record and what changed, nothing written) when any column the
// register shows changed.
void EliminoProduccion(qint64 codigo, const TablaProduccion::Fila* leida = nullptr);
