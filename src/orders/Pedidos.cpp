#include "orders/Pedidos.h"

#include "platform/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Mensajes.h"
#include "orders/NumeroPlano.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <limits>

qint64 LoteProducto::KilosPorSaco() const {
    qint64 kilos = milésimas / 1000;
    const qint64 resto = milésimas % 1000;
    // Halves to the even number; a negative lot size rounds the same way.
    if (resto > 500 || (resto == 500 && kilos % 2 != 0)) ++kilos;
    if (resto < -500 || (resto == -500 && kilos % 2 != 0)) --kilos;
    return kilos;
}

LoteProducto LoteProducto::DeCampo(const QVariant& campo) {
    LoteProducto l;
    if (campo.isNull() || !campo.isValid()) return l;
    bool ok = false;
    const double v = campo.toDouble(&ok);
    if (!ok) return l;
    l.conocido = AUnidades(v, 3, &l.milésimas, Mitad::APar);
    if (!l.conocido) l.milésimas = 0;
    return l;
}

std::optional<qint64> KilosDeSacos(const LoteProducto& lote, std::int32_t sacos) {
    qint64 kilos = 0;
    if (__builtin_mul_overflow(lote.KilosPorSaco(), static_cast<qint64>(sacos), &kilos)) return std::nullopt;
    return kilos;
}

namespace {

// Kilograms in thousandths in the plant's format, without trailing zeros: "10.000.000", "9.999.999,5".
QString FormatoKilos(qint64 gramos) {
    QString t = FormatoUnidades(gramos, 3);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    return t;
}

// The checks of RevisoLíneasPedido; `conMáximo` adds the bound of an order line.
QString RevisoLíneas(const QVector<FilaPedido>& filas, bool conMáximo, int* filaMala, CeldaFila* celdaMala) {
    auto señalo = [&](int i, CeldaFila c) {
        if (filaMala) *filaMala = i + 1;
        if (celdaMala) *celdaMala = c;
    };
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0) continue;
        if (f.Sacos < 0 || f.Gramos < 0) {
            señalo(i, f.Sacos < 0 ? CeldaFila::Sacos : CeldaFila::Kilos);
            return QStringLiteral("La fila %1 tiene una cantidad negativa. Por favor verifique.").arg(i + 1);
        }
        if (!f.Lote.Granel() && f.Sacos > 0) {
            // Sacks 0 on a sack product: typed kilograms, saved as a bulk line.
            const std::optional<qint64> esperados = KilosDeSacos(f.Lote, f.Sacos);
            if (!esperados || (conMáximo && *esperados > kKilosLíneaMáximos)) {
                señalo(i, CeldaFila::Sacos);
                return QStringLiteral("Los kilos de la fila %1 superan el máximo de una línea de pedido: %2 sacos de %3 kg "
                                      "pasan de %4 kg. Por favor verifique.")
                    .arg(i + 1)
                    .arg(f.Sacos)
                    .arg(f.Lote.KilosPorSaco())
                    .arg(FormatoUnidades(kKilosLíneaMáximos, 0));
            }
            if (f.Gramos != *esperados * 1000) {
                señalo(i, CeldaFila::Sacos);
                return QStringLiteral("Los kilos de la fila %1 no corresponden a sus sacos: %2 sacos de %3 kg son %4 kg, no %5. "
                                      "Por favor indique los sacos de nuevo.")
                    .arg(i + 1)
                    .arg(f.Sacos)
                    .arg(f.Lote.KilosPorSaco())
                    .arg(*esperados)
                    .arg(NúmeroPlano(static_cast<double>(f.Gramos) / 1000.0));
            }
        }
        if (conMáximo && f.Gramos > kKilosLíneaMáximos * 1000) {
            señalo(i, CeldaFila::Kilos);
            return QStringLiteral("Los kilos de la fila %1 superan el máximo de una línea de pedido: %2 kg pasan de %3 kg. "
                                  "Por favor verifique.")
                .arg(i + 1)
                .arg(FormatoKilos(f.Gramos), FormatoUnidades(kKilosLíneaMáximos, 0));
        }
    }
    return {};
}

}  // namespace

QString RevisoKilosDeSacos(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    return RevisoLíneas(filas, false, fila, celda);
}
QString RevisoLíneasPedido(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    return RevisoLíneas(filas, true, fila, celda);
}

void RevisoLotesActuales(QSqlDatabase db, const QString& main, const QVector<FilaPedido>& filas) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0) continue;
        const auto p = Fila(db, QStringLiteral("SELECT Nombre, \"TamañoLote\" FROM %1Productos WHERE \"Código\" = ?").arg(main),
                            {f.Producto});
        // The kilograms of a sack line were computed from the lot size the
        // row was filled with; a bulk line's kilograms were typed. A product
        // no longer listed keeps the line as it is (its name shows empty).
        if (!p || f.Sacos <= 0 || f.Lote.Granel()) continue;
        const LoteProducto ahora = LoteProducto::DeCampo(p->value(1));
        if (!ahora.Granel() && ahora.KilosPorSaco() == f.Lote.KilosPorSaco()) continue;
        const QString nombre = p->value(0).toString();
        const QString ahoraTexto = ahora.Granel() ? QStringLiteral("ahora se vende a granel")
                                                  : QStringLiteral("sus sacos son ahora de %1 kg").arg(ahora.KilosPorSaco());
        throw RechazoFila(QStringLiteral("El tamaño de lote del producto %1 (fila %2) cambió en otra estación: %3, no de %4 kg. "
                                         "Por favor indique los sacos de nuevo.")
                              .arg(nombre)
                              .arg(i + 1)
                              .arg(ahoraTexto)
                              .arg(f.Lote.KilosPorSaco()),
                          i + 1, CeldaFila::Sacos);
    }
}

BanderasPedido CalculoBanderas(const QVector<FilaPedido>& filas) {
    BanderasPedido b;
    for (const FilaPedido& f : filas) {
        if (f.Producto == 0) continue;
        if (f.Sacos == 0) b.TieneGranel = true;
        if (f.Sacos > 0) b.TieneSacos = true;
    }
    return b;
}

namespace {

// The lines of the rows that hold a product, in grid order, once checked.
QVector<FilaPedido> Líneas(const QVector<FilaPedido>& filas) {
    int fila = 0;
    CeldaFila celda = CeldaFila::Ninguna;
    if (const QString e = RevisoLíneasPedido(filas, &fila, &celda); !e.isEmpty()) throw RechazoFila(e, fila, celda);
    QVector<FilaPedido> líneas;
    for (const FilaPedido& f : filas)
        if (f.Producto != 0) líneas.push_back(f);
    return líneas;
}

// Writes the lines of an order and sets its line count; `e` is the schema
// prefix of the module file on this connection ("" or "modulo.").
void EscriboLíneas(QSqlDatabase db, const QString& e, qint64 pedido, const QVector<FilaPedido>& líneas) {
    const QString insertar = QStringLiteral(
                                 "Insert into %1PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, "
                                 "DetalleVenta) values (?, ?, ?, ?, 0)")
                                 .arg(e);
    for (const FilaPedido& l : líneas)
        Ejecutar(db, insertar, {pedido, l.Producto, l.Sacos, static_cast<double>(l.Gramos) / 1000.0});
    Ejecutar(db,
             QStringLiteral("Update %1PedidoCliente set CantidadItems=(Select count(*) from %1PedidoClienteDetalle "
                            "Where Pedido=?) Where Código=?")
                 .arg(e),
             {pedido, pedido});
}

void MuestroFalla(const ErrorBD& e, UbicaciónRechazo* dónde) {
    if (const auto* r = dynamic_cast<const RechazoFila*>(&e); r && dónde) *dónde = {r->Fila(), r->Celda()};
    MsgBox(kFallaPedido + QLatin1Char('\r') + e.Descripción());
}

// The lines of order `pedido` as stored now, in order (`e` the module file's schema prefix).
QVector<FilaPedido> LíneasGuardadas(QSqlDatabase db, const QString& e, qint64 pedido) {
    QVector<FilaPedido> r;
    for (const QSqlRecord& l : Filas(db, QStringLiteral("Select Producto, Cantidad, CantidadDecimal from %1PedidoClienteDetalle "
                                                        "Where Pedido=? Order By \"Código\"").arg(e),
                                     {pedido})) {
        FilaPedido f;
        qint64 sacos = -1, gramos = -1;
        f.Producto = static_cast<std::int32_t>(l.value(0).toLongLong());
        // Read as the edit window reads them when it opens.
        if (!AUnidades(l.value(1).toDouble(), 0, &sacos, Mitad::APar)) sacos = -1;
        if (!AUnidades(l.value(2).toDouble(), 3, &gramos, Mitad::APar)) gramos = -1;
        f.Sacos = static_cast<std::int32_t>(std::clamp<qint64>(sacos, -1, std::numeric_limits<std::int32_t>::max()));
        f.Gramos = gramos;
        r.push_back(f);
    }
    return r;
}

// The stored order is still the one the window read: its client, its date
// and its lines (product, sacks, kilograms).
void RevisoPedidoLeído(const QSqlRecord& antes, const QVector<FilaPedido>& guardadas, const PedidoLeído& leído) {
    if (!leído.leído) return;
    QString cambio;
    const QDate fecha = DíaDeTexto(antes.value(QStringLiteral("Fecha")).toString());
    if (fecha != leído.Fecha)
        cambio = QStringLiteral("su fecha es ahora ") + fecha.toString(QStringLiteral("dd/MM/yyyy"));
    else if (antes.value(QStringLiteral("Cliente")).toLongLong() != leído.Cliente)
        cambio = QStringLiteral("su cliente cambió");
    else {
        bool iguales = guardadas.size() == leído.Líneas.size();
        for (int i = 0; iguales && i < guardadas.size(); ++i)
            iguales = guardadas[i].Producto == leído.Líneas[i].Producto && guardadas[i].Sacos == leído.Líneas[i].Sacos &&
                      guardadas[i].Gramos == leído.Líneas[i].Gramos;
        if (!iguales) cambio = QStringLiteral("sus líneas cambiaron");
    }
    if (cambio.isEmpty()) return;
    throw ErrorBD(QStringLiteral("El pedido %1 fue modificado en otra estación después de abrirse esta ventana: %2. "
                                 "Por favor cierre la ventana y ábralo de nuevo.")
                      .arg(leído.número, cambio));
}

}  // namespace

Numeracion::Serie SeriePedidos(bool local, bool conjunta) {
    const QString esquema = conjunta ? QStringLiteral("modulo.") : QString();
    return {esquema + QStringLiteral("ConfiguraciónMódulo"), local ? QStringLiteral("NúmeroPedidoLocal") : QStringLiteral("NúmeroPedido"),
            esquema + QStringLiteral("PedidoCliente"), QStringLiteral("Número"), local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

bool CreoPedido(const ContenidoPedido& datos, PedidoCreado* creado, UbicaciónRechazo* dónde) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        const QVector<FilaPedido> líneas = Líneas(datos.Filas);
        QSqlDatabase db = ConexiónConjunta();
        Transacción t(db);
        RevisoLotesActuales(db, QStringLiteral("main."), datos.Filas);

        // The seller of the client; 1 when the client is not found or has none.
        const QVariant vendedor = Valor(db, QStringLiteral("Select Vendedor from main.Clientes Where Código=? Order By Código"),
                                        {datos.Cliente});
        const qint64 elVendedor = vendedor.isNull() ? 1 : vendedor.toLongLong();

        // The number shown (general series), unless another order took it
        // meanwhile; else the next free number of the series after its counter.
        const qint64 número = Numeracion::TomoNúmeroLibre(db, SeriePedidos(datos.Local, true), datos.Local ? 0 : datos.NúmeroMostrado);

        QString campos = QStringLiteral(
            "Cliente, Fecha, ElaboradoEl, Número, Local, Usuario, TotalBs, TotalDollar, TicketRomana, Venta, "
            "Facturado, NoImprimir, Diferencia, TieneGranel, TieneSacos, Vendedor, CantidadItems");
        QString marcas = QStringLiteral("?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?");
        QVariantList valores{datos.Cliente,
                             TextoDía(datos.Fecha),
                             TextoMomento(Ahora()),
                             número,
                             datos.Local ? 1 : 0,
                             Sesión.UsuarioActual,
                             banderas.TieneGranel ? 1 : 0,
                             banderas.TieneSacos ? 1 : 0,
                             elVendedor,
                             static_cast<int>(líneas.size())};
        if (!datos.Observación.isEmpty()) {
            campos += QStringLiteral(", Observación");
            marcas += QStringLiteral(", ?");
            valores << datos.Observación;
        }
        const qint64 código = Insertar(
            db, QStringLiteral("Insert into modulo.PedidoCliente (%1) values (%2)").arg(campos, marcas), valores);

        EscriboLíneas(db, QStringLiteral("modulo."), código, líneas);

        t.Confirmar();
        if (creado) *creado = {código, número};
        return true;
    } catch (const ErrorBD& e) {
        MuestroFalla(e, dónde);
        return false;
    }
}

QString MensajePedidoCreado(const ContenidoPedido& datos, const PedidoCreado& creado) {
    if (datos.Local || datos.NúmeroMostrado <= 0 || creado.Número == datos.NúmeroMostrado) return kPedidoRealizado;
    return kPedidoRealizado + QChar(13) + QStringLiteral("El número ") + QString::number(datos.NúmeroMostrado) +
           QStringLiteral(" ya estaba tomado: el pedido se guardó con el número ") + QString::number(creado.Número) + QLatin1Char('.');
}

bool GuardoPedidoEditado(std::int32_t pedido, const ContenidoPedido& datos, UbicaciónRechazo* dónde) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        const QVector<FilaPedido> líneas = Líneas(datos.Filas);
        // Both files: the order in the module file, the lines' products in the main one.
        QSqlDatabase db = ConexiónConjunta();
        Transacción t(db);

        const auto antes = Fila(db,
                                QStringLiteral("Select Cliente, Fecha, Pesado, PesadoGranel, PesadoSacos, Facturado, "
                                               "Anulado from modulo.PedidoCliente Where Código=?"),
                                {pedido});
        if (!antes) throw ErrorBD(QStringLiteral("El pedido ya no existe."));
        if (antes->value(QStringLiteral("Anulado")).toBool())
            throw ErrorBD(QStringLiteral("El pedido fue anulado."));
        if (antes->value(QStringLiteral("Facturado")).toBool())
            throw ErrorBD(QStringLiteral("El pedido ya fue facturado."));
        if (antes->value(QStringLiteral("Pesado")).toBool() || antes->value(QStringLiteral("PesadoGranel")).toBool() ||
            antes->value(QStringLiteral("PesadoSacos")).toBool())
            throw ErrorBD(QStringLiteral("El pedido ya fue pesado."));
        // Rewriting the lines would cut the links of the tickets to them.
        const qint64 tickets =
            Valor(db,
                  QStringLiteral("Select count(*) from modulo.TicketRomana Where Pedido=? or PedidoDetalle in "
                                 "(Select Código from modulo.PedidoClienteDetalle Where Pedido=?)"),
                  {pedido, pedido}, 0)
                .toLongLong();
        if (tickets > 0) throw ErrorBD(QStringLiteral("El pedido tiene tickets de romana."));
        // Another station's change since the window read the order is not
        // overwritten with the window's copy.
        RevisoPedidoLeído(*antes, LíneasGuardadas(db, QStringLiteral("modulo."), pedido), datos.Leído);
        RevisoLotesActuales(db, QStringLiteral("main."), datos.Filas);

        QString cambios = QStringLiteral(
            "ClienteAnterior=?, Cliente=?, FechaAnterior=?, Fecha=?, TieneGranel=?, TieneSacos=?, ModificadoEl=?, "
            "UsuarioModificado=?");
        QVariantList valores{antes->value(QStringLiteral("Cliente")),
                             datos.Cliente,
                             antes->value(QStringLiteral("Fecha")),
                             TextoDía(datos.Fecha),
                             banderas.TieneGranel ? 1 : 0,
                             banderas.TieneSacos ? 1 : 0,
                             TextoMomento(Ahora()),
                             Sesión.UsuarioActual};
        if (!datos.Observación.isEmpty()) {
            cambios += QStringLiteral(", Observación=?");
            valores << datos.Observación;
        }
        valores << pedido;
        Ejecutar(db, QStringLiteral("Update modulo.PedidoCliente set %1 Where Código=?").arg(cambios), valores);

        Ejecutar(db, QStringLiteral("Delete from modulo.PedidoClienteDetalle Where Pedido=?"), {pedido});
        EscriboLíneas(db, QStringLiteral("modulo."), pedido, líneas);
        t.Confirmar();
        return true;
    } catch (const ErrorBD& e) {
        MuestroFalla(e, dónde);
        return false;
    }
}

qint64 LeoNúmeroPedido() {
    return Valor(Conexión(BD::Módulo), QStringLiteral("Select NúmeroPedido from ConfiguraciónMódulo"), {}, 0)
        .toLongLong();
}
