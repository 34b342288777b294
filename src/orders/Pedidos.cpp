#include "orders/Pedidos.h"

#include "core/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/Mensajes.h"
#include "platform/Numeros.h"
#include "platform/Reloj.h"

#include <cmath>
#include <limits>

double LeoNúmeroCelda(const QString& texto, bool* ok) {
    const QString t = texto.trimmed();
    bool bien = false;
    double v = 0;
    if (!t.isEmpty()) {
        // A "," is the plant's decimal point; otherwise "." is.
        if (t.contains(QLatin1Char(',')))
            v = LeoNúmero(t, &bien);
        else
            v = t.toDouble(&bien);
    }
    if (!bien || !std::isfinite(v)) v = 0, bien = false;
    if (ok) *ok = bien;
    return v;
}

std::optional<std::int32_t> LeoEnteroCelda(const QString& texto, QString* error) {
    bool ok = false;
    const double v = LeoNúmeroCelda(texto, &ok);
    if (!ok) {
        if (error) *error = QStringLiteral("No coinciden los tipos (\"%1\").").arg(texto);
        return std::nullopt;
    }
    const double r = RedondeoPar(v);
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max()) {
        if (error) *error = QStringLiteral("Desbordamiento (\"%1\").").arg(texto);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(r);
}

bool LoteEsGranel(const QString& lote) {
    const QString t = lote.trimmed();
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("1")) return true;
    bool ok = false;
    const double v = LeoNúmeroCelda(t, &ok);
    return ok && (v == 0.0 || v == 1.0);
}

QString KilosDeSacos(const QString& lote, const QString& sacos) {
    const double tamaño = RedondeoPar(LeoNúmeroCelda(lote));
    const double kilos = tamaño * RedondeoPar(LeoNúmeroCelda(sacos));
    return QString::number(static_cast<qint64>(kilos));
}

QString RevisoKilosDeSacos(const QVector<FilaPedido>& filas) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto.trimmed().isEmpty() || LoteEsGranel(f.Lote)) continue;
        const std::int32_t sacos = LeoEnteroCelda(f.Sacos).value_or(0);
        if (sacos <= 0) continue;  // sacks 0: typed kilograms, saved as a bulk line
        const QString esperados = KilosDeSacos(f.Lote, f.Sacos);
        bool ok = false;
        const double kilos = LeoNúmeroCelda(f.Kilos, &ok);
        if (ok && kilos == LeoNúmeroCelda(esperados)) continue;
        return QStringLiteral("Los kilos de la fila %1 no corresponden a sus sacos: %2 sacos de %3 kg son %4 kg, no %5. "
                              "Por favor indique los sacos de nuevo.")
            .arg(i + 1)
            .arg(sacos)
            .arg(TextoNúmero(static_cast<qint64>(RedondeoPar(LeoNúmeroCelda(f.Lote)))).trimmed(), esperados, f.Kilos.trimmed());
    }
    return {};
}

BanderasPedido CalculoBanderas(const QVector<FilaPedido>& filas) {
    BanderasPedido b;
    for (const FilaPedido& f : filas) {
        if (f.Sacos.trimmed().isEmpty()) continue;
        const double sacos = RedondeoPar(LeoNúmeroCelda(f.Sacos));
        if (sacos == 0) b.TieneGranel = true;
        if (sacos > 0) b.TieneSacos = true;
    }
    return b;
}

NúmerosFila LeoNúmerosFila(const FilaPedido& f) {
    QString error;
    const auto producto = LeoEnteroCelda(f.Producto, &error);
    if (!producto) throw ErrorBD(error);
    const auto sacos = LeoEnteroCelda(f.Sacos, &error);
    if (!sacos) throw ErrorBD(error);
    bool ok = false;
    const double kilos = LeoNúmeroCelda(f.Kilos, &ok);
    if (!ok) throw ErrorBD(QStringLiteral("No coinciden los tipos (\"%1\").").arg(f.Kilos));
    return {*producto, *sacos, kilos};
}

namespace {

using Línea = NúmerosFila;

// The lines of the rows that hold a product, in grid order. A cell that is
// not a number makes the save fail with the conversion's reason.
QVector<Línea> Líneas(const QVector<FilaPedido>& filas) {
    QVector<Línea> líneas;
    for (const FilaPedido& f : filas) {
        if (f.Producto.trimmed().isEmpty()) continue;
        líneas.push_back(LeoNúmerosFila(f));
    }
    return líneas;
}

// Writes the lines of an order and sets its line count; `e` is the schema
// prefix of the module file on this connection ("" or "modulo.").
void EscriboLíneas(QSqlDatabase db, const QString& e, qint64 pedido, const QVector<Línea>& líneas) {
    const QString insertar = QStringLiteral(
                                 "Insert into %1PedidoClienteDetalle (Pedido, Producto, Cantidad, CantidadDecimal, "
                                 "DetalleVenta) values (?, ?, ?, ?, 0)")
                                 .arg(e);
    for (const Línea& l : líneas) Ejecutar(db, insertar, {pedido, l.producto, l.sacos, l.kilos});
    Ejecutar(db,
             QStringLiteral("Update %1PedidoCliente set CantidadItems=(Select count(*) from %1PedidoClienteDetalle "
                            "Where Pedido=?) Where Código=?")
                 .arg(e),
             {pedido, pedido});
}

void MuestroFalla(const QString& descripción) { MsgBox(kFallaPedido + QLatin1Char('\r') + descripción); }

}  // namespace

Numeracion::Serie SeriePedidos(bool local, bool conjunta) {
    const QString esquema = conjunta ? QStringLiteral("modulo.") : QString();
    return {esquema + QStringLiteral("ConfiguraciónMódulo"), local ? QStringLiteral("NúmeroPedidoLocal") : QStringLiteral("NúmeroPedido"),
            esquema + QStringLiteral("PedidoCliente"), QStringLiteral("Número"), local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

bool CreoPedido(const ContenidoPedido& datos, PedidoCreado* creado) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        if (const QString e = RevisoKilosDeSacos(datos.Filas); !e.isEmpty()) throw ErrorBD(e);
        const QVector<Línea> líneas = Líneas(datos.Filas);
        QSqlDatabase db = ConexiónConjunta();
        Transacción t(db);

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
        MuestroFalla(e.Descripción());
        return false;
    }
}

QString MensajePedidoCreado(const ContenidoPedido& datos, const PedidoCreado& creado) {
    if (datos.Local || datos.NúmeroMostrado <= 0 || creado.Número == datos.NúmeroMostrado) return kPedidoRealizado;
    return kPedidoRealizado + QChar(13) + QStringLiteral("El número ") + QString::number(datos.NúmeroMostrado) +
           QStringLiteral(" ya estaba tomado: el pedido se guardó con el número ") + QString::number(creado.Número) + QLatin1Char('.');
}

bool GuardoPedidoEditado(std::int32_t pedido, const ContenidoPedido& datos) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        if (const QString e = RevisoKilosDeSacos(datos.Filas); !e.isEmpty()) throw ErrorBD(e);
        const QVector<Línea> líneas = Líneas(datos.Filas);
        QSqlDatabase db = Conexión(BD::Módulo);
        Transacción t(db);

        const auto antes = Fila(db,
                                QStringLiteral("Select Cliente, Fecha, Pesado, PesadoGranel, PesadoSacos, Facturado, "
                                               "Anulado from PedidoCliente Where Código=?"),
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
                  QStringLiteral("Select count(*) from TicketRomana Where Pedido=? or PedidoDetalle in "
                                 "(Select Código from PedidoClienteDetalle Where Pedido=?)"),
                  {pedido, pedido}, 0)
                .toLongLong();
        if (tickets > 0) throw ErrorBD(QStringLiteral("El pedido tiene tickets de romana."));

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
        Ejecutar(db, QStringLiteral("Update PedidoCliente set %1 Where Código=?").arg(cambios), valores);

        Ejecutar(db, QStringLiteral("Delete from PedidoClienteDetalle Where Pedido=?"), {pedido});
        EscriboLíneas(db, QString(), pedido, líneas);
        t.Confirmar();
        return true;
    } catch (const ErrorBD& e) {
        MuestroFalla(e.Descripción());
        return false;
    }
}

qint64 LeoNúmeroPedido() {
    return Valor(Conexión(BD::Módulo), QStringLiteral("Select NúmeroPedido from ConfiguraciónMódulo"), {}, 0)
        .toLongLong();
}
