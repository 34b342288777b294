#pragma once
// The prior payments (`AbonoPrevioVenta`, main file): the typed row the
// assignment re-reads inside its transaction, and the writes of the
// postings and the assignment. Each runs on the caller's connection (the
// table is named in `main`), inside its transaction.
#include "platform/numeros/Numeros.h"
#include "tables/Comparacion.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace TablaAbonoPrevioVenta {

// How the remainder of a prior payment assigned in part begins its
// description: then the code of the prior payment it was split from. The
// remainder keeps that prior payment's date, and the day it was split is
// that prior payment's day of assignment: it is no money received.
inline const QString kInicioResto = QStringLiteral("Resto del abono Código ");

struct AbonoPrevio {
    qint64 codigo = 0;
    qint64 cliente = 0;
    qint64 abono = 0;          // the payment it was assigned to; 0 while pending
    QVariant fecha;            // the stored date, as stored (a rest keeps it)
    std::optional<Dinero> monto;  // nothing when the stored amount is not one
    QString descripcion;
    bool Pendiente() const { return abono == 0; }
    // The stored date as a day; invalid when it holds none.
    QDate Dia() const;
    // "El abono previo 12", as refusals name it.
    Comparacion::Registro Registro() const;
};
// Nothing when there is no such prior payment.
std::optional<AbonoPrevio> Leo(QSqlDatabase db, qint64 codigo);
// The columns its assignment rests on, as the ledger showed them: its
// client, amount, description, date (where the window gave one) and whether
// it is still pending.
const QVector<Comparacion::Columna<AbonoPrevio>>& ColumnasAsignacion();

// A new pending prior payment of a client, under the client's stored name.
struct Nuevo {
    qint64 cliente = 0;
    QVariant fecha;          // the date as stored (a rest keeps its prior payment's)
    Centavos monto = 0;
    QVariant descripcion;    // null: none yet
    QVariant externo;        // CódigoExterno; null: none
    int medio = 0;           // TipoMecanismo
    qint64 usuario = 0;
};
// Returns its Código.
qint64 Inserto(QSqlDatabase db, const Nuevo& n);
// The description of a prior payment written before its code was known.
void FijoDescripcion(QSqlDatabase db, qint64 codigo, const QString& descripcion);
// Marks a pending prior payment assigned to payment `principal` on `día`.
// Returns the rows changed: 0 when it is no longer pending.
int MarcoAsignado(QSqlDatabase db, qint64 codigo, qint64 principal, const QDate& dia);

// A prior payment as its receipt prints it: its name (its client's when it
// was recorded without one), date text, amount and description as stored,
// and who recorded it. Nothing when there is no such prior payment.
struct Recibo {
    qint64 codigo = 0;
    QString nombre;
    QString fecha;
    std::optional<Dinero> monto;  // nothing when the stored amount is not one
    QString descripcion;
    qint64 usuario = 0;
};
std::optional<Recibo> LeoRecibo(QSqlDatabase db, qint64 codigo);

}  // namespace TablaAbonoPrevioVenta

// ---- The receivables ledger's prior payments.
#include <QVector>
#include <functional>

namespace TablaAbonoPrevioVenta {

// An unassigned prior payment as the ledger lists it.
struct Pendiente {
    qint64 codigo = 0;
    QDate fecha;                           // invalid when the stored value is no date
    std::optional<QString> fechaGuardada;  // the stored text, for the clerk; nothing when Null
    qint64 abono = 0;
    QString descripcion;
    int medio = 0;                         // TipoMecanismo
    QVariant medioGuardado;                // TipoMecanismo as stored
    std::optional<Dinero> monto;           // nothing when the stored amount is not a number
    std::optional<qint64> externo;         // CódigoExterno; nothing when Null
};
// The unassigned prior payments of client `cliente` by date and code; a
// date is one as ValoresGuardadosVentas::EsFecha (the date rule every report
// shares) judges it.
QVector<Pendiente> PendientesDeCliente(QSqlDatabase db, qint64 cliente);

}  // namespace TablaAbonoPrevioVenta
