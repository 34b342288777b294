#include "weighing/AutorizacionCarga.h"

#include "platform/BaseDatos.h"
#include "core/Sesion.h"
#include "tables/TablaPedidoCliente.h"
#include "orders/CampoSiNo.h"
#include "platform/Reloj.h"
#include "weighing/Pesaje.h"

#include <QSqlRecord>

using CampoSiNo::Sí;

QString MensajeAutorizacion::Pregunta(const QString& pedido) {
    return QStringLiteral("¿Está seguro de querer establecer el peso inicial del vehículo al pedido ") + pedido +
           QStringLiteral("?");
}

QString MensajeAutorizacion::Éxito(const QString& pedido) {
    return QStringLiteral("Pedido ") + pedido + QStringLiteral(" autorizado con éxito.");
}

ReglaCaja CajaPesoInicial() {
    // 0 is read, so that the question for a weight is asked, not the reader's.
    ReglaCaja r = CajaRomana(QStringLiteral("Peso Inicial"));
    r.cero = true;
    return r;
}

QString RevisoCamposAutorización(const LecturaCaja& pesoInicial, const QString& chofer, const QString& vehículos) {
    if (pesoInicial.falla == FallaCaja::Vacía || chofer.isEmpty() || vehículos.isEmpty()) return MensajeAutorizacion::TodosLosCampos;
    // A weight of 0 or less asks for the weight to be taken.
    if (pesoInicial.falla == FallaCaja::Signo || (pesoInicial.Ok() && pesoInicial.valor <= 0)) return MensajeAutorizacion::TomePeso;
    if (!pesoInicial.Ok()) return pesoInicial.mensaje;
    return {};
}

QString GuardoAutorización(const DatosAutorización& d) {
    // The initial weight is one the scale can give (a typed one too).
    if (d.gramosIniciales <= 0 || d.gramosIniciales > kGramosRomanaMáximos)
        return PesoFueraDeRango(QStringLiteral("inicial"), static_cast<double>(d.gramosIniciales) / 1000.0);
    const double kilos = static_cast<double>(d.gramosIniciales) / 1000.0;
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);

    const auto cliente = Fila(db, QStringLiteral("SELECT Inactivo FROM main.Clientes WHERE \"Código\" = ?"), {d.cliente});
    if (!cliente) return MensajeAutorizacion::ClienteNoHallado;
    if (Sí(*cliente, "Inactivo")) return MensajeAutorizacion::ClienteCNA;

    const auto pedido = TablaPedidoCliente::LeoPedido(db, kEsquemaMódulo, d.pedido);
    if (!pedido) return MensajeAutorizacion::NoExiste;
    if (Sí(*pedido, "Anulado")) return MensajeAutorizacion::NoAutorizable;
    // Once a line was weighed, or a ticket written, the truck's weights of the
    // order rest on this initial weight: it can no longer be replaced.
    const bool conTickets =
        Valor(db, QStringLiteral("SELECT count(*) FROM modulo.TicketRomana WHERE Pedido = ?"), {d.pedido}, 0)
            .toLongLong() > 0;
    if (Sí(*pedido, "Facturado") || Sí(*pedido, "Pesado") || Sí(*pedido, "PesadoGranel") ||
        Sí(*pedido, "PesadoSacos") || pedido->value(QStringLiteral("ContadorItemPesado")).toLongLong() > 0 || conTickets)
        return MensajeAutorizacion::YaPesado;

    const QDateTime ahora = Ahora();
    const QString momento = TextoMomento(ahora);
    QString sql = QStringLiteral(
        "UPDATE modulo.PedidoCliente SET Chofer = ?, Vehiculo = ?, Autorizado = 1, \"UsuarioAutorización\" = ?, "
        "\"FechaAutorización\" = ?, \"HoraAutorización\" = ?, FechaCargar = ?, PesoInicial = ?, PesoFinal = ?, "
        "HoraInicial = ?, HoraFinal = ?");
    QVariantList valores = {d.chofer, d.vehiculo, Sesión.UsuarioActual, TextoDía(ahora.date()),
                            momento, d.fechaCarga.isValid() ? QVariant(TextoDía(d.fechaCarga)) : QVariant(),
                            kilos, kilos, momento, momento};
    if (!d.guía.isEmpty()) {
        sql += QStringLiteral(", GuiaTraslado = ?");
        valores << d.guía;
    }
    sql += QStringLiteral(" WHERE \"Código\" = ?");
    valores << d.pedido;
    Ejecutar(db, sql, valores);
    t.Confirmar();
    return {};
}
