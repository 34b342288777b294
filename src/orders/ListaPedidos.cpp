#include "orders/ListaPedidos.h"
#include "tables/TablaPedidoClienteDetalle.h"

#include "platform/sqlite/BaseDatos.h"
#include "tables/Comparacion.h"
#include "tables/TablaPedidoCliente.h"
#include "core/CampoSiNo.h"
#include "orders/ListasPedidosFecha.h"
#include "platform/numeros/Numeros.h"
#include "platform/serie/Reloj.h"

#include <algorithm>

using CampoSiNo::Si;

namespace {

// Status conditions per mode, over the order table aliased P. Yes/No fields
// hold 0 or 1; "<>1" keeps the original "<>true" (a NULL never passes).
const ModoBuscarPedido kModos[] = {
    {1, "mnuOperEdicPed", "Seleccione Pedido a Editar",
     "P.Anulado=0 AND P.Facturado<>1 AND P.Pesado<>1"},
    {2, "mnuOperAutorizarCarga", "Seleccione Pedido a Tomar Peso Inicial",
     "P.Autorizado<>1 AND P.Facturado<>1 AND P.Anulado=0"},
    {3, "mnuOperPesarPedidoGranel", "Seleccione Pedido (GRANEL) a Pesar",
     "P.TieneGranel=1 AND P.PesadoGranel<>1 AND P.Pesado<>1 AND P.Autorizado=1 AND P.Facturado<>1 AND P.Anulado=0"},
    {4, "mnuOperFacturarPedido", "Seleccione Pedido a Facturar",
     "P.Facturado<>1 AND P.Pesado=1 AND P.Autorizado=1 AND P.Anulado=0"},
    {5, "mnuOperPesarPedidoSacos", "Seleccione Pedido (SACOS) a Pesar",
     "P.TieneSacos=1 AND P.PesadoSacos<>1 AND P.Pesado<>1 AND P.Autorizado=1 AND P.Facturado<>1 AND P.Anulado=0"},
    {6, "mnuRecepRegDev", "Seleccione Pedido a devolver",
     "P.Facturado=1 AND P.Pesado=1 AND P.Autorizado=1 AND P.Anulado=0"},
    {7, "mnuOperAutorizarCargaEditar", "Seleccione Pedido que desea Editar primer Pesaje",
     "(P.PesadoSacos<>1 AND P.PesadoGranel<>1) AND P.Pesado<>1 AND P.Autorizado=1 AND P.Facturado<>1 AND P.Anulado=0"},
    {8, "mnuOperReplicaPedidos", "Seleccione Pedido a Replicar",
     "(P.PesadoSacos<>1 AND P.PesadoGranel<>1) AND P.Pesado<>1 AND P.Facturado<>1 AND P.Anulado=0"},
    {9, "mnuOperNotaEntrega", "Seleccione Pedido a para Nota de Entrega",
     "P.Facturado<>1 AND P.Pesado=1 AND P.Autorizado=1 AND P.Anulado=0"},
};

// What the picker keeps beside a listed order's row.
PedidoElegible Elegible(const TablaPedidoCliente::ParaElegir& p) {
    PedidoElegible e;
    e.codigo = p.codigo;
    e.fecha = p.fecha;
    e.numero = p.numero;
    e.local = p.local;
    if (p.clienteHallado) e.cliente = p.nombreRif;
    e.guia = p.guia;
    return e;
}

bool SoloDigitos(const QString& t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

const ModoBuscarPedido* ModoPedido(int funcion) {
    for (const ModoBuscarPedido& m : kModos)
        if (m.funcion == funcion) return &m;
    return nullptr;
}

QString CondicionModo(int funcion) {
    const ModoBuscarPedido* m = ModoPedido(funcion);
    return m ? QString::fromUtf8(m->condicion) : QString();
}

QString TituloModo(int funcion) {
    const ModoBuscarPedido* m = ModoPedido(funcion);
    return m ? QString::fromUtf8(m->titulo) : QString();
}

QString MarcaBloqueo(const QVariant& noImprimir, const QVariant& diferencia) {
    // A NULL in either is no mark: Sí(NULL) is No and a NULL difference is 0.
    return DiferenciaPorAutorizar(Si(noImprimir), diferencia.toDouble()) ? QStringLiteral("1") : QStringLiteral("0");
}

QString NumeroSinCeros(const QString& numeroLista) {
    bool ok = false;
    const qint64 n = numeroLista.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

QString PedidoElegible::Numero() const { return NumeroDocumento(numero, local); }

QVector<QStringList> ListoPedidos(const FiltroBuscarPedido& filtro, QVector<PedidoElegible>* pedidos) {
    QVector<QStringList> filas;
    if (pedidos) pedidos->clear();
    const QString condicion = CondicionModo(filtro.funcion);
    if (condicion.isEmpty()) return filas;

    // The number box: only digits are searched, as a bound value; any other
    // character can never be part of an order number, so nothing is listed.
    QString numero = filtro.numero.trimmed();
    if (filtro.numero == kTextoBuscar) numero.clear();
    if (!SoloDigitos(numero)) return filas;

    // Orders of the main file's client list and the module's orders are read
    // through one connection: the client columns come by a join, so no query
    // runs per order. Expired orders (more than four days before today) are
    // left out by the date bound: the later of the range start and the
    // expiry day is the query's one lower bound, since SQLite walks the date
    // index from one bound only and the range may start years back.
    TablaPedidoCliente::FiltroElegir elegir;
    elegir.condicion = condicion;
    elegir.desde = std::max(filtro.desde, Hoy().addDays(-4));
    elegir.hasta = filtro.hasta;
    elegir.numero = numero;
    elegir.cliente = filtro.cliente;
    elegir.local = filtro.local;

    bool hayTotales = false;
    QSqlDatabase db = ConexionConjunta();
    // The question of the days' shapes and the rows read in one state of both files.
    TramoLectura lectura(db, {kEsquemaPrincipal, kEsquemaModulo});
    TablaPedidoCliente::RecorroParaElegir(db, elegir, [&](TablaPedidoCliente::ParaElegir&& p) {
        QStringList f;
        f.reserve(ColBuscar::Total);
        for (int i = 0; i < ColBuscar::Total; ++i) f << QString();
        PedidoElegible e = Elegible(p);
        f[ColBuscar::CodigoRegistro] = QString::number(e.codigo);
        f[ColBuscar::Fecha] = TextoDiaLista(e.fecha);
        f[ColBuscar::Numero] = e.Numero();
        if (p.clienteHallado) {
            f[ColBuscar::CodCli] = std::move(p.codCli);
            f[ColBuscar::Cliente] = e.cliente;
            f[ColBuscar::Rif] = std::move(p.rif);
            f[ColBuscar::Direccion] = std::move(p.direccion);
        } else {
            f[ColBuscar::CodCli] = QStringLiteral("Varios");
        }
        const bool bloqueo = DiferenciaPorAutorizar(p.noImprimir, p.diferencia);
        f[ColBuscar::Bloqueo] = bloqueo ? QStringLiteral("1") : QStringLiteral("0");
        if (bloqueo) f[ColBuscar::Diferencia] = NumeroPlano(p.diferencia);
        f[ColBuscar::Guia] = e.guia;
        if (p.sacos) {
            hayTotales = true;
            f[ColBuscar::Sacos] = TablaPedidoClienteDetalle::TextoTotal(NumeroPlano(*p.sacos), p.sacosSinSumar);
            f[ColBuscar::Kilos] = TablaPedidoClienteDetalle::TextoTotal(NumeroPlano(p.kilos), p.kilosSinSumar);
        } else {
            f[ColBuscar::Sacos] = QStringLiteral("0");
            f[ColBuscar::Kilos] = QStringLiteral("0");
        }
        filas.push_back(std::move(f));
        if (pedidos) pedidos->push_back(std::move(e));
    });
    // The totals columns stay empty when no listed order has a line.
    if (!hayTotales)
        for (QStringList& f : filas) f[ColBuscar::Sacos] = f[ColBuscar::Kilos] = QString();
    return filas;
}

PedidoElegible ComprueboElegible(QSqlDatabase db, const PedidoElegible& listado) {
    using Comparacion::De;
    const Comparacion::Registro registro = TablaPedidoCliente::RegistroPedido(listado.numero, listado.local);
    const auto leido = TablaPedidoCliente::LeoParaElegir(db, listado.codigo);
    if (!leido) Comparacion::RefusoEliminado(registro);
    const PedidoElegible actual = Elegible(*leido);
    const QVector<Comparacion::Columna<PedidoElegible>> columnas = {
        De(QStringLiteral("su número"), &PedidoElegible::numero), De(QStringLiteral("su serie"), &PedidoElegible::local),
        De(QStringLiteral("su fecha"), &PedidoElegible::fecha, Comparacion::TextoDiaRechazo),
        De(QStringLiteral("su cliente"), &PedidoElegible::cliente,
           [](const QString& c) { return c.isEmpty() ? QStringLiteral("ninguno") : c; }),
        De(QStringLiteral("su guía"), &PedidoElegible::guia)};
    Comparacion::Compruebo(registro, columnas, listado, actual);
    return actual;
}
