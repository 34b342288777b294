/*
 * Sets up the dispatch weighing window for a sacks reception and reads back what the clerk did
 * there. LlenoSalidaSacos switches the window to mode 2 without bulk and keeps it disabled while
 * `Montando` is true. It copies the reception's header into fields and labels, then adds one grid
 * row per item against a running truck weight. PesoSalidaSacos reads the reception and fills a
 * window at `Ahora()`. It shows the window modally, then copies the window's outcome fields into
 * the result, so the filling must come before `MostrarModal`.
 */
#include "platform/numeros/NumeroPlano.h"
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

void LlenoSalidaSacos(frmPesarCarga& w, const RecepcionSalidaSacos& rec, const QDateTime& ahora) {
    // The mode and the sacks layout first: disabling the window loads it.
    w.FuncionCarga = 2;
    w.EsGranel = false;
    w.Montando = true;
    w.setEnabled(false);

    // The entry weight is the start of the running weight. It also becomes the window's initial
    // weight and truck weight.
    const double entrada = PesoEntradaEntero(rec.pesoEntrada);
    const QString numero = QString::number(rec.numero);
    w.PedidoAutorizado = rec.codigo;
    w.ElCliente = rec.proveedor;
    w.NoImprimir = true;
    w.ElNombreCliente = rec.nombreProveedor;
    w.LaFecha = rec.fecha;
    w.setWindowTitle(QStringLiteral("Pesando Recepción ") + numero);
    w.Label2->setText(QStringLiteral("Proveedor"));
    w.Label3->setVisible(false);
    w.Fecha->setVisible(false);
    w.Fecha->SetValue(rec.fecha);
    for (QWidget* x : std::initializer_list<QWidget*>{w.Label8, w.Label9, w.CantidadCantidadesSeleccionadas,
                                                      w.CantidadUnidadesSeleccionadas})
        x->setVisible(false);
    w.Pedido->setText(numero);
    w.Cliente->setText(rec.nombreProveedor);
    w.ElChofer = QString::number(rec.chofer);
    w.Chofer->setText(rec.nombreChofer);
    w.ElVehiculo = QString::number(rec.vehiculo);
    w.Vehiculos->setText(rec.placas);
    w.CantidadUnidadesCargadas->setText(QStringLiteral("0"));
    w.CantidadCantidadesCargados->setText(QStringLiteral("0"));
    w.PongoPesoInicial(entrada);
    w.PongoPesoCamion(entrada);
    w.ContadorItemPesado = 0;
    w.HoraFinal = ahora;
    w.PedidoFueAutorizado = true;
    w.PedidoFuePesado = false;
    w.CuentaItemsYaPEsadosSacos = 0;

    // The items as unloaded one after the other: each row starts where the
    // previous one left the truck.
    Grilla* g = w.Grid1;
    // Only the header row is kept, so each item's row index is the row count taken just before
    // `PongoFila` places it.
    g->SetRows(1);
    // `corriente` drops by each item's kilos. For example, entry 30000 with items of 500 and 700
    // kg gives row 1 entering 30000 and leaving 29500, then row 2 entering 29500 and leaving
    // 28800.
    double corriente = entrada;
    qint64 sacos = 0;
    double kilos = 0;
    for (const ItemRecepcion& i : rec.items) {
        const int r = g->Rows();
        QStringList c(ColPesaje::kColumnas, QString());
        c[ColPesaje::Linea] = QString::number(i.codigo);
        c[ColPesaje::Producto] = QString::number(i.producto);
        c[ColPesaje::Ticket] = QStringLiteral(" ");
        // An item that was not found leaves its product code and description cells empty.
        if (i.hallado) {
            c[ColPesaje::CodigoProducto] = QLatin1Char(' ') + i.codProd;
            c[ColPesaje::Descripcion] = i.nombre;
        }
        c[ColPesaje::Sacos] = QString::number(i.sacos);
        c[ColPesaje::Kilos] = NumeroPlano(i.kilos);
        c[ColPesaje::Entrada] = NumeroPlano(corriente);
        c[ColPesaje::Salida] = NumeroPlano(corriente - i.kilos);
        c[ColPesaje::Peso] = NumeroPlano(i.kilos);
        c[ColPesaje::Diferencia] = QStringLiteral("0");
        ValoresPesaje v;
        v.linea = i.codigo;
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
    // The totals are the sums over all items. In the example above that is 1200 kilos.
    w.CantidadUnidadesCargadas->setText(QString::number(sacos));
    w.PongoKilosCargados(kilos, NumeroPlano(kilos));
    w.PesoFinal->clear();
    // The expected exit weight is the entry weight minus all item kilos, 28800 in the example.
    w.PesoEsperado = corriente;
    // The window takes input again only after every row is placed.
    w.Montando = false;
    w.setEnabled(true);
    // These are reset so that a window closed without weighing reads back as not weighed, with
    // weight 0.
    w.CantidadPesada = 0;
    w.RecepcionPesada = false;
}

ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepcion) {
    ResultadoSalidaSacos r;
    RecepcionSalidaSacos leida;
    try {
        leida = LeoRecepcionSalidaSacos(recepcion);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperacion(e.Descripcion()));
        return r;
    }
    frmPesarCarga w(padre);
    LlenoSalidaSacos(w, leida, Ahora());
    MostrarModal(w);
    // These values are read only after the modal window has closed.
    r.pesada = w.RecepcionPesada;
    r.tickets = w.ContadorItemPesado;
    r.numero = w.NumeroTicketRomana;
    r.codigoTicket = w.CodigoTicketRomana;
    r.pesoSalida = w.CantidadPesada;
    r.cambiada = w.CambioAfuera;
    return r;
}
