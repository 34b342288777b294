#include "orders/NumeroPlano.h"
#include "receptions/SalidaSacos.h"

#include "core/BaseDatos.h"
#include "platform/Grilla.h"
#include "platform/Mensajes.h"
#include "platform/Modal.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "platform/SelectorFecha.h"
#include "weighing/Pesaje.h"
#include "weighing/frmPesarCarga.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

QVector<ÍtemRecepción> LeoÍtemsSalidaSacos(qint64 recepción, double* pesoEntrada) {
    const EstadoRecepción e = LeoEstadoRecepción(recepción);
    if (!e.existe || e.anulada || e.tipo != 3 || !e.pesadaEntrada || e.pesadaSalida)
        throw ErrorBD(MensajeRecepcion::Cambiada);
    if (pesoEntrada) *pesoEntrada = e.pesoInicial;
    QSqlDatabase db = ConexiónConjunta();
    const QVector<QSqlRecord> filas = Filas(db, QStringLiteral(
        "SELECT d.\"Código\", d.Producto, d.Cantidad, d.CantidadDecimal, p.\"Código\" AS xHallado, p.COD_PROD, p.Nombre "
        "FROM modulo.RecepcionesDetalle d LEFT JOIN main.Productos p ON p.\"Código\" = d.Producto "
        "WHERE d.Cantidad > 0 AND d.\"Recepción\" = ? ORDER BY d.\"Posición\", d.\"Código\""),
        {recepción});
    QVector<ÍtemRecepción> r;
    for (const QSqlRecord& f : filas) {
        r.push_back(ÍtemDeFila(f));
    }
    return r;
}

double PesoEntradaEntero(double pesoEntrada) { return RedondeoPar(pesoEntrada); }

void LlenoSalidaSacos(frmPesarCarga& w, qint64 recepción, const QStringList& fila, const QVector<ÍtemRecepción>& ítems,
                      double pesoEntrada, const QDateTime& ahora) {
    // The mode and the sacks layout first: disabling the window loads it.
    w.Función = 2;
    w.EsGranel = false;
    w.Montando = true;
    w.setEnabled(false);

    const double entrada = PesoEntradaEntero(pesoEntrada);
    w.PedidoAutorizado = recepción;
    w.ElCliente = fila.value(ColRecep::Proveedor).toLongLong();
    w.NoImprimir = true;
    w.ElNombreCliente = fila.value(ColRecep::NombreProveedor);
    w.LaFecha = QDate::fromString(fila.value(ColRecep::Fecha), QStringLiteral("dd/MM/yyyy"));
    w.setWindowTitle(QStringLiteral("Pesando Recepción ") + fila.value(ColRecep::Número));
    w.Label2->setText(QStringLiteral("Proveedor"));
    w.Label3->setVisible(false);
    w.Fecha->setVisible(false);
    w.Fecha->SetValue(fila.value(ColRecep::Fecha));
    for (QWidget* x : std::initializer_list<QWidget*>{w.Label8, w.Label9, w.CantidadCantidadesSeleccionadas,
                                                      w.CantidadUnidadesSeleccionadas})
        x->setVisible(false);
    w.Pedido->setText(QString::number(fila.value(ColRecep::Número).toLongLong()));
    w.Cliente->setText(fila.value(ColRecep::NombreProveedor));
    w.ElChofer = fila.value(ColRecep::Chofer);
    w.Chofer->setText(fila.value(ColRecep::NombreChofer));
    w.ElVehiculo = fila.value(ColRecep::Vehículo);
    w.Vehiculos->setText(fila.value(ColRecep::Placas));
    w.CantidadUnidadesCargadas->setText(QStringLiteral("0"));
    w.CantidadCantidadesCargados->setText(QStringLiteral("0"));
    w.PesoInicial->setText(NúmeroPlano(entrada));
    w.PesoFinal->setText(NúmeroPlano(entrada));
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
    for (const ÍtemRecepción& i : ítems) {
        g->SetRows(g->Rows() + 1);
        const int r = g->Rows() - 1;
        g->SetTextMatrix(r, ColPesaje::Línea, QString::number(i.código));
        g->SetTextMatrix(r, ColPesaje::Producto, QString::number(i.producto));
        g->SetTextMatrix(r, ColPesaje::Ticket, QStringLiteral(" "));
        if (i.hallado) {
            g->SetTextMatrix(r, ColPesaje::CódigoProducto, QLatin1Char(' ') + i.codProd);
            g->SetTextMatrix(r, ColPesaje::Descripción, i.nombre);
        }
        g->SetTextMatrix(r, ColPesaje::Sacos, QString::number(i.sacos));
        g->SetTextMatrix(r, ColPesaje::Kilos, NúmeroPlano(i.kilos));
        g->SetTextMatrix(r, ColPesaje::Entrada, NúmeroPlano(corriente));
        g->SetTextMatrix(r, ColPesaje::Salida, NúmeroPlano(corriente - i.kilos));
        g->SetTextMatrix(r, ColPesaje::Peso, NúmeroPlano(i.kilos));
        g->SetTextMatrix(r, ColPesaje::Diferencia, QStringLiteral("0"));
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
    w.CantidadCantidadesCargados->setText(NúmeroPlano(kilos));
    w.PesoFinal->clear();
    w.PesoEsperado = corriente;
    w.Montando = false;
    w.setEnabled(true);
    w.CantidadPesada = 0;
    w.RecepciónPesada = false;
}

ResultadoSalidaSacos PesoSalidaSacos(QWidget* padre, qint64 recepción, const QStringList& fila) {
    ResultadoSalidaSacos r;
    QVector<ÍtemRecepción> ítems;
    double pesoEntrada = 0;
    try {
        ítems = LeoÍtemsSalidaSacos(recepción, &pesoEntrada);
    } catch (const ErrorBD& e) {
        MsgBox(MensajePesaje::FallaOperación(e.Descripción()));
        return r;
    }
    frmPesarCarga w(padre);
    LlenoSalidaSacos(w, recepción, fila, ítems, pesoEntrada, Ahora());
    MostrarModal(w);
    r.pesada = w.RecepciónPesada;
    r.tickets = w.ContadorItemPesado;
    r.número = w.NúmeroTicketRomana;
    r.códigoTicket = w.CódigoTicketRomana;
    r.pesoSalida = w.CantidadPesada;
    r.cambiada = w.CambióAfuera;
    return r;
}
