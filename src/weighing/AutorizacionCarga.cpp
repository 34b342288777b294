#include "weighing/AutorizacionCarga.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaTicketRomana.h"
#include "core/CampoSiNo.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "weighing/Pesaje.h"

#include <utility>

using CampoSiNo::Si;

QString MensajeAutorizacion::Pregunta(const QString& pedido) {
    return QStringLiteral("¿Está seguro de querer establecer el peso inicial del vehículo al pedido ") + pedido +
           QStringLiteral("?");
}

QString MensajeAutorizacion::Exito(const QString& pedido) {
    return QStringLiteral("Pedido ") + pedido + QStringLiteral(" autorizado con éxito.");
}

ReglaCaja CajaPesoInicial() {
    // 0 is read, so that the question for a weight is asked, not the reader's.
    ReglaCaja r = CajaRomana(QStringLiteral("Peso Inicial"));
    r.cero = true;
    return r;
}

QString RevisoCamposAutorizacion(const LecturaCaja& pesoInicial, const QString& chofer, const QString& vehiculos) {
    if (pesoInicial.falla == FallaCaja::Vacia || chofer.isEmpty() || vehiculos.isEmpty()) return MensajeAutorizacion::TodosLosCampos;
    // A weight of 0 or less asks for the weight to be taken.
    if (pesoInicial.falla == FallaCaja::Signo || (pesoInicial.Ok() && pesoInicial.valor <= 0)) return MensajeAutorizacion::TomePeso;
    if (!pesoInicial.Ok()) return pesoInicial.mensaje;
    return {};
}

QString GuardoAutorizacion(const DatosAutorizacion& d) {
    // The initial weight is one the scale can give (a typed one too).
    if (!d.pesoGuardado && (d.gramosIniciales <= 0 || d.gramosIniciales > kGramosRomanaMaximos))
        return PesoFueraDeRango(QStringLiteral("inicial"), static_cast<double>(d.gramosIniciales) / 1000.0);
    try {
        QSqlDatabase db = ConexionConjunta();
        Transaccion t(db);

        const auto cliente =
            TablaMaestros::LeoCampos(db, *TablaMaestros::Buscar(QStringLiteral("Clientes")), d.cliente, {QStringLiteral("Inactivo")});
        if (!cliente) return MensajeAutorizacion::ClienteNoHallado;
        if (Si(cliente->at(0))) return MensajeAutorizacion::ClienteCNA;

        // The driver and vehicle picked, as stored now: another station may
        // have deleted one after the window listed it.
        using TablaMaestros::Apuntado;
        QVector<std::pair<Apuntado, qint64>> apuntados;
        if (d.chofer > 0) apuntados.push_back({Apuntado::Chofer, d.chofer});
        if (d.vehiculo > 0) apuntados.push_back({Apuntado::Vehiculo, d.vehiculo});
        if (const QString faltan = TablaMaestros::NoExisten(db, apuntados); !faltan.isEmpty()) return faltan;

        const auto pedido = TablaPedidoCliente::Leo(db, kEsquemaModulo, d.pedido);
        if (!pedido) {
            // Gone since the window read it: the window's binding tells it.
            if (d.leida) Comparacion::RefusoEliminado(d.leida->Registro());
            return MensajeAutorizacion::NoExiste;
        }
        if (pedido->anulado) return MensajeAutorizacion::NoAutorizable;
        // Once a line was weighed, or a ticket written, the truck's weights of the
        // order rest on this initial weight: it can no longer be replaced.
        if (pedido->facturado || pedido->pesado || pedido->pesadoGranel || pedido->pesadoSacos ||
            pedido->contadorItemPesado > 0 || TablaTicketRomana::CuentoDePedido(db, kEsquemaModulo, d.pedido) > 0)
            return MensajeAutorizacion::YaPesado;
        const TablaPedidoCliente::Fila& leida = d.leida ? *d.leida : *pedido;
        // A stored weight of 0 or less is not kept: there is no weight to keep.
        if (d.pesoGuardado && EsNumero(leida.pesoInicial) && leida.gramosIniciales <= 0) return MensajeAutorizacion::TomePeso;
        // A new authorization never replaces one stored before the window read
        // the order; one stored since is named by the comparison below.
        // Without the window's copy the order as stored stands for it.
        if (!d.edicion && d.leida && leida.autorizado) return MensajeAutorizacion::NoAutorizable;

        TablaPedidoCliente::Autorizacion a;
        a.chofer = d.chofer;
        a.vehiculo = d.vehiculo;
        a.choferGuardado = d.choferGuardado;
        a.vehiculoGuardado = d.vehiculoGuardado;
        a.fechaGuardada = d.fechaGuardada;
        if (!d.pesoGuardado) a.gramosIniciales = d.gramosIniciales;
        a.fechaCarga = d.fechaCarga;
        // A typed guide is written; an empty box keeps the stored guide.
        if (!d.guia.isEmpty()) a.guia = d.guia;
        a.usuario = Sesion.UsuarioActual;
        a.momento = Ahora();
        TablaPedidoCliente::Autorizo(db, kEsquemaModulo, leida, a);
        t.Confirmar();
        return {};
    } catch (const Comparacion::RegistroModificado&) {
        // Rolled back; the window's binding tells it and takes the order as stored now.
        throw;
    }
}

std::optional<TablaPedidoCliente::Fila> LeoPedidoAutorizacion(qint64 pedido) {
    return TablaPedidoCliente::Leo(Conexion(BD::Modulo), kEsquemaPrincipal, pedido);
}
