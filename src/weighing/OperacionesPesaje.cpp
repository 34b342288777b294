#include "weighing/OperacionesPesaje.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "orders/CampoSiNo.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"
#include "weighing/Pesaje.h"

#include <QSqlRecord>
#include <cmath>

namespace {

QString CampoTicket(bool local) {
    return local ? QStringLiteral("\"NúmeroTicketRomanaLocal\"") : QStringLiteral("\"NúmeroTicketRomana\"");
}

// The counter of the settings row, read inside the caller's transaction.
qint64 LeoContador(QSqlDatabase db, const QString& esquema, const QString& campo) {
    const auto fila = Fila(db, QStringLiteral("SELECT %1 FROM %2\"ConfiguraciónMódulo\" LIMIT 1").arg(campo, esquema));
    if (!fila) throw ErrorBD(QStringLiteral("No se encontró la configuración del módulo."));
    return fila->value(0).toLongLong();
}

void FijoContador(QSqlDatabase db, const QString& esquema, const QString& campo, qint64 valor) {
    Ejecutar(db, QStringLiteral("UPDATE %2\"ConfiguraciónMódulo\" SET %1 = ?").arg(campo, esquema), {valor});
}

// An update that must reach exactly its one row.
void ActualizoFila(QSqlDatabase db, const QString& sql, const QVariantList& valores, const QString& falta) {
    if (Ejecutar(db, sql, valores) != 1) throw ErrorBD(falta);
}

const QString kSinPedido = QStringLiteral("No se encontró el pedido.");
const QString kSinLínea = QStringLiteral("No se encontró el item del pedido.");
const QString kSinItem = QStringLiteral("No se encontró el item de la recepción.");
const QString kSinRecepción = QStringLiteral("No se encontró la recepción.");
const QString kSinTicket = QStringLiteral("No se encontró el ticket.");

}  // namespace

TicketGranel PesoLíneaGranel(const EstadoPesaje& e, const LíneaGranel& l, const QDateTime& momento) {
    QSqlDatabase db = Conexión(BD::Módulo);
    Transacción t(db);
    const QString campo = CampoTicket(e.esLocal);
    TicketGranel r;
    r.número = LeoContador(db, QString(), campo) + 1;
    r.código = Insertar(db, QStringLiteral(
        "INSERT INTO TicketRomana (\"Número\", Fecha, Cliente, Chofer, Vehiculo, Producto, Operador, PesoInicial, PesoFinal, "
        "HoraEntrada, HoraSalida, Usuario, Pedido, PedidoDetalle, Local) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.número, TextoDía(momento.date()), e.cliente, e.chofer, e.vehiculo, l.producto, e.operador, l.pesoAnterior, l.peso,
         TextoMomento(e.horaFinal), TextoMomento(momento), Sesión.UsuarioActual, e.pedido, l.línea, e.esLocal ? 1 : 0});
    FijoContador(db, QString(), campo, r.número);
    r.contador = e.contadorItemPesado + 1;
    ActualizoFila(db, QStringLiteral("UPDATE PedidoCliente SET PesoFinal = ?, HoraFinal = ?, ContadorItemPesado = ? "
                                     "WHERE \"Código\" = ?"),
                  {l.peso, TextoMomento(momento), r.contador, e.pedido}, kSinPedido);
    ActualizoFila(db, QStringLiteral("UPDATE PedidoClienteDetalle SET \"Posición\" = ? WHERE \"Código\" = ?"),
                  {r.contador, l.línea}, kSinLínea);
    t.Confirmar();
    return r;
}

Reversión RevierteTicket(const EstadoPesaje& e, qint64 ticket, qint64 línea, double pesoAnterior,
                         const QDateTime& momento) {
    QSqlDatabase db = Conexión(BD::Módulo);
    // The counter is compared inside the transaction, so no other weighing
    // can take a number between the check and the revert.
    Transacción t(db);
    const QString campo = CampoTicket(e.esLocal);
    const auto fila = Fila(db, QStringLiteral("SELECT \"Número\" FROM TicketRomana WHERE \"Código\" = ?"), {ticket});
    if (!fila) throw ErrorBD(kSinTicket);
    const qint64 contador = LeoContador(db, QString(), campo);
    Reversión r;
    if (fila->value(0).toLongLong() != contador) return r;
    FijoContador(db, QString(), campo, contador - 1);
    r.contador = e.contadorItemPesado - 1;
    ActualizoFila(db, QStringLiteral("UPDATE PedidoCliente SET PesoFinal = ?, HoraFinal = ?, ContadorItemPesado = ? "
                                     "WHERE \"Código\" = ?"),
                  {pesoAnterior, TextoMomento(momento), r.contador, e.pedido}, kSinPedido);
    ActualizoFila(db, QStringLiteral("UPDATE PedidoClienteDetalle SET \"Posición\" = ? WHERE \"Código\" = ?"),
                  {r.contador, línea}, kSinLínea);
    ActualizoFila(db, QStringLiteral("DELETE FROM TicketRomana WHERE \"Código\" = ?"), {ticket}, kSinTicket);
    t.Confirmar();
    r.hecha = true;
    return r;
}

ResultadoConfirmación ConfirmoCarga(const DatosConfirmación& d) {
    const EstadoPesaje& e = d.estado;
    const QString mod = QStringLiteral("modulo.");
    const bool pedido = d.función != 2;
    const bool sacos = !pedido || !d.esGranel;
    // Both files in one transaction: tickets, counters and the order or
    // reception in the module file, stock entries in the main file.
    QSqlDatabase db = ConexiónConjunta();
    Transacción t(db);
    ResultadoConfirmación r;
    r.contador = e.contadorItemPesado;

    if (pedido) {
        const auto fila = Fila(db, QStringLiteral("SELECT * FROM modulo.PedidoCliente WHERE \"Código\" = ?"), {e.pedido});
        if (!fila) throw ErrorBD(kSinPedido);
        // The weighing control number is given once per order, by the first part confirmed.
        r.controlPesado = fila->value(QStringLiteral("NúmeroControlPesado")).toLongLong();
        if (r.controlPesado == 0) {
            const QString campo = e.esLocal ? QStringLiteral("\"NúmeroControlPesadoLocal\"")
                                            : QStringLiteral("\"NúmeroControlPesado\"");
            r.controlPesado = LeoContador(db, mod, campo) + 1;
            FijoContador(db, mod, campo, r.controlPesado);
        }
        // The other part's flag as stored before this save.
        const bool completo = d.esGranel ? (!Sí(*fila, "TieneSacos") || Sí(*fila, "PesadoSacos"))
                                         : (!Sí(*fila, "TieneGranel") || Sí(*fila, "PesadoGranel"));
        r.pedidoFuePesado = completo;
        r.pesadoParcial = !completo;
        QString sql = QStringLiteral("UPDATE modulo.PedidoCliente SET \"NúmeroControlPesado\" = ?, %1 = 1")
                          .arg(d.esGranel ? QStringLiteral("PesadoGranel") : QStringLiteral("PesadoSacos"));
        QVariantList valores = {r.controlPesado};
        if (completo) sql += QStringLiteral(", Pesado = 1");
        if (d.guía) {
            sql += QStringLiteral(", GuiaTraslado = ?");
            valores << *d.guía;
        }
        sql += QStringLiteral(" WHERE \"Código\" = ?");
        valores << e.pedido;
        ActualizoFila(db, sql, valores, kSinPedido);
    }

    if (sacos) {
        const QString campo = CampoTicket(e.esLocal);
        const QString día = TextoDía(d.momento.date());
        const QString momento = TextoMomento(d.momento);
        const qint64 base = e.contadorItemPesado;
        for (int i = 1; i <= d.filas.size(); ++i) {
            const FilaCarga& f = d.filas[i - 1];
            const qint64 número = LeoContador(db, mod, campo) + 1;
            const qint64 ticket = Insertar(db, QStringLiteral(
                "INSERT INTO modulo.TicketRomana (\"Número\", Fecha, Cliente, Proveedor, Pedido, PedidoDetalle, \"Recepción\", "
                "\"RecepciónDetalle\", Chofer, Vehiculo, PesoInicial, PesoFinal, HoraEntrada, HoraSalida, Usuario, Operador, "
                "Producto, Local) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {número, día, pedido ? e.cliente : 0, pedido ? 0 : e.cliente, pedido ? e.pedido : 0, pedido ? f.línea : 0,
                 pedido ? 0 : e.pedido, pedido ? 0 : f.línea, e.chofer, e.vehiculo, f.entrada, f.salida,
                 TextoMomento(e.horaFinal), momento, Sesión.UsuarioActual, e.operador, f.producto, e.esLocal ? 1 : 0});
            FijoContador(db, mod, campo, número);
            r.númeroTicket = número;
            r.tickets << ticket;
            r.contador = base + i;
            if (pedido) {
                ActualizoFila(db, QStringLiteral("UPDATE modulo.PedidoCliente SET NoImprimir = ?, Diferencia = ?, PesoFinal = ?, "
                                                 "HoraFinal = ?, ContadorItemPesado = ? WHERE \"Código\" = ?"),
                              {d.noImprimir ? 1 : 0, d.diferencia, f.salida, momento, r.contador, e.pedido}, kSinPedido);
                ActualizoFila(db, QStringLiteral("UPDATE modulo.PedidoClienteDetalle SET \"Posición\" = ? WHERE \"Código\" = ?"),
                              {r.contador, f.línea}, kSinLínea);
            } else {
                ActualizoFila(db, QStringLiteral("UPDATE modulo.RecepcionesDetalle SET \"Posición\" = ? WHERE \"Código\" = ?"),
                              {r.contador, f.línea}, kSinItem);
                // The stock entry of the item: its kilograms whole, halves to even.
                const double kilos = KilosEntre(f.salida, f.entrada);
                Ejecutar(db, QStringLiteral("INSERT INTO main.Entrada (Producto, Fecha, Cantidad, \"Observación\", CantidadDecimal, "
                                            "\"Almacén\", RegistroAux01, Usuario) VALUES (?, ?, 0, ?, ?, 0, ?, ?)"),
                         {f.producto, día, NúmeroTicket(número), kilos, ticket, Sesión.UsuarioActual});
            }
        }
        if (!pedido)
            ActualizoFila(db, QStringLiteral("UPDATE modulo.Recepciones SET PesoFinal = ?, FechaFinal = ? WHERE \"Código\" = ?"),
                          {d.pesoMedido, momento, e.pedido}, kSinRecepción);
    }
    t.Confirmar();
    return r;
}
