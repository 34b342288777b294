#pragma once
// The order picker's lists, without widgets: the nine modes with their
// status conditions, captions and menu entries, the filters, and the list
// builder that returns the rows of the picker's grid.
#include "platform/numeros/NumeroPlano.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The text the search box shows while no word is typed.
inline const QString kTextoBuscar = QStringLiteral("Buscar...");

// Columns of the picker's list (width 0 hides a column that still holds data).
namespace ColBuscar {
enum : int {
    CodigoRegistro = 0,      // the order's `Código` (hidden)
    Fecha = 1,       // order date, "dd/MM/yyyy"
    Numero = 2,      // "00000012", "-00000012" for a local order
    CodCli = 3,      // client's COD_CLI, "Varios" when there is no client (hidden)
    Cliente = 4,     // client's NombreRif
    Rif = 5,         // client's RIF (hidden)
    Vacia6 = 6,      // always empty (hidden)
    Vacia7 = 7,      // always empty (hidden)
    Sacos = 8,       // sum of the lines' Cantidad
    Kilos = 9,       // sum of the lines' CantidadDecimal
    Direccion = 10,  // client's Dirección (hidden)
    Guia = 11,       // GuiaTraslado
    Bloqueo = 12,    // invoicing block mark "1" or "0" (hidden)
    Diferencia = 13, // Diferencia, only with the mark "1" (hidden)
};
constexpr int Total = 14;
}  // namespace ColBuscar

// One mode of the picker.
struct ModoBuscarPedido {
    int funcion;
    const char* menuPrincipal;      // the main-menu entry that opens it
    const char* titulo;    // the window caption
    const char* condicion; // status condition over PedidoCliente (program constant)
};

// The mode 1..9, or nullptr for any other value.
const ModoBuscarPedido* ModoPedido(int funcion);
QString CondicionModo(int funcion);
QString TituloModo(int funcion);

struct FiltroBuscarPedido {
    int funcion = 1;
    QDate desde;
    QDate hasta;
    QString numero;  // the number box's text; empty or "Buscar..." means no filter
    int cliente = 0; // client `Código`; 0 or less means every client
    bool local = false;
};

// What the picker keeps beside each row: the order as it was listed.
struct PedidoElegible {
    qint64 codigo = 0;
    QDate fecha;
    qint64 numero = 0;
    bool local = false;
    QString cliente;  // the client's NombreRif; empty when it is not listed
    QString guia;     // GuiaTraslado
    // "00000012", "-00000012" for a local order.
    QString Numero() const;
};

// The orders of the mode that the filters select, newest `Código` first, each
// as the 14 texts of the picker's columns. Expired orders (more than four days
// old) are left out. `pedidos`, when given, takes each row's order as listed
// (what a window keeps beside the row). Throws ErrorBD when a database fails.
QVector<QStringList> ListoPedidos(const FiltroBuscarPedido& filtro, QVector<PedidoElegible>* pedidos = nullptr);

// The compare of an operation on a listed row: re-reads order `listado.codigo`
// as the list reads it, on `db` (the joint connection) inside the caller's
// transaction, and refuses (Comparacion::RegistroModificado naming the order
// as listed, carrying the PedidoElegible as stored now; nothing written) when
// it is gone or differs from `listado` on what the row shows: number and
// series, date, client and guide. Returns the order as stored now.
PedidoElegible ComprueboElegible(QSqlDatabase db, const PedidoElegible& listado);

// The invoicing block mark: "1" when NoImprimir is set and |Diferencia| > 30.
// A NULL in either gives "0".
QString MarcaBloqueo(const QVariant& noImprimir, const QVariant& diferencia);

// The order number of a list row read as a number and written back as plain
// digits: "00000012" -> "12", "-00000012" -> "-12".
QString NumeroSinCeros(const QString& numeroLista);
