/*
 * Opens an order's weighing window from the picker. AbroPesaje turns the picker's map into a
 * FilaPedidoPesaje, reads the order with LeoPesajePedido, and shows a message and returns an empty
 * map on an ErrorBD or a refusal text. Otherwise it fills a new modal window through
 * LlenoPesajePedido and returns four of that window's members after it closes. LlenoPesajePedido
 * keeps the window disabled, with Montando set, while its members, boxes and grid rows are
 * written. It also installs a Recargar closure once, which rereads the same row and refills the
 * same window.
 */
#include "weighing/AbroPesaje.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/controles/SelectorFecha.h"
#include "weighing/Pesaje.h"
#include "weighing/frmPesarCarga.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

void LlenoPesajePedido(frmPesarCarga& w, bool esGranel, const FilaPedidoPesaje& fila, const PesajeAbierto& p) {
    w.EsGranel = esGranel;
    w.FuncionCarga = 1;
    // Montando stays true until the grid and totals are all written, and it is cleared further
    // down before the window is re-enabled.
    w.Montando = true;
    w.setEnabled(false);

    w.PedidoAutorizado = p.pedido;
    w.ElCliente = p.cliente;
    w.NoImprimir = p.noImprimir;
    w.ElNombreCliente = p.nombreRif;
    w.LaFecha = p.fecha;
    w.Label13->setVisible(true);
    w.Guia->setVisible(true);
    w.Guia->setText(p.guia);
    w.GuiaGuardada = p.guia;
    // The title is rebuilt on every fill, so a refill through Recargar starts again from the plain
    // title and the " (Local)" suffix is never doubled.
    w.setWindowTitle(QStringLiteral("Pesando Pedido ") + p.numero);
    w.Pedido->setText(p.pedidoCaja);
    w.Fecha->SetValue(p.fecha);
    w.Cliente->setText(p.nombreRif);
    w.ElChofer = p.elChofer;
    w.Chofer->setText(p.chofer);
    w.ElVehiculo = p.elVehiculo;
    w.Vehiculos->setText(p.vehiculos);
    w.CantidadUnidadesCargadas->setText(QStringLiteral("0"));
    w.CantidadCantidadesCargados->setText(QStringLiteral("0"));
    // PesoCamion and PesoInicial both start from the order's PesoFinal, the truck's current
    // weight.
    w.PongoPesoCamion(p.pesoFinal);
    w.PongoPesoInicial(p.pesoFinal);
    w.ContadorItemPesado = p.contadorItemPesado;
    w.HoraFinal = p.horaFinal;
    w.PedidoFueAutorizado = true;
    w.PedidoFuePesado = false;

    Grilla* g = w.Grid1;
    // Cutting the grid to one row drops rows from an earlier fill; each row is then placed at
    // index Rows(), after the previous one.
    g->SetRows(1);
    for (const FilaPesajeAbierta& f : p.filas) {
        const int r = g->Rows();
        w.PongoFila(r, f.celdas, f.valores);
        // Only lines weighed earlier in bulk are marked: icons are cleared before each such row
        // receives its own.
        if (f.pesada) {
            w.LimpioIconos();
            w.PongoIcono(r);
        }
        g->SetRow(r);
        g->SetCol(ColPesaje::Libre);
        // The window is being filled: paint, but take no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    w.CuentaItemsYaPEsadosSacos = p.cuentaItemsSacos;
    w.CantidadCantidadesSeleccionadas->setText(p.kilosPedidos);
    w.CantidadUnidadesSeleccionadas->setText(p.sacosPedidos);
    w.PongoKilosCargados(p.kilosCargadosValor, p.kilosCargados);
    w.CantidadUnidadesCargadas->setText(p.sacosCargados);
    // Bulk: the truck's weight now; sacks: empty until the truck is weighed.
    if (esGranel)
        w.PongoPesoCamion(p.pesoFinal);
    else
        w.PesoFinal->clear();
    // For sacks, pesoEsperado is the truck's weight plus every sack line's kilograms; for bulk it
    // stays 0.
    w.PesoEsperado = p.pesoEsperado;

    w.Montando = false;
    w.setEnabled(true);
    w.EsLocal = p.esLocal;
    // After a refused write the order is read again: the window shows it as
    // it is now, or closes when it can no longer be weighed.
    if (!w.Recargar) {
        // The closure holds a raw pointer to the window and copies of esGranel and fila. It
        // returns false on a refusal text or an ErrorBD, and true after refilling. The refill
        // calls this function again, which finds Recargar already set and leaves it.
        frmPesarCarga* v = &w;
        w.Recargar = [v, esGranel, fila] {
            try {
                const PesajeAbierto otra = LeoPesajePedido(esGranel, fila);
                if (!otra.error.isEmpty()) return false;
                LlenoPesajePedido(*v, esGranel, fila, otra);
                return true;
            } catch (const ErrorBD&) {
                return false;
            }
        };
    }
    if (w.EsLocal) w.setWindowTitle(w.windowTitle() + QStringLiteral(" (Local)"));
}

QVariantMap AbroPesaje(QWidget* llamador, const QVariantMap& a) {
    // An explicit EsGranel key wins; otherwise only Funcion 3 means bulk. For example, {Funcion:
    // 5} with no EsGranel opens a sacks weighing.
    const bool esGranel = a.contains(QStringLiteral("EsGranel")) ? a.value(QStringLiteral("EsGranel")).toBool()
                                                                  : a.value(QStringLiteral("Funcion")).toInt() == 3;
    FilaPedidoPesaje fila;
    fila.codigo = a.value(QStringLiteral("Código")).toLongLong();
    fila.fecha = a.value(QStringLiteral("Fecha")).toString();
    fila.numero = a.value(QStringLiteral("Número")).toString();
    fila.cliente = a.value(QStringLiteral("Cliente")).toString();
    fila.guia = a.value(QStringLiteral("Guía")).toString();

    QVariantMap r;
    PesajeAbierto p;
    try {
        p = LeoPesajePedido(esGranel, fila);
    } catch (const ErrorBD& e) {
        // The caller receives an empty map, with none of the four result keys, for both a read
        // failure and a refusal.
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return r;
    }
    if (!p.error.isEmpty()) {
        MsgBox(p.error);
        return r;
    }
    frmPesarCarga w(llamador);
    LlenoPesajePedido(w, esGranel, fila, p);
    MostrarModal(w);
    // These members are read only after MostrarModal returns, so they hold whatever the window
    // left in them when it closed.
    r.insert(QStringLiteral("PesadoParcial"), w.PesadoParcial);
    r.insert(QStringLiteral("PedidoFuePesado"), w.PedidoFuePesado);
    r.insert(QStringLiteral("NoImprimir"), w.NoImprimir);
    r.insert(QStringLiteral("PedidoAutorizado"), w.PedidoAutorizado);
    return r;
}
