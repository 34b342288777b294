#include "orders/ListasPedidosFecha.h"

#include "platform/sqlite/BaseDatos.h"
#include "core/Procedimientos.h"
#include "tables/TablaPedidoCliente.h"
#include "tables/TablaPedidoClienteDetalle.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// The typed word searches the order number as the list shows it (eight
// digits); a leading "-" of a local number is left aside.
QString PatronNumero(QString palabra) {
    palabra = palabra.trimmed();
    if (palabra.startsWith(QLatin1Char('-'))) palabra = palabra.mid(1).trimmed();
    return PatronContiene(palabra);
}

// Reads the orders that match the filter and the extra condition (a program
// constant), newest first, with their client from the main file.
QVector<PedidoListado> LeoPedidos(const QString& condicion, const FiltroListaPedidos& f) {
    TablaPedidoCliente::FiltroFechas filtro;
    filtro.condicion = condicion;
    filtro.desde = f.desde;
    filtro.hasta = f.hasta;
    filtro.local = f.local;
    if (!f.palabra.trimmed().isEmpty()) filtro.patronNumero = PatronNumero(f.palabra);
    filtro.cliente = f.cliente;

    QSqlDatabase db = ConexionConjunta();
    // The orders (with the question whether their days are stored in other
    // shapes) and their totals read in one state of both files.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    QVector<PedidoListado> lista;
    TablaPedidoCliente::RecorroDeFechas(db, filtro, [&](TablaPedidoCliente::DeFechas&& r) { lista.push_back(PedidoListado{std::move(r)}); });
    if (lista.isEmpty()) return lista;

    // Totals of every order in the range of listed codes, in one grouped query.
    const qint64 mayor = lista.first().codigo;
    const qint64 menor = lista.last().codigo;
    QHash<qint64, TablaPedidoClienteDetalle::TotalesPedido> totales;
    TablaPedidoClienteDetalle::RecorroTotales(db, menor, mayor, [&](const TablaPedidoClienteDetalle::TotalesPedido& r) {
        totales.insert(r.pedido, r);
    });
    if (totales.isEmpty()) return lista;
    for (PedidoListado& p : lista) {
        p.hayTotales = true;
        auto it = totales.constFind(p.codigo);
        if (it == totales.constEnd()) continue;
        p.tieneLineas = true;
        p.sacos = it->sacos;
        p.kilos = it->kilos;
        p.sacosSinSumar = it->sacosSinSumar;
        p.kilosSinSumar = it->kilosSinSumar;
    }
    return lista;
}

QStringList CeldasComunes(const PedidoListado& p, int columnas) {
    QStringList c(columnas);
    c[0] = QString::number(p.codigo);
    c[1] = TextoDiaLista(p.fecha);
    c[2] = NumeroDocumento(p.numero, p.local);
    if (p.cliente > 0 && p.clienteHallado) {
        c[4] = p.nombre;
        c[5] = p.rif;
        c[10] = p.direccion;
    }
    if (p.hayTotales) {
        using TablaPedidoClienteDetalle::TextoTotal;
        c[8] = p.tieneLineas ? TextoTotal(NumeroPlano(static_cast<double>(p.sacos)), p.sacosSinSumar) : QStringLiteral("0");
        c[9] = p.tieneLineas ? TextoTotal(NumeroPlano(p.kilos), p.kilosSinSumar) : QStringLiteral("0");
    }
    return c;
}

}  // namespace

QVector<PedidoListado> ListaImpresionPedidos(int funcion, const FiltroListaPedidos& filtro) {
    QString condicion;
    switch (funcion) {
    case kImprimirAutorizacion:
        condicion = QStringLiteral(" AND p.Anulado = 0 AND p.Facturado = 0");
        break;
    case kImprimirConsolidado:
        condicion = QStringLiteral(" AND p.Pesado <> 0 AND p.Anulado = 0");
        break;
    default:
        condicion = QStringLiteral(" AND p.Anulado = 0");
        break;
    }
    // Expired orders are never listed here: an order more than four days old.
    // The later of the two first days is the query's one lower bound: SQLite
    // walks the date index from one bound only, and the range the user chose
    // may start years back.
    FiltroListaPedidos f = filtro;
    f.desde = std::max(filtro.desde, Hoy().addDays(-4));
    return LeoPedidos(condicion, f);
}

QVector<PedidoListado> ListaEstadoPedidos(const FiltroListaPedidos& filtro) {
    return LeoPedidos(QString(), filtro);
}

QString EstadoPedido(bool anulado, bool facturado, bool local, bool pesado, const QDate& fecha) {
    return TablaPedidoCliente::TextoEstado(TablaPedidoCliente::EstadoDe(anulado, facturado, local, pesado, PedidoVencido(fecha)));
}

QString EstadoPedido(const PedidoListado& p) { return TablaPedidoCliente::TextoEstado(EstadoDePedido(p)); }

TablaPedidoCliente::Estado EstadoDePedido(const PedidoListado& p) {
    return TablaPedidoCliente::EstadoDe(p.anulado, p.facturado, p.local, p.pesado, PedidoVencido(p.fecha));
}

bool DiferenciaPorAutorizar(bool noImprimir, double diferencia) {
    return noImprimir && std::fabs(diferencia) > kToleranciaDiferencia;
}

QStringList CeldasImpresion(const PedidoListado& p) {
    QStringList c = CeldasComunes(p, 13);
    c[3] = p.cliente > 0 && p.clienteHallado ? p.codCli : QStringLiteral("Varios");
    if (DiferenciaPorAutorizar(p.noImprimir, p.diferencia)) {
        c[11] = QStringLiteral("1");
        c[12] = NumeroPlano(p.diferencia);
    } else {
        c[11] = QStringLiteral("0");
    }
    return c;
}

QStringList CeldasEstado(const PedidoListado& p) {
    QStringList c = CeldasComunes(p, 11);
    c[3] = EstadoPedido(p);
    return c;
}

bool PedidoDespachado(QSqlDatabase db, const QString& esquema, qint64 codigo) {
    const auto marcas = TablaPedidoCliente::LeoMarcas(db, esquema, codigo);
    return marcas && (marcas->facturado || marcas->pesado);
}
