#pragma once
// The order picker "Buscador de Pedidos": lists the orders that the operation
// of its mode (Funcion 1 to 9) may take and, on a double click, hands the
// current row's order to that operation.
//
// Operations of later subsystems
// ------------------------------
// The windows of the load authorization (weighing), the dispatch weighing and
// invoicing belong to subsystems after this one. The picker runs them through
// the registry (core/Registro.h) by the names below, with the picker window as
// `llamador` and one argument, a QVariantMap; each returns a QVariantMap. A
// name nobody registered does nothing (the result is empty: nothing saved).
//
// "frmAutorizaciónCarga" (modes 2 and 7): the load-authorization window,
//   created new, filled from the argument in this order and shown modally
//   (Montando and the window's Enabled are handled by the operation itself):
//     Función             int      1 take the initial weight, 2 edit it
//     PedidoAutorizado    qint64   the order's Código
//     PedidoFueAutorizado bool     false
//     ElCliente           qint64   the order's Cliente
//     ElNombreCliente     QString  the client's NombreRif
//     LaFecha             QDate    the order's date
//     caption             QString  "Tomando Pesaje Inicial Pedido 00000012" /
//                                  "Editando Pesaje Inicial Pedido ..."
//     Pedido              QString  the Pedido box: the number as plain digits ("12", "-12")
//     Fecha               QDate    the Fecha date picker
//     Cliente             QString  the Cliente box: the client's NombreRif (empty when not found)
//     LaGuía              QString  the order's GuiaTraslado
//   and, in mode 7 only (keys absent when the driver or vehicle is not found):
//     Guía                QString  the Guía box (the order's GuiaTraslado)
//     ElChofer, Chofer    QString  the driver's Código as text, its Nombre (the Chofer box)
//     ElVehiculo          QString  the vehicle's Código as text
//     Vehiculos           QString  the Vehiculos box: "Placas  Tipo  Marca  Modelo Cap: 30000"
//     PesoInicial         QString  the PesoInicial box: the order's PesoInicial as text
//     FechaCarga          QDate    the FechaCarga date picker: the order's FechaCargar
//   Result: PedidoFueAutorizado (bool) and PedidoAutorizado (qint64). When
//   true, the row leaves the list and the load authorization is printed.
//
// "AbroPesaje" (modes 3 and 5): opens the dispatch weighing of the row's order.
//   Argument, from the order as the picker listed it:
//     Funcion    int          3 bulk, 5 sacks
//     EsGranel   bool         true in mode 3
//     Código     qint64       the order's key
//     Fecha      QString      its date (dd/MM/yyyy)
//     Número     QString      its number ("00000012", "-00000012")
//     Cliente    QString      the client's NombreRif
//     Guía       QString      its GuiaTraslado
//   Result: PesadoParcial, PedidoFuePesado, NoImprimir (bool). With
//   PesadoParcial or PedidoFuePesado the row leaves the list; with
//   PedidoFuePesado and not NoImprimir the picker prints the consolidated
//   ticket (ImprimoConsolidado with the order's Código and number).
//
// "FacturoPedido" (modes 4 and 9): invoice (mode 4) or delivery note (mode 9)
//   of the row's order. Argument:
//     Funcion    int          4 or 9
//     Código     qint64       the order's key kept beside the row
//   The operation reads the order as stored now (state flags, weight
//   difference, date, number) and refuses it naming it when it no longer
//   takes the document; it asks its questions, disables the picker while it
//   writes and enables it again.
//   Result: DocumentoCreado (bool); when true the row leaves the list. The
//   operation may take the row out itself, before its print question, and
//   then says so with FilaQuitada (bool).
#include "orders/ListaPedidos.h"
#include "platform/controles/Ventana.h"

#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <cstdint>
#include <memory>

class Grilla;
class QCheckBox;
class SelectorFecha;
class AnilloReportes;
class QLabel;
class QLineEdit;

// Registry names of the operations of later subsystems.
inline const QString kOperAutorizacionCarga = QStringLiteral("frmAutorizaciónCarga");
inline const QString kOperAbroPesaje = QStringLiteral("AbroPesaje");
inline const QString kOperFacturoPedido = QStringLiteral("FacturoPedido");

class frmBuscarPedido : public Ventana {
public:
    explicit frmBuscarPedido(QWidget* parent = nullptr);
    ~frmBuscarPedido() override;

    // Mode 1 to 9, set by the opener before the window is shown.
    std::int32_t Funcion = 1;

    // ---- Controls.
    Grilla* Grid1;
    QLabel* Label1;        // "Desde"
    SelectorFecha* FF;
    QLabel* Label2;        // "Hasta"
    SelectorFecha* FFF;
    QLabel* Label3;        // "Filtro de Identificación"
    QLineEdit* BuscarPalabra;
    QLabel* Label4;        // "Cliente"
    QLineEdit* Cliente;
    QCheckBox* Check1;     // "Local"
    QLabel* Label5;        // "Listado de Registros"

    // Empties the list (only the header row remains).
    void LimpioLista();
    // Rebuilds the list from the filters.
    void MontoLista();
    // Columns, headers and widths of the list.
    void MontoGrid();

    // ---- Event handlers (public so that tests can run them).
    void BuscarPalabra_KeyPress(int keyAscii);
    void Check1_Click();
    void Cliente_Click();
    void Grid1_DblClick();

    // ---- Operations on the current row.
    void EditoPedido();
    void DevuelvoPedido();
    void TomoPesoInicial();
    void EditoPesoInicial();
    void AbroPesaje();
    void FacturoPedido();
    void ReplicoPedido();
    void ImprimoAutorizacion(std::int32_t CodigoRegistro, const QString& Numero);
    void ImprimoConsolidado(std::int32_t CodigoRegistro, const QString& Numero);

    // The current row's 14 texts.
    QStringList FilaActual() const;
    // The order kept beside the current row, as listed; an empty one (Código
    // 0) on the header row.
    const PedidoElegible& PedidoActual() const;
    qint64 CodigoActual() const { return PedidoActual().codigo; }
    // The current row leaves the list: removed when the list holds more than
    // one order row; otherwise the list is built again with its filters as
    // they stand (the orders they still admit, or the header row alone).
    void QuitoFilaActual();
    // The orders listed now (rows less the header).
    int FilasListadas() const;

    // The picker's report-control ring.
    AnilloReportes& Anillo() { return *anillo_; }

protected:
    void PrimeraActivacion() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void TomoOEditoPesoInicial();
    void EditoODevuelvo();
    // Rebuilds the list from the filters, the row of order `codigo` current
    // when they still admit it.
    void MontoListaEn(qint64 codigo);
    QVariantMap ArgumentosFila() const;

    bool PrimeraVez = true;
    std::int32_t ClienteBuscado = 0;
    QVector<PedidoElegible> pedidos_{PedidoElegible{}};  // per grid row, the order as listed (row 0: the header)
    std::unique_ptr<AnilloReportes> anillo_;
};
