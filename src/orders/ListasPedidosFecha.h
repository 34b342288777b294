#pragma once
// The order lists of a date range shown by the order-printing window and the
// order-status window: the rows, their derived status and the grid texts.
#include "tables/TablaPedidoCliente.h"
#include "platform/numeros/NumeroPlano.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

// What the user chose above the list.
struct FiltroListaPedidos {
    QDate desde;
    QDate hasta;          // included
    QString palabra;      // typed search text over the order number; empty = none
    qint64 cliente = 0;   // 0 = every client
    bool local = false;   // series shown: local or general
};

// One order of a list, with its client (as the order table lists it) and
// its line totals.
struct PedidoListado : TablaPedidoCliente::DeFechas {
    // Line totals. hayTotales is false when no order of the listed code range
    // has any line: the list then leaves both cells empty.
    bool hayTotales = false;
    bool tieneLineas = false;
    qint64 sacos = 0;
    double kilos = 0;
    qint64 sacosSinSumar = 0;  // lines whose sacks or kilograms could not be read
    qint64 kilosSinSumar = 0;
};
// Its members move by their bytes, so long lists grow without copying rows.
Q_DECLARE_TYPEINFO(PedidoListado, Q_RELOCATABLE_TYPE);

// Modes of the order-printing window.
constexpr int kImprimirPedido = 1;
constexpr int kImprimirAutorizacion = 2;
constexpr int kImprimirConsolidado = 3;

// Tolerance of a sacked load, in kilograms: a flagged order beyond it needs
// an authorization before its consolidated ticket prints.
constexpr double kToleranciaDiferencia = 30.0;

// Orders of the printing list of a mode, newest first: never annulled nor
// expired; mode 2 leaves out invoiced orders, mode 3 lists weighed ones only.
QVector<PedidoListado> ListaImpresionPedidos(int funcion, const FiltroListaPedidos& filtro);
// Orders of the status list, newest first, whatever their state.
QVector<PedidoListado> ListaEstadoPedidos(const FiltroListaPedidos& filtro);

// The status shown by the status list, by precedence: "Anulado", "Nota Entrega",
// "Facturado", "Despachado", "Vencido", "Activo".
QString EstadoPedido(bool anulado, bool facturado, bool local, bool pesado, const QDate& fecha);
QString EstadoPedido(const PedidoListado& p);
// The same status as a value, kept beside the row it shows.
TablaPedidoCliente::Estado EstadoDePedido(const PedidoListado& p);

// The difference flag of the printing list: the order is marked not to print
// and its difference lies beyond the tolerance.
bool DiferenciaPorAutorizar(bool noImprimir, double diferencia);

// Grid texts of a row: 13 columns for the printing list, 11 for the status list.
QStringList CeldasImpresion(const PedidoListado& p);
QStringList CeldasEstado(const PedidoListado& p);

// The order sheet is not printed for an order already weighed or invoiced
// (checked on the stored order, read on `db` where `esquema` names the
// module file). A missing order is not refused here.
bool PedidoDespachado(QSqlDatabase db, const QString& esquema, qint64 codigo);
inline const QString kNoImprimirDespachado =
    QStringLiteral("No se podrá imprimir este pedido por que ya ha sido despachado.");
