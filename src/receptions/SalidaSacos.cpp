#include "orders/NumeroPlano.h"
#include "receptions/SalidaSacos.h"

#include "platform/sqlite/BaseDatos.h"
#include "platform/controles/Grilla.h"
#include "platform/controles/Mensajes.h"
#include "platform/controles/Modal.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "platform/controles/SelectorFecha.h"
#include "weighing/Pesaje.h"
#include "weighing/frmPesarCarga.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

void LlenoSalidaSacos(frmPesarCarga& w, const RecepciónSalidaSacos& rec, const QDateTime& ahora) {
    // The mode and the sacks layout first: disabling the window loads it.
    w.Función = 2;
    w.EsGranel = false;
    w.Montando = true;
    w.setEnabled(false);

    const double entrada = PesoEntradaEntero(rec.pesoEntrada);
    const QString número = QString::number(rec.número);
    w.PedidoAutorizado = rec.código;
    w.ElCliente = rec.proveedor;
    w.NoImprimir = true;
    w.ElNombreCliente = rec.nombreProveedor;
    w.LaFecha = rec.fecha;
    w.setWindowTitle(QStringLiteral("Pesando Recepción ") + número);
    w.Label2->setText(QStringLiteral("Proveedor"));
    w.Label3->setVisible(false);
    w.Fecha->setVisible(false);
    w.Fecha->SetValue(rec.fecha);
    for (QWidget* x : std::initializer_list<QWidget*>{w.Label8, w.Label9, w.CantidadCantidadesSeleccionadas,
                                                      w.CantidadUnidadesSeleccionadas})
        x->setVisible(false);
    w.Pedido->setText(número);
    w.Cliente->setText(rec.nombreProveedor);
    w.ElChofer = QString::number(rec.chofer);
    w.Chofer->setText(rec.nombreChofer);
    w.ElVehiculo = QString::number(rec.vehículo);
    w.Vehiculos->setText(rec.placas);
    w.CantidadUnidadesCargadas->setText(QStringLiteral("0"));
    w.CantidadCantidadesCargados->setText(QStringLiteral("0"));
    w.PongoPesoInicial(entrada);
    w.PongoPesoCamión(entrada);
    w.ContadorItemPesado = 0;
    w.HoraFinal = ahora;
    w.PedidoFueAutorizado = true;
    w.PedidoFuePesado = false;
    w.CuentaItemsYaPEsadosSacos = 0;

    // The items as unloaded one after the other: each row starts where the
    // previous one left the truck.
    Grilla* g = w.Grid1;
    g->SetRows(1);
    double corriente = entrada;
    qint64 sacos = 0;
    double kilos = 0;
    for (const ÍtemRecepción& i : rec.ítems) {
        const int r = g->Rows();
        QStringList c(ColPesaje::kColumnas, QString());
        c[ColPesaje::Línea] = QString::number(i.código);
        c[ColPesaje::Producto] = QString::number(i.producto);
        c[ColPesaje::Ticket] = QStringLiteral(" ");
        if (i.hallado) {
            c[ColPesaje::CódigoProducto] = QLatin1Char(' ') + i.codProd;
            c[ColPesaje::Descripción] = i.nombre;
        }
        c[ColPesaje::Sacos] = QString::number(i.sacos);
        c[ColPesaje::Kilos] = NúmeroPlano(i.kilos);
        c[ColPesaje::Entrada] = NúmeroPlano(corriente);
        c[ColPesaje::Salida] = NúmeroPlano(corriente - i.kilos);
        c[ColPesaje::Peso] = NúmeroPlano(i.kilos);
        c[ColPesaje::Diferencia] = QStringLiteral("0");
        ValoresPesaje v;
        v.línea = i.código;
        v.producto = i.producto;
        v.kilos = i.kilos;
        v.pesada = true;
        v.entrada = corriente;
        v.salida = corriente - i.kilos;
        w.PongoFila(r, c, v);
        corriente -= i.kilos;
        sacos += i.sacos;
        kilos += i.kilos;
        w.CuentaItemsYaPEsadosSacos = 0;
        g->SetRow(r);
        g->SetCol(ColPesaje::Libre);
        // The window is being filled: paint, but take no input meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    w.CantidadUnidadesCargadas->setText(QString::number(sacos));
    w.PongoKilosCargados(kilos, NúmeroPlano(kilos));
    w.PesoFinal->clear();
    w.PesoEsperado = corriente;
    w.Montando = false;
    w.setEnabled(true);
    w.CantidadPesada = 0;
    w.RecepciónPesada = false;
}

ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepción) {
    ResultadoSalidaSacos r;
    RecepciónSalidaSacos leída;
    try {
        leída = LeoRecepciónSalidaSacos(recepción);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return r;
    }
    frmPesarCarga w(padre);
    LlenoSalidaSacos(w, leída, Ahora());
    MostrarModal(w);
    r.pesada = w.RecepciónPesada;
    r.tickets = w.ContadorItemPesado;
    r.número = w.NúmeroTicketRomana;
    r.códigoTicket = w.CódigoTicketRomana;
    r.pesoSalida = w.CantidadPesada;
    r.cambiada = w.CambióAfuera;
    return r;
}
