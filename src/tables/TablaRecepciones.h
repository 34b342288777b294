#pragma once
// The receptions (`Recepciones`) and their sack items (`RecepcionesDetalle`),
// module file: the typed row a window keeps as it read it, and the
// compare-and-set write of the items. Each runs on the caller's connection,
// inside the caller's transaction; `esquema` names the module file on that
// connection ("main" on its own connection, kEsquemaMódulo on the joint one).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace TablaRecepciones {

// One sack item: product, sacks and kilograms in grams.
struct Ítem {
    qint64 producto = 0;
    qint64 sacos = 0;
    qint64 gramos = 0;
    friend bool operator==(const Ítem&, const Ítem&) = default;
};

// A reception as a window shows it, with its items in stored order.
struct Recepción {
    qint64 código = 0;
    qint64 número = 0;
    qint64 proveedor = 0;
    bool anulada = false;
    bool pesadaEntrada = false;  // FechaInicial holds a moment
    bool pesadaSalida = false;   // FechaFinal holds a moment
    QVector<Ítem> ítems;
    // Its sack items can still be replaced: not annulled, not weighed in.
    bool SacosEditables() const { return !anulada && !pesadaEntrada; }
};

// Nothing when there is no such reception.
std::optional<Recepción> Leo(QSqlDatabase db, const QString& esquema, qint64 código);

// What differs between the row as a window read it and as it is now, in
// Spanish ("cambiaron sus items", "fue anulada"); empty when nothing does.
QStringList Cambios(const Recepción& leída, const Recepción& ahora);

// The refusal when the stored reception is no longer the one the window
// read: "La recepción 194 fue modificada desde otra estación: cambiaron sus items. …".
QString MensajeModificada(const Recepción& leída, const QStringList& cambios);
QString MensajeEliminada(const Recepción& leída);

// Replaces the items of the reception the window read by `nuevos`
// (Posición = `posiciones`, one per item) and sets its Unidades and
// Producto. Re-reads the whole row first: when it is gone or anything the
// window showed changed, writes nothing and throws ErrorBD naming the
// reception and what changed. Returns the row as written.
Recepción ReemplazoÍtems(QSqlDatabase db, const QString& esquema, const Recepción& leída, const QVector<Ítem>& nuevos,
                         const QVector<int>& posiciones, qint64 unidades, qint64 producto);

}  // namespace TablaRecepciones

// ---- The sacks exit weighing of a reception: its re-reads and writes,
// inside the weighing's transaction.
#include "tables/Comparacion.h"

#include <QDateTime>

namespace TablaRecepciones {

// A reception as the exit weighing reads it: codes as numbers, the entry
// weight in kilograms as stored.
struct FilaPesaje {
    qint64 código = 0;
    qint64 número = 0;
    qint64 tipo = 0;
    bool anulada = false;
    bool pesadaEntrada = false;  // FechaInicial holds a moment
    bool pesadaSalida = false;   // FechaFinal holds a moment
    qint64 proveedor = 0;
    qint64 chofer = 0;
    qint64 vehículo = 0;
    double kilosIniciales = 0;   // PesoInicial
    // "La recepción 194", as refusals name it.
    Comparacion::Registro Registro() const;
};
// Nothing when there is no such reception.
std::optional<FilaPesaje> LeoPesaje(QSqlDatabase db, const QString& esquema, qint64 código);
// The columns the exit weighing window shows and its tickets carry:
// supplier, driver and vehicle.
const QVector<Comparacion::Columna<FilaPesaje>>& ColumnasPesaje();

// A sack item (Cantidad above 0): its code, product and kilograms as stored.
struct ÍtemSacos {
    qint64 código = 0;
    qint64 producto = 0;
    double kilos = 0;
};
QVector<ÍtemSacos> LeoÍtemsSacos(QSqlDatabase db, const QString& esquema, qint64 recepción);

// The item's place among the items weighed (Posición); the number of rows
// changed (0: no such item).
int FijoPosiciónÍtem(QSqlDatabase db, const QString& esquema, qint64 ítem, qint64 posición);
// The exit weighing: the truck's weight out and its moment; the number of
// rows changed (0: no such reception).
int AnotoSalida(QSqlDatabase db, const QString& esquema, qint64 código, double kilosFinales, const QDateTime& momento);

}  // namespace TablaRecepciones
