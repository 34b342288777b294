#include "orders/Pedidos.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Sesion.h"
#include "platform/controles/Mensajes.h"
#include "orders/NumeroPlano.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"
#include "tables/TablaConfiguracionModulo.h"
#include "tables/TablaMaestros.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "tables/TablaProductos.h"
#include "tables/TablaTicketRomana.h"

#include <algorithm>
#include <cmath>
#include <limits>

qint64 LoteProducto::KilosPorSaco() const {
    qint64 kilos = milesimas / 1000;
    const qint64 resto = milesimas % 1000;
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
    l.conocido = AUnidades(v, 3, &l.milesimas, Mitad::APar);
    if (!l.conocido) l.milesimas = 0;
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
QString RevisoLineas(const QVector<FilaPedido>& filas, bool conMaximo, int* filaMala, CeldaFila* celdaMala) {
    auto senalo = [&](int i, CeldaFila c) {
        if (filaMala) *filaMala = i + 1;
        if (celdaMala) *celdaMala = c;
    };
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0 || f.guardada) continue;
        if (f.Sacos < 0 || f.Gramos < 0) {
            senalo(i, f.Sacos < 0 ? CeldaFila::Sacos : CeldaFila::Kilos);
            return QStringLiteral("La fila %1 tiene una cantidad negativa. Por favor verifique.").arg(i + 1);
        }
        if (!f.Lote.Granel() && f.Sacos > 0) {
            // Sacks 0 on a sack product: typed kilograms, saved as a bulk line.
            const std::optional<qint64> esperados = KilosDeSacos(f.Lote, f.Sacos);
            // A refusal on the row's sacks: %1 the row, %2 its sacks, %3 the kilograms of a sack.
            const auto sacosMal = [&](const QString& texto) {
                senalo(i, CeldaFila::Sacos);
                return texto.arg(i + 1).arg(f.Sacos).arg(f.Lote.KilosPorSaco());
            };
            if (!esperados || (conMaximo && *esperados > kKilosLineaMaximos))
                return sacosMal(QStringLiteral("Los kilos de la fila %1 superan el máximo de una línea de pedido: %2 sacos de %3 kg "
                                               "pasan de %4 kg. Por favor verifique."))
                    .arg(FormatoUnidades(kKilosLineaMaximos, 0));
            if (f.Gramos != *esperados * 1000)
                return sacosMal(QStringLiteral("Los kilos de la fila %1 no corresponden a sus sacos: %2 sacos de %3 kg son %4 kg, no %5. "
                                               "Por favor indique los sacos de nuevo."))
                    .arg(*esperados)
                    .arg(NumeroPlano(static_cast<double>(f.Gramos) / 1000.0));
        }
        if (conMaximo && f.Gramos > kKilosLineaMaximos * 1000) {
            senalo(i, CeldaFila::Kilos);
            return QStringLiteral("Los kilos de la fila %1 superan el máximo de una línea de pedido: %2 kg pasan de %3 kg. "
                                  "Por favor verifique.")
                .arg(i + 1)
                .arg(FormatoKilos(f.Gramos), FormatoUnidades(kKilosLineaMaximos, 0));
        }
    }
    return {};
}

}  // namespace

QString RevisoKilosDeSacos(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    return RevisoLineas(filas, false, fila, celda);
}
QString RevisoSacosProducidos(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0) continue;
        // A bulk product is produced in kilograms (0 sacks), a sack product in sacks.
        const bool granel = f.Lote.Granel();
        if (granel ? f.Sacos == 0 : f.Sacos != 0) continue;
        if (fila) *fila = i + 1;
        if (celda) *celda = CeldaFila::Sacos;
        if (granel)
            return QStringLiteral("El producto de la fila %1 se vende a granel y no lleva sacos. "
                                  "Por favor deje en 0 los Sacos e indique los Kilos producidos.")
                .arg(i + 1);
        return QStringLiteral("La fila %1 no tiene sacos. Por favor indique en Sacos los sacos producidos.").arg(i + 1);
    }
    return RevisoLineas(filas, false, fila, celda);
}
QString RevisoLineasPedido(const QVector<FilaPedido>& filas, int* fila, CeldaFila* celda) {
    return RevisoLineas(filas, true, fila, celda);
}

void RevisoLotesActuales(QSqlDatabase db, const QString& main, const QVector<FilaPedido>& filas) {
    for (int i = 0; i < filas.size(); ++i) {
        const FilaPedido& f = filas[i];
        if (f.Producto == 0 || f.guardada) continue;
        const auto p = TablaPedidoClienteDetalle::LeoProducto(db, main, f.Producto);
        // The kilograms of a sack line were computed from the lot size the
        // row was filled with; a bulk line's kilograms were typed. A product
        // no longer listed keeps the line as it is (its name shows empty).
        if (!p || f.Sacos <= 0 || f.Lote.Granel()) continue;
        const LoteProducto ahora = LoteProducto::DeMilesimas(p->lote);
        if (!ahora.Granel() && ahora.KilosPorSaco() == f.Lote.KilosPorSaco()) continue;
        const QString nombre = p->nombre;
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
        // A line kept as stored counts by its stored sacks; one that holds no number, neither.
        if (f.guardada && !EsNumero(f.guardada->cantidad)) continue;
        const double sacos = f.guardada ? f.guardada->cantidad.toDouble() : f.Sacos;
        if (sacos == 0) b.TieneGranel = true;
        if (sacos > 0) b.TieneSacos = true;
    }
    return b;
}

namespace {

// The lines of the rows that hold a product, in grid order, once checked.
QVector<FilaPedido> Lineas(const QVector<FilaPedido>& filas) {
    int fila = 0;
    CeldaFila celda = CeldaFila::Ninguna;
    if (const QString e = RevisoLineasPedido(filas, &fila, &celda); !e.isEmpty()) throw RechazoFila(e, fila, celda);
    QVector<FilaPedido> lineas;
    for (const FilaPedido& f : filas)
        if (f.Producto != 0) lineas.push_back(f);
    return lineas;
}

// Writes the lines of an order and sets its line count; `esquema` names the
// module file on this connection.
void EscriboLineas(QSqlDatabase db, const QString& esquema, qint64 pedido, const QVector<FilaPedido>& lineas) {
    QVector<TablaPedidoClienteDetalle::LineaNueva> nuevas;
    for (const FilaPedido& l : lineas) nuevas.push_back({l.Producto, l.Sacos, l.Gramos, l.guardada});
    TablaPedidoClienteDetalle::AgregoLineas(db, esquema, pedido, nuevas);
    TablaPedidoCliente::CuentoLineas(db, esquema, pedido);
}

// The records the order points at, as stored now, inside the save's
// transaction (another station may have deleted one after the window read
// it): the client when one was picked, and each line's product.
void RevisoApuntados(QSqlDatabase db, qint64 cliente, const QVector<FilaPedido>& filas) {
    using TablaMaestros::Apuntado;
    if (cliente != 0 && !TablaMaestros::Existe(db, Apuntado::Cliente, cliente)) throw ErrorBD(TablaMaestros::NoExiste(Apuntado::Cliente));
    for (int i = 0; i < filas.size(); ++i)
        if (filas[i].Producto != 0 && !TablaProductos::Existe(db, QStringLiteral("main."), filas[i].Producto))
            throw RechazoFila(QStringLiteral("El producto de la fila %1 no existe. Por favor verifique.").arg(i + 1), i + 1,
                              CeldaFila::Producto);
}

void MuestroFalla(const ErrorBD& e, UbicacionRechazo* donde) {
    if (const auto* r = dynamic_cast<const RechazoFila*>(&e); r && donde) *donde = {r->Fila(), r->Celda()};
    MsgBox(kFallaPedido + QLatin1Char('\r') + e.Descripcion());
}

}  // namespace

Numeracion::Serie SeriePedidos(bool local, bool conjunta) {
    const QString esquema = conjunta ? QStringLiteral("modulo.") : QString();
    return {esquema + QStringLiteral("ConfiguraciónMódulo"), local ? QStringLiteral("NúmeroPedidoLocal") : QStringLiteral("NúmeroPedido"),
            esquema + QStringLiteral("PedidoCliente"), QStringLiteral("Número"), local ? QStringLiteral("Local <> 0") : QStringLiteral("Local = 0")};
}

bool CreoPedido(const ContenidoPedido& datos, PedidoCreado* creado, UbicacionRechazo* donde) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        const QVector<FilaPedido> lineas = Lineas(datos.Filas);
        QSqlDatabase db = ConexionConjunta();
        Transaccion t(db);
        RevisoApuntados(db, datos.Cliente, datos.Filas);
        RevisoLotesActuales(db, QStringLiteral("main."), datos.Filas);

        // The seller of the client, read as invoicing reads it; 1 when no client was picked.
        const auto vendedor = TablaMaestros::VendedorParaDocumento(db, datos.Cliente, 1);
        if (!vendedor.valor) throw ErrorBD(ValorGuardado::RechazoCopiados({vendedor.rechazo}));
        const qint64 elVendedor = *vendedor.valor;

        // The number shown (general series), unless another order took it
        // meanwhile; else the next free number of the series after its counter.
        const qint64 numero = Numeracion::TomoNumeroLibre(db, SeriePedidos(datos.Local, true), datos.Local ? 0 : datos.NumeroMostrado);

        TablaPedidoCliente::Nuevo n;
        n.numero = numero;
        n.local = datos.Local;
        n.cliente = datos.Cliente;
        n.fecha = datos.Fecha;
        n.elaborado = Ahora();
        n.usuario = Sesion.UsuarioActual;
        n.vendedor = elVendedor;
        n.cantidadItems = lineas.size();
        n.tieneGranel = banderas.TieneGranel;
        n.tieneSacos = banderas.TieneSacos;
        n.observacion = datos.TextoObservacion;
        const qint64 codigo = TablaPedidoCliente::Inserto(db, kEsquemaModulo, n);

        EscriboLineas(db, kEsquemaModulo, codigo, lineas);

        t.Confirmar();
        if (creado) *creado = {codigo, numero};
        return true;
    } catch (const ErrorBD& e) {
        MuestroFalla(e, donde);
        return false;
    }
}

QString MensajePedidoCreado(const ContenidoPedido& datos, const PedidoCreado& creado) {
    if (datos.Local || datos.NumeroMostrado <= 0 || creado.Numero == datos.NumeroMostrado) return kPedidoRealizado;
    return kPedidoRealizado + QChar(13) + QStringLiteral("El número ") + QString::number(datos.NumeroMostrado) +
           QStringLiteral(" ya estaba tomado: el pedido se guardó con el número ") + QString::number(creado.Numero) + QLatin1Char('.');
}

bool GuardoPedidoEditado(std::int32_t pedido, const ContenidoPedido& datos, UbicacionRechazo* donde) {
    const BanderasPedido banderas = CalculoBanderas(datos.Filas);
    try {
        const QVector<FilaPedido> lineas = Lineas(datos.Filas);
        // Both files: the order in the module file, the lines' products in the main one.
        QSqlDatabase db = ConexionConjunta();
        Transaccion t(db);

        const auto antes = TablaPedidoCliente::Leo(db, kEsquemaModulo, pedido);
        if (!antes) {
            if (datos.Leido.leido) Comparacion::RefusoEliminado(datos.Leido.Pedido.Registro());
            throw ErrorBD(QStringLiteral("El pedido ya no existe."));
        }
        // What the window showed was closed meanwhile: named by its number.
        const auto cerrado = [&](const QString& que) {
            throw PedidoCerrado(datos.Leido.Pedido.Registro().nombre + QStringLiteral(" fue ") + que +
                                QStringLiteral(" desde otra estación. No se guardó nada."));
        };
        if (antes->anulado) {
            if (datos.Leido.leido) cerrado(QStringLiteral("anulado"));
            throw ErrorBD(QStringLiteral("El pedido fue anulado."));
        }
        if (antes->facturado) {
            if (datos.Leido.leido && !datos.Leido.Pedido.facturado) cerrado(QStringLiteral("facturado"));
            throw ErrorBD(QStringLiteral("El pedido ya fue facturado."));
        }
        if (antes->pesado || antes->pesadoGranel || antes->pesadoSacos) {
            const TablaPedidoCliente::Fila& l = datos.Leido.Pedido;
            if (datos.Leido.leido && !(l.pesado || l.pesadoGranel || l.pesadoSacos)) cerrado(QStringLiteral("pesado"));
            throw ErrorBD(QStringLiteral("El pedido ya fue pesado."));
        }
        // Rewriting the lines would cut the links of the tickets to them.
        if (TablaTicketRomana::CuentoDePedido(db, kEsquemaModulo, pedido) > 0)
            throw ErrorBD(QStringLiteral("El pedido tiene tickets de romana."));
        // Another station's change since the window read the order is not
        // overwritten with the window's copy: the head and the lines are
        // compared as one row. Without the window's copy the order as stored
        // stands for it.
        const TablaPedidoCliente::Fila& leida = datos.Leido.leido ? datos.Leido.Pedido : *antes;
        // A line read with its stored values is compared by them, its product
        // read as the stored line's is (a code that is no key shows as -1).
        QVector<TablaPedidoClienteDetalle::Linea> leidas;
        if (datos.Leido.leido)
            for (const FilaPedido& f : datos.Leido.Lineas)
                leidas.push_back(f.guardada ? TablaPedidoClienteDetalle::Linea{0, f.guardada->producto.toLongLong(), f.guardada->cantidad,
                                                                                f.guardada->cantidadDecimal}
                                            : TablaPedidoClienteDetalle::Linea{0, f.Producto, qint64{f.Sacos},
                                                                                static_cast<double>(f.Gramos) / 1000.0});
        else
            leidas = TablaPedidoClienteDetalle::LeoLineas(db, kEsquemaModulo, pedido);
        TablaPedidoCliente::Edicion e;
        e.cliente = datos.Cliente;
        e.fecha = datos.Fecha;
        e.tieneGranel = banderas.TieneGranel;
        e.tieneSacos = banderas.TieneSacos;
        if (datos.Leido.leido ? datos.TextoObservacion != leida.observacion : !datos.TextoObservacion.isEmpty())
            e.observacion = datos.TextoObservacion;
        e.usuario = Sesion.UsuarioActual;
        e.momento = Ahora();
        TablaPedidoCliente::GuardoEdicion(db, kEsquemaModulo, leida, leidas, e);
        RevisoApuntados(db, datos.Cliente, datos.Filas);
        RevisoLotesActuales(db, QStringLiteral("main."), datos.Filas);

        TablaPedidoClienteDetalle::BorroLineas(db, kEsquemaModulo, pedido);
        EscriboLineas(db, kEsquemaModulo, pedido, lineas);
        t.Confirmar();
        return true;
    } catch (const Comparacion::RegistroModificado&) {
        // Rolled back; the window's binding tells it and takes the order as stored now.
        throw;
    } catch (const PedidoCerrado&) {
        throw;
    } catch (const ErrorBD& e) {
        MuestroFalla(e, donde);
        return false;
    }
}

qint64 LeoNumeroPedido() {
    return TablaConfiguracionModulo::LeoNumeroPedido(Conexion(BD::Modulo));
}
